// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "sqlexec.h"

#include <initials.h>
#include <textform.h>

#include <s.h>

#include <QDebug>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The text "null" stands for no value in these rows, next to a real NULL and the empty text.
// isBlank() and getServerId() test for it, and the placeholder day of getSingleStaffs() stores it
// in its time fields.
const QString kNull = QStringLiteral("null");

// Copies the record the query stands on, so next() must have returned true first. The map holds
// one value per name: of two columns with the same name, the later one stays.
QVariantMap rowOf(const QSqlQuery &query)
{
    QVariantMap row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), record.value(i));
    return row;
}

QString text(const QVariantMap &row, const QString &column)
{
    return SqlExec::text(row, column);
}

// A flag column as a number; NULL reads 0.
qint64 flag(const QVariantMap &row, const QString &column)
{
    // A column that is not in the row gives an invalid QVariant, which is null too, so it also
    // reads 0 and raises no error.
    const QVariant value = row.value(column);
    return value.isNull() ? 0 : value.toLongLong();
}

// "0" is not blank here. hoursLabel() adds that case itself where a zero also means nothing to
// show.
bool isBlank(const QString &value)
{
    return value.isEmpty() || value == kNull;
}

// Minutes of an "h:m" text; 0 for "null", "" or any text that is not two
// whole numbers around a colon.
int minutesOf(const QString &time)
{
    // "1:30" splits into two parts and gives 60 * 1 + 30 = 90. "1:30:00" splits into three and
    // gives 0. The minutes have no upper limit, so "1:75" gives 135.
    const QStringList parts = time.split(u':');
    if (isBlank(time) || parts.size() != 2)
        return 0;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = parts.at(0).toInt(&hoursOk);
    const int minutes = parts.at(1).toInt(&minutesOk);
    // Both halves must parse: ":30" has an empty hour, which is no number, so the result is 0 and
    // not 30.
    return hoursOk && minutesOk ? 60 * hours + minutes : 0;
}

// The text a board or ledger row shows for its hours: working hours W, late
// time and fine, overtime.
QString hoursLabel(const StaffModel &model, const QString &workingHours)
{
    const QString &late = model.late_time;
    const QString &fine = model.late_fine;
    const QString &overtime = model.overtime_hour;
    // Compares texts, not amounts: "", "null" and "0" count as nothing, while "0:00" counts as a
    // value.
    const auto nothing = [](const QString &value) { return isBlank(value) || value == u"0"; };

    // Both flags are tested, so a row with both set, or neither, skips this branch and the next
    // one and falls to the paid and unmarked cases at the end.
    if (model.isAbsent == 1 && model.isPresent == 0) {
        if (!nothing(late) && !nothing(fine)) {
            if (overtime == u"0")
                return QStringLiteral("0[+%1] Hrs").arg(late);
            // Dividing by 60.0 keeps the fraction: overtime "2:30" and late "1:00" give (150 - 60)
            // / 60.0 = 1.5, where whole-number division would give 1.
            const double hours = (minutesOf(overtime) - minutesOf(late)) / 60.0;
            return QStringLiteral("0[+%1] Hrs")
                .arg(TextForm::ofReal(hours).replace(u'.', u':'));
        }
        if (nothing(overtime))
            return QStringLiteral("0 Hrs");
        // Overtime on an absent day with no late time or fine is shown as stored: "2:00" gives
        // "0[+2:00] Hrs".
        return QStringLiteral("0[+%1] Hrs").arg(overtime);
    }
    // Lateness is tested before overtime, so a present day that has both shows the deduction and
    // not the extra hours.
    if (model.isAbsent == 0 && model.isPresent == 1) {
        // An empty fine passes this test, unlike in the absent branch: working hours "8:00", late
        // "0:15" and fine "" give "8:00 [-0:15]  Hrs". A fine of "0" or "null" goes on to the
        // overtime test.
        if (!nothing(late) && fine != kNull && fine != u"0")
            return workingHours + QStringLiteral(" [-") + late + QStringLiteral("]  Hrs");
        if (!nothing(overtime))
            return workingHours + QStringLiteral(" [+") + overtime + QStringLiteral("]  Hrs");
        return workingHours + QStringLiteral(" Hrs");
    }
    // PaidLeave() clears isPresent and isAbsent when it sets isPaid, which is how a paid day gets
    // past the two branches above. A day with all three flags 0, such as one cleared with mode
    // "c", ends as not marked.
    if (model.isPaid == 1)
        return S::of().paid_holi();
    return S::of().not_marked();
}

