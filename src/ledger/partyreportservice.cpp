// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyreportservice.h"
#include "reporttotals.h"
#include "ledgerlog.h"
#include "partyreportmodel.h"

#include <appsharedpref.h>
#include <biditext.h>
#include <datepattern.h>
#include <ledgerrows.h>
#include <refusedrows.h>
#include <parentclass.h>
#include <reportfilters.h>
#include <reportperiodservice.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>

#include <algorithm>

namespace {

// A statement takes at most this many rows less one.
constexpr int kStatementLimit = 1000;

// The day a bound or stored time begins with; today when it does not read.
QDate partyDayOf(const QString &text)
{
    // An entry whose date does not read therefore counts as today's and is listed in a period that
    // includes today.
    return DatePattern::leadingDay(text).value_or(AppClock::today());
}

QList<CommonModel> newestFirst(const QList<CommonModel> &rows)
{
    // A plain reversal that leaves its input alone, so it works both ways: takeStatement uses it
    // to turn newest first back into oldest first.
    QList<CommonModel> reversed(rows.crbegin(), rows.crend());
    return reversed;
}

// The header's three totals over `rows`.
ReportTotals totalsOf(const QList<CommonModel> &rows)
{
    double gave = 0;
    double got = 0;
    for (const CommonModel &row : rows) {
        gave += row.amountValue;
        got += row.subamountValue;
    }
    // The last argument tells an empty list apart from rows that add up to zero.
    return ReportTotals::of(gave, got, !rows.isEmpty());
}

} // namespace

PartyReportService::PartyReportService(QObject *parent)
    : Notifier(parent)
    , m_model(new PartyReportModel(this))
{
}

// Defined here because m_period points to a type the header only declares, and deleting it needs
// the full class.
PartyReportService::~PartyReportService() = default;

QString PartyReportService::titleFor(const QString &language, const QString &name)
{
    // These languages put the name first and the words after it; any other code gets the English
    // form. With the name X, "as" gives "X ki report" and an unlisted code "Report of X".
    static const QHash<QString, QString> suffixes = {
        {QStringLiteral("ur"), QStringLiteral(" کی رپورٹ ")},
        {QStringLiteral("as"), QStringLiteral(" ki report")},
        {QStringLiteral("fa"), QStringLiteral(" گزارش از ")},
        {QStringLiteral("sd"), QStringLiteral(" جي رپورٽ ")},
        {QStringLiteral("ps"), QStringLiteral(" راپور ")},
        {QStringLiteral("ar"), QStringLiteral(" تقرير عن ")},
    };
    const auto suffix = suffixes.constFind(language);
    return suffix == suffixes.cend() ? QStringLiteral("Report of ") + name : name + *suffix;
}

CommonModel PartyReportService::rowOf(const QVariantMap &entry, double &balance)
{
    const auto text = [&entry](const char *column) {
        return TextForm::ofSqlOrEmpty(entry.value(QLatin1String(column)));
    };
    CommonModel row;
    row.id = text("id");
    row.date = text("date");
    row.name = text("name");
    row.phone = text("phone");
    row.image = text("image");
    row.localPath = text("local_path");
    const QVariant count = entry.value(QStringLiteral("ImageCount"));
    // -1 marks a missing count, apart from a counted 0; the model shows a photo badge for neither.
    row.imageCount = count.isNull() ? -1 : count.toLongLong();
    row.amountValue = LedgerRows::decimal(entry.value(QStringLiteral("amount"))).value_or(0);
    row.subamountValue = LedgerRows::decimal(entry.value(QStringLiteral("subamount"))).value_or(0);
    // What was given raises the balance and what was got lowers it. From 100, an entry with amount
    // 50 leaves 150, and a next one with subamount 200 leaves -50. The caller must pass the same
    // variable from entry to entry, in order.
    balance += row.amountValue - row.subamountValue;
    row.runningBalance = balance;
    row.dateLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, row.date);
    // The amount text the search reads: either side, never grouped.
    row.amount = TextForm::decimalPattern(row.amountValue != 0 ? row.amountValue : row.subamountValue)
                     .remove(u',');
    const LedgerRows::Notes notes = LedgerRows::splitNotes(text("notes"));
    row.details = notes.details;
    row.bill = notes.bill;
    return row;
}

