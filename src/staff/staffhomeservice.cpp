// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffhomeservice.h"

#include "staffboardmodel.h"
#include "stafflog.h"
#include "staffmarking.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <bookread.h>
#include <bustopics.h>
#include <datepattern.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>

namespace {

// The form of `shownDate`, such as "Wed, 05 Aug 15". The day steps cut the weekday off at the
// comma and reload() reads the storage day back from this text, so a change here must suit both.
const QString kShownDate = QStringLiteral("EEE, dd MMM yy");

// A moment as a count of half days: a local midnight is even, "now" the odd
// count after today's midnight, so comparing two of them compares the
// moments whichever fell back to now.
qint64 midnightOf(const QDate &day)
{
    return 2 * day.toJulianDay();
}

qint64 nowMoment()
{
    // For a day numbered 100, its midnight is 200, now is 201 and the next midnight is 202: now
    // falls after today and before tomorrow.
    return 2 * AppClock::today().toJulianDay() + 1;
}

} // namespace

// Rows flow from `allStaff`, the day as read, through `m_listed`, those joined by then, to
// `staffList`, what the search leaves, and on to the model. The marking gets two callbacks: one
// builds its mapping from `shownDay` as it stands when called, the other reloads the board.
StaffHomeService::StaffHomeService(QObject *parent)
    : Notifier(parent)
    , m_model(new StaffBoardModel(this))
    , m_marking(new StaffMarking([this] { return StaffMarking::Mapping::board(shownDay); },
                                 [this] { updateList(); }, this))
{
}

StaffHomeService::~StaffHomeService() = default;

// Opens the board at today, or starts the download when the staff book is not on this device yet.
// It may run again at any time, and a run that reaches the board drops the shown day and the
// search result.
QCoro::Task<> StaffHomeService::onCreate()
{
    const QPointer<StaffHomeService> self(this);
    const QString business = AppSharedPref::getInfo(QStringLiteral("business_id"));
    const std::optional<bool> downloaded =
        BookRead::downloaded(QStringLiteral("staffDone"), business, this, [this] { onCreate(); });
    // Neither yes nor no: the board stays as it is. BookRead was handed this step as a callback to
    // run it again.
    if (!downloaded)
        co_return;
    if (!*downloaded) {
        const bool online = co_await HelperFunctions::checkNetwork();
        // The service may have been deleted or disposed during the network check, so no member is
        // touched before this test.
        if (!self || isDisposed())
            co_return;
        if (online) {
            loading = true;
            notifyListeners();
            getStaffPaginatedByBusinessId(); // not awaited
            co_return;
        }
        // Offline nothing will fetch, so a spinner left from an earlier run has to go before the
        // sheet is asked for.
        loading = false;
        notifyListeners();
        emit networkSheetRequested(UiBridge::windowContext(), QStringLiteral("cashRegister"));
        co_return;
    }

    // One moment feeds both `shownDate` and `shownDay`, so the two name the same day.
    const QDateTime now = DatePattern(TextForm::kStorage)
                              .parse(ParentClass::current_date_time())
                              .value_or(AppClock::now());
    shownDate = DatePattern::format(kShownDate, now);
    atToday = true;
    staffList = {};
    allStaff = {};
    shownDay = DatePattern::format(TextForm::kStorageDay, now);
    allStaff = SQLHelper::getStaff(Session::businessId, shownDay);
    // Needs `shownDay` and `allStaff` in place: it reads both and fills `m_listed`, which is
    // copied next.
    listForDay();
    staffList = m_listed;
    showRows();
    notifyListeners();
}

void StaffHomeService::runOpeningStep()
{
    onCreate(); // not awaited
}

/*!
    Lists the members who had joined by the shown day and counts the day's
    marks of every member, listed or not.
*/
void StaffHomeService::listForDay()
{
    m_listed = {};
    const auto shown = DatePattern::leadingDay(shownDay);
    // An unreadable shown day counts as now, which lists everyone who has joined up to today.
    const qint64 reference = shown ? midnightOf(*shown) : nowMoment();
    qint64 present = 0;
    qint64 absent = 0;
    // Holds until the first readable joining date. With today shown, the reference is today's
    // midnight, say 200, and this is 201, so a leading row without a readable date is left out.
    qint64 joined = nowMoment();
    for (const StaffModel &row : std::as_const(allStaff)) {
        absent += row.isAbsent;
        present += row.isPresent;
        // An unreadable joining date takes the one before it.
        if (const auto day = DatePattern::leadingDay(row.joiningDate))
            joined = midnightOf(*day);
        // Equal counts as joined: a member is listed from the joining day itself.
        if (reference >= joined)
            m_listed.append(row);
    }
    absentCount = QString::number(absent);
    presentCount = QString::number(present);
}

