// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffmarking.h"

#include "stafflog.h"

#include <firebasedata.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>
#include <uibridge.h>

#include <QDebug>

namespace {

// Writes attendance marks, paid holidays, late fines and overtime for the board and the ledger
// alike. Each operation asks m_mapping how to read the row, then either makes an attendance row
// through insertRow or changes the stored one through updateRow, PaidLeaves or writeEntry. A row
// that looks unmarked is first checked against the database with takeStoredMark. Wages are worked
// out by ParentClass before anything is written, so unreadable pay data leaves the database as it
// was. finish then reloads the pane and starts the upload; steps called with After::Nothing leave
// that to their caller.
const QString kPresent = QStringLiteral("p");
const QString kAbsent = QStringLiteral("a");
const QString kClear = QStringLiteral("c");
const QString kPaid = QStringLiteral("isPaid");

// The text "null" counts as no id, just like an empty one; otherwise an unmarked day would be
// updated instead of inserted.
QString idOrEmpty(const QString &id)
{
    return id.isEmpty() || id == u"null" ? QString() : id;
}

} // namespace

StaffMarking::Mapping StaffMarking::Mapping::board(const QString &shownDay)
{
    Mapping m;
    m.pane = Pane::Board;
    m.shownDay = shownDay;
    return m;
}

StaffMarking::Mapping StaffMarking::Mapping::ledger(const QString &staffPath)
{
    Mapping m;
    m.pane = Pane::Ledger;
    m.staffPath = staffPath;
    return m;
}

// The two panes use id and linkedId the opposite way round. With member 7 and attendance 42, a
// board row has id 7 and linkedId 42, a ledger row id 42 and linkedId 7.
QString StaffMarking::Mapping::staffId(const StaffModel &row) const
{
    return pane == Pane::Board ? row.id : row.linkedId;
}

QString StaffMarking::Mapping::attendanceId(const StaffModel &row) const
{
    return idOrEmpty(pane == Pane::Board ? row.linkedId : row.id);
}

QString StaffMarking::Mapping::day(const StaffModel &row) const
{
    return pane == Pane::Board ? shownDay : row.entryDate;
}

QString StaffMarking::Mapping::recordPath(const StaffModel &row) const
{
    return pane == Pane::Board ? row.fbId : staffPath;
}

// Puts the mark's id where this pane keeps the attendance id and takes over the day's figures and
// flags. Salary, hours, time period and record path stay the row's own, since the wage calculation
// needs them afterwards.
StaffModel StaffMarking::Mapping::withMark(StaffModel row, const StaffModel &mark) const
{
    if (pane == Pane::Board)
        row.linkedId = mark.id;
    else
        row.id = mark.id;
    row.todaysalary = mark.todaysalary;
    row.totalSalary = mark.totalSalary;
    row.overtime_salary = mark.overtime_salary;
    row.overtime_hour = mark.overtime_hour;
    row.late_fine = mark.late_fine;
    row.late_time = mark.late_time;
    row.isPresent = mark.isPresent;
    row.isAbsent = mark.isAbsent;
    row.isPaid = mark.isPaid;
    row.updated_at = mark.updated_at;
    row.created_at = mark.created_at;
    return row;
}

// The mapping is a function called anew for each operation, so a board's change of day is picked
// up. It must be set, as calling an empty std::function throws; the reload may be empty.
StaffMarking::StaffMarking(std::function<Mapping()> mapping, std::function<void()> reload,
                           QObject *parent)
    : QObject(parent)
    , m_mapping(std::move(mapping))
    , m_reload(std::move(reload))
{
}

QString StaffMarking::newId() const
{
    return offlineIds ? offlineIds() : ParentClass::newOfflineId();
}

// The reload comes first and the upload is only started, so the pane does not wait for the upload
// to complete.
void StaffMarking::finish()
{
    if (m_reload)
        m_reload();
    FirebaseData::sendStaff(true); // not awaited
}

