// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "reporttotals.h"

#include "businessreportmodel.h"
#include "ledgerlog.h"

#include <reportfilters.h>
#include <reportperiodservice.h>

#include <appclock.h>
#include <apptimer.h>
#include <colorclass.h>
#include <datepattern.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <numeric>

// Brackets a change of the report's lists, so that the pane's list resets
// once around it however many steps the change takes.
class BusinessReportChange
{
public:
    explicit BusinessReportChange(HomeClassService *service) : m_service(service)
    {
        if (m_service->m_businessReportChanges++ == 0 && m_service->m_businessReportModel)
            m_service->m_businessReportModel->beginChange();
    }
    ~BusinessReportChange()
    {
        if (--m_service->m_businessReportChanges == 0 && m_service->m_businessReportModel)
            m_service->m_businessReportModel->endChange();
    }
    BusinessReportChange(const BusinessReportChange &) = delete;
    BusinessReportChange &operator=(const BusinessReportChange &) = delete;

private:
    HomeClassService *m_service;
};

namespace {

const QString kDayPattern = TextForm::kStorageDay;

// Days since 1970-01-01 of a text that begins with a "yyyy-MM-dd" day, read
// as the reports read it (leniently, the time ignored).
qint32 dayOf(const QString &text)
{
    if (const std::optional<QDate> day = DatePattern::leadingDay(text))
        return qint32(DatePattern::daysFromCivil(day->year(), day->month(), day->day()));
    static const DatePattern pattern(kDayPattern);
    const auto fields = pattern.parseFields(text);
    if (!fields)
        return BusinessReportLists::kNoDay;
    return qint32(DatePattern::daysFromCivil(fields->year, fields->month, fields->day));
}

// What a search text finds in the rows: a party name containing it (both
// lower-cased), an amount text equal to it as typed, notes (as stored)
// containing it lower-cased. Each party's name is tried once.
class SearchMatch
{
public:
    SearchMatch(const QList<ReportModel> &rows, const BusinessReportLists &lists, const QString &text)
        : m_rows(rows), m_lists(lists), m_text(text), m_lower(text.toLower())
    {
        m_names.resize(lists.lowerNames.size());
        for (qsizetype k = 0; k < lists.lowerNames.size(); ++k)
            m_names[k] = lists.lowerNames.at(k).contains(m_lower);
    }
    bool operator()(qint32 row) const
    {
        const ReportModel &line = m_rows.at(row);
        return m_names.at(m_lists.nameKey.at(row)) || line.entryAmountText == m_text
               || line.notes.contains(m_lower);
    }

private:
    const QList<ReportModel> &m_rows;
    const BusinessReportLists &m_lists;
    QString m_text;
    QString m_lower;
    QList<bool> m_names;
};

// 0 .. count - 1, or the same from the last down.
QList<qint32> positions(qsizetype count, bool newestFirst = false)
{
    QList<qint32> list(count);
    if (newestFirst)
        std::iota(list.rbegin(), list.rend(), 0);
    else
        std::iota(list.begin(), list.end(), 0);
    return list;
}

// The reports' week rule as a midnight of `day`'s own time spec.
QDateTime atMidnight(QDate date, const QDateTime &like)
{
    return QDateTime(date, QTime(0, 0), like.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime);
}

// The business report's period fields, lent to the report-duration dialog.
class BusinessReportPeriod final : public ReportPeriodService
{
public:
    explicit BusinessReportPeriod(HomeClassService *service) : m_service(service) {}
    Fields periodFields() override
    {
        HomeClassService &s = *m_service;
        return {&s.businessReport_periodName, &s.businessReport_startDate, &s.businessReport_endDate,
                &s.businessReport_startLabel, &s.businessReport_endLabel,
                &s.businessReport_periodFrom, &s.businessReport_periodTo, nullptr};
    }
    QObject *periodOwner() override { return m_service; }
    void periodReload() override { m_service->businessReport_LoadData(); }
    void dateWiseReload() override { m_service->businessReport_loadDateWiseData(); }
    void fullReload() override { m_service->businessReport_LoadData(); }
    void singleDate(QDate day) override { m_service->businessReport_singleDate(day); }
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override
    {
        co_return ReportFilters::firstDayOfWeek(day);
    }
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override
    {
        co_return ReportFilters::lastDayOfWeek(day);
    }
    void notifyPeriodListeners() override { m_service->notifyListeners(); }

private:
    HomeClassService *m_service;
};

} // namespace

