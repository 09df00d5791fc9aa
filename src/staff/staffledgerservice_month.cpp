// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffledgerservice.h"
#include "staffboardmodel.h"
#include "stafflog.h"

#include <appclock.h>
#include <bustopics.h>
#include <datepattern.h>
#include <eventbus.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>
#include <QPointer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

namespace {

// Builds the month ledger of one staff member, a row per day, and keeps its search and counts.
// onCreate and moveMonth set monthStart and monthEnd as storage-day texts and start getData, which
// reads them back, looks the days up one by one and stores them in allDays. filterSearchResults
// copies the matching rows to dayList, which fills the model and the counts. Builds can overlap,
// and m_buildGeneration lets only the newest publish its rows.
const QString kMonthTitle = QStringLiteral("MMMM yyyy");

// A day's leading "yyyy-MM-dd", whatever follows it.
std::optional<QDate> readDay(const QString &text)
{
    const auto read = DatePattern::parse(TextForm::kStorageDay, text);
    if (!read)
        return std::nullopt;
    return read->date();
}

QString dayText(const QDate &day)
{
    return DatePattern::format(TextForm::kStorageDay, QDateTime(day, QTime(0, 0)));
}

QString dayText(const QDate &day, const QString &pattern)
{
    return DatePattern::format(pattern, QDateTime(day, QTime(0, 0)));
}

// A text column of a raw Staff row as the record texts hold it.
QString columnText(const QVariantMap &row, const char *column)
{
    return TextForm::ofSql(row.value(QLatin1String(column)));
}

} // namespace

// Loads the member's stored row, opens the current month and starts the first build. busy is still
// set while that build waits; getData clears it at its end. The range stops at today, so on the
// 12th it runs from the 1st to the 12th.
QCoro::Task<> StaffLedgerService::onCreate(StaffModel staff)
{
    const QPointer<StaffLedgerService> self(this);
    busy = true;
    notifyListeners();

    staffId = staff.id;
    selectedStaff = staff;
    const QList<QVariantMap> rows = SQLHelper::getSingleStaff(staffId);
    if (!rows.isEmpty()) {
        const QVariantMap &row = rows.first();
        m_name = columnText(row, "name");
        staffSalary = columnText(row, "salary");
        staffWorkingHour = columnText(row, "working_hour");
        staffTimePeriod = columnText(row, "time_period");
        staffJoiningDate = columnText(row, "joiningDate");
        staffPath = columnText(row, "fbId");
    } else {
        qCDebug(lcStaff) << "staff ledger: no member" << staffId;
    }

    const QDate today = AppClock::today();
    shownMonthText = dayText(today, kMonthTitle);
    monthStart = dayText(QDate(today.year(), today.month(), 1));
    monthEnd = dayText(today);
    atCurrentMonth = true;

    // A QCoro task runs at once up to its first wait, so the totals are reset and the generation
    // raised before this returns. Listeners reached on the way may delete the service, hence the
    // test of self below.
    getData(); // not awaited
    if (self)
        notifyListeners();
    co_return;
}

// Each day is looked up in its own event-loop turn, so a newer build (an
// arrow pressed again, a mark) can start meanwhile; an overtaken build stops
// at its next turn and never touches the newer one's rows.
QCoro::Task<> StaffLedgerService::getData()
{
    const QPointer<StaffLedgerService> self(this);
    const quint64 generation = ++m_buildGeneration;
    absentTotal = 0;
    presentTotal = 0;
    paidTotal = 0;
    if (!allDays.isEmpty())
        EventBus::publish(BusTopics::cancelView, QStringLiteral("updateData"));

    // Copied before the first wait: the session, the member or the month may change between turns,
    // and one build must use the same keys throughout.
    const QString businessId = Session::businessId;
    const QString member = staffId;
    const QString from = monthStart;
    const auto first = readDay(monthStart);
    const auto last = readDay(monthEnd);
    const auto joined = readDay(staffJoiningDate);
    QList<StaffModel> days;
    if (first && last && joined) {
        for (QDate day = *first; day <= *last; day = day.addDays(1)) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            // self is tested first, because the generation is a member and cannot be read once the
            // service is gone. A build numbered 4 that wakes to find 5 returns here and leaves
            // busy for build 5 to clear.
            if (!self || generation != m_buildGeneration)
                co_return;
            const QList<StaffModel> entries =
                SQLHelper::getSingleStaffs(businessId, dayText(day), member, from);
            // An empty list counts as a failed lookup, not as an unmarked day. The loop ends, and
            // the days gathered so far are still shown.
            if (entries.isEmpty()) {
                qCWarning(lcStaff) << "staff ledger: the lookup of a day failed for member" << member;
                break;
            }
            if (day < *joined)
                continue;
            // The lookup lists the day's entries newest first: the earliest is last.
            days.append(dayRow(day, entries.last()));
        }
    } else {
        qCDebug(lcStaff) << "staff ledger: the month or the joining date of member" << member
                         << "does not read";
    }
    if (!self || generation != m_buildGeneration)
        co_return;

    allDays = std::move(days);
    busy = false;
    notifyListeners();
    // The loop gathers days oldest first and the list shows the newest on top. The filter call
    // below copies this order to dayList and applies a search typed before or during the build.
    std::reverse(allDays.begin(), allDays.end());
    filterSearchResults(searchField);
    qCDebug(lcStaff) << "staff ledger: member" << member << "month from" << from << "has"
                     << allDays.size() << "days," << dayList.size() << "shown";
    notifyListeners();
}

