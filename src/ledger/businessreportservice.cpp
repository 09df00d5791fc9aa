// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportservice.h"
#include "businessreportchange.h"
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

namespace {

// The index's first page: the first screen and some scrolling; the pages after
// it are sized to hold the event loop about kBusinessReportPageMs, and end at
// kBusinessReportPageEndMs whatever their size (a busy machine makes one page
// many times slower than the one before).
constexpr int kBusinessReportFirstPage = 1000;
constexpr int kBusinessReportLeastPage = 100;
constexpr qint64 kBusinessReportPageMs = 10;
constexpr qint64 kBusinessReportPageEndMs = 20;
constexpr int kBusinessReportWholePage = 50000;

// The business report's period fields, lent to the report-duration dialog.
class BusinessReportPeriod final : public ReportPeriodService
{
public:
    explicit BusinessReportPeriod(BusinessReportService *service) : m_service(service) {}
    Fields periodFields() override
    {
        BusinessReportService &s = *m_service;
        return {&s.periodName, &s.startDate, &s.endDate,
                &s.startLabel, &s.endLabel,
                &s.periodFrom, &s.periodTo, nullptr};
    }
    QObject *periodOwner() override { return m_service; }
    void periodReload() override { m_service->loadData(); }
    void dateWiseReload() override { m_service->loadDateWiseData(); }
    void fullReload() override { m_service->loadData(); }
    void singleDate(QDate day) override { m_service->singleDate(day); }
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
    BusinessReportService *m_service;
};

} // namespace

qint32 BusinessReportLists::dayOf(const QString &text)
{
    if (const std::optional<QDate> day = DatePattern::leadingDay(text))
        return qint32(DatePattern::daysFromCivil(day->year(), day->month(), day->day()));
    static const DatePattern pattern(TextForm::kStorageDay);
    const auto fields = pattern.parseFields(text);
    if (!fields)
        return kNoDay;
    return qint32(DatePattern::daysFromCivil(fields->year, fields->month, fields->day));
}

BusinessReportService::BusinessReportService(QObject *parent) : Notifier(parent) {}

BusinessReportService::~BusinessReportService() = default;

QString BusinessReportService::startText()
{
    return S::of().start();
}

QString BusinessReportService::endText()
{
    return S::of().end();
}

QDateTime BusinessReportService::clockNow()
{
    return AppClock::now();
}

void BusinessReportService::get()
{
    setLoadingTrue();
    notifyListeners();
    AppTimer::singleShot(300, this, [this] { getData(); });
}

void BusinessReportService::setLoadingTrue()
{
    loading = true;
    notifyListeners();
}

void BusinessReportService::setLoadingFalse()
{
    loading = false;
    notifyListeners();
}

