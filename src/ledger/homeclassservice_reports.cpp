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
// A period cut or a search holds the loop at most about this long a turn,
// testing this many rows between looks at the clock.
constexpr qint64 kBusinessReportMatchMs = 15;
constexpr qsizetype kBusinessReportMatchStride = 2048;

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
    // `names` holds the answer of each name tried before, for the same text;
    // the names met since are tried now.
    SearchMatch(const BusinessReportLists &lists, const QString &text, QList<bool> &names)
        : m_lists(lists), m_text(text), m_lower(text.toLower()), m_names(names)
    {
        for (qsizetype k = m_names.size(); k < lists.lowerNames.size(); ++k)
            names.append(lists.lowerNames.at(k).contains(m_lower));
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
    const QList<bool> &m_names;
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
    const auto summary = businessReportSummary(business);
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

// The count and totals the party list read last, when nothing was written
// since: they are the same aggregate over the same entries, and a second pass
// over every entry would double the wait. Otherwise the aggregate itself.
std::optional<SQLHelper::ReportSummary> HomeClassService::businessReportSummary(const QString &businessId) const
{
    const SQLHelper::WriteMark now = SQLHelper::writeMark();
    if (m_partySums && m_partySums->businessId == businessId && now.opening >= 0 && now == m_partySums->read)
        return m_partySums->sums;
    return SQLHelper::getReportSummary(businessId);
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
            lists.readFailed = true;
            // A cut or a search waiting for the rest ends over what is read.
            if (lists.matching.active)
                businessReportMatch();
            return;
        }
        // Sized by the rows the page really read: a deadline may have cut it.
        if (sized)
            lists.pageRows = nextPageRows(int(qMax<qsizetype>(1, lists.count() - before)), timer.elapsed(),
                                          kBusinessReportLeastPage, kBusinessReportPageMs);
        // The page's rows to the cut or search waiting for them, on the same
        // turn; the answer after the index's completion, on a turn of its own.
        if (lists.matching.active && lists.complete)
            businessReportMatchLater();
        else if (lists.matching.active)
            businessReportMatch();
        businessReportReadLater();
    });
}

void HomeClassService::businessReportReadAll()
{
    const int load = m_businessReportLoad;
    while (!businessReportLists.complete && !businessReportLists.readFailed && load == m_businessReportLoad) {
        if (!businessReportReadPage(kBusinessReportWholePage)) {
            qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not all be read";
            businessReportLists.readFailed = true;
        }
    }
    while (businessReportLists.matching.active && load == m_businessReportLoad)
        businessReportMatch(QDeadlineTimer(QDeadlineTimer::Forever));
}

/*!
    A slice of the period cut and of the search still being made: the rows
    read and not yet tested, until `until`. The period's balances are counted
    once the whole index is tested, oldest first as the full reader counts
    them; the search over the period follows the cut. When the list waits for
    nothing more it is shown with its totals and the spinner clears. A slice
    left with rows to test goes on next turn; one that has tested every row
    read waits for the reader's next page.
*/
void HomeClassService::businessReportMatch()
{
    businessReportMatch(QDeadlineTimer(kBusinessReportMatchMs));
}

