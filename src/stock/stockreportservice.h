// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <notifier.h>
#include <reportfilters.h>
#include <reportperiodservice.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StockReportRowModel;

// What the two stock reports share: the moves read once per load, and the
// period, the in/out filter and the search as lists of positions in them, so
// no change of any of the three copies a row. The totals are made over the
// listed rows; a move out counts at its stored amount, not at the item
// ledger's average cost.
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
    // The moves of the last load, oldest first; never reordered.
    QList<CommonModel> allRows;
    // The moves of the period and the in/out filter, newest first, and the
    // ones of them the search keeps: positions in allRows.
    QList<int> filteredRows;
    QList<int> shownRows;
    // The list's rows: shownRows, moved in whenever it is made again.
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

    int shownCount() const { return int(shownRows.size()); }
    const CommonModel &shownRow(int at) const { return allRows.at(shownRows.at(at)); }
    // The listed rows as records, in order (what a PDF prints).
    QList<CommonModel> shownRowList() const;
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
    // A load's rows become allRows, with the texts the search reads and the
    // day of each move, made once here.
    void takeRows(QList<CommonModel> rows);
    // How a row's details take part in the search: lower-cased, or as
    // stored (the one-item report matches them against the lower-cased text).
    virtual bool lowersDetails() const { return true; }
    // The common steps of a PDF request: false (with its toast) when the
    // listed rows cannot be printed.
    bool printable() const;

private:
    // shownRows was made again: the list takes it in one reset.
    void listShownRows();
    bool passesFilter(const CommonModel &row) const;
    void keep(QList<int> kept);
    void totalOver(const QList<int> &rows);

    // Per row of allRows: the lower-cased name and details, and the day.
    QList<QString> m_names;
    QList<QString> m_details;
    QList<qint64> m_days;
    StockReportRowModel *m_rowModel = nullptr;
};