// The mark's own fields, shared by the board and the ledger day.
void fillMark(StaffModel &model, const QVariantMap &row, const QString &prefix)
{
    // The prefix picks the mark's columns. In the rows of getStaff() a plain "updated_at" belongs
    // to the Staff row and "a_updated_at" to the mark, while getSingleStaffs() reads Attendance
    // alone and passes an empty prefix.
    model.updated_at = text(row, prefix + QStringLiteral("updated_at"));
    model.created_at = text(row, prefix + QStringLiteral("created_at"));
    model.todaysalary = text(row, prefix + QStringLiteral("todaysalary"));
    model.totalSalary = text(row, prefix + QStringLiteral("totalSalary"));
    model.overtime_hour = text(row, prefix + QStringLiteral("overtime_hour"));
    model.overtime_salary = text(row, prefix + QStringLiteral("overtime_salary"));
    model.late_time = text(row, prefix + QStringLiteral("late_time"));
    model.late_fine = text(row, prefix + QStringLiteral("late_fine"));
    // For a member without a mark these columns are NULL and flag() turns them into 0, which
    // hoursLabel() then shows as not marked.
    model.isPresent = flag(row, prefix + QStringLiteral("isPresent"));
    model.isAbsent = flag(row, prefix + QStringLiteral("isAbsent"));
    model.isPaid = flag(row, prefix + QStringLiteral("isPaid"));
}

} // namespace

// A failed query, an unknown business and a business without a server id all give nullopt, so a
// caller cannot tell them apart.
std::optional<QString> SQLHelper::getServerId(const QString &businessId)
{
    auto query = SqlExec::run(QStringLiteral("SELECT serverId FROM Business WHERE id = ?"),
                              {businessId}, Q_FUNC_INFO);
    if (!query || !query->next())
        return std::nullopt;
    const QVariant serverId = query->value(0);
    const QString id = TextForm::ofSql(serverId);
    // Not acknowledged by the service yet: there is nothing to address.
    if (serverId.isNull() || id.isEmpty() || id == kNull)
        return std::nullopt;
    return id;
}

qint64 SQLHelper::insertStaff(const QString &businessId, const QString &name,
                              const QString &number, const QString &salary,
                              const QString &workingHours, const QString &joiningDate,
                              const QString &createdAt, const QString &salaryType,
                              const QString &fbId, const QString &entryDate,
                              const QString &offlineId, const QString &cnic)
{
    // OR REPLACE makes SQLite delete a row that clashes on a unique key and write this one in its
    // place, so columns not listed here fall back to their defaults. The values follow the column
    // order; serverTime is a literal and takes none, and createdAt is bound twice, for updated_at
    // and created_at.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Staff (bId, offlineId, joiningDate, name, number, "
                       "salary, working_hour, time_period, fbId, accId, serverTime, updated_at, "
                       "created_at, entryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"),
        {businessId, offlineId, joiningDate, name, number, salary, workingHours, salaryType, fbId,
         cnic, createdAt, createdAt, entryDate},
        Q_FUNC_INFO);
}

// Has no isDeleted filter, so a member marked as deleted is still returned, unlike in
// getStaffById() and getStaff().
QList<QVariantMap> SQLHelper::getSingleStaff(const QString &staffId)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Staff WHERE id = ?"), {staffId},
                         Q_FUNC_INFO);
}

QList<StaffModel> SQLHelper::getStaffById(const QString &businessId, const QString &staffId)
{
    // Both ids must match, so a member of another business gives no row. IFNULL lets rows whose
    // isDeleted was never set count as live.
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT * FROM Staff WHERE bId = ? AND id = ? AND IFNULL(isDeleted, 0) = 0 "
                       "ORDER BY name"),
        {businessId, staffId}, Q_FUNC_INFO);
    QList<StaffModel> members;
    for (const QVariantMap &row : rows) {
        // Four fields are filled here; the others keep the defaults of StaffModel, so do not take
        // salary or mark figures from this result.
        StaffModel model;
        model.id = text(row, QStringLiteral("id"));
        model.entryDate = text(row, QStringLiteral("entryDate"));
        model.name = text(row, QStringLiteral("name"));
        model.number = text(row, QStringLiteral("number"));
        members.append(model);
    }
    return members;
}