void HomeClassService::businessReportMatch(QDeadlineTimer until)
{
    BusinessReportLists &lists = businessReportLists;
    BusinessReportLists::Matching &m = lists.matching;
    if (!m.active)
        return;
    const bool indexDone = lists.complete || lists.readFailed;
    if (m.cutting) {
        const qsizetype end = lists.count();
        while (m.cutAt < end && !until.hasExpired()) {
            const qsizetype stop = qMin(end, m.cutAt + kBusinessReportMatchStride);
            for (; m.cutAt < stop; ++m.cutAt) {
                const qint32 day = lists.day.at(m.cutAt);
                if (day != BusinessReportLists::kNoDay && day >= m.first && day <= m.last)
                    lists.period.append(qint32(m.cutAt));
            }
        }
        if (m.cutAt == end && indexDone) {
            // Oldest first, as the balances count.
            lists.periodBalance.resize(lists.period.size());
            double running = 0;
            for (qsizetype at = lists.period.size() - 1; at >= 0; --at) {
                const qint32 i = lists.period.at(at);
                running += lists.gave.at(i) - lists.got.at(i);
                lists.periodBalance[at] = running;
            }
            m.cutting = false;
        }
    }
    if (m.searching) {
        const SearchMatch matches(lists, m.text, m.names);
        const qsizetype end = m.overPeriod ? lists.period.size() : lists.count();
        while (m.searchAt < end && !until.hasExpired()) {
            const qsizetype stop = qMin(end, m.searchAt + kBusinessReportMatchStride);
            for (; m.searchAt < stop; ++m.searchAt) {
                if (matches(m.overPeriod ? lists.period.at(m.searchAt) : qint32(m.searchAt)))
                    m.matched.append(qint32(m.searchAt));
            }
        }
        if (m.searchAt == end && (m.overPeriod ? !m.cutting : indexDone))
            m.searchDone = true;
    }
    const bool shownReady = !m.searching || m.searchDone;
    if (m.showPending && shownReady && !(m.reload && m.cutting))
        businessReportMatchEnd();
    m.active = m.cutting || m.showPending;
    if (!m.active)
        return;
    // Rows read and not tested yet: the next turn; else the reader's next page.
    const bool untested = (m.cutting && m.cutAt < lists.count())
                          || (m.searching && !m.searchDone
                              && m.searchAt < (m.overPeriod ? lists.period.size() : lists.count()));
    if (untested || indexDone)
        businessReportMatchLater();
}

// One slice waits at a time, whichever turn asks for it.
void HomeClassService::businessReportMatchLater()
{
    BusinessReportLists::Matching &m = businessReportLists.matching;
    if (m.scheduled == m.generation)
        return;
    m.scheduled = m.generation;
    const int load = m_businessReportLoad;
    const int generation = m.generation;
    AppTimer::singleShot(0, this, [this, load, generation] {
        BusinessReportLists::Matching &now = businessReportLists.matching;
        if (load != m_businessReportLoad || generation != now.generation)
            return;
        now.scheduled = -1;
        businessReportMatch();
    });
}

// The matched list shown at last, as the synchronous reload and search made it.
void HomeClassService::businessReportMatchEnd()
{
    BusinessReportChange change(this);
    BusinessReportLists &lists = businessReportLists;
    BusinessReportLists::Matching &m = lists.matching;
    m.showPending = false;
    businessReport_matching = false;
    const bool searched = m.searching;
    m.searching = false;
    ++m.generation;
    if (!m.reload) {
        setBusinessReportShown(std::move(m.matched), false);
        businessReport_calculateReportSearchBalances();
    } else {
        if (lists.periodAll)
            setBusinessReportShownAll();
        else
            setBusinessReportShown(positions(lists.period.size()), true);
        businessReport_calculateReportBalances();
        if (businessReport_searching) {
            // Positions in the whole period are positions in the index.
            if (searched)
                setBusinessReportShown(std::move(m.matched), !lists.periodAll);
            else
                setBusinessReportShownAll();
            // The totals stay the period's.
        }
    }
    m.matched.clear();
    notifyListeners();
}

// Starts the pane's list again from the matching: a slice at once, and the
// list's spinner while the answer waits for more turns or the rest of the
// index (the search field stays, for the next keystroke).
void HomeClassService::businessReportMatchStart()
{
    BusinessReportChange change(this);
    BusinessReportLists &lists = businessReportLists;
    BusinessReportLists::Matching &m = lists.matching;
    m.active = m.cutting || m.showPending;
    ++m.generation;
    // The list shown before may point into a period cut again.
    if (m.showPending)
        setBusinessReportShown({}, false);
    businessReportMatch();
    if (m.showPending) {
        // The rows found so far, under the spinner until the answer is whole.
        if (m.searching)
            setBusinessReportShown(m.matched, m.overPeriod);
        else
            setBusinessReportShown(positions(lists.period.size()), true);
    }
    businessReport_matching = m.showPending;
    notifyListeners();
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
        if (lists.periodAll && lists.shownAll && !lists.matching.showPending)
            businessReport_calculateReportBalances();
        notifyListeners();
        return;
    }
    // Inside a change the model resets anyway.
    if (m_businessReportModel && m_businessReportChanges == 0 && lists.shownAll && lists.total > 0)
        m_businessReportModel->rowsRead(0, int(lists.total) - 1);
    if (lists.periodAll && lists.shownAll && !businessReport_searching && !businessReport_loading
        && !lists.matching.showPending)
        businessReport_calculateReportBalances();
}

