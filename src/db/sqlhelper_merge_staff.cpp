// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "mergesupport.h"
#include "sqlexec.h"

#include <parentclass.h>
#include <textform.h>

#include <QJsonObject>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

// The row a record hangs under, from the first row of a look-up of id, the
// record path and the business id; nothing when the look-up found none.
std::optional<MergeSupport::Parent> parentOf(const QList<QVariantMap> &rows,
                                             const QString &pathColumn,
                                             const QString &businessColumn)
{
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap &row = rows.first();
    MergeSupport::Parent parent;
    // toLongLong() gives 0 for a NULL or non-numeric column, so the id < 0 tests in the callers
    // catch negative ids only.
    parent.id = row.value(QStringLiteral("id")).toLongLong();
    // The path column is a parameter because the tables spell it differently: the business look-up
    // uses fb_id and the Staff table fbId. A NULL path becomes an empty one, which the callers
    // then refuse through isEmpty().
    parent.fbId = TextForm::nullToEmpty(SqlExec::text(row, pathColumn));
    parent.businessId = row.value(businessColumn).toLongLong();
    return parent;
}

// The staff member an attendance mark or payment hangs under. The downloads of
// one member name it; the other roads find it by `staff_id`, and the business
// comes from the member's row whatever business is open.
std::optional<MergeSupport::Parent> staffOf(const Record &record,
                                            const MergeSupport::Context &context)
{
    // The parent comes straight from the context here, so the staff_id of the record is not
    // consulted and no query is run.
    if (context.road == Road::LoginDownload)
        return context.parent;
    // getStaffIdFbId() does not test for an empty key itself. Without this check a record that
    // lacks staff_id could be hung under a member whose stored serverId is empty.
    const QString serverId = record.text(QStringLiteral("staff_id"));
    if (serverId.isEmpty())
        return std::nullopt;
    return parentOf(SQLHelper::getStaffIdFbId(serverId), QStringLiteral("fbId"),
                    QStringLiteral("bId"));
}

// Turns a record into plain values without refusing anything; mergeStaff() judges the record
// afterwards. In loginText() the second argument stands in for a missing key and the third for a
// null value, which is where the roads differ most.
SQLHelper::ServerStaff readStaff(const Record &record, Road road)
{
    const QString zero = QStringLiteral("0");
    SQLHelper::ServerStaff staff;
    staff.name = record.text(QStringLiteral("name"));
    staff.number = record.text(QStringLiteral("phone"));
    // Of the fields read with a "0" fallback in this block, the login download keeps these values
    // except for the salary. The other roads replace joining date, type, salary and working hour
    // in the else branch below.
    staff.joiningDate = record.text(QStringLiteral("joining_date"), zero);
    staff.timePeriod = record.text(QStringLiteral("type"), zero);
    staff.entryDate = record.text(QStringLiteral("entry_date"));
    staff.salary = record.text(QStringLiteral("salary"), zero);
    staff.workingHour = record.text(QStringLiteral("working_hour"), zero);
    staff.accId = record.text(QStringLiteral("account_id"));
    staff.bankName = record.text(QStringLiteral("bank_name"));
    staff.accNumber = record.text(QStringLiteral("account_number"));
    if (road == Road::LoginDownload) {
        // A null salary is an empty one there; empty times are kept as sent.
        staff.salary = record.loginText(QStringLiteral("salary"), zero, {});
        // Must be read before updated_at, which falls back on it. A login record with neither time
        // gets one clock reading in both fields, so it does not look changed after its creation.
        staff.createdAt = record.loginText(QStringLiteral("created_at"),
                                           ParentClass::current_date_time(),
                                           ParentClass::current_date_time());
        staff.updatedAt = record.loginText(QStringLiteral("updated_at"), staff.createdAt,
                                           staff.createdAt);
    } else {
        // A null value of these reads as empty; only a missing one is "0".
        staff.joiningDate = record.loginText(QStringLiteral("joining_date"), zero, {});
        staff.timePeriod = record.loginText(QStringLiteral("type"), zero, {});
        staff.salary = record.loginText(QStringLiteral("salary"), zero, {});
        staff.workingHour = record.loginText(QStringLiteral("working_hour"), zero, {});
        // A missing time becomes now, but a null one stays empty, and that carries over to the
        // next line: with created_at null and updated_at missing, both end up empty.
        staff.createdAt = record.loginText(QStringLiteral("created_at"), ParentClass::current_date_time(), {});
        staff.updatedAt = record.loginText(QStringLiteral("updated_at"), staff.createdAt, {});
    }
    staff.deleted = record.flag(QStringLiteral("is_deleted"));
    staff.serverId = record.text(QStringLiteral("id"));
    staff.offlineId = record.text(QStringLiteral("offline_id"));
    return staff;
}