// Loads a party from the database and lists it through loadData. The arguments are taken by value
// so that the coroutine holds its own copies. The period's bounds are not reset, so a period
// chosen for one party also cuts the next one's entries.
QCoro::Task<> PartyReportService::getData(QString id, QString phone, QString name)
{
    setLoadingTrue();
    partyId = id;
    partyPhone = phone;
    partyName = name;
    allRows.clear();
    periodRows.clear();
    shownRows.clear();
    // The list is reset right after the rows are cleared, so the model keeps no positions of the
    // previous party while the new entries are read.
    listRows();

    const QList<QVariantMap> entries = SQLHelper::getCustomerReportDataBG(id);
    QList<CommonModel> rows;
    rows.reserve(entries.size());
    // The balance is summed in the order the entries arrive, so they have to come oldest first. A
    // left-out entry does not touch it.
    double balance = 0;
    for (const QVariantMap &entry : entries) {
        // An entry whose amount is refused is left out, as the ledger leaves it out.
        if (!LedgerRows::decimal(entry.value(QStringLiteral("amount")))
            || !LedgerRows::decimal(entry.value(QStringLiteral("subamount")))) {
            const qint64 id = entry.value(QStringLiteral("id")).toLongLong();
            // Only the warning depends on this check; the entry is skipped either way.
            if (RefusedRows::first("Transactions", id))
                qCWarning(lcLedger) << "report entry with an unreadable amount left out, id" << id;
            continue;
        }
        rows.append(rowOf(entry, balance));
    }
    allRows = std::move(rows);
    // The name comes from outside: isolated, it cannot reorder the words around it.
    title = titleFor(AppSharedPref::getInfo(QStringLiteral("language")), BidiText::isolated(name));

    loadData();
    setLoadingFalse();
    co_return;
}

void PartyReportService::loadData()
{
    // The whole balance first; the period's totals replace it.
    const ReportTotals whole = totalsOf(allRows);
    balanceText = whole.balance;
    balanceColour = whole.colour;
    // A period needs both bounds. With one or none the whole history is listed and both labels go
    // back to their default words.
    if (!startText.isEmpty() && !endText.isEmpty()) {
        loadDateWiseData();
        return;
    }
    periodRows = allRows;
    const S &s = S::of();
    startLabel = s.start();
    endLabel = s.end();
    loadTopData();
}

// Cuts allRows to the period and hands the result to loadTopData. The rows keep the running
// balances from the whole history, so the first one listed in a period may already carry a balance
// from before it.
void PartyReportService::loadDateWiseData()
{
    periodRows.clear();
    if (!startText.isEmpty() && !endText.isEmpty()) {
        startLabel = ReportPeriodService::dayLabel(startText);
        endLabel = ReportPeriodService::dayLabel(endText);
        const QDate start = partyDayOf(startText);
        const QDate end = partyDayOf(endText);
        for (const CommonModel &row : std::as_const(allRows)) {
            const QDate day = partyDayOf(row.date);
            // Both ends count, and whole days are compared: with a period from the 1st to the
            // 31st, an entry late on the 31st is kept. A start after the end leaves no rows.
            if (day >= start && day <= end)
                periodRows.append(row);
        }
    } else {
        // Reached while only one bound is picked: everything stays listed, but unlike in loadData
        // the picked day's label is kept.
        periodRows = allRows;
    }
    loadTopData();
    notifyListeners();
}

// Has to follow each change of shownRows, because the model holds positions only and keeps its old
// row count until it is reset.
void PartyReportService::listRows()
{
    m_model->showShownRows();
}

void PartyReportService::loadTopData()
{
    findDateFilter();
    // Reverses in place, so periodRows must have been filled oldest first just before. A second
    // call without refilling would turn the list back to oldest first.
    std::reverse(periodRows.begin(), periodRows.end());
    shownRows = periodRows;
    listRows();
    calculateBalances();
    notifyListeners();
}

// The period and the search write the same header fields through here, so the header shows the
// totals of whichever ran last.
void PartyReportService::showTotals(const QList<CommonModel> &rows)
{
    const ReportTotals totals = totalsOf(rows);
    gaveTotal = totals.gave;
    gotTotal = totals.got;
    balanceText = totals.balance;
    balanceColour = totals.colour;
    notifyListeners();
}

void PartyReportService::calculateBalances() { showTotals(periodRows); }

void PartyReportService::findDateFilter()
{
    const S &s = S::of();
    if (startText.isEmpty() || endText.isEmpty())
        periodLabel = s.All();
    else if (startText.left(10) == endText.left(10))
        periodLabel = s.single_day();
    else
        periodLabel = s.date_range();
    notifyListeners();
}

void PartyReportService::setLoadingTrue()
{
    loading = true;
    notifyListeners();
}

void PartyReportService::setLoadingFalse()
{
    loading = false;
    notifyListeners();
}

// Looks through allRows, not periodRows, so hits outside the chosen period are found too. The
// query matches part of a name, an amount or the details.
void PartyReportService::search(QString query)
{
    searchText = query;
    if (query.isEmpty()) {
        // An empty query lists the whole history, even when a period is set.
        shownRows = newestFirst(allRows);
    } else {
        clearVisible = true;
        const QString lowered = query.toLower();
        QList<CommonModel> found;
        // Walking allRows backwards gives the hits newest first, as shownRows needs. The amounts
        // had their commas removed in rowOf, so "1500" can match an amount while "1,500" matches
        // none.
        for (auto row = allRows.crbegin(); row != allRows.crend(); ++row) {
            // Details are matched as stored against the lowered query, so
            // capitals in the details never match.
            if (row->name.toLower().contains(lowered) || row->amount.toString().contains(query)
                || row->details.contains(lowered))
                found.append(*row);
        }
        shownRows = std::move(found);
    }
    listRows();
    // The header follows the hits: its totals cover only the rows found.
    calculateSearchBalances();
}