/*!
    A pane shows the marks it last loaded: a second mark of a day that was
    unmarked then (a quick second tap, or the other pane) finds the row the
    first one made, so a day never gets two rows.
*/
bool StaffMarking::takeStoredMark(StaffModel &row, const Mapping &mapping) const
{
    const QString day = mapping.day(row);
    const QList<StaffModel> marks =
        SQLHelper::getSingleStaffs(Session::businessId, day, mapping.staffId(row), day);
    // Entries without a real id stand for no mark and are skipped. On a hit the caller's row is
    // changed in place, so the flags and id it reads next are the stored ones; otherwise the row
    // is untouched.
    for (const StaffModel &mark : marks) {
        if (!idOrEmpty(mark.id).isEmpty()) {
            row = mapping.withMark(row, mark);
            qCDebug(lcStaff) << "member" << mapping.staffId(row) << "already has attendance"
                             << mark.id << "on the day";
            return true;
        }
    }
    return false;
}

// Within a mark-all pass only the flag is set, and markAllPresent reports once after the commit.
void StaffMarking::notSaved(const QString &attendanceId)
{
    if (m_inPass) {
        m_passFailed = true;
        return;
    }
    qCWarning(lcStaff) << "attendance" << attendanceId << "not stored";
    UiBridge::showToast(QStringLiteral("Staff not saved!"));
}

// Makes the day's attendance row and answers its id. 0 means nothing was made, for instance with
// no business or phone in the session, an empty offline id, an unreadable day or unreadable pay;
// no toast is shown for it. A negative answer is a database failure, already passed to notSaved.
// Callers must therefore test for an id above 0.
qint64 StaffMarking::insertRow(const StaffModel &row, const QString &mode,
                               const QString &workingHours, const QString &amount,
                               const QString &memberPath, const QString &offlineId, After after)
{
    const Mapping mapping = m_mapping();
    const QString business = Session::businessId;
    if (business.isEmpty() || business == u"0" || Session::phone.isEmpty() || offlineId.isEmpty())
        return 0;
    const QString recordPath = memberPath + QStringLiteral("/Attendance/") + offlineId;
    const QString day = mapping.day(row);
    const auto monthDays = ParentClass::monthlyDays(day);
    if (!monthDays)
        return 0;
    const auto value = ParentClass::CalculatetodaySalary(row.time_period, row.salary, workingHours,
                                                         amount, mode, *monthDays);
    if (!value) {
        qCInfo(lcStaff) << "member" << mapping.staffId(row) << "has no readable salary or hours";
        return 0;
    }
    const QString valueText = TextForm::ofReal(*value);
    // Only a present or absent mark carries the value as the day's wage too. A paid holiday worth
    // 500 is stored with 500 as its total and 0 as its wage.
    const QString daysWage = mode == kPresent || mode == kAbsent ? valueText : QStringLiteral("0");
    const qint64 id = SQLHelper::insertStaffAttandance(business, valueText, workingHours,
                                                       mapping.staffId(row), day, recordPath, mode,
                                                       daysWage, offlineId);
    qCDebug(lcStaff) << "attendance" << id << "made for member" << mapping.staffId(row) << mode;
    if (id <= 0) {
        if (id < 0)
            notSaved(QString());
        return id;
    }
    if (after == After::ReloadAndUpload)
        finish();
    return id;
}