// Compares the same text values that UpdateStaffFromAPI() writes, so the two lists have to grow
// together: a column added only to the update would be skipped whenever the rest matches. The
// deleted flag is left out on purpose of the comparison, since mergeStaff() writes it even for an
// unchanged member.
bool staffUnchanged(const StaffModel &copy, const SQLHelper::ServerStaff &staff, Road road)
{
    // A salary of "15000" differs from the stored 15000.0 off the book's own
    // download; the full update then writes the same values.
    const auto same = [road](const QString &incoming, const QString &stored) {
        return MergeSupport::sameText(incoming, stored, road);
    };
    return same(staff.name, copy.name) && same(staff.number, TextForm::nullToEmpty(copy.number))
           && same(staff.timePeriod, copy.time_period) && same(staff.salary, copy.salary)
           && same(staff.workingHour, copy.working_hour) && same(staff.createdAt, copy.created_at)
           && same(staff.updatedAt, copy.updated_at);
}

// Stores one member and returns true when the record was merged, false when it was skipped or a
// write failed. Off the login download it first looks for a copy by server id and updates that;
// otherwise it resolves the business and inserts. When stored is given, a member that was inserted
// or really changed is appended to it; an unchanged one is not.
bool mergeStaff(const QJsonObject &json, const MergeSupport::Context &context,
                QList<MergeSupport::Parent> *stored)
{
    const Record record(json);
    SQLHelper::ServerStaff staff = readStaff(record, context.road);
    // Nothing has been written yet at this point, so a refused record leaves the tables as they
    // were.
    if (json.isEmpty() || record.isBroken())
        return false;
    if (context.road == Road::LoginDownload && !record.holdsTexts({"salary"}))
        return false;

    // The login download skips the search for a copy and goes straight to the insert, whose OR
    // REPLACE settles any clash with a unique key.
    if (context.road != Road::LoginDownload) {
        const QList<StaffModel> copies = SQLHelper::getStaffWithServerId(staff.serverId);
        if (!copies.isEmpty()) {
            const StaffModel &copy = copies.first();
            // A record without a name is partial: it must not blank the member.
            if (staff.name.isEmpty())
                return false;
            // Even with equal values the flags are written: the deletion state may differ, and the
            // row must end up synced and not edited. The member is not added to stored on this
            // path.
            if (staffUnchanged(copy, staff, context.road))
                return SQLHelper::updateDeletedStaffFromAPI(copy.id, staff.deleted) >= 0;
            const int changed = SQLHelper::UpdateStaffFromAPI(copy.id, staff);
            // Zero changed rows is not a failure, but then there is no changed member to report,
            // so only a positive count leads to the collection below.
            if (changed > 0 && stored) {
                // A second look-up is needed because the model built by getStaffWithServerId()
                // does not carry the bId of the member, and a Parent has to name its business.
                const auto member = parentOf(SQLHelper::getStaffIdFbId(staff.serverId),
                                             QStringLiteral("fbId"), QStringLiteral("bId"));
                if (member)
                    stored->append({member->id, member->fbId, member->businessId, staff.serverId});
            }
            // Only a negative count is treated as a failed write; zero still counts as merged.
            return changed >= 0;
        }
    }

    // The login download works under the business given by the context. On the other roads this
    // value is replaced by the one that business_id names, or by nothing when that id is empty or
    // unknown.
    std::optional<MergeSupport::Parent> business = context.parent;
    if (context.road != Road::LoginDownload) {
        const QString serverId = record.text(QStringLiteral("business_id"));
        business = serverId.isEmpty()
                       ? std::nullopt
                       : parentOf(SQLHelper::getBusinessIdFbId(serverId),
                                  QStringLiteral("fb_id"), QStringLiteral("id"));
        if (!business)
            return false; // not a business of this device: skipped
    }
    // The path of the member is built on the path of the business, so an empty one would leave a
    // path that begins with "/StaffBook/" and belongs to no business.
    if (business->id < 0 || business->fbId.isEmpty())
        return false;
    staff.bId = business->id;
    // With a business path of "b7" and a record key of "s3" the member gets "b7/StaffBook/s3".
    // Attendance and payment paths are later built on this one, so its shape reaches down to them.
    staff.fbId = business->fbId + QStringLiteral("/StaffBook/") + record.pathKey();
    // The returned row id becomes the id of the new Parent below, and a negative one means that
    // the insert failed.
    const qint64 id = SQLHelper::insertStaffFromAPI(staff);
    if (id < 0)
        return false;
    // The entry takes the local row id together with the path, business and server id, which is
    // what staffOf() hands on as the parent of marks and payments.
    if (stored)
        stored->append({id, staff.fbId, staff.bId, staff.serverId});
    return true;
}