void HomeClassService::resetBusinesreport()
{
    BusinessReportChange change(this);
    businessReport_searchController.clear();
    businessReport_searching = false;
    businessReport_clearVisible = false;
    businessReport_matching = false;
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
        lists.matching.cutting = false;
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
    The cut runs over the rows read and each page still to come, a slice a
    turn (businessReportMatch()).
*/
void HomeClassService::businessReport_loadDateWiseData()
{
    BusinessReportChange change(this);
    BusinessReportLists &lists = businessReportLists;
    lists.periodAll = false;
    lists.period.clear();
    lists.periodBalance.clear();
    BusinessReportLists::Matching &m = lists.matching;
    m.cutting = false;
    if (!businessReport_startDate.isEmpty() && !businessReport_endDate.isEmpty()) {
        businessReport_startLabel = ReportPeriodService::dayLabel(businessReport_startDate);
        businessReport_endLabel = ReportPeriodService::dayLabel(businessReport_endDate);
        const qint32 first = dayOf(businessReport_startDate);
        const qint32 last = dayOf(businessReport_endDate);
        // An unread bound or row date belongs to no period.
        if (first != BusinessReportLists::kNoDay && last != BusinessReportLists::kNoDay) {
            m.cutting = true;
            m.first = first;
            m.last = last;
            m.cutAt = 0;
        }
    } else {
        lists.periodAll = true;
    }
    notifyListeners();
    businessReport_loadtopData();
}

// The period's rows and totals, with the search re-applied over them; they
// are shown when the cut and the search are whole (businessReportMatchEnd()).
void HomeClassService::businessReport_loadtopData()
{
    BusinessReportChange change(this);
    businessReport_findDateFilter();
    BusinessReportLists &lists = businessReportLists;
    BusinessReportLists::Matching &m = lists.matching;
    m.reload = true;
    m.showPending = true;
    const QString text = businessReport_searchController;
    businessReportSearchFrom(businessReport_searching && !text.isEmpty() ? text : QString(), !lists.periodAll);
    if (m.searching)
        businessReport_clearVisible = true;
    businessReportMatchStart();
    notifyListeners();
}

// The search of the matching: `text` over the index or the period's rows,
// none for an empty text.
void HomeClassService::businessReportSearchFrom(const QString &text, bool overPeriod)
{
    BusinessReportLists::Matching &m = businessReportLists.matching;
    m.searching = !text.isEmpty();
    m.searchDone = false;
    m.overPeriod = overPeriod;
    m.text = text;
    m.names.clear();
    m.searchAt = 0;
    m.matched.clear();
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
    BusinessReportLists::Matching &m = businessReportLists.matching;
    // A newer text supersedes the one still being matched; a period still
    // being cut goes on.
    businessReportSearchFrom(query, false);
    if (!query.isEmpty()) {
        businessReport_clearVisible = true;
        m.reload = false;
        m.showPending = true;
        businessReportMatchStart();
    } else {
        m.showPending = false;
        setBusinessReportShownAll();
        businessReport_calculateReportSearchBalances();
        businessReportMatchStart();
    }
    notifyListeners();
}

void HomeClassService::businessReport_clearSearch()
{
    BusinessReportChange change(this);
    BusinessReportLists::Matching &m = businessReportLists.matching;
    businessReportSearchFrom(QString(), false);
    m.showPending = false;
    businessReportMatchStart();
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
    if (!lists.shownAll && lists.shownFromPeriod && !lists.periodAll) {
        // A period still being cut has its balances at the end.
        const qint32 inPeriod = lists.shown.at(index);
        if (inPeriod >= lists.periodBalance.size())
            return std::nullopt;
        return lists.periodBalance.at(inPeriod);
    }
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
        return index < lists.periodBalance.size() ? std::optional<double>(lists.periodBalance.at(index))
                                                  : std::nullopt;
    if (index >= lists.count())
        return std::nullopt;
    return lists.balance.at(index);
}