/*!
    Resets the report and reads its count and totals and the first page of its
    index; the rest of the index follows page by page between event-loop
    turns, while the pane already lists every row. A read that fails (the
    database answers nothing, not an empty business) clears the spinner, lists
    nothing and says so.
*/
void BusinessReportService::getData()
{
    BusinessReportChange change(this);
    reset();
    const QString business = Session::businessId;
    const auto summary = reportSummary(business);
    const auto names = summary ? SQLHelper::getReportPartyNames(business) : std::nullopt;
    if (summary && names) {
        lists.total = summary->entries;
        lists.reserve(lists.total);
        m_gave = summary->gave;
        m_got = summary->got;
        m_nextBalance = summary->gave - summary->got;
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
    const int firstPage = pageRows > 0 ? pageRows : kBusinessReportFirstPage;
    if (!summary || !names || !readPage(firstPage)) {
        qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not be read";
        lists = BusinessReportLists();
        setTotals(0, 0, false);
        setLoadingFalse();
        UiBridge::showToast(QStringLiteral("Something went wrong!"));
        notifyListeners();
        return;
    }
    loadData(); // not awaited: it runs to its end
    setLoadingFalse();
    notifyListeners();
    readLater();
}

// The count and totals the party list read last, when nothing was written
// since: they are the same aggregate over the same entries, and a second pass
// over every entry would double the wait. Otherwise the aggregate itself.
std::optional<SQLHelper::ReportSummary> BusinessReportService::reportSummary(const QString &businessId) const
{
    const SQLHelper::WriteMark now = SQLHelper::writeMark();
    if (m_partySums && m_partySums->businessId == businessId && now.opening >= 0 && now == m_partySums->read)
        return m_partySums->sums;
    return SQLHelper::getReportSummary(businessId);
}

void BusinessReportService::takePartySums(const QString &businessId, SQLHelper::WriteMark read,
                                          const SQLHelper::ReportSummary &sums)
{
    m_partySums = PartySums{businessId, read, sums};
}

int BusinessReportService::rowCount() const
{
    return int(lists.total);
}

/*!
    Appends up to `rows` entries to the index, newest first after the last one
    read, each with its whole-history balance counted down from the report's
    net, fewer when `until` expires first. A page read against a deadline that
    reaches the end leaves the index's completion to the next call, a turn of
    its own. False on a database error.
*/
bool BusinessReportService::readPage(int rows, QDeadlineTimer until)
{
    if (lists.complete)
        return true;
    if (lists.readToEnd) {
        indexComplete();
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
        lists.day.append(BusinessReportLists::dayOf(TextForm::ofSql(key.date)));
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
        lists.balance.append(m_nextBalance);
        m_nextBalance -= key.gave - key.got;
        lists.notes.append(key.notes);
        lists.notesEnd.append(qint32(lists.notes.size()));
    }
    lists.nextDate = page->next.date;
    lists.nextId = page->next.id;
    if (page->atEnd) {
        lists.readToEnd = true;
        if (until.isForever())
            indexComplete();
    } else if (m_model && m_changes == 0 && lists.shownAll
               && lists.count() > first) {
        m_model->rowsRead(int(first), int(qMin(lists.count(), lists.total)) - 1);
    }
    return true;
}

// The next page on a later event-loop turn, sized to hold the loop for a
// few tens of milliseconds.
void BusinessReportService::readLater()
{
    if (lists.complete)
        return;
    const int load = m_load;
    AppTimer::singleShot(0, this, [this, load] {
        if (load != m_load || lists.complete)
            return;
        const bool sized = pageRows <= 0;
        const int rows = sized ? (lists.pageRows > 0 ? lists.pageRows : kBusinessReportFirstPage)
                               : pageRows;
        const qsizetype before = lists.count();
        QElapsedTimer timer;
        timer.start();
        if (!readPage(rows, sized ? QDeadlineTimer(kBusinessReportPageEndMs)
                                                : QDeadlineTimer(QDeadlineTimer::Forever))) {
            // The rows read so far stay listed; the rest reads as empty rows.
            qCWarning(lcLedger) << Q_FUNC_INFO << "the report's next page could not be read";
            lists.readFailed = true;
            // A cut or a search waiting for the rest ends over what is read.
            if (lists.matching.active)
                match();
            return;
        }
        // Sized by the rows the page really read: a deadline may have cut it.
        if (sized)
            lists.pageRows = nextPageRows(int(qMax<qsizetype>(1, lists.count() - before)), timer.elapsed(),
                                          kBusinessReportLeastPage, kBusinessReportPageMs);
        // The page's rows to the cut or search waiting for them, on the same
        // turn; the answer after the index's completion, on a turn of its own.
        if (lists.matching.active && lists.complete)
            matchLater();
        else if (lists.matching.active)
            match();
        readLater();
    });
}

void BusinessReportService::readAll()
{
    const int load = m_load;
    while (!lists.complete && !lists.readFailed && load == m_load) {
        if (!readPage(kBusinessReportWholePage)) {
            qCWarning(lcLedger) << Q_FUNC_INFO << "the report's rows could not all be read";
            lists.readFailed = true;
        }
    }
    while (lists.matching.active && load == m_load)
        match(QDeadlineTimer(QDeadlineTimer::Forever));
}

/*!
    The whole index is read: the balances are counted again oldest first, as
    the report's reader counts them, and the whole history's totals from its
    rows; the count is the rows read (the aggregate may have met another
    moment of the book).
*/
void BusinessReportService::indexComplete()
{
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
            calculateBalances();
        notifyListeners();
        return;
    }
    // Inside a change the model resets anyway.
    if (m_model && m_changes == 0 && lists.shownAll && lists.total > 0)
        m_model->rowsRead(0, int(lists.total) - 1);
    if (lists.periodAll && lists.shownAll && !searching && !loading
        && !lists.matching.showPending)
        calculateBalances();
}