// Reads a mark with its dates chained: entry_date is the fallback of created_at, and created_at
// that of updated_at. The order of these assignments therefore matters in both branches.
SQLHelper::ServerAttendance readAttendance(const Record &record, Road road)
{
    const QString zero = QStringLiteral("0");
    // The login download keeps empty dates as sent; the other roads read them as absent.
    const auto date = [&record, road](const QString &key, const QString &missing) {
        return road == Road::LoginDownload ? record.loginText(key, missing, missing)
                                           : record.nonEmpty(key, missing);
    };
    SQLHelper::ServerAttendance mark;
    // This value lasts only for the login download; the else branch below reads the entry date
    // again for the other roads.
    mark.entryDate = date(QStringLiteral("entry_date"), ParentClass::current_date_time());
    mark.present = record.flag(QStringLiteral("is_present"));
    mark.absent = record.flag(QStringLiteral("is_absent"));
    mark.paid = record.flag(QStringLiteral("is_paid"));
    // Unlike the sums that follow, the hours get no "0" when they are missing, and neither does
    // late_time.
    mark.workingHour = record.text(QStringLiteral("working_hour"));
    // For these amounts an empty text counts as missing, so "" and an absent key are both stored
    // as "0".
    mark.overtimeHour = record.nonEmpty(QStringLiteral("overtime_hour"), zero);
    mark.overtimeSalary = record.nonEmpty(QStringLiteral("overtime_salary"), zero);
    mark.todaySalary = record.nonEmpty(QStringLiteral("today_salary"), zero);
    mark.totalSalary = record.nonEmpty(QStringLiteral("total_salary"), zero);
    mark.lateFine = record.nonEmpty(QStringLiteral("late_fine"), zero);
    mark.lateTime = record.text(QStringLiteral("late_time"));
    if (road == Road::LoginDownload) {
        // A login mark with only entry_date "2024-01-05" gets that same date as its creation and
        // change time.
        mark.createdAt = date(QStringLiteral("created_at"), mark.entryDate);
        mark.updatedAt = date(QStringLiteral("updated_at"), mark.createdAt);
    } else {
        // A null entry date reads as empty; only a missing one is now.
        mark.entryDate = record.loginText(QStringLiteral("entry_date"), ParentClass::current_date_time(), {});
        // With a null entry_date and no other times, all three stay empty, because each missing
        // time takes over the empty one before it.
        mark.createdAt = record.loginText(QStringLiteral("created_at"), mark.entryDate, {});
        mark.updatedAt = record.loginText(QStringLiteral("updated_at"), mark.createdAt, {});
    }
    mark.deleted = record.flag(QStringLiteral("is_deleted"));
    mark.serverId = record.text(QStringLiteral("id"));
    mark.offlineId = record.text(QStringLiteral("offline_id"));
    return mark;
}