// Ids are laid out as StaffMarking's ledger mapping reads them: id is the day's attendance,
// linkedId the member. Pay terms come from the member, marks and amounts from the entry. name
// holds the weekday, which is what the search matches: 2024-03-05 gives Tuesday.
StaffModel StaffLedgerService::dayRow(const QDate &day, const StaffModel &entry) const
{
    StaffModel row;
    row.id = entry.id;
    row.joiningDate = staffJoiningDate;
    row.name = dayText(day, QStringLiteral("EEEE"));
    row.salary = staffSalary;
    row.working_hour = staffWorkingHour;
    row.time_period = staffTimePeriod;
    row.fbId = staffPath;
    row.updated_at = entry.updated_at;
    row.created_at = entry.created_at;
    row.entryDate = entry.entryDate;
    row.badge = dayText(day, QStringLiteral("MMM dd"));
    row.overtime_salary = entry.overtime_salary;
    row.overtime_hour = entry.overtime_hour;
    row.todaysalary = entry.todaysalary;
    row.totalSalary = entry.totalSalary;
    row.isPresent = entry.isPresent;
    row.isAbsent = entry.isAbsent;
    row.isPaid = entry.isPaid;
    row.linkedId = staffId;
    row.late_fine = entry.late_fine;
    row.late_time = entry.late_time;
    row.hoursText = entry.hoursText;
    return row;
}

// Counts dayList, not allDays, so the numbers follow the search. Adding the flags counts days as
// long as each is 0 or 1.
void StaffLedgerService::calculateTop()
{
    absentTotal = 0;
    presentTotal = 0;
    paidTotal = 0;
    for (const StaffModel &row : std::as_const(dayList)) {
        absentTotal += int(row.isAbsent);
        presentTotal += int(row.isPresent);
        paidTotal += int(row.isPaid);
    }
    absentCount = QString::number(absentTotal);
    presentCount = QString::number(presentTotal);
    notifyListeners();
}

void StaffLedgerService::filterSearchResults(const QString &text)
{
    searchField = text;
    if (text.isEmpty()) {
        dayList = allDays;
        searching = false;
    } else {
        searching = true;
        const QString wanted = text.toLower();
        dayList.clear();
        for (const StaffModel &row : std::as_const(allDays)) {
            if (row.name.toLower().contains(wanted))
                dayList.append(row);
        }
    }
    showDays();
    calculateTop();
}

void StaffLedgerService::clearSearch()
{
    searchField.clear();
    UiBridge::releaseFocus();
    filterSearchResults(QString());
}

QCoro::Task<> StaffLedgerService::dateBack()
{
    return moveMonth(-1);
}

QCoro::Task<> StaffLedgerService::dateNext()
{
    return moveMonth(1);
}

QCoro::Task<> StaffLedgerService::moveMonth(int months)
{
    busy = true;
    notifyListeners();
    // The month shown is the one monthStart lies in; without one, today's.
    const QDate shown = readDay(monthStart).value_or(AppClock::today());
    // Stepping from the 1st keeps addMonths from clamping the day, and the year carries over:
    // January 2024 with -1 gives 2023-12-01, and monthEnd becomes 2023-12-31.
    const QDate first = QDate(shown.year(), shown.month(), 1).addMonths(months);
    monthStart = dayText(first);
    monthEnd = dayText(QDate(first.year(), first.month(), first.daysInMonth()));
    shownMonthText = dayText(first, TextForm::kMonth);
    atCurrentMonth = shownMonthText == dayText(AppClock::today(), TextForm::kMonth);
    getData(); // not awaited
    notifyListeners();
    co_return;
}

void StaffLedgerService::setLoadingTrue()
{
    busy = true;
    notifyListeners();
}

void StaffLedgerService::setLoadingFalse()
{
    busy = false;
    notifyListeners();
}

void StaffLedgerService::showDays()
{
    m_model->resetRows(dayList);
}