QString HomeClassService::businessReportStartText()
{
    return S::of().start();
}

QString HomeClassService::businessReportEndText()
{
    return S::of().end();
}

QDateTime HomeClassService::businessReportNow()
{
    return AppClock::now();
}

void HomeClassService::showBusinessReport()
{
    flags = paneFlagsAfter(flags, PaneOp::ShowBusinessReport);
    businessReport_get();
    notifyListeners();
}

void HomeClassService::closeBusinessReport()
{
    applyPane(PaneOp::CloseBusinessReport);
}

void HomeClassService::businessReport_get()
{
    BusinessReport_setLoadingTrue();
    notifyListeners();
    AppTimer::singleShot(300, this, [this] { businessReport_getData(); });
}

void HomeClassService::BusinessReport_setLoadingTrue()
{
    businessReport_loading = true;
    notifyListeners();
}

/*!
    Resets the report, reads every row of the current business once and shows
    them all. A read that fails (the database answers nothing, not an empty
    business) clears the spinner, lists nothing and says so.
*/
void HomeClassService::businessReport_getData()
{
    BusinessReportChange change(this);
    resetBusinesreport();
    const QString business = Session::businessId;
    businessReport_allRows = SQLHelper::GetAllTransactionsForAll(business);
    // The reader answers an empty list for a failure too: an empty business
    // still reads an empty first page.
    if (businessReport_allRows.isEmpty() && !SQLHelper::getReportPage(business, {}, 1)) {
        qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not be read";
        businessReportTotals(0, 0, false);
        setLoadingFalse();
        UiBridge::showToast(QStringLiteral("Something went wrong!"));
        notifyListeners();
        return;
    }

    BusinessReportLists &lists = businessReportLists;
    const qsizetype count = businessReport_allRows.size();
    lists.day.resize(count);
    lists.nameKey.resize(count);
    // Rows of one party share their name's text: one lower-cased copy per party.
    QHash<const QChar *, qint32> keyOfName;
    QHash<QString, qint32> keyOfText;
    for (qsizetype i = 0; i < count; ++i) {
        const ReportModel &row = businessReport_allRows.at(i);
        lists.day[i] = dayOf(row.date.toString());
        auto shared = keyOfName.constFind(row.name.constData());
        if (shared == keyOfName.cend()) {
            auto byText = keyOfText.constFind(row.name);
            qint32 key;
            if (byText == keyOfText.cend()) {
                key = qint32(lists.lowerNames.size());
                lists.lowerNames.append(row.name.toLower());
                keyOfText.insert(row.name, key);
            } else {
                key = *byText;
            }
            shared = keyOfName.insert(row.name.constData(), key);
        }
        lists.nameKey[i] = *shared;
    }
    businessReport_LoadData(); // not awaited: it runs to its end
    setLoadingFalse();
    notifyListeners();
}

void HomeClassService::resetBusinesreport()
{
    BusinessReportChange change(this);
    businessReport_searchController.clear();
    businessReport_searching = false;
    businessReport_clearVisible = false;
    businessReport_allRows = {};
    businessReportLists = BusinessReportLists();
    businessReport_net = 0.0;
    businessReport_gaveTotal.clear();
    businessReport_gotTotal.clear();
    businessReport_startDate.clear();
    businessReport_endDate.clear();
    businessReport_balanceText = QStringLiteral("Rs 0");
    businessReport_balanceColour = ColorClass::color(ColorClass::settled);
    businessReport_endLabel = S::of().end();
    businessReport_periodFrom = AppClock::now();
    businessReport_periodTo = businessReport_periodFrom;
    businessReport_periodName = QStringLiteral("all");
    partyList.listLoading = false;
}

void HomeClassService::businessReport_LoadData()
{
    if (!businessReport_startDate.isEmpty() && !businessReport_endDate.isEmpty()) {
        businessReport_loadDateWiseData();
    } else {
        BusinessReportChange change(this);
        businessReport_startDate.clear();
        businessReport_endDate.clear();
        BusinessReportLists &lists = businessReportLists;
        lists.period = positions(businessReport_allRows.size());
        lists.periodBalance.clear();
        businessReport_startLabel = S::of().start();
        businessReport_endLabel = S::of().end();
        businessReport_loadtopData();
    }
    notifyListeners();
}