qint64 SQLHelper::insertStaffAttandance(const QString &businessId, const QString &dayTotal,
                                        const QString &workingHours, const QString &staffId,
                                        const QString &day, const QString &fbId,
                                        const QString &mode, const QString &daysWage,
                                        const QString &offlineId)
{
    // At most one of the three flags becomes 1, which hoursLabel() needs to pick its branch. Modes
    // "addLate" and "addOverTime" leave all three 0, so the row exists but the day still reads as
    // not marked.
    int present = 0;
    int absent = 0;
    int paid = 0;
    // "p" and "a" must match exactly, while "isPaid" may stand anywhere within the mode.
    if (mode == u"p")
        present = 1;
    else if (mode == u"a")
        absent = 1;
    else if (mode != u"addLate" && mode != u"addOverTime" && mode.contains(u"isPaid"))
        paid = 1;
    // The day is bound three times, as entryDate, created_at and updated_at. Late and overtime
    // columns start as empty texts, which hoursLabel() reads as nothing; AddLateFine() and
    // AddOvertime() fill them later.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Attendance (bId, offlineId, staffId, todaysalary, "
                       "totalSalary, working_hour, fbId, serverTime, entryDate, created_at, "
                       "updated_at, isPresent, isAbsent, isPaid, late_fine, overtime_salary, "
                       "overtime_hour, late_time) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, '', '', '', '')"),
        {businessId, offlineId, staffId, daysWage, dayTotal, workingHours, fbId, day, day, day,
         present, absent, paid},
        Q_FUNC_INFO);
}

int SQLHelper::AttandanceUpdate(const QString &dayTotal, const QString &updatedAt,
                                const QString &daysWage, const QString &mode,
                                const QString &attendanceId)
{
    // Shared end of all four updates. isDeleted = 0 brings a deleted mark back when the day is
    // marked again. Its one placeholder stands just before the id, so updatedAt must be the second
    // to last value in each list.
    const QString common = QStringLiteral(
        "updated_at = ?, isSynced = 0, isDeleted = 0, isEdited = 1");
    // Late and overtime columns are left as they are, so a fine or overtime entered before
    // survives the change to present. dayTotal must already allow for them, as nothing is added up
    // here.
    if (mode == u"p")
        return SqlExec::change(
            QStringLiteral("UPDATE OR REPLACE Attendance SET todaysalary = ?, totalSalary = ?, "
                           "isPresent = 1, isAbsent = 0, isPaid = 0, %1 WHERE id = ?")
                .arg(common),
            {daysWage, dayTotal, updatedAt, attendanceId}, Q_FUNC_INFO);
    // An absent day earns nothing: daysWage and dayTotal are ignored, and late and overtime are
    // wiped, so the label becomes "0 Hrs".
    if (mode == u"a")
        return SqlExec::change(
            QStringLiteral("UPDATE OR REPLACE Attendance SET todaysalary = '0', totalSalary = '0', "
                           "isPresent = 0, isAbsent = 1, isPaid = 0, late_fine = '', "
                           "late_time = '', overtime_salary = '0', overtime_hour = '0', %1 "
                           "WHERE id = ?")
                .arg(common),
            {updatedAt, attendanceId}, Q_FUNC_INFO);
    // Clears the pay and the three flags but keeps the late and overtime columns. They stay out of
    // the label, because without a flag hoursLabel() does not reach them.
    if (mode == u"c")
        return SqlExec::change(
            QStringLiteral("UPDATE OR REPLACE Attendance SET todaysalary = '0', totalSalary = '0', "
                           "isPresent = 0, isAbsent = 0, isPaid = 0, %1 WHERE id = ?")
                .arg(common),
            {updatedAt, attendanceId}, Q_FUNC_INFO);
    // Any other mode leaves the day with nothing at all.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Attendance SET todaysalary = 0, totalSalary = 0, "
                       "isPresent = 0, isAbsent = 0, isPaid = 0, late_fine = 0, late_time = '0', "
                       "overtime_salary = 0, overtime_hour = '0', %1 WHERE id = ?")
            .arg(common),
        {updatedAt, attendanceId}, Q_FUNC_INFO);
}

