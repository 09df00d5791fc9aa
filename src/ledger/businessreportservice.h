// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "businessreportstate.h"

#include <appclock.h>
#include <notifier.h>
#include <reportmodel.h>
#include <sqlhelper.h>

#include <QColor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class BusinessReportModel;
class ReportPeriodService;

// "All Transactions", the business report: a compact index of the entries,
// read page by page between event-loop turns after the first; the totals come
// from one aggregate and the full rows only of the painted entries are read.
// The period and shown lists refer to the index by position. Its pane and its
// statement read it and repaint on its changed(); which panes stand open is
// the section's (HomeClassService).
class BusinessReportService : public Notifier
{
    Q_OBJECT

public:
    explicit BusinessReportService(QObject *parent = nullptr);
    ~BusinessReportService() override;

    // Spinner, then the load 300 ms later on AppTimer.
    void get();
    void setLoadingTrue();
    void setLoadingFalse();
    // Resets and reads the report; a failed read lists nothing and says so.
    void getData();
    void reset();
    // The period's reloads: All or a set period; a cut to the two bounds.
    void loadData();
    void loadDateWiseData();
    void loadTopData();
    void calculateBalances();
    void findDateFilter();
    // The pane's search field, its clear button, the totals of what it lists.
    void search(QString query);
    void clearSearch();
    void calculateSearchBalances();
    // The date boxes' picked days.
    void chooseDateStart(QDateTime date);
    void chooseDateEnd(QDateTime date);
    // The dialog's Single Day: both bounds `day`, then the cut.
    void singleDate(QDate day);
    // The reports' week of `day`, as a midnight of the same time spec.
    QCoro::Task<QDateTime> getFirstDayOfWeek(QDateTime day);
    QCoro::Task<QDateTime> getLastDayOfWeek(QDateTime day);
    // The report's period fields as the report-duration dialog drives them.
    ReportPeriodService &period();
    // The rows the pane lists, as its view reads them.
    BusinessReportModel *model();
    // Rows of the whole report (every live entry), read or not yet.
    int rowCount() const;
    // Reads the rest of the index at once, and ends the period cut or the
    // search still being made over it.
    void readAll();
    // Rows per page of the index after the first; 0 sizes them by time.
    static inline int pageRows = 0;

    // The party list's sums of `businessId` as the report's first totals,
    // while nothing has been written since `read`; nothing forgets them.
    void takePartySums(const QString &businessId, SQLHelper::WriteMark read,
                       const SQLHelper::ReportSummary &sums);
    void forgetPartySums() { m_partySums.reset(); }

    BusinessReportLists lists;
    QString searchController;
    bool searching = false;
    bool clearVisible = false;
    QString gaveTotal;
    QString gotTotal;
    QString balanceText = QStringLiteral("Rs 0");
    QColor balanceColour = QColor::fromRgba(0xFF9494B8);
    double net = 0;
    QString startDate;
    QString endDate;
    QString startLabel = startText();
    QString endLabel = endText();
    QDateTime periodFrom = clockNow();
    QDateTime periodTo = clockNow();
    QString periodName = QStringLiteral("all");
    QString periodLabel;
    bool loading = false;
    // A search or a period cut waits for more turns or the rest of the index.
    bool matching = false;
    // What the pane lists now, newest first, with each row's balance in the
    // current view (a period counts from 0; nothing when the row has none).
    // A row not read yet is an empty row (no id) and has no balance.
    int shownCount() const;
    ReportModel shownRow(int index) const;
    std::optional<double> shownBalance(int index) const;
    // The row as the pane paints it (nothing while it is not read yet), read
    // with the unread rows around it.
    const ReportModel *paintedRow(int index) const;
    // The period's rows, newest first, with their balances in the period.
    int periodCount() const;
    ReportModel periodRow(int index) const;
    std::optional<double> periodRowBalance(int index) const;

    // The entry of the row under the pointer; empty for none.
    QString hoveredEntryId;
    void setHoveredEntry(const QString &id) { hoveredEntryId = id; }

    // ---- The statement (businessreportservice_statement.cpp) ----
    // The first and last day the statement names.
    QString fromLabel;
    QString toLabel;
    // What the business statement prints, taken once by its PDF action: the
    // report's shown rows oldest first, each with its balance in the report's
    // view, and the period's texts. The totals are summed over these rows.
    struct StatementInputs
    {
        QList<ReportModel> rows;
        QString startLabel;  // "dd MMM yy"
        QString endLabel;
        QString periodLabel; // trimmed
        // Counts the takes, so the pane knows its inputs are new.
        quint64 take = 0;
    };
    StatementInputs statement;
    // The PDF action's inputs: refuses an empty report and one of 1000 rows
    // or more (saying so), else takes them. True when they were taken.
    bool takeStatement();

private:
    static QString startText();
    static QString endText();
    static QDateTime clockNow();
    friend class BusinessReportChange;
    // The shown list and the totals' texts, in one place for both totals.
    void setShown(QList<qint32> shown, bool fromPeriod);
    void setShownAll();
    void setTotals(double gave, double got, bool any);
    bool readPage(int rows, QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    void readLater();
    void indexComplete();
    // The period cut and the search over the index, a slice a turn.
    void match();
    void match(QDeadlineTimer until);
    void matchLater();
    void matchStart();
    void matchEnd();
    void searchFrom(const QString &text, bool overPeriod);
    qint32 shownPosition(int index) const;
    // Count and totals as SQLHelper::getReportSummary gives them.
    std::optional<SQLHelper::ReportSummary> reportSummary(const QString &businessId) const;

    struct PartySums
    {
        QString businessId;
        SQLHelper::WriteMark read; // the database's mark when they were read
        SQLHelper::ReportSummary sums;
    };
    std::optional<PartySums> m_partySums;
    BusinessReportModel *m_model = nullptr;
    int m_changes = 0;
    int m_load = 0;     // counts the loads: a later page of an old one stops
    double m_gave = 0;  // the aggregate's totals of the whole report
    double m_got = 0;
    double m_nextBalance = 0;
    // The report-duration dialog's view of the period.
    std::unique_ptr<ReportPeriodService> m_period;
};