// Stores one mark, returning true when it was merged. An existing mark is recognised by its
// offline_id, whereas members and payments are matched by server id.
bool mergeAttendance(const QJsonObject &json, const MergeSupport::Context &context)
{
    const Record record(json);
    SQLHelper::ServerAttendance mark = readAttendance(record, context.road);
    if (json.isEmpty() || record.isBroken())
        return false;
    // The change time of a mark must be a text when it is sent, null included.
    const QJsonValue updated = json.value(QLatin1String("updated_at"));
    // A missing updated_at passes and keeps the fallback from readAttendance(), but an explicit
    // null or a number makes the record refused. The empty text that readAttendance() gives for a
    // null therefore never reaches the table on these roads.
    if (context.road != Road::LoginDownload && !updated.isUndefined() && !updated.isString())
        return false;

    if (context.road != Road::LoginDownload) {
        // An empty offline_id finds no copy, so such a mark goes on to the insert below.
        const QList<StaffModel> copies = SQLHelper::getStaffAttendanceAPI(mark.offlineId);
        // A mark is always rewritten in full: its columns change together.
        if (!copies.isEmpty())
            return SQLHelper::updateAttendanceFromAPI(copies.first().id, mark) >= 0;
    }

    // The member is needed for a new mark only, as an update leaves the row under the member it
    // already has. Off the login download the member must already be in Staff, so its page has to
    // be merged before the pages of its marks.
    const auto staff = staffOf(record, context);
    if (!staff)
        return false; // its member is not on this device: skipped
    // Both ids go into the new row and the path is the start of its own, so a parent without a
    // usable value for one of them is refused before the insert.
    if (staff->id < 0 || staff->businessId < 0 || staff->fbId.isEmpty())
        return false;
    mark.bId = staff->businessId;
    mark.staffId = staff->id;
    // A member path of "b7/StaffBook/s3" and a record key of "a1" give
    // "b7/StaffBook/s3/Attendance/a1".
    mark.fbId = staff->fbId + QStringLiteral("/Attendance/") + record.pathKey();
    return SQLHelper::insertAttendanceFromAPI(mark) >= 0;
}

// Reads a payment without judging it. The roads differ in how an empty amount, a missing creation
// time and the advance mark are read, so those fields are filled per branch.
SQLHelper::ServerSalary readSalary(const Record &record, Road road)
{
    SQLHelper::ServerSalary payment;
    payment.paymentDate = record.text(QStringLiteral("payment_date"));
    payment.details = record.text(QStringLiteral("details"));
    if (road == Road::LoginDownload) {
        // The creation time falls back on the payment date even when that is
        // empty, and only the text "1" marks an advance.
        const QString zero = QStringLiteral("0");
        // Missing and null amounts both become "0" here.
        payment.amount = record.loginText(QStringLiteral("amount"), zero, zero);
        payment.createdAt = record.loginText(QStringLiteral("created_at"), payment.paymentDate,
                                             payment.paymentDate);
        payment.updatedAt = record.loginText(QStringLiteral("updated_at"), payment.createdAt,
                                             payment.createdAt);
        // QJsonValue compares type as well as value, so the number 1 or true does not mark an
        // advance on this road.
        payment.advance = record.json().value(QLatin1String("is_advance"))
                          == QJsonValue(QStringLiteral("1"));
    } else {
        // On these roads an empty amount becomes "0" too, not just an absent one.
        payment.amount = record.nonEmpty(QStringLiteral("amount"), QStringLiteral("0"));
        // A payment without any date still gets a time.
        const QString paid = payment.paymentDate.isEmpty() ? ParentClass::current_date_time()
                                                           : payment.paymentDate;
        // The substitute date serves created_at only. With an empty payment_date and no
        // created_at, the creation and change times are now, while paymentDate itself stays empty.
        // A null created_at is kept as empty instead.
        payment.createdAt = record.loginText(QStringLiteral("created_at"), paid, {});
        payment.updatedAt = record.loginText(QStringLiteral("updated_at"), payment.createdAt, {});
        payment.advance = record.flag(QStringLiteral("is_advance"));
    }
    payment.deleted = record.flag(QStringLiteral("is_deleted"));
    payment.serverId = record.text(QStringLiteral("id"));
    payment.offlineId = record.text(QStringLiteral("offline_id"));
    return payment;
}