int SQLHelper::PaidLeave(const QString &attendanceId, const QString &updatedAt,
                         const QString &dayTotal)
{
    // The day's pay goes into totalSalary alone, with todaysalary at '0'. isEdited and isDeleted
    // are not touched, so unlike AttandanceUpdate() this does not bring a deleted mark back.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Attendance SET totalSalary = ?, todaysalary = '0', "
                       "isPaid = 1, isPresent = 0, isAbsent = 0, overtime_salary = '0', "
                       "late_fine = '0', overtime_hour = '0', late_time = '0', updated_at = ?, "
                       "isSynced = 0 WHERE id = ?"),
        {dayTotal, updatedAt, attendanceId}, Q_FUNC_INFO);
}

int SQLHelper::AddLateFine(const QString &attendanceId, const QString &lateTime,
                           const QString &lateFine, const QString &updatedAt,
                           const QString &dayTotal)
{
    // The presence flags stay as they are, so the day should be marked first for the fine to show
    // in the label. dayTotal arrives with the fine already worked in; it replaces the stored
    // total.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Attendance SET totalSalary = ?, late_fine = ?, "
                       "late_time = ?, updated_at = ?, isSynced = 0 WHERE id = ?"),
        {dayTotal, lateFine, lateTime, updatedAt, attendanceId}, Q_FUNC_INFO);
}

int SQLHelper::AddOvertime(const QString &attendanceId, const QString &overtimeHours,
                           const QString &overtimePay, const QString &updatedAt,
                           const QString &dayTotal)
{
    // Leaves late_time and late_fine alone. If the present day also has a fine, hoursLabel() goes
    // on showing the lateness, although the overtime is stored.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Attendance SET totalSalary = ?, overtime_salary = ?, "
                       "overtime_hour = ?, updated_at = ?, isSynced = 0 WHERE id = ?"),
        {dayTotal, overtimePay, overtimeHours, updatedAt, attendanceId}, Q_FUNC_INFO);
}

qint64 SQLHelper::insertSalary(const QString &businessId, const QString &amount,
                               const QString &details, const QString &paymentDate,
                               const QString &entryTime, const QString &staffId,
                               const QString &fbId, const QString &offlineId)
{
    // entryTime goes into entryDate, while paymentDate is bound three times: for its own column,
    // updated_at and created_at.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Salary (bId, offlineId, entryDate, staffId, "
                       "paymentDate, amount, details, fbId, serverTime, updated_at, created_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"),
        {businessId, offlineId, entryTime, staffId, paymentDate, amount, details, fbId,
         paymentDate, paymentDate},
        Q_FUNC_INFO);
}

int SQLHelper::updateSalary(const QString &salaryId, const QString &amount,
                            const QString &details, const QString &paymentDate,
                            const QString &updatedAt)
{
    // updatedAt is bound twice, so created_at moves along with updated_at on each edit. isDeleted
    // = 0 also brings a deleted payment back.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Salary SET paymentDate = ?, amount = ?, details = ?, "
                       "isSynced = 0, isDeleted = 0, isEdited = 1, updated_at = ?, created_at = ? "
                       "WHERE id = ?"),
        {paymentDate, amount, details, updatedAt, updatedAt, salaryId}, Q_FUNC_INFO);
}