// Re-marks a stored row, with a new total and a new wage for the mode. Both must be computable or
// nothing is written. Only a negative count is a failure here: with 0 rows changed it still
// finishes and answers true, unlike PaidLeaves and writeEntry.
bool StaffMarking::updateRow(const StaffModel &row, const QString &mode,
                             const QString &attendanceId, const QString &workingHours, After after)
{
    const Mapping mapping = m_mapping();
    const auto monthDays = ParentClass::monthlyDays(mapping.day(row));
    if (!monthDays)
        return false;
    const auto total = ParentClass::UpdatetodaySalary(row.time_period, QStringLiteral("0"),
                                                      workingHours, QStringLiteral("0"), kPresent,
                                                      row, *monthDays);
    const auto wage = ParentClass::CalculatetodaySalary(row.time_period, row.salary, workingHours,
                                                        QString(), mode, *monthDays);
    if (!total || !wage) {
        qCInfo(lcStaff) << "member" << mapping.staffId(row) << "has no readable salary or hours";
        return false;
    }
    const int changed = SQLHelper::AttandanceUpdate(TextForm::ofReal(*total),
                                                    ParentClass::current_date_time(),
                                                    TextForm::ofReal(*wage), mode, attendanceId);
    qCDebug(lcStaff) << "attendance" << attendanceId << "re-marked" << mode << changed;
    if (changed < 0) {
        notSaved(attendanceId);
        return false;
    }
    if (after == After::ReloadAndUpload)
        finish();
    return true;
}

qint64 StaffMarking::markAttandance(const StaffModel &row, const QString &mode,
                                    const QString &workingHours, const QString &amount,
                                    const QString &recordPath, const QString &offlineId)
{
    return insertRow(row, mode, workingHours, amount, recordPath, offlineId,
                     After::ReloadAndUpload);
}

bool StaffMarking::markAttandanceUpdate(const StaffModel &row, const QString &mode,
                                        const QString &attendanceId, const QString &workingHours)
{
    return updateRow(row, mode, attendanceId, workingHours, After::ReloadAndUpload);
}

qint64 StaffMarking::markAttandanceAll(const StaffModel &row, const QString &workingHours,
                                       const QString &recordPath, const QString &offlineId)
{
    return insertRow(row, kPresent, workingHours, QString(), recordPath, offlineId, After::Nothing);
}

bool StaffMarking::markAttandanceUpdateAll(const StaffModel &row, const QString &attendanceId,
                                           const QString &workingHours)
{
    return updateRow(row, kPresent, attendanceId, workingHours, After::Nothing);
}

// Turns a stored attendance row into a paid holiday, so the row must already carry its attendance
// id; addPaid sees to that. Answers true only if a row changed, and shows the toast only for a
// negative count.
bool StaffMarking::PaidLeaves(const StaffModel &row)
{
    const Mapping mapping = m_mapping();
    const auto monthDays = ParentClass::monthlyDays(mapping.day(row));
    if (!monthDays)
        return false;
    const auto wage = ParentClass::CalculatetodaySalary(row.time_period, row.salary,
                                                        row.working_hour, QString(), kPaid,
                                                        *monthDays);
    if (!wage)
        return false;
    const QString attendanceId = mapping.attendanceId(row);
    const int changed = SQLHelper::PaidLeave(attendanceId, ParentClass::current_date_time(),
                                             TextForm::ofReal(*wage));
    qCDebug(lcStaff) << "attendance" << attendanceId << "paid holiday" << changed;
    if (changed <= 0) {
        if (changed < 0)
            notSaved(attendanceId);
        return false;
    }
    finish();
    return true;
}

