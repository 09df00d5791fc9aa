// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockreportindex.h"

#include <commonmodel.h>
#include <notifier.h>
#include <paintedrows.h>
#include <reportfilters.h>
#include <reportperiodservice.h>
#include <sqlhelper.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StockReportRowModel;

// What the two stock reports share: a compact index of the moves of one load,
// newest first, and the period, the in/out filter and the search as lists of
// positions in it, so no change of any of the three copies a row. The one-item
// report holds its few full rows beside the index; the all-items report reads
// its index in pages and the full rows of the moves its list paints. The
// totals are made over the listed rows; a move out counts at its stored
// amount, not at the item ledger's average cost.
class StockReportService : public Notifier, public ReportPeriodService
{
    Q_OBJECT

public:
    explicit StockReportService(QObject *parent = nullptr);

    // ---- State, in the order the panes read it ----
    QString searchController;
    bool isLoading = false;
    // A search text was typed: the clear button shows. Only clearSearch
    // turns it off.
    bool isSearching = false;
    // The moves of the period and the in/out filter, newest first, and the
    // ones of them the search keeps: positions in the index. While the index
    // is still read page by page they grow with it (see shownCount).
    QList<int> filteredRows;
    QList<int> shownRows;
    // The list's rows: shownCount() of them, over the service's index.
    StockReportRowModel *rowModel() const { return m_rowModel; }
    // Stock in less stock out, and its value, over the rows last totalled.
    double netQty = 0;
    double netValue = 0;
    // The period as the report-duration dialog and the pickers set it:
    // the chosen duration ("all", "This Month", ...), the two bounds
    // ("yyyy-MM-dd", or with " 00:00:00.000" from the pickers; empty: none),
    // their button labels and the pickers' dates.
    QString periodName = QStringLiteral("all");
    QString startDate;
    QString endDate;
    QString startLabel;
    QString endLabel;
    QDateTime periodFrom;
    QDateTime periodTo;
    // The net quantity and net value texts and their colours (unset until
    // the first totals; drawn red while unset).
    QString tvGot;
    QString tvGave;
    std::optional<QColor> qtyColour;
    std::optional<QColor> valueColour;
    // "all", "in" or "out" (empty before the all-items report's first load).
    QString filter;
    // The day and month of the date last picked, two figures each.
    QString pickedDay;
    QString pickedMonth;

    // The listed rows: while the index grows, the count the aggregate gave,
    // the rows not read yet among them painting empty.
    int shownCount() const;
    // The full row listed at `at`: null (paintedRow) or empty (shownRow)
    // while it is not read yet.
    const CommonModel *paintedRow(int at) const;
    CommonModel shownRow(int at) const;
    // The listed rows as records, in order (what a PDF prints).
    QList<CommonModel> shownRowList() const;
    // Every move of the load is read (a paged load reads on later turns).
    bool indexIsComplete() const;
    QColor qtyColor() const;
    QColor valueColor() const;
    // The chosen duration as the PDFs print it: "ALL", "THIS MONTH", ...
    QString fillText() const { return periodName.toUpper(); }

    // ---- Operations ----
    // Both bounds set: the period; else the in/out filter alone, with the
    // buttons' labels back to "Start Date" and "End Date".
    QCoro::Task<> LoadData();
    QCoro::Task<> loadDateWiseData();
    // The kept rows newest first, all of them listed (a search text is not
    // applied again until it changes), totals, loading over.
    void loadtopData();
    void calculateReportBalances();
    void calculateReportSearchBalances();
    // One bound from the panes' own date buttons.
    QCoro::Task<> chooseDateStart(QDateTime date);
    QCoro::Task<> chooseDateEnd(QDateTime date);
    QCoro::Task<> singleDate(QDate day, QObject *context);
    QCoro::Task<> Search(QString text);
    QCoro::Task<> clearSearch();
    // The two date buttons' pickers.
    ReportFilters::PickerSpec startPickerSpec() const;
    ReportFilters::PickerSpec endPickerSpec() const;
    QDate getFirstDayOfWeek(QDate day) const;
    QDate getLastDayOfWeek(QDate day) const;

    // The figures and texts of a report's totals.
    struct Net
    {
        double qty = 0;
        double value = 0;
        QString qtyText;
        QColor qtyColour;
        QString valueText;
        QColor valueColour;
    };
    static Net netOf(double in, double out, double inValue, double outValue, bool anyRows);

    // PDF requests: this many rows or more are refused.
    static constexpr int kPdfLimit = 1000;

    // The report-duration dialog.
    Fields periodFields() override;
    QObject *periodOwner() override { return this; }
    void periodReload() override { loadDateWiseData(); }
    void dateWiseReload() override { loadDateWiseData(); }
    void fullReload() override { LoadData(); }
    void singleDate(QDate day) override { singleDate(day, nullptr); }
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override;
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override;
    void notifyPeriodListeners() override { notifyListeners(); }

protected:
    // A load's full rows (oldest first) are held, and indexed with the texts
    // the search reads and the day of each move, made once here.
    void takeRows(QList<CommonModel> rows);
    const CommonModel &heldRow(int position) const { return m_heldRows.at(position); }
    // A paged load: the index starts empty and grows newest first; until it
    // is whole the list of every move through `summaryFilter` (no period) has
    // `summary`'s count and totals.
    void startPagedIndex(const SQLHelper::StockReportSummary &summary, const QString &summaryFilter);
    void appendMove(const SQLHelper::StockReportKey &key);
    // The moves appended from `first` on join the lists; with `notify` their
    // painted rows repaint.
    void indexGrew(qsizetype first, bool notify);
    // The last page was read: the lists and totals are those of every move.
    void indexComplete(bool notify);
    qsizetype indexCount() const { return m_index.count(); }
    // Reads the next page of a paged index (`rows` moves) and hands it to
    // appendMove / indexGrew / indexComplete; false on a database error.
    virtual bool readPage(int rows, bool notify);
    // The whole index, page after page, on this turn.
    void readAllPages();
    // The index's next key: where the next page starts.
    SQLHelper::PageKey nextPageKey() const;
    void setNextPageKey(const QVariant &date, qint64 id);
    // Ids of the listed moves, in order.
    QList<qint64> shownIds() const;
    // How a row's details take part in the search: lower-cased, or as
    // stored (the one-item report matches them against the lower-cased text).
    virtual bool lowersDetails() const { return true; }
    // The common steps of a PDF request: false (with its toast) when the
    // listed rows cannot be printed.
    bool printable();

private:
    // shownRows was made again: the list takes it in one reset.
    void listShownRows();
    bool passesFilter(int position) const;
    // The filtered rows over the whole index (read whole first when the
    // period or another filter needs it), newest first.
    void filterRows(bool byPeriod);
    void totalOver(const QList<int> &rows);
    qint32 shownPosition(int at) const;

    StockReportIndex m_index;
    // The one-item report's rows, newest first, at their index positions.
    QList<CommonModel> m_heldRows;
    // The rows the all-items report's list has painted.
    mutable PaintedRows<CommonModel> m_painted;
    // While the index grows the lists follow it, with these count and totals.
    bool m_growing = false;
    SQLHelper::StockReportSummary m_summary;
    QString m_summaryFilter;
    StockReportRowModel *m_rowModel = nullptr;
};
