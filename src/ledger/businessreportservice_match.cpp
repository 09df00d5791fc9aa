// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The business report's period cut and search, a slice an event-loop turn,
// and the totals of what it lists.
#include "businessreportservice.h"
#include "businessreportchange.h"
#include "reporttotals.h"

#include <reportfilters.h>
#include <reportperiodservice.h>

#include <apptimer.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <cmath>
#include <numeric>

namespace {

// A period cut or a search holds the loop at most about this long a turn,
// testing this many rows between looks at the clock.
constexpr qint64 kBusinessReportMatchMs = 15;
constexpr qsizetype kBusinessReportMatchStride = 2048;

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

} // namespace

/*!
    A slice of the period cut and of the search still being made: the rows
    read and not yet tested, until `until`. The period's balances are counted
    once the whole index is tested, oldest first as the full reader counts
    them; the search over the period follows the cut. When the list waits for
    nothing more it is shown with its totals and the spinner clears. A slice
    left with rows to test goes on next turn; one that has tested every row
    read waits for the reader's next page.
*/
void BusinessReportService::match()
{
    match(QDeadlineTimer(kBusinessReportMatchMs));
}

void BusinessReportService::match(QDeadlineTimer until)
{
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
        matchEnd();
    m.active = m.cutting || m.showPending;
    if (!m.active)
        return;
    // Rows read and not tested yet: the next turn; else the reader's next page.
    const bool untested = (m.cutting && m.cutAt < lists.count())
                          || (m.searching && !m.searchDone
                              && m.searchAt < (m.overPeriod ? lists.period.size() : lists.count()));
    if (untested || indexDone)
        matchLater();
}

// One slice waits at a time, whichever turn asks for it.
void BusinessReportService::matchLater()
{
    BusinessReportLists::Matching &m = lists.matching;
    if (m.scheduled == m.generation)
        return;
    m.scheduled = m.generation;
    const int load = m_load;
    const int generation = m.generation;
    AppTimer::singleShot(0, this, [this, load, generation] {
        BusinessReportLists::Matching &now = lists.matching;
        if (load != m_load || generation != now.generation)
            return;
        now.scheduled = -1;
        match();
    });
}

// The matched list shown at last, as the synchronous reload and search made it.
void BusinessReportService::matchEnd()
{
    BusinessReportChange change(this);
    BusinessReportLists::Matching &m = lists.matching;
    m.showPending = false;
    matching = false;
    const bool searched = m.searching;
    m.searching = false;
    ++m.generation;
    if (!m.reload) {
        setShown(std::move(m.matched), false);
        calculateSearchBalances();
    } else {
        if (lists.periodAll)
            setShownAll();
        else
            setShown(positions(lists.period.size()), true);
        calculateBalances();
        if (searching) {
            // Positions in the whole period are positions in the index.
            if (searched)
                setShown(std::move(m.matched), !lists.periodAll);
            else
                setShownAll();
            // The totals stay the period's.
        }
    }
    m.matched.clear();
    notifyListeners();
}

// Starts the pane's list again from the matching: a slice at once, and the
// list's spinner while the answer waits for more turns or the rest of the
// index (the search field stays, for the next keystroke).
void BusinessReportService::matchStart()
{
    BusinessReportChange change(this);
    BusinessReportLists::Matching &m = lists.matching;
    m.active = m.cutting || m.showPending;
    ++m.generation;
    // The list shown before may point into a period cut again.
    if (m.showPending)
        setShown({}, false);
    match();
    if (m.showPending) {
        // The rows found so far, under the spinner until the answer is whole.
        if (m.searching)
            setShown(m.matched, m.overPeriod);
        else
            setShown(positions(lists.period.size()), true);
    }
    matching = m.showPending;
    notifyListeners();
}

void BusinessReportService::loadData()
{
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        loadDateWiseData();
    } else {
        BusinessReportChange change(this);
        startDate.clear();
        endDate.clear();
        lists.periodAll = true;
        lists.period.clear();
        lists.periodBalance.clear();
        lists.matching.cutting = false;
        startLabel = S::of().start();
        endLabel = S::of().end();
        loadTopData();
    }
    notifyListeners();
}

/*!
    Cuts the rows to the period, both ends included, counting the period's
    balances from 0 at its first row; the rows keep their whole-history
    balances for a later All. With a bound missing the period is every row.
    The cut runs over the rows read and each page still to come, a slice a
    turn (match()).
*/
void BusinessReportService::loadDateWiseData()
{
    BusinessReportChange change(this);
    lists.periodAll = false;
    lists.period.clear();
    lists.periodBalance.clear();
    BusinessReportLists::Matching &m = lists.matching;
    m.cutting = false;
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        startLabel = ReportPeriodService::dayLabel(startDate);
        endLabel = ReportPeriodService::dayLabel(endDate);
        const qint32 first = BusinessReportLists::dayOf(startDate);
        const qint32 last = BusinessReportLists::dayOf(endDate);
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
    loadTopData();
}