// Adds a late fine or overtime to an existing attendance row. The new total is computed first and
// stored in the same call as the time and the amount, so the total and its entry do not drift
// apart.
bool StaffMarking::writeEntry(const StaffModel &row, const QString &attendanceId,
                              const QString &time, double amount, bool isLateFine, After after)
{
    const Mapping mapping = m_mapping();
    const auto monthDays = ParentClass::monthlyDays(mapping.day(row));
    if (!monthDays)
        return false;
    StaffModel day = row;
    // A paid holiday stores its wage in the total alone; the entry counts from it.
    if (row.isPaid == 1) {
        const auto wage = ParentClass::CalculatetodaySalary(row.time_period, row.salary,
                                                            row.working_hour, QString(), kPaid,
                                                            *monthDays);
        if (!wage)
            return false;
        // Only the copy used for the total gets this wage. Without it the calculation would start
        // from the stored wage of 0 and lose the holiday's pay.
        day.todaysalary = TextForm::ofReal(*wage);
    }
    const QString amountText = TextForm::ofReal(amount);
    // The amount goes into a different argument for each kind, the second for a fine and the
    // fourth for overtime, with "0" in the other.
    const auto total = isLateFine
                           ? ParentClass::UpdatetodaySalary(row.time_period, amountText,
                                                            row.working_hour, QStringLiteral("0"),
                                                            QStringLiteral("addlatefine"), day,
                                                            *monthDays)
                           : ParentClass::UpdatetodaySalary(row.time_period, QStringLiteral("0"),
                                                            row.working_hour, amountText,
                                                            QStringLiteral("addOver"), day,
                                                            *monthDays);
    if (!total)
        return false;
    const QString now = ParentClass::current_date_time();
    const int changed = isLateFine
                            ? SQLHelper::AddLateFine(attendanceId, time, amountText, now,
                                                     TextForm::ofReal(*total))
                            : SQLHelper::AddOvertime(attendanceId, time, amountText, now,
                                                     TextForm::ofReal(*total));
    qCDebug(lcStaff) << "attendance" << attendanceId << (isLateFine ? "late fine" : "overtime")
                     << changed;
    if (changed <= 0) {
        if (changed < 0)
            notSaved(attendanceId);
        return false;
    }
    if (after == After::ReloadAndUpload)
        finish();
    return true;
}

// Hours and minutes are joined as given, without padding: "1" and "5" become "1:5".
bool StaffMarking::addLateFine(const StaffModel &row, const QString &hoursText,
                               const QString &minutesText, double amount)
{
    return writeEntry(row, m_mapping().attendanceId(row), hoursText + u':' + minutesText, amount,
                      true, After::ReloadAndUpload);
}

bool StaffMarking::addOverSalary(const StaffModel &row, const QString &hoursText,
                                 const QString &minutesText, double amount)
{
    return writeEntry(row, m_mapping().attendanceId(row), hoursText + u':' + minutesText, amount,
                      false, After::ReloadAndUpload);
}

// Works as a toggle. An unmarked day gets a present row, a day marked absent, paid or only
// carrying a fine or overtime becomes present, and a present day is cleared. On a quick double tap
// the second call finds the row the first one made, sees isPresent at 1 and sends "c".
QCoro::Task<> StaffMarking::markPresnt(StaffModel row)
{
    const Mapping mapping = m_mapping();
    if (mapping.isUnmarked(row) && !takeStoredMark(row, mapping)) {
        insertRow(row, kPresent, row.working_hour, QString(), mapping.recordPath(row), newId(), After::ReloadAndUpload);
        co_return;
    }
    QString mode = kClear;
    if (row.isAbsent == 1 || row.isPaid == 1 || row.isPresent != 1)
        mode = kPresent;
    updateRow(row, mode, mapping.attendanceId(row), row.working_hour, After::ReloadAndUpload);
}

// The same toggle as markPresnt with the roles swapped: a second absent mark clears the first.
QCoro::Task<> StaffMarking::markAbsent(StaffModel row)
{
    const Mapping mapping = m_mapping();
    if (mapping.isUnmarked(row) && !takeStoredMark(row, mapping)) {
        insertRow(row, kAbsent, row.working_hour, QString(), mapping.recordPath(row), newId(), After::ReloadAndUpload);
        co_return;
    }
    QString mode = kClear;
    if (row.isPresent == 1 || row.isPaid == 1 || row.isAbsent != 1)
        mode = kAbsent;
    updateRow(row, mode, mapping.attendanceId(row), row.working_hour, After::ReloadAndUpload);
}