void StaffHomeService::showRows()
{
    m_model->resetRows(staffList);
}

// Reads the day again after a mark or a day step. The day comes from `shownDate`, so callers set
// that first; `shownDay` is only derived here.
void StaffHomeService::reload(bool tellLedger)
{
    allStaff = {};
    shownDay = ParentClass::dateFormat_month_eng(kShownDate, TextForm::kStorageDay, shownDate);
    allStaff = SQLHelper::getStaff(Session::businessId, shownDay);
    staffList = {};
    listForDay();
    // The search is not applied again: the whole day shows.
    staffList = m_listed;
    // Frees markAllPresent(), which refuses to start while this is set.
    markingAll = false;
    showRows();
    if (tellLedger && showLedger)
        EventBus::publish(BusTopics::updateView, QStringLiteral("true"));
    notifyListeners();
}

void StaffHomeService::updateList()
{
    reload(true);
}

// The day steps come through here: the board changes its day, and an open ledger is not told to
// update.
void StaffHomeService::updateListBack()
{
    reload(false);
}

void StaffHomeService::dateNext()
{
    // The board does not go past today, so no day in the future can be shown or marked from here.
    if (atToday)
        return;
    // "Wed, 05 Aug 15" gives "05 Aug 15". Without a comma indexOf returns -1, the cut starts at 0
    // and the whole text is used.
    const QString dayPart = shownDate.mid(shownDate.indexOf(u',') + 1).trimmed();
    const auto fields = DatePattern(TextForm::kReportDate).parseFields(dayPart);
    const QDate day = fields ? QDate(int(fields->year), int(fields->month), int(fields->day))
                             : AppClock::today();
    const QDate next = day.addDays(1);
    shownDate = DatePattern(kShownDate).format(next);
    // The first ten characters of the current time are its day, in the same form as the storage
    // day.
    atToday = DatePattern(TextForm::kStorageDay).format(next)
              == ParentClass::current_date_time().left(10);
    // Only after `shownDate` is set, since the reload takes its day from there.
    updateListBack();
    notifyListeners();
}

// There is no lower limit. Stepping back from today clears `atToday`, which lets dateNext() move
// again.
void StaffHomeService::dateBack()
{
    const QString dayPart = shownDate.mid(shownDate.indexOf(u',') + 1).trimmed();
    const auto fields = DatePattern(TextForm::kReportDate).parseFields(dayPart);
    const QDate day = fields ? QDate(int(fields->year), int(fields->month), int(fields->day))
                             : AppClock::today();
    const QDate previous = day.addDays(-1);
    shownDate = DatePattern(kShownDate).format(previous);
    atToday = DatePattern(TextForm::kStorageDay).format(previous)
              == ParentClass::current_date_time().left(10);
    updateListBack();
    notifyListeners();
}

// Searches the day's rows in memory, ignoring case. It starts from `m_listed` and not from the
// last result, so shortening the text brings rows back. The present and absent counts stay those
// of the whole day.
void StaffHomeService::filterSearchResults(const QString &text)
{
    searchField = text;
    searching = !text.isEmpty();
    if (!searching) {
        staffList = m_listed;
    } else {
        const QString needle = text.toLower();
        QList<StaffModel> found;
        for (const StaffModel &row : std::as_const(m_listed)) {
            if (row.name.toLower().contains(needle))
                found.append(row);
        }
        staffList = found;
    }
    showRows();
    notifyListeners();
}

void StaffHomeService::clearSearch()
{
    searchField.clear();
    filterSearchResults(QString());
}

void StaffHomeService::selectStaff(const StaffModel &row)
{
    showLedger = false;
    showGiveSalary = false;
    // A copy of the row as it was when selected; a reload of the board does not refresh it.
    selectedStaff = row;
    if (!row.id.isEmpty())
        EventBus::publish(BusTopics::showStaffReport, row.id);
    notifyListeners();
}

void StaffHomeService::showAttandance()
{
    // The ledger and the salary pane exclude each other, so each one's opening clears the other's
    // flag. This flag also decides whether reload() publishes an update for the ledger.
    showLedger = true;
    showGiveSalary = false;
    // A message without a member is not delivered.
    if (!selectedStaff.id.isEmpty())
        EventBus::publish(BusTopics::showAttandances, selectedStaff.id);
    notifyListeners();
}

void StaffHomeService::showSalary()
{
    showGiveSalary = true;
    showLedger = false;
    if (!selectedStaff.id.isEmpty())
        EventBus::publish(BusTopics::showSalary, selectedStaff.id);
    notifyListeners();
}

void StaffHomeService::showAddStaffPane()
{
    showAddStaff = true;
    notifyListeners();
}