// Covers the text columns that updateSalaryFromAPI() writes, and has to be kept in step with it: a
// difference in a column missing here would not trigger the update. The deleted flag is absent
// because mergeSalary() writes it in either case.
bool salaryUnchanged(const StaffModel &copy, const SQLHelper::ServerSalary &payment, Road road)
{
    const auto same = [road](const QString &incoming, const QString &stored) {
        return MergeSupport::sameText(incoming, stored, road);
    };
    return same(payment.amount, copy.amount) && same(payment.paymentDate, copy.paymentDate)
           && same(payment.details, TextForm::nullToEmpty(copy.details))
           && same(payment.createdAt, copy.created_at) && same(payment.updatedAt, copy.updated_at);
}

// Stores one payment and returns true when it was merged. It follows the path of mergeStaff(),
// from copy to update or insert, but takes its parent from staffOf() as the marks do.
bool mergeSalary(const QJsonObject &json, const MergeSupport::Context &context)
{
    const Record record(json);
    SQLHelper::ServerSalary payment = readSalary(record, context.road);
    if (json.isEmpty() || record.isBroken())
        return false;
    // Checked on the login road only, where readSalary() recognises an advance by its text alone.
    if (context.road == Road::LoginDownload && !record.holdsTexts({"is_advance"}))
        return false;

    if (context.road != Road::LoginDownload) {
        // A payment with an empty server id finds no copy and is treated as new.
        const QList<StaffModel> copies = SQLHelper::getStaffPaymentAPI(payment.serverId);
        if (!copies.isEmpty()) {
            const StaffModel &copy = copies.first();
            // Equal values still need the flag update, so that a deletion sent by the server
            // arrives and the row counts as synced.
            if (salaryUnchanged(copy, payment, context.road))
                return SQLHelper::updateDeletedSalaryFromAPI(copy.id, payment.deleted) >= 0;
            return SQLHelper::updateSalaryFromAPI(copy.id, payment) >= 0;
        }
    }

    // Only a new payment needs its member; a known one was updated above and keeps the bId,
    // staffId and path of its row.
    const auto staff = staffOf(record, context);
    if (!staff)
        return false; // its member is not on this device: skipped
    if (staff->id < 0 || staff->businessId < 0 || staff->fbId.isEmpty())
        return false;
    payment.bId = staff->businessId;
    payment.staffId = staff->id;
    // A member path of "b7/StaffBook/s3" and a record key of "p1" give
    // "b7/StaffBook/s3/Salary/p1".
    payment.fbId = staff->fbId + QStringLiteral("/Salary/") + record.pathKey();
    return SQLHelper::insertSalaryFromAPI(payment) >= 0;
}

} // namespace

// The values are bound by position and isSynced is the literal 1 among the placeholders, so the
// list has one value fewer than there are columns. OR REPLACE deletes a row that clashes on a
// unique key and inserts a new one: columns not named here then fall back to their defaults.
qint64 SQLHelper::insertStaffFromAPI(const ServerStaff &staff)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Staff (bId, name, number, joiningDate, time_period, "
                       "entryDate, fbId, created_at, updated_at, salary, accId, bankName, "
                       "accNumber, isSynced, isDeleted, working_hour, serverId, offlineId) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {staff.bId, staff.name, staff.number, staff.joiningDate, staff.timePeriod, staff.entryDate,
         staff.fbId, staff.createdAt, staff.updatedAt, staff.salary, staff.accId, staff.bankName,
         staff.accNumber, staff.deleted ? 1 : 0, staff.workingHour, staff.serverId,
         staff.offlineId},
        Q_FUNC_INFO);
}

