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
#include <paintedrows.h>
#include <datepattern.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cmath>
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
// The index's first page: the first screen and some scrolling; the pages after
// it are sized to hold the event loop about kBusinessReportPageMs, and end at
// kBusinessReportPageEndMs whatever their size (a busy machine makes one page
// many times slower than the one before).
constexpr int kBusinessReportFirstPage = 1000;
constexpr int kBusinessReportLeastPage = 100;
constexpr qint64 kBusinessReportPageMs = 10;
constexpr qint64 kBusinessReportPageEndMs = 20;
constexpr int kBusinessReportWholePage = 50000;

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
// containing it lower-cased. Each party's name is tried once; an amount is
// written only when it is within a rounding of the text's number, the only
// amounts whose text can equal it.
class SearchMatch
{
public:
    SearchMatch(const BusinessReportLists &lists, const QString &text)
        : m_lists(lists), m_text(text), m_lower(text.toLower())
    {
        m_names.resize(lists.lowerNames.size());
        for (qsizetype k = 0; k < lists.lowerNames.size(); ++k)
            m_names[k] = lists.lowerNames.at(k).contains(m_lower);
        bool number = false;
        m_number = text.toDouble(&number);
        m_numeric = number && std::isfinite(m_number);
    }
    bool operator()(qint32 at) const
    {
        return m_names.at(m_lists.nameKey.at(at)) || amountMatches(at)
               || m_lists.notesAt(at).contains(m_lower);
    }

private:
    bool amountMatches(qint32 at) const
    {
        if (!m_numeric)
            return false;
        const double gave = m_lists.gave.at(at);
        const double value = gave != 0 ? gave : m_lists.got.at(at);
        // Two decimals, rounded half away from zero: within half a cent and
        // what the double's own rounding adds.
        if (qAbs(value - m_number) > 0.0051 + qAbs(value) * 1e-12)
            return false;
        QString amount = TextForm::amount(value);
        amount.remove(u',');
        return amount == m_text;
    }

    const BusinessReportLists &m_lists;
    QString m_text;
    QString m_lower;
    QList<bool> m_names;
    double m_number = 0;
    bool m_numeric = false;
};

struct Sums
{
    double gave = 0;
    double got = 0;
};

// The sums over `count` rows, the index position of each from `positionOf`.
template<typename PositionOf>
Sums sumsOf(const BusinessReportLists &lists, qsizetype count, PositionOf positionOf)
{
    Sums sums;
    for (qsizetype at = 0; at < count; ++at) {
        const qint32 i = positionOf(at);
        sums.gave += lists.gave.at(i);
        sums.got += lists.got.at(i);
    }
    return sums;
}