void PartyReportService::clearSearch()
{
    clearVisible = false;
    // The whole history comes back here, not the period's rows; the bounds themselves stay set
    // until the next reload reads them.
    shownRows = newestFirst(allRows);
    listRows();
    searchText.clear();
    calculateSearchBalances();
    UiBridge::releaseFocus();
    notifyListeners();
}

void PartyReportService::calculateSearchBalances() { showTotals(shownRows); }

namespace {

// A day from one of the pane's pickers: its seed, its text with the time of day, its box label.
void takePicked(const QDateTime &date, QDateTime &seed, QString &text, QString &label)
{
    // The seed keeps the picked value whole, while the text and the label are made from its day
    // alone.
    seed = date;
    text = ReportPeriodService::pickedBound(date.date());
    label = ReportPeriodService::dayLabel(date.date());
}

} // namespace

// Until an end day is set as well, the reload below lists the whole history and the duration key
// stays as it was.
void PartyReportService::chooseDateStart(QDateTime date)
{
    takePicked(date, startDate, startText, startLabel);
    if (!endText.isEmpty())
        durationKey = QStringLiteral("all");
    loadDateWiseData();
    notifyListeners();
}

void PartyReportService::chooseDateEnd(QDateTime date)
{
    takePicked(date, endDate, endText, endLabel);
    if (!startText.isEmpty())
        durationKey = QStringLiteral("all");
    // Listeners hear of the new label and key before the reload changes the rows.
    notifyListeners();
    loadDateWiseData();
    notifyListeners();
}

void PartyReportService::singleDate(QDate day)
{
    // The day goes into the service's own bounds through the lent fields, so it has to be set
    // before the reload reads them.
    period().setSingleDay(day);
    loadDateWiseData();
}

// Copies what is listed now into pdfInputs. The totals belong to the same rows, since both the
// period load and the search recompute them from what they list.
bool PartyReportService::takeStatement()
{
    // The early return also guards constLast below, which needs at least one row.
    if (shownRows.isEmpty()) {
        UiBridge::showToast(QStringLiteral("No Data Found!"));
        return false;
    }
    // 999 rows pass and 1000 are refused.
    if (shownRows.size() >= kStatementLimit) {
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
        return false;
    }
    // Shown only after both checks, so a refused action leaves no progress on screen. This method
    // does not close it.
    UiBridge::showProgress(S::of().please_wait());
    pdfShownRows = shownRows;
    if (!startText.isEmpty() && !endText.isEmpty()) {
        toLabel = ReportPeriodService::dayLabel(endText);
        fromLabel = ReportPeriodService::dayLabel(startText);
    } else {
        // Without a period the statement runs from the oldest listed entry, which is the last one
        // in newest-first order, up to today.
        toLabel = ReportPeriodService::dayLabel(AppClock::today());
        fromLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kReportDate,
                                                      shownRows.constLast().date);
    }
    pdfRows = newestFirst(shownRows);

    // Taken once: later searches, periods and parties leave the open statement as it is.
    pdfInputs = {pdfRows,   pdfShownRows, allRows,  periodLabel.trimmed(), fromLabel, toLabel,
                 startText, endText,      partyName, partyPhone,           gaveTotal, gotTotal};
    // Raised after pdfInputs is complete, so whoever sees a new value finds the inputs that belong
    // to it.
    ++pdfSerial;
    return true;
}

namespace {

// The party report's period fields, lent to the report-duration dialog.
class PartyReportPeriod final : public ReportPeriodService
{
public:
    // The service owns this object through m_period, so the plain pointer stays valid for as long
    // as the object exists.
    explicit PartyReportPeriod(PartyReportService *service) : m_service(service) {}
    Fields periodFields() override
    {
        // Hands out pointers to the service's own fields, so what is written through them is at
        // once the report's period and needs no copying back; a reload then applies it.
        PartyReportService &s = *m_service;
        return {&s.durationKey, &s.startText, &s.endText, &s.startLabel,
                &s.endLabel,    &s.startDate, &s.endDate, nullptr};
    }
    QObject *periodOwner() override { return m_service; }
    void periodReload() override { m_service->loadData(); }
    void dateWiseReload() override { m_service->loadDateWiseData(); }
    // The same as periodReload: both work from allRows and neither asks the database again.
    void fullReload() override { m_service->loadData(); }
    void singleDate(QDate day) override { m_service->singleDate(day); }
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override
    {
        // Finishes without suspending; it is a task only to fit the interface.
        co_return ReportFilters::firstDayOfWeek(day);
    }
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override
    {
        co_return ReportFilters::lastDayOfWeek(day);
    }
    void notifyPeriodListeners() override { m_service->notifyListeners(); }

private:
    PartyReportService *m_service;
};

} // namespace

ReportPeriodService &PartyReportService::period()
{
    // Made on first use and kept, so callers share one object that lives as long as the service.
    if (!m_period)
        m_period = std::make_unique<PartyReportPeriod>(this);
    return *m_period;
}