// Writes only part of the row: joining date, entry date, bank details, path, business and both
// foreign ids stay as stored. Clearing isEdited and setting isSynced marks the row as equal to the
// server's, so a pending local edit mark is lost here.
int SQLHelper::UpdateStaffFromAPI(const QString &id, const ServerStaff &staff)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Staff SET name = ?, number = ?, time_period = ?, created_at = ?, "
                       "updated_at = ?, salary = ?, isEdited = 0, isSynced = 1, isDeleted = ?, "
                       "working_hour = ? WHERE id = ?"),
        {staff.name, staff.number, staff.timePeriod, staff.createdAt, staff.updatedAt, staff.salary,
         staff.deleted ? 1 : 0, staff.workingHour, id},
        Q_FUNC_INFO);
}

// Changes the flags and no other column, for a member whose values already match. The id is the
// local row id, not the one of the server.
int SQLHelper::updateDeletedStaffFromAPI(const QString &id, bool deleted)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Staff SET isDeleted = ?, isEdited = 0, isSynced = 1 WHERE id = ?"),
        {deleted ? 1 : 0, id}, Q_FUNC_INFO);
}

// Returns a list of no more than one member, so callers test for empty and take the first. A
// failed query that yields no rows looks the same as an unknown member.
QList<StaffModel> SQLHelper::getStaffWithServerId(const QString &serverId)
{
    // An empty key would match the members still waiting for their first upload.
    if (serverId.isEmpty())
        return {};
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Staff WHERE serverId = ? LIMIT 1"),
                                    {serverId}, Q_FUNC_INFO);
    if (rows.isEmpty())
        return {};
    const QVariantMap &row = rows.first();
    // The lambda holds a reference into rows and must not be used beyond this method.
    auto text = [&row](const char *column) { return SqlExec::text(row, QLatin1String(column)); };
    StaffModel staff;
    staff.id = text("id");
    staff.number = text("number");
    staff.name = text("name");
    staff.time_period = text("time_period");
    staff.joiningDate = text("joiningDate");
    staff.fbId = text("fbId");
    staff.salary = text("salary");
    staff.working_hour = text("working_hour");
    staff.updated_at = text("updated_at");
    staff.created_at = text("created_at");
    // For a member, details carries the storage_path column; in getStaffPaymentAPI() the same
    // field carries the details of the payment.
    staff.details = text("storage_path");
    return {staff};
}

// Fetches just the columns that parentOf() needs. Callers must keep empty ids out, as there is no
// guard here: staffOf() tests first, and mergeStaff() asks only after a copy with a non-empty id
// was found.
QList<QVariantMap> SQLHelper::getStaffIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fbId, bId FROM Staff WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

// Here isAbsent comes before isPresent, the reverse of the order in readAttendance(). Since both
// are bound as 0 or 1 by position, swapping them would raise no error and would store the opposite
// meaning.
qint64 SQLHelper::insertAttendanceFromAPI(const ServerAttendance &mark)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Attendance (bId, staffId, todaysalary, totalSalary, "
                       "working_hour, entryDate, fbId, created_at, updated_at, overtime_hour, "
                       "isAbsent, isPresent, isPaid, isSynced, isDeleted, overtime_salary, "
                       "late_fine, serverId, late_time, offlineId) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
        {mark.bId, mark.staffId, mark.todaySalary, mark.totalSalary, mark.workingHour,
         mark.entryDate, mark.fbId, mark.createdAt, mark.updatedAt, mark.overtimeHour,
         mark.absent ? 1 : 0, mark.present ? 1 : 0, mark.paid ? 1 : 0, mark.deleted ? 1 : 0,
         mark.overtimeSalary, mark.lateFine, mark.serverId, mark.lateTime, mark.offlineId},
        Q_FUNC_INFO);
}