// Listens for one handled message at a time: after it, the topic is cleared and subscribed anew.
// Other messages return early and leave the subscription standing.
void StaffHomeService::startListen()
{
    EventBus::subscribe(BusTopics::showAttan, this, [this](const QString &message) {
        if (message == u"true")
            showAttandance();
        else if (message == u"true 2")
            showSalary();
        else
            return;
        // Clears the topic before subscribing again; the other way round the new subscription
        // would be removed as well.
        EventBus::removeAll(BusTopics::showAttan);
        startListen();
    });
}

void StaffHomeService::cancelView()
{
    EventBus::subscribe(BusTopics::cancelView, this, [this](const QString &message) {
        if (message == u"cancelView") {
            showLedger = false;
            notifyListeners();
        } else if (message == u"cancelSalary" || message == u"salary_Added") {
            showGiveSalary = false;
            notifyListeners();
        } else if (message == u"updateData") {
            // With the book downloaded this puts the board back at today, whichever day was shown.
            onCreate(); // not awaited
        } else if (message == u"hideContact") {
            showAddStaff = false;
            onCreate(); // not awaited
        } else {
            return;
        }
        // Reached only after a message handled above, and renewed in the same order as in
        // startListen().
        EventBus::removeAll(BusTopics::cancelView);
        cancelView();
    });
}

// Asks for the access on every call, so a changed right counts from the next mark on. False means
// refused, with the user told, or that the service went away during the wait, which is silent.
QCoro::Task<bool> StaffHomeService::canMark()
{
    const QPointer<StaffHomeService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self || isDisposed())
        co_return false;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied(); // getAccess has started a fresh read
        co_return false;
    }
    co_return true;
}

// The row is taken by value, because a reference could dangle while the coroutine waits for the
// access.
QCoro::Task<> StaffHomeService::markPresnt(StaffModel row)
{
    const QPointer<StaffHomeService> self(this);
    // The service may be gone after the wait, so `self` is tested before `m_marking` is reached.
    if (!co_await canMark() || !self)
        co_return;
    co_await m_marking->markPresnt(std::move(row));
}

QCoro::Task<> StaffHomeService::markAbsent(StaffModel row)
{
    const QPointer<StaffHomeService> self(this);
    if (!co_await canMark() || !self)
        co_return;
    co_await m_marking->markAbsent(std::move(row));
}

QCoro::Task<> StaffHomeService::markAllPresent()
{
    const QPointer<StaffHomeService> self(this);
    if (!co_await canMark() || !self)
        co_return;
    // Tested after the wait, not before: two quick taps may both be waiting for the access, and
    // the second then finds the flag set by the first. Nothing is awaited between this test and
    // the setting.
    if (markingAll)
        co_return;
    markingAll = true;
    notifyListeners();
    // Takes the rows on show, so during a search only the members found are marked.
    co_await m_marking->markAllPresent(staffList);
}

QCoro::Task<> StaffHomeService::addPaid(StaffModel row)
{
    co_await m_marking->addPaid(std::move(row));
}

QCoro::Task<> StaffHomeService::addLate(StaffModel row)
{
    // True stands for the late fine, false for overtime. A refused save returns before
    // closeSheets, so this step leaves the sheet open.
    if (!acceptsSave(true))
        co_return;
    emit closeSheets();
    // The entry is read after closeSheets was emitted; slots connected directly have run by then
    // and must leave the entered values in place.
    co_await m_marking->addLate(std::move(row), sheetEntry());
}

QCoro::Task<> StaffHomeService::addOver(StaffModel row)
{
    if (!acceptsSave(false))
        co_return;
    emit closeSheets();
    co_await m_marking->addOver(std::move(row), sheetEntry());
}

QCoro::Task<bool> StaffHomeService::getSalary(StaffModel row)
{
    co_return prepareRates(row, shownDay);
}

QCoro::Task<> StaffHomeService::getLateFine(StaffModel row)
{
    prefillLateFine(row);
    // Makes the function a coroutine although it awaits nothing; the prefill is complete when the
    // call returns.
    co_return;
}

QCoro::Task<> StaffHomeService::getifOverTime(StaffModel row)
{
    prefillOvertime(row);
    co_return;
}

// The access is asked before the sheet opens, so a user without the right never gets to fill it
// in. The rates are prepared next, and the sheet is requested only when that worked.
QCoro::Task<> StaffHomeService::dayMenu(StaffModel row)
{
    const QPointer<StaffHomeService> self(this);
    if (!co_await canMark() || !self)
        co_return;
    if (!prepareDaySheet(row, shownDay)) {
        qCInfo(lcStaff) << "member" << row.id << "has no readable salary or hours";
        co_return;
    }
    emit daySheetRequested(row);
}