// Not a toggle: a day that already has a row goes through PaidLeaves, whatever its mark.
QCoro::Task<> StaffMarking::addPaid(StaffModel row)
{
    const Mapping mapping = m_mapping();
    if (mapping.isUnmarked(row) && !takeStoredMark(row, mapping)) {
        insertRow(row, kPaid, row.working_hour, QString(), mapping.recordPath(row), newId(), After::ReloadAndUpload);
        co_return;
    }
    PaidLeaves(row);
}

QCoro::Task<> StaffMarking::addLate(StaffModel row, StaffSheetState::Entry entry)
{
    return addEntry(std::move(row), std::move(entry), true);
}

QCoro::Task<> StaffMarking::addOver(StaffModel row, StaffSheetState::Entry entry)
{
    return addEntry(std::move(row), std::move(entry), false);
}

QCoro::Task<> StaffMarking::addEntry(StaffModel row, StaffSheetState::Entry entry, bool isLateFine)
{
    const Mapping mapping = m_mapping();
    // The stored mark is looked up only if the row has no id. After a hit, attendanceId reads the
    // id that takeStoredMark has just put into the row.
    if (!mapping.isUnmarked(row) || takeStoredMark(row, mapping)) {
        writeEntry(row, mapping.attendanceId(row), entry.time, entry.amount, isLateFine,
                   After::ReloadAndUpload);
        co_return;
    }
    // A day without a row gets one with no mark and a wage of 0, then the entry.
    const QString mode = isLateFine ? QStringLiteral("addLate") : QStringLiteral("addOverTime");
    const qint64 id = insertRow(row, mode, row.working_hour, TextForm::ofReal(entry.amount),
                                mapping.recordPath(row), newId(), After::Nothing);
    if (id <= 0)
        co_return;
    // Mirrors the row just inserted: no mark, no earlier entries and a wage of 0. Old figures left
    // from the pane would otherwise enter the new total. The pay terms are kept for the
    // calculation.
    StaffModel fresh = row;
    fresh.todaysalary = QStringLiteral("0");
    fresh.overtime_salary.clear();
    fresh.late_fine.clear();
    fresh.isPresent = fresh.isAbsent = fresh.isPaid = 0;
    // Both writes hold back their reload, so the pane never loads the half-made day. finish runs
    // even if the entry fails, because the new row exists by then and has to be shown.
    writeEntry(fresh, QString::number(id), entry.time, entry.amount, isLateFine, After::Nothing);
    finish();
}

// Marks the listed rows present and leaves those already present alone, so unlike markPresnt it
// never clears. With two rows unmarked, one absent and two present, it makes 2 and re-marks 1. A
// row that fails does not stop the others.
QCoro::Task<> StaffMarking::markAllPresent(QList<StaffModel> rows)
{
    const Mapping mapping = m_mapping();
    int made = 0;
    int remarked = 0;
    m_inPass = true;
    m_passFailed = false;
    {
        // One commit for the pass, not one per member.
        TransactionGuard guard;
        for (StaffModel &row : rows) {
            if (mapping.isUnmarked(row) && !takeStoredMark(row, mapping)) {
                if (insertRow(row, kPresent, row.working_hour, QString(), mapping.recordPath(row), newId(), After::Nothing)
                    > 0)
                    ++made;
            } else if (row.isPresent != 1) {
                if (updateRow(row, kPresent, mapping.attendanceId(row), row.working_hour,
                              After::Nothing))
                    ++remarked;
            }
        }
        // A failed commit counts like a failed row, since the writes reported as done were not
        // kept.
        if (!guard.commit())
            m_passFailed = true;
    }
    // Must be reset before notSaved, which would otherwise only set the flag again and show no
    // toast.
    m_inPass = false;
    if (m_passFailed)
        notSaved(QString());
    qCInfo(lcStaff) << "mark all present:" << rows.size() << "listed," << made << "made,"
                    << remarked << "re-marked";
    // Runs after the guard's scope has closed, so the reload reads the outcome of the whole pass.
    finish();
    co_return;
}