/*!
    Cuts the rows to the period, both ends included, counting the period's
    balances from 0 at its first row; the rows keep their whole-history
    balances for a later All. With a bound missing the period is every row.
*/
void HomeClassService::businessReport_loadDateWiseData()
{
    BusinessReportChange change(this);
    BusinessReportLists &lists = businessReportLists;
    lists.period.clear();
    lists.periodBalance.clear();
    if (!businessReport_startDate.isEmpty() && !businessReport_endDate.isEmpty()) {
        businessReport_startLabel = ReportPeriodService::dayLabel(businessReport_startDate);
        businessReport_endLabel = ReportPeriodService::dayLabel(businessReport_endDate);
        const qint32 first = dayOf(businessReport_startDate);
        const qint32 last = dayOf(businessReport_endDate);
        // An unread bound or row date belongs to no period.
        if (first != BusinessReportLists::kNoDay && last != BusinessReportLists::kNoDay) {
            double running = 0;
            for (qsizetype i = 0; i < businessReport_allRows.size(); ++i) {
                const qint32 day = lists.day.at(i);
                if (day == BusinessReportLists::kNoDay || day < first || day > last)
                    continue;
                const ReportModel &row = businessReport_allRows.at(i);
                running += row.amount.value_or(0) - row.subamount.value_or(0);
                lists.period.append(qint32(i));
                lists.periodBalance.append(running);
            }
        }
    } else {
        lists.period = positions(businessReport_allRows.size());
    }
    notifyListeners();
    businessReport_loadtopData();
}

void HomeClassService::businessReport_loadtopData()
{
    BusinessReportChange change(this);
    businessReport_findDateFilter();
    BusinessReportLists &lists = businessReportLists;
    std::reverse(lists.period.begin(), lists.period.end());
    std::reverse(lists.periodBalance.begin(), lists.periodBalance.end());
    setBusinessReportShown(positions(lists.period.size()), true);
    businessReport_calculateReportBalances();
    if (businessReport_searching) {
        const QString text = businessReport_searchController;
        if (!text.isEmpty()) {
            businessReport_clearVisible = true;
            const SearchMatch matches(businessReport_allRows, lists, text);
            QList<qint32> matching;
            for (qsizetype at = 0; at < lists.period.size(); ++at) {
                if (matches(lists.period.at(at)))
                    matching.append(qint32(at));
            }
            setBusinessReportShown(std::move(matching), true);
        } else {
            setBusinessReportShown(positions(businessReport_allRows.size(), true), false);
        }
        // The totals stay the period's.
    }
    notifyListeners();
}

void HomeClassService::businessReport_calculateReportBalances()
{
    const BusinessReportLists &lists = businessReportLists;
    double gave = 0;
    double got = 0;
    for (const qint32 i : lists.period) {
        const ReportModel &row = businessReport_allRows.at(i);
        gave += row.amount.value_or(0);
        got += row.subamount.value_or(0);
    }
    businessReportTotals(gave, got, !lists.period.isEmpty());
    setLoadingFalse();
    notifyListeners();
}

// The three totals, the net and the balance colour over rows summing to
// `gave` and `got`; without rows the net keeps its value.
void HomeClassService::businessReportTotals(double gave, double got, bool any)
{
    const ReportTotals totals = ReportTotals::of(gave, got, any);
    if (any)
        businessReport_net = totals.net;
    businessReport_gaveTotal = totals.gave;
    businessReport_gotTotal = totals.got;
    businessReport_balanceText = totals.balance;
    businessReport_balanceColour = totals.colour;
}

void HomeClassService::businessReport_findDateFilter()
{
    if (businessReport_startDate.isEmpty() || businessReport_endDate.isEmpty())
        businessReport_periodLabel = S::of().All();
    else if (businessReport_startDate == businessReport_endDate)
        businessReport_periodLabel = S::of().single_day();
    else
        businessReport_periodLabel = S::of().date_range();
    notifyListeners();
}