// The period's rows and totals, with the search re-applied over them; they
// are shown when the cut and the search are whole (matchEnd()).
void BusinessReportService::loadTopData()
{
    BusinessReportChange change(this);
    findDateFilter();
    BusinessReportLists::Matching &m = lists.matching;
    m.reload = true;
    m.showPending = true;
    const QString text = searchController;
    searchFrom(searching && !text.isEmpty() ? text : QString(), !lists.periodAll);
    if (m.searching)
        clearVisible = true;
    matchStart();
    notifyListeners();
}

// The search of the matching: `text` over the index or the period's rows,
// none for an empty text.
void BusinessReportService::searchFrom(const QString &text, bool overPeriod)
{
    BusinessReportLists::Matching &m = lists.matching;
    m.searching = !text.isEmpty();
    m.searchDone = false;
    m.overPeriod = overPeriod;
    m.text = text;
    m.names.clear();
    m.searchAt = 0;
    m.matched.clear();
}

void BusinessReportService::calculateBalances()
{
    if (lists.periodAll && !lists.complete) {
        // The rows are not all read yet: the aggregate's totals.
        setTotals(m_gave, m_got, lists.total > 0);
    } else if (lists.periodAll) {
        setTotals(lists.gaveSum, lists.gotSum, lists.count() > 0);
    } else {
        const qsizetype count = lists.periodAll ? lists.count() : lists.period.size();
        const Sums sums = sumsOf(lists, count, [this](qsizetype at) {
            return lists.periodAll ? qint32(at) : lists.period.at(at);
        });
        setTotals(sums.gave, sums.got, count > 0);
    }
    setLoadingFalse();
    notifyListeners();
}

// The three totals, the net and the balance colour over rows summing to
// `gave` and `got`; without rows the net keeps its value.
void BusinessReportService::setTotals(double gave, double got, bool any)
{
    const ReportTotals totals = ReportTotals::of(gave, got, any);
    if (any)
        net = totals.net;
    gaveTotal = totals.gave;
    gotTotal = totals.got;
    balanceText = totals.balance;
    balanceColour = totals.colour;
}

void BusinessReportService::findDateFilter()
{
    if (startDate.isEmpty() || endDate.isEmpty())
        periodLabel = S::of().All();
    else if (startDate == endDate)
        periodLabel = S::of().single_day();
    else
        periodLabel = S::of().date_range();
    notifyListeners();
}

/*!
    The search field's text on every change. It searches the whole history,
    whatever the period: a party name containing the text (both lower-cased),
    an amount text equal to it as typed, or notes (as stored) containing it
    lower-cased. An empty text lists every entry.
*/
void BusinessReportService::search(QString query)
{
    BusinessReportChange change(this);
    searching = true;
    searchController = query;
    BusinessReportLists::Matching &m = lists.matching;
    // A newer text supersedes the one still being matched; a period still
    // being cut goes on.
    searchFrom(query, false);
    if (!query.isEmpty()) {
        clearVisible = true;
        m.reload = false;
        m.showPending = true;
        matchStart();
    } else {
        m.showPending = false;
        setShownAll();
        calculateSearchBalances();
        matchStart();
    }
    notifyListeners();
}

void BusinessReportService::clearSearch()
{
    BusinessReportChange change(this);
    BusinessReportLists::Matching &m = lists.matching;
    searchFrom(QString(), false);
    m.showPending = false;
    matchStart();
    searching = false;
    clearVisible = false;
    searchController.clear();
    setShownAll();
    calculateSearchBalances();
    UiBridge::releaseFocus();
    notifyListeners();
}

void BusinessReportService::calculateSearchBalances()
{
    if (lists.shownAll && !lists.complete) {
        setTotals(m_gave, m_got, lists.total > 0);
    } else if (lists.shownAll) {
        setTotals(lists.gaveSum, lists.gotSum, lists.count() > 0);
    } else {
        const int count = shownCount();
        const Sums sums = sumsOf(lists, count, [this](qsizetype at) {
            return shownPosition(int(at));
        });
        setTotals(sums.gave, sums.got, count > 0);
    }
    setLoadingFalse();
    notifyListeners();
}

void BusinessReportService::chooseDateStart(QDateTime date)
{
    periodFrom = date;
    startDate = ReportPeriodService::pickedBound(date.date());
    startLabel = ReportPeriodService::dayLabel(date.date());
    loadDateWiseData();
    notifyListeners();
}

void BusinessReportService::chooseDateEnd(QDateTime date)
{
    periodTo = date;
    endDate = ReportPeriodService::pickedBound(date.date());
    endLabel = ReportPeriodService::dayLabel(date.date());
    notifyListeners();
    loadDateWiseData();
    notifyListeners();
}

void BusinessReportService::singleDate(QDate day)
{
    period().setSingleDay(day);
    loadDateWiseData();
}

QCoro::Task<QDateTime> BusinessReportService::getFirstDayOfWeek(QDateTime day)
{
    co_return atMidnight(ReportFilters::firstDayOfWeek(day.date()), day);
}

QCoro::Task<QDateTime> BusinessReportService::getLastDayOfWeek(QDateTime day)
{
    co_return atMidnight(ReportFilters::lastDayOfWeek(day.date()), day);
}