QList<StaffModel> SQLHelper::getStaff(const QString &businessId, const QString &day)
{
    // The LEFT JOIN keeps members without a mark for the day. The a_ names keep the mark's id,
    // fbId and times from clashing with those of s.*. The day is bound first, because its
    // placeholder in the join comes before the one for bId.
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral(
            "SELECT s.*, a.id AS a_id, a.isPresent AS a_isPresent, a.isPaid AS a_isPaid, "
            "a.isAbsent AS a_isAbsent, a.working_hour AS a_working_hour, "
            "a.overtime_hour AS a_overtime_hour, a.overtime_salary AS a_overtime_salary, "
            "a.fbId AS a_fbId, a.late_time AS a_late_time, a.late_fine AS a_late_fine, "
            "a.totalSalary AS a_totalSalary, a.todaysalary AS a_todaysalary, "
            "a.created_at AS a_created_at, a.updated_at AS a_updated_at "
            // One row per member: of two live marks of the day the first made.
            "FROM Staff s LEFT JOIN Attendance a ON a.id = (SELECT MIN(d.id) FROM Attendance d "
            "WHERE d.staffId = s.id AND d.entryDate = ? AND IFNULL(d.isDeleted, 0) = 0) "
            "WHERE s.bId = ? AND IFNULL(s.isDeleted, 0) = 0 ORDER BY s.name"),
        {day, businessId}, Q_FUNC_INFO);
    QList<StaffModel> board;
    // Must match the aliases in the query above, since fillMark() builds its column names from it.
    const QString mark = QStringLiteral("a_");
    for (const QVariantMap &row : rows) {
        StaffModel model;
        model.id = text(row, QStringLiteral("id"));
        model.joiningDate = text(row, QStringLiteral("joiningDate"));
        model.name = text(row, QStringLiteral("name"));
        model.number = text(row, QStringLiteral("number"));
        model.salary = text(row, QStringLiteral("salary"));
        model.working_hour = text(row, QStringLiteral("working_hour"));
        model.time_period = text(row, QStringLiteral("time_period"));
        model.fbId = text(row, QStringLiteral("fbId"));
        model.entryDate = text(row, QStringLiteral("entryDate"));
        // Here id is the member and linkedId the mark of the day; getSingleStaffs() has them the
        // other way round.
        model.linkedId = text(row, mark + QStringLiteral("id"));
        // Has to run before hoursLabel(), which reads the flags, late and overtime fields set
        // here.
        fillMark(model, row, mark);
        // The hours come from the Staff row, so a member without a mark has them too.
        // getSingleStaffs() uses the hours stored with each mark instead.
        model.hoursText = hoursLabel(model, model.working_hour);
        // A name without letters shows a blank badge.
        model.badge = Initials::ofParty(model.name);
        board.append(model);
    }
    return board;
}

QList<StaffModel> SQLHelper::getSingleStaffs(const QString &businessId, const QString &day,
                                             const QString &staffId, const QString &periodStart)
{
    Q_UNUSED(periodStart)
    auto query = SqlExec::run(
        QStringLiteral("SELECT * FROM Attendance WHERE staffId = ? AND IFNULL(isDeleted, 0) = 0 "
                       "AND bId = ? AND substr(entryDate, 1, length(?)) = ? "
                       "ORDER BY entryDate DESC, id"),
        {staffId, businessId, day, day}, Q_FUNC_INFO);
    // A failed query returns an empty list, while a member without marks gets one placeholder row,
    // so the two cases stay apart.
    if (!query)
        return {};
    // The query compares as many leading characters of entryDate as day has, so a shorter day text
    // selects a whole run of days: one of 7 characters matches each entry that starts with those
    // 7. The newest day comes first, and id settles the order within a day.
    QList<StaffModel> marks;
    while (query->next()) {
        const QVariantMap row = rowOf(*query);
        StaffModel model;
        model.id = text(row, QStringLiteral("id"));
        model.working_hour = text(row, QStringLiteral("working_hour"));
        model.fbId = text(row, QStringLiteral("fbId"));
        model.entryDate = text(row, QStringLiteral("entryDate"));
        model.linkedId = text(row, QStringLiteral("staffId"));
        fillMark(model, row, QString());
        model.hoursText = hoursLabel(model, model.working_hour);
        marks.append(model);
    }
    if (!marks.isEmpty())
        return marks;

    // Gives the ledger one row to show when nothing matched. No database row stands behind it, and
    // id and linkedId are not filled.
    StaffModel placeholder;
    placeholder.entryDate = day;
    placeholder.updated_at = day;
    placeholder.created_at = day;
    placeholder.todaysalary = QStringLiteral("0");
    placeholder.totalSalary = QStringLiteral("0");
    // "null" is blank to isBlank() and gives 0 in minutesOf(), so this row reads like a day
    // without overtime or lateness.
    placeholder.overtime_hour = kNull;
    placeholder.overtime_salary = QStringLiteral("0");
    placeholder.late_time = kNull;
    placeholder.late_fine = QStringLiteral("0");
    placeholder.hoursText = S::of().not_marked();
    return {placeholder};
}