void BusinessReportService::reset()
{
    BusinessReportChange change(this);
    searchController.clear();
    searching = false;
    clearVisible = false;
    matching = false;
    // A page of the previous load still to come stops at its turn.
    ++m_load;
    lists = BusinessReportLists();
    m_gave = 0;
    m_got = 0;
    m_nextBalance = 0;
    net = 0.0;
    gaveTotal.clear();
    gotTotal.clear();
    startDate.clear();
    endDate.clear();
    balanceText = QStringLiteral("Rs 0");
    balanceColour = ColorClass::color(ColorClass::settled);
    endLabel = S::of().end();
    periodFrom = AppClock::now();
    periodTo = periodFrom;
    periodName = QStringLiteral("all");
}

ReportPeriodService &BusinessReportService::period()
{
    if (!m_period)
        m_period = std::make_unique<BusinessReportPeriod>(this);
    return *m_period;
}

BusinessReportModel *BusinessReportService::model()
{
    if (!m_model)
        m_model = new BusinessReportModel(this);
    return m_model;
}

void BusinessReportService::setShown(QList<qint32> shown, bool fromPeriod)
{
    BusinessReportChange change(this);
    lists.shownAll = false;
    lists.shown = std::move(shown);
    lists.shownFromPeriod = fromPeriod;
}

// Every row of the whole history, newest first, with its own balance.
void BusinessReportService::setShownAll()
{
    BusinessReportChange change(this);
    lists.shownAll = true;
    lists.shown.clear();
    lists.shownFromPeriod = false;
}

int BusinessReportService::shownCount() const
{
    return int(lists.shownAll ? lists.total : lists.shown.size());
}

// The index position of a shown row; -1 for a row not read yet.
qint32 BusinessReportService::shownPosition(int index) const
{
    qint32 at = index;
    if (!lists.shownAll) {
        at = lists.shown.at(index);
        if (lists.shownFromPeriod && !lists.periodAll)
            at = lists.period.at(at);
    }
    return at < lists.count() ? at : -1;
}

ReportModel BusinessReportService::shownRow(int index) const
{
    const ReportModel *row = paintedRow(index);
    return row ? *row : ReportModel();
}

const ReportModel *BusinessReportService::paintedRow(int index) const
{
    return lists.painted.at(
        index, shownCount(),
        [this](int shown) { return shownPosition(shown); },
        [this](qint32 at) { return lists.id.at(at); },
        [](const QList<qint64> &ids) { return SQLHelper::getReportRows(ids); });
}

std::optional<double> BusinessReportService::shownBalance(int index) const
{
    const qint32 at = shownPosition(index);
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

int BusinessReportService::periodCount() const
{
    return int(lists.periodAll ? lists.total : lists.period.size());
}

ReportModel BusinessReportService::periodRow(int index) const
{
    const qint32 at = lists.periodAll ? index : lists.period.at(index);
    if (at >= lists.count())
        return ReportModel();
    if (const ReportModel *painted = lists.painted.find(at))
        return *painted;
    const QHash<qint64, ReportModel> rows = SQLHelper::getReportRows({lists.id.at(at)});
    return rows.value(lists.id.at(at));
}

std::optional<double> BusinessReportService::periodRowBalance(int index) const
{
    if (!lists.periodAll)
        return index < lists.periodBalance.size() ? std::optional<double>(lists.periodBalance.at(index))
                                                  : std::nullopt;
    if (index >= lists.count())
        return std::nullopt;
    return lists.balance.at(index);
}