// 0 .. count - 1.
QList<qint32> positions(qsizetype count)
{
    QList<qint32> list(count);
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
    Resets the report and reads its count and totals and the first page of its
    index; the rest of the index follows page by page between event-loop
    turns, while the pane already lists every row. A read that fails (the
    database answers nothing, not an empty business) clears the spinner, lists
    nothing and says so.
*/
void HomeClassService::businessReport_getData()
{
    BusinessReportChange change(this);
    resetBusinesreport();
    const QString business = Session::businessId;
    BusinessReportLists &lists = businessReportLists;
    const auto summary = SQLHelper::getReportSummary(business);
    const auto names = summary ? SQLHelper::getReportPartyNames(business) : std::nullopt;
    if (summary && names) {
        lists.total = summary->entries;
        lists.reserve(lists.total);
        m_businessReportGave = summary->gave;
        m_businessReportGot = summary->got;
        m_businessReportNextBalance = summary->gave - summary->got;
        // Parties of one name share one lower-cased copy.
        QHash<QString, qint32> keyOfText;
        for (auto party = names->cbegin(); party != names->cend(); ++party) {
            auto byText = keyOfText.constFind(*party);
            if (byText == keyOfText.cend()) {
                byText = keyOfText.insert(*party, qint32(lists.lowerNames.size()));
                lists.lowerNames.append(party->toLower());
            }
            lists.keyOfParty.insert(party.key(), *byText);
        }
    }
    // The first page is the first screen and a little more.
    const int firstPage = businessReportPageRows > 0 ? businessReportPageRows : kBusinessReportFirstPage;
    if (!summary || !names || !businessReportReadPage(firstPage)) {
        qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not be read";
        businessReportLists = BusinessReportLists();
        businessReportTotals(0, 0, false);
        setLoadingFalse();
        UiBridge::showToast(QStringLiteral("Something went wrong!"));
        notifyListeners();
        return;
    }
    businessReport_LoadData(); // not awaited: it runs to its end
    setLoadingFalse();
    notifyListeners();
    businessReportReadLater();
}

int HomeClassService::businessReportRowCount() const
{
    return int(businessReportLists.total);
}

/*!
    Appends up to `rows` entries to the index, newest first after the last one
    read, each with its whole-history balance counted down from the report's
    net, fewer when `until` expires first. A page read against a deadline that
    reaches the end leaves the index's completion to the next call, a turn of
    its own. False on a database error.
*/
bool HomeClassService::businessReportReadPage(int rows, QDeadlineTimer until)
{
    BusinessReportLists &lists = businessReportLists;
    if (lists.complete)
        return true;
    if (lists.readToEnd) {
        businessReportIndexComplete();
        return true;
    }
    SQLHelper::PageKey before;
    before.date = lists.nextDate;
    before.id = lists.nextId;
    const auto page = SQLHelper::getReportKeysNewest(Session::businessId, before, rows, until);
    if (!page)
        return false;
    const qsizetype first = lists.count();
    for (const SQLHelper::ReportKey &key : page->lines) {
        lists.id.append(key.id);
        lists.day.append(dayOf(TextForm::ofSql(key.date)));
        // A party that was not live when the names were read has no key of its own.
        auto party = lists.keyOfParty.constFind(key.partyId);
        if (party == lists.keyOfParty.cend()) {
            party = lists.keyOfParty.insert(key.partyId, qint32(lists.lowerNames.size()));
            lists.lowerNames.append(QString());
        }
        lists.nameKey.append(*party);
        lists.gave.append(key.gave);
        lists.got.append(key.got);
        // In index order, as the totals over every row add them.
        lists.gaveSum += key.gave;
        lists.gotSum += key.got;
        lists.balance.append(m_businessReportNextBalance);
        m_businessReportNextBalance -= key.gave - key.got;
        lists.notes.append(key.notes);
        lists.notesEnd.append(qint32(lists.notes.size()));
    }
    lists.nextDate = page->next.date;
    lists.nextId = page->next.id;
    if (page->atEnd) {
        lists.readToEnd = true;
        if (until.isForever())
            businessReportIndexComplete();
    } else if (m_businessReportModel && m_businessReportChanges == 0 && lists.shownAll
               && lists.count() > first) {
        m_businessReportModel->rowsRead(int(first), int(qMin(lists.count(), lists.total)) - 1);
    }
    return true;
}

// The next page on a later event-loop turn, sized to hold the loop for a
// few tens of milliseconds.
void HomeClassService::businessReportReadLater()
{
    if (businessReportLists.complete)
        return;
    const int load = m_businessReportLoad;
    AppTimer::singleShot(0, this, [this, load] {
        if (load != m_businessReportLoad || businessReportLists.complete)
            return;
        BusinessReportLists &lists = businessReportLists;
        const bool sized = businessReportPageRows <= 0;
        const int rows = sized ? (lists.pageRows > 0 ? lists.pageRows : kBusinessReportFirstPage)
                               : businessReportPageRows;
        const qsizetype before = lists.count();
        QElapsedTimer timer;
        timer.start();
        if (!businessReportReadPage(rows, sized ? QDeadlineTimer(kBusinessReportPageEndMs)
                                                : QDeadlineTimer(QDeadlineTimer::Forever))) {
            // The rows read so far stay listed; the rest reads as empty rows.
            qCWarning(lcLedger) << Q_FUNC_INFO << "the report's next page could not be read";
            return;
        }
        // Sized by the rows the page really read: a deadline may have cut it.
        if (sized)
            lists.pageRows = nextPageRows(int(qMax<qsizetype>(1, lists.count() - before)), timer.elapsed(),
                                          kBusinessReportLeastPage, kBusinessReportPageMs);
        businessReportReadLater();
    });
}

void HomeClassService::businessReportReadAll()
{
    const int load = m_businessReportLoad;
    while (!businessReportLists.complete && load == m_businessReportLoad) {
        if (!businessReportReadPage(kBusinessReportWholePage)) {
            qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not all be read";
            return;
        }
    }
}

/*!
    The whole index is read: the balances are counted again oldest first, as
    the report's reader counts them, and the whole history's totals from its
    rows; the count is the rows read (the aggregate may have met another
    moment of the book).
*/
void HomeClassService::businessReportIndexComplete()
{
    BusinessReportLists &lists = businessReportLists;
    lists.complete = true;
    double running = 0;
    for (qsizetype at = lists.count() - 1; at >= 0; --at) {
        running += lists.gave.at(at) - lists.got.at(at);
        lists.balance[at] = running;
    }
    if (lists.total != lists.count()) {
        BusinessReportChange change(this);
        lists.total = lists.count();
        if (lists.periodAll && lists.shownAll)
            businessReport_calculateReportBalances();
        notifyListeners();
        return;
    }
    // Inside a change the model resets anyway.
    if (m_businessReportModel && m_businessReportChanges == 0 && lists.shownAll && lists.total > 0)
        m_businessReportModel->rowsRead(0, int(lists.total) - 1);
    if (lists.periodAll && lists.shownAll && !businessReport_searching && !businessReport_loading)
        businessReport_calculateReportBalances();
}

void HomeClassService::resetBusinesreport()
{
    BusinessReportChange change(this);
    businessReport_searchController.clear();
    businessReport_searching = false;
    businessReport_clearVisible = false;
    // A page of the previous load still to come stops at its turn.
    ++m_businessReportLoad;
    businessReportLists = BusinessReportLists();
    m_businessReportGave = 0;
    m_businessReportGot = 0;
    m_businessReportNextBalance = 0;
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
        lists.periodAll = true;
        lists.period.clear();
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
    lists.periodAll = false;
    lists.period.clear();
    lists.periodBalance.clear();
    if (!businessReport_startDate.isEmpty() && !businessReport_endDate.isEmpty()) {
        businessReportReadAll();
        businessReport_startLabel = ReportPeriodService::dayLabel(businessReport_startDate);
        businessReport_endLabel = ReportPeriodService::dayLabel(businessReport_endDate);
        const qint32 first = dayOf(businessReport_startDate);
        const qint32 last = dayOf(businessReport_endDate);
        // An unread bound or row date belongs to no period.
        if (first != BusinessReportLists::kNoDay && last != BusinessReportLists::kNoDay) {
            // Oldest first, as the balances count.
            double running = 0;
            for (qsizetype i = lists.count() - 1; i >= 0; --i) {
                const qint32 day = lists.day.at(i);
                if (day == BusinessReportLists::kNoDay || day < first || day > last)
                    continue;
                running += lists.gave.at(i) - lists.got.at(i);
                lists.period.append(qint32(i));
                lists.periodBalance.append(running);
            }
        }
    } else {
        lists.periodAll = true;
    }
    notifyListeners();
    businessReport_loadtopData();
}

void HomeClassService::businessReport_loadtopData()
{
    BusinessReportChange change(this);
    businessReport_findDateFilter();
    BusinessReportLists &lists = businessReportLists;
    if (lists.periodAll) {
        setBusinessReportShownAll();
    } else {
        std::reverse(lists.period.begin(), lists.period.end());
        std::reverse(lists.periodBalance.begin(), lists.periodBalance.end());
        setBusinessReportShown(positions(lists.period.size()), true);
    }
    businessReport_calculateReportBalances();
    if (businessReport_searching) {
        const QString text = businessReport_searchController;
        if (!text.isEmpty()) {
            businessReport_clearVisible = true;
            businessReportReadAll();
            const SearchMatch matches(lists, text);
            QList<qint32> matching;
            const qsizetype count = lists.periodAll ? lists.count() : lists.period.size();
            for (qsizetype at = 0; at < count; ++at) {
                if (matches(lists.periodAll ? qint32(at) : lists.period.at(at)))
                    matching.append(qint32(at));
            }
            // Positions in the whole period are positions in the index.
            setBusinessReportShown(std::move(matching), !lists.periodAll);
        } else {
            setBusinessReportShownAll();
        }
        // The totals stay the period's.
    }
    notifyListeners();
}

void HomeClassService::businessReport_calculateReportBalances()
{
    const BusinessReportLists &lists = businessReportLists;
    if (lists.periodAll && !lists.complete) {
        // The rows are not all read yet: the aggregate's totals.
        businessReportTotals(m_businessReportGave, m_businessReportGot, lists.total > 0);
    } else if (lists.periodAll) {
        businessReportTotals(lists.gaveSum, lists.gotSum, lists.count() > 0);
    } else {
        const qsizetype count = lists.periodAll ? lists.count() : lists.period.size();
        const Sums sums = sumsOf(lists, count, [&lists](qsizetype at) {
            return lists.periodAll ? qint32(at) : lists.period.at(at);
        });
        businessReportTotals(sums.gave, sums.got, count > 0);
    }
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
    if (!query.isEmpty()) {
        businessReport_clearVisible = true;
        businessReportReadAll();
        const BusinessReportLists &lists = businessReportLists;
        const SearchMatch matches(lists, query);
        QList<qint32> shown;
        // The index is newest first already.
        for (qsizetype i = 0; i < lists.count(); ++i) {
            if (matches(qint32(i)))
                shown.append(qint32(i));
        }
        setBusinessReportShown(std::move(shown), false);
    } else {
        setBusinessReportShownAll();
    }
    businessReport_calculateReportSearchBalances();
    notifyListeners();
}

void HomeClassService::businessReport_clearSearch()
{
    BusinessReportChange change(this);
    businessReport_searching = false;
    businessReport_clearVisible = false;
    businessReport_searchController.clear();
    setBusinessReportShownAll();
    businessReport_calculateReportSearchBalances();
    UiBridge::releaseFocus();
    notifyListeners();
}

void HomeClassService::businessReport_calculateReportSearchBalances()
{
    const BusinessReportLists &lists = businessReportLists;
    if (lists.shownAll && !lists.complete) {
        businessReportTotals(m_businessReportGave, m_businessReportGot, lists.total > 0);
    } else if (lists.shownAll) {
        businessReportTotals(lists.gaveSum, lists.gotSum, lists.count() > 0);
    } else {
        const int count = businessReportShownCount();
        const Sums sums = sumsOf(lists, count, [this](qsizetype at) {
            return businessReportShownPosition(int(at));
        });
        businessReportTotals(sums.gave, sums.got, count > 0);
    }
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
    businessReportLists.shownAll = false;
    businessReportLists.shown = std::move(shown);
    businessReportLists.shownFromPeriod = fromPeriod;
}

// Every row of the whole history, newest first, with its own balance.
void HomeClassService::setBusinessReportShownAll()
{
    BusinessReportChange change(this);
    businessReportLists.shownAll = true;
    businessReportLists.shown.clear();
    businessReportLists.shownFromPeriod = false;
}

int HomeClassService::businessReportShownCount() const
{
    const BusinessReportLists &lists = businessReportLists;
    return int(lists.shownAll ? lists.total : lists.shown.size());
}

// The index position of a shown row; -1 for a row not read yet.
qint32 HomeClassService::businessReportShownPosition(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    qint32 at = index;
    if (!lists.shownAll) {
        at = lists.shown.at(index);
        if (lists.shownFromPeriod && !lists.periodAll)
            at = lists.period.at(at);
    }
    return at < lists.count() ? at : -1;
}

ReportModel HomeClassService::businessReportShownRow(int index) const
{
    const ReportModel *row = businessReportPaintedRow(index);
    return row ? *row : ReportModel();
}

const ReportModel *HomeClassService::businessReportPaintedRow(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    return lists.painted.at(
        index, businessReportShownCount(),
        [this](int shown) { return businessReportShownPosition(shown); },
        [&lists](qint32 at) { return lists.id.at(at); },
        [](const QList<qint64> &ids) { return SQLHelper::getReportRows(ids); });
}

std::optional<double> HomeClassService::businessReportShownBalance(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    const qint32 at = businessReportShownPosition(index);
    if (at < 0)
        return std::nullopt;
    if (!lists.shownAll && lists.shownFromPeriod && !lists.periodAll)
        return lists.periodBalance.at(lists.shown.at(index));
    return lists.balance.at(at);
}

int HomeClassService::businessReportPeriodCount() const
{
    const BusinessReportLists &lists = businessReportLists;
    return int(lists.periodAll ? lists.total : lists.period.size());
}

ReportModel HomeClassService::businessReportPeriodRow(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    const qint32 at = lists.periodAll ? index : lists.period.at(index);
    if (at >= lists.count())
        return ReportModel();
    if (const ReportModel *painted = lists.painted.find(at))
        return *painted;
    const QHash<qint64, ReportModel> rows = SQLHelper::getReportRows({lists.id.at(at)});
    return rows.value(lists.id.at(at));
}

std::optional<double> HomeClassService::businessReportPeriodBalance(int index) const
{
    const BusinessReportLists &lists = businessReportLists;
    if (!lists.periodAll)
        return lists.periodBalance.at(index);
    if (index >= lists.count())
        return std::nullopt;
    return lists.balance.at(index);
}