/*!
    The search field's text on every change. It searches the whole history,
    whatever the period: a party name containing the text (both lower-cased),
    an amount text equal to it as typed, or notes (as stored) containing it
    lower-cased. An empty text lists every entry.
*/
void HomeClassService::businessReport_Search(QString query)
{
    BusinessReportChange change(this);
    businessReport_searching = true;
    businessReport_searchController = query;
    const BusinessReportLists &lists = businessReportLists;
    const qsizetype count = businessReport_allRows.size();
    QList<qint32> shown;
    if (!query.isEmpty()) {
        businessReport_clearVisible = true;
        const SearchMatch matches(businessReport_allRows, lists, query);
        for (qsizetype i = count - 1; i >= 0; --i) {
            if (matches(qint32(i)))
                shown.append(qint32(i));
        }
    } else {
        shown = positions(count, true);
    }
    setBusinessReportShown(std::move(shown), false);
    businessReport_calculateReportSearchBalances();
    notifyListeners();
}

void HomeClassService::businessReport_clearSearch()
{
    BusinessReportChange change(this);
    businessReport_searching = false;
    businessReport_clearVisible = false;
    businessReport_searchController.clear();
    setBusinessReportShown(positions(businessReport_allRows.size(), true), false);
    businessReport_calculateReportSearchBalances();
    UiBridge::releaseFocus();
    notifyListeners();
}

void HomeClassService::businessReport_calculateReportSearchBalances()
{
    double gave = 0;
    double got = 0;
    const int count = businessReportShownCount();
    for (int at = 0; at < count; ++at) {
        const ReportModel &row = businessReportShownRow(at);
        gave += row.amount.value_or(0);
        got += row.subamount.value_or(0);
    }
    businessReportTotals(gave, got, count > 0);
    setLoadingFalse();
    notifyListeners();
}

void HomeClassService::businessReport_chooseDateStart(QDateTime date)
{
    businessReport_periodFrom = date;
    businessReport_startDate = ReportPeriodService::pickedBound(date.date());
    businessReport_startLabel = ReportPeriodService::dayLabel(date.date());
    businessReport_loadDateWiseData();
    notifyListeners();
}

void HomeClassService::businessReport_chooseDateEnd(QDateTime date)
{
    businessReport_periodTo = date;
    businessReport_endDate = ReportPeriodService::pickedBound(date.date());
    businessReport_endLabel = ReportPeriodService::dayLabel(date.date());
    notifyListeners();
    businessReport_loadDateWiseData();
    notifyListeners();
}

void HomeClassService::businessReport_singleDate(QDate day)
{
    businessReportPeriod().setSingleDay(day);
    businessReport_loadDateWiseData();
}

QCoro::Task<QDateTime> HomeClassService::getFirstDayOfWeek(QDateTime day)
{
    co_return atMidnight(ReportFilters::firstDayOfWeek(day.date()), day);
}

QCoro::Task<QDateTime> HomeClassService::getLastDayOfWeek(QDateTime day)
{
    co_return atMidnight(ReportFilters::lastDayOfWeek(day.date()), day);
}

ReportPeriodService &HomeClassService::businessReportPeriod()
{
    if (!m_businessReportPeriod)
        m_businessReportPeriod = std::make_unique<BusinessReportPeriod>(this);
    return *m_businessReportPeriod;
}

BusinessReportModel *HomeClassService::businessReportModel()
{
    if (!m_businessReportModel)
        m_businessReportModel = new BusinessReportModel(this);
    return m_businessReportModel;
}

void HomeClassService::setBusinessReportShown(QList<qint32> shown, bool fromPeriod)
{
    BusinessReportChange change(this);
    businessReportLists.shown = std::move(shown);
    businessReportLists.shownFromPeriod = fromPeriod;
}

int HomeClassService::businessReportShownCount() const
{
    return int(businessReportLists.shown.size());
}

const ReportModel &HomeClassService::businessReportShownRow(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    const qint32 at = lists.shown.at(index);
    return businessReport_allRows.at(lists.shownFromPeriod ? lists.period.at(at) : at);
}

std::optional<double> HomeClassService::businessReportShownBalance(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    const qint32 at = lists.shown.at(index);
    if (lists.shownFromPeriod && !lists.periodBalance.isEmpty())
        return lists.periodBalance.at(at);
    return businessReportShownRow(index).balance;
}

int HomeClassService::businessReportPeriodCount() const
{
    return int(businessReportLists.period.size());
}

const ReportModel &HomeClassService::businessReportPeriodRow(int index) const
{
    return businessReport_allRows.at(businessReportLists.period.at(index));
}

std::optional<double> HomeClassService::businessReportPeriodBalance(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    if (!lists.periodBalance.isEmpty())
        return lists.periodBalance.at(index);
    return businessReportPeriodRow(index).balance;
}
