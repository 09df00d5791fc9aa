// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <listsorttarget.h>
#include <notifier.h>
#include <openingstepservice.h>
#include <pagewalker.h>
#include <tokenrenewal.h>

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QDate>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// A bill row of the list and the report: an ItemModel filled from one Invoice
// row. These name the fields it uses.
namespace BillRow {
inline QString id(const ItemModel &row) { return row.id; }
inline QString partyName(const ItemModel &row) { return row.name; }
// "yyyy-MM-dd HH:mm:ss"
inline QString entryDate(const ItemModel &row) { return row.createdAt; }
inline const QString &updatedTime(const ItemModel &row) { return row.updatedAt; }
// The bill's entry link (Invoice.local_path): a ledger or cash entry's record
// path, the bill's own record path, or empty.
inline QString link(const ItemModel &row) { return row.fbId; }
// The details without the bill suffix.
inline QString details(const ItemModel &row) { return row.photo; }
// The bill number as text; empty when there is none.
inline QString billNumber(const ItemModel &row) { return row.unit; }
// Invoice.amount as stored: a number, or an empty QVariant without one.
inline QVariant amount(const ItemModel &row) { return row.value; }
} // namespace BillRow

class BillRowModel;

// The bill book section's state: the invoice list with its order, search and
// month total, the selected bill, which side panes are open, the first
// download of the business's bills and the bill report. Panes read its fields,
// write through its operations and repaint on changed(). One .cpp per area.
class BillBookService : public Notifier, public OpeningStepService, public ListSortTarget
{
    Q_OBJECT

public:
    explicit BillBookService(QObject *parent = nullptr);
    ~BillBookService() override;

    // ---- The list (billbookservice.cpp) ----

    // The list's rows: shownInvoices, moved in wherever that changes.
    BillRowModel *listModel() const { return m_listModel; }

    QString searchController;
    bool isLoading = false;
    QList<ItemModel> shownInvoices;
    QList<ItemModel> allInvoices;
    QString monthKey;
    bool showClear = false;
    QString purchaseCaption;
    QString monthTotal;
    QString sortKey;
    QString selectedSort = QStringLiteral("recent");
    bool isDownloading = false;
    QString selectedBillId;
    QString billSource = QStringLiteral("Bill");
    QString partyId;
    bool value = false;
    bool showEditor = false;
    bool showPdf = false;
    QPointer<QObject> context;

    // The opening step: the local bills, or their first download.
    QCoro::Task<> onCreate(QPointer<QObject> context);
    // The no-connection sheet's Retry.
    void runOpeningStep() override;
    QCoro::Task<> loadData();
    void loadAllInvoiceData(QString key);
    void Search(const QString &text);
    void clearSearch();
    void calculateSales();
    QCoro::Task<> getTotalPurchase();
    void loadLedgerData(const ItemModel &row);
    void setLoadingTrue();
    void setLoadingFalse();
    // "Create New Bill": the editor opens, the report closes.
    void openEditor();
    // The four topics: "saveBill", "showInOut", "cancelInout", "InvoiceSocket".
    void startListenForNew();
    void showEditINOut();
    void cancleService();
    void InvoiceSocket();

    // The sort sheet.
    QObject *sortOwner() override { return this; }
    QString storedSort() const override { return selectedSort; }
    void setSorting(QString sort) override;
    void filterData(QString sort) override;

    // The caption of `day`'s month for the preference `language`.
    static QString captionFor(const QString &language, const QDate &day);
    // The navigator's current context; the section's before there is a window.
    QPointer<QObject> currentContext() const;
    // Moves on at every loadData; an older load drops its rows.
    quint64 loadGeneration = 0;

private:
    void listen(const QString &topic, const QStringList &accepted,
                std::function<void(const QString &)> action);
    // shownInvoices becomes `rows`, the positions in allInvoices it kept. A
    // search that kept the positions shown leaves the list as it is; a load
    // or a new order (`reordered`) always resets it.
    void showInvoices(QList<ItemModel> rows, QList<int> kept, bool reordered);

    BillRowModel *m_listModel = nullptr;
    QList<int> m_keptPositions;

public:
    // ---- end of the list ----

    // ---- First download (billbookservice_download.cpp) ----
    // The business's invoices page by page; each page is merged before the
    // next is asked for. Ends in reloadData or in dismissProgressDialog.
    QCoro::Task<> getInvoicesPaginatedByBusinessId();
    QCoro::Task<> getInvoicesPaginatedByBusinessIdPagination(QString url);
    // One page through SQLHelper::mergeInvoices (the book-download road);
    // false when the page was not kept.
    QCoro::Task<bool> saveInvoices(QJsonArray records);
    // After a 401: "invoice" asks the first page again, "invoicePage" `url`.
    QCoro::Task<> refreshToken(QString stepName, QString url);
    QCoro::Task<> reloadData();
    void dismissProgressDialog();
    PageWalker invoicePages{this};
    // The page whose 401 was answered with a renewal ("" the first page).
    PageRenewal renewedPage;
    // ---- end of first download ----

    // ---- Bill report (billbookservice_report.cpp) ----
    double pdfTotal = 0;
    QString pdfTotalText;
    // A bill row's amount as the report adds and prints it; nullopt when the
    // stored value is empty or does not read as a number.
    static std::optional<double> reportAmount(const ItemModel &row);
    QCoro::Task<> generateExampleDocument();
    void closePDF();
    // ---- end of bill report ----

signals:
    // The no-connection sheet (a tag) or the error sheet (none) over
    // `context`, its Retry running this service's opening step.
    void networkSheetRequested(QObject *context, std::optional<QString> tag);
};