// Rewrites the values of a mark but not bId, staffId, fbId, serverId or offlineId, so the mark
// stays under its member. The id is bound last, for the WHERE clause.
int SQLHelper::updateAttendanceFromAPI(const QString &id, const ServerAttendance &mark)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Attendance SET todaysalary = ?, totalSalary = ?, working_hour = ?, "
                       "entryDate = ?, created_at = ?, updated_at = ?, overtime_hour = ?, "
                       "isAbsent = ?, isPresent = ?, isPaid = ?, isSynced = 1, isEdited = 0, "
                       "isDeleted = ?, overtime_salary = ?, late_fine = ?, late_time = ? "
                       "WHERE id = ?"),
        {mark.todaySalary, mark.totalSalary, mark.workingHour, mark.entryDate, mark.createdAt,
         mark.updatedAt, mark.overtimeHour, mark.absent ? 1 : 0, mark.present ? 1 : 0,
         mark.paid ? 1 : 0, mark.deleted ? 1 : 0, mark.overtimeSalary, mark.lateFine,
         mark.lateTime, id},
        Q_FUNC_INFO);
}

// Touches the flags only and leaves hours and sums alone. mergeAttendance() does not take this
// shortcut; it sends the deletion along with its full update.
int SQLHelper::updateDeletedAttendanceFromAPI(const QString &id, bool deleted)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Attendance SET isDeleted = ?, isEdited = 0, isSynced = 1 WHERE id = ?"),
        {deleted ? 1 : 0, id}, Q_FUNC_INFO);
}

// Finds a mark by the id given to it offline. The empty check keeps a record without such an id
// from matching a stored mark that has none either; mergeAttendance() then uses just the row id of
// the result.
QList<StaffModel> SQLHelper::getStaffAttendanceAPI(const QString &offlineId)
{
    if (offlineId.isEmpty())
        return {};
    // SqlExec logs a failure; the empty list then makes the mark count as new.
    const auto rows = SqlExec::maps(
        QStringLiteral("SELECT * FROM Attendance WHERE offlineId = ? LIMIT 1"), {offlineId},
        Q_FUNC_INFO);
    if (rows.isEmpty())
        return {};
    const QVariantMap &row = rows.first();
    auto text = [&row](const char *column) { return SqlExec::text(row, QLatin1String(column)); };
    StaffModel mark;
    mark.id = text("id");
    mark.entryDate = text("entryDate");
    // The linkedId of a mark is the local row id of its member, not a server id.
    mark.linkedId = text("staffId");
    mark.late_fine = text("late_fine");
    mark.late_time = text("late_time");
    mark.updated_at = text("updated_at");
    mark.working_hour = text("working_hour");
    mark.todaysalary = text("todaysalary");
    mark.totalSalary = text("totalSalary");
    mark.fbId = text("fbId");
    mark.overtime_hour = text("overtime_hour");
    mark.overtime_salary = text("overtime_salary");
    // NULL reads 0.
    mark.isAbsent = row.value(QStringLiteral("isAbsent")).toLongLong();
    mark.isPaid = row.value(QStringLiteral("isPaid")).toLongLong();
    mark.isPresent = row.value(QStringLiteral("isPresent")).toLongLong();
    return {mark};
}

// The payment date is bound twice, because it fills entryDate as well as paymentDate. As in the
// other inserts, isSynced is the literal 1 and takes no value from the list.
qint64 SQLHelper::insertSalaryFromAPI(const ServerSalary &payment)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Salary (bId, staffId, entryDate, paymentDate, "
                       "details, amount, fbId, created_at, updated_at, isSynced, isDeleted, "
                       "isAdvance, serverId, offlineId) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {payment.bId, payment.staffId, payment.paymentDate, payment.paymentDate, payment.details,
         payment.amount, payment.fbId, payment.createdAt, payment.updatedAt,
         payment.deleted ? 1 : 0, payment.advance ? 1 : 0, payment.serverId, payment.offlineId},
        Q_FUNC_INFO);
}

// Leaves entryDate, isAdvance, the path and the owner as the insert stored them. Its text columns
// are the ones that salaryUnchanged() compares.
int SQLHelper::updateSalaryFromAPI(const QString &id, const ServerSalary &payment)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Salary SET paymentDate = ?, amount = ?, details = ?, "
                       "created_at = ?, updated_at = ?, isSynced = 1, isEdited = 0, "
                       "isDeleted = ? WHERE id = ?"),
        {payment.paymentDate, payment.amount, payment.details, payment.createdAt,
         payment.updatedAt, payment.deleted ? 1 : 0, id},
        Q_FUNC_INFO);
}

// Used when the payment itself is unchanged, so that amount and dates are not rewritten just to
// carry a deletion or its reversal.
int SQLHelper::updateDeletedSalaryFromAPI(const QString &id, bool deleted)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Salary SET isDeleted = ?, isEdited = 0, isSynced = 1 WHERE id = ?"),
        {deleted ? 1 : 0, id}, Q_FUNC_INFO);
}

// An empty server id gives an empty list at once, so payments stored without one cannot be taken
// for the copy of an incoming record.
QList<StaffModel> SQLHelper::getStaffPaymentAPI(const QString &serverId)
{
    if (serverId.isEmpty())
        return {};
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Salary WHERE serverId = ? LIMIT 1"),
                                    {serverId}, Q_FUNC_INFO);
    if (rows.isEmpty())
        return {};
    const QVariantMap &row = rows.first();
    auto text = [&row](const char *column) { return SqlExec::text(row, QLatin1String(column)); };
    StaffModel payment;
    payment.id = text("id");
    payment.updated_at = text("updated_at");
    payment.created_at = text("created_at");
    payment.amount = text("amount");
    payment.fbId = text("fbId");
    payment.paymentDate = text("paymentDate");
    payment.details = text("details");
    return {payment};
}

// Merges a page of members and, when stored is given, appends those inserted or changed to what
// the list already holds. Passing null is allowed and drops the collection; the page result is
// returned either way.
MergeSupport::PageResult SQLHelper::mergeStaffPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   QList<MergeSupport::Parent> *stored)
{
    // Members of records rolled back later in the page must not be collected.
    QList<MergeSupport::Parent> members;
    const MergeSupport::PageResult result = SqlExec::mergePage(
        MergeSupport::Table::Staff, MergeSupport::withoutOwnRecords(records, context),
        [&context, &members](const QJsonObject &record) {
            // Each record gets its own list, which joins the page's list only after mergeStaff()
            // has succeeded, so a refused record contributes nothing.
            QList<MergeSupport::Parent> one;
            if (!mergeStaff(record, context, &one))
                return false;
            members += one;
            return true;
        },
        "Staff");
    // A page that was not kept kept none of its members.
    if (stored && result.committed)
        *stored += members;
    return result;
}

// Merges a page of marks. Unlike members they are not collected, as mergeAttendance() reports only
// whether the record was merged. A mark whose member is unknown makes the callback return false.
MergeSupport::PageResult SQLHelper::mergeAttendancePage(const QJsonArray &records,
                                                        const MergeSupport::Context &context)
{
    return SqlExec::mergePage(
        MergeSupport::Table::Attendance, MergeSupport::withoutOwnRecords(records, context),
        [&context](const QJsonObject &record) { return mergeAttendance(record, context); },
        "Attendance");
}

// Works like the page of marks, with mergeSalary() as the callback; off the login download, the
// members of new payments must be stored beforehand.
MergeSupport::PageResult SQLHelper::mergeSalaryPage(const QJsonArray &records,
                                                    const MergeSupport::Context &context)
{
    return SqlExec::mergePage(
        MergeSupport::Table::Salary, MergeSupport::withoutOwnRecords(records, context),
        [&context](const QJsonObject &record) { return mergeSalary(record, context); }, "Salary");
}
