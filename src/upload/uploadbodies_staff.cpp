// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

#include <textform.h>

#include <cmath>
#include <optional>

namespace {

// A column's text form with NULL and "null" as "": a real column reads back as
// a number and keeps its fractional part ("15000.0").
QString asText(const QVariantMap &row, const QString &key)
{
    return TextForm::nullToEmpty(TextForm::ofSql(row.value(key)));
}

// A parent's server id; none when it is no whole number.
std::optional<qint64> parentId(const QVariantMap &row, const QString &alias)
{
    bool ok = false;
    // The whole text must be an integer: " 42 " gives 42, while "", "42.0" and "4x" leave ok false
    // and so give no id.
    const qint64 id = UploadValues::text(row, alias).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// A column read as a decimal number; `emptyIsZero` lets the empty text count
// as 0. None when the text is no number.
std::optional<double> decimalOf(const QVariantMap &row, const QString &key, bool emptyIsZero)
{
    const QString text = asText(row, key).trimmed();
    if (text.isEmpty() && emptyIsZero)
        return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// A stored truth value as the integer it holds; NULL is 0.
qint64 flag(const QVariantMap &row, const QString &key)
{
    return UploadValues::wholeNumber(row, key);
}

// The members every staff-book object ends with.
void addCommon(QJsonObject &object, const QVariantMap &row, const QString &offlineId,
               const QString &deviceId)
{
    // Works on the caller's object in place, since the three staff-book builders differ in their
    // leading members but share these. insert replaces a member of the same name, so a key set
    // here overrides one the builder set before the call.
    object.insert(QStringLiteral("offline_id"), offlineId);
    object.insert(QStringLiteral("serverId"), UploadValues::serverIdText(row));
    object.insert(QStringLiteral("created_at"), asText(row, QStringLiteral("created_at")));
    object.insert(QStringLiteral("updated_at"), asText(row, QStringLiteral("updated_at")));
    // A staff-book row is deleted by its flag alone; pDel is never sent set.
    object.insert(QStringLiteral("deleted"), UploadValues::deleted(row, false));
    object.insert(QStringLiteral("pDel"), 0);
    object.insert(QStringLiteral("pst_sync"), QString());
    object.insert(QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fbId"))));
    object.insert(QStringLiteral("platform"), QLatin1String(UploadValues::kPlatform));
    object.insert(QStringLiteral("device_id"), deviceId);
    object.insert(QStringLiteral("app"), QLatin1String(UploadValues::kApp));
    object.insert(QStringLiteral("ip"), QString());
}

} // namespace

// Returns an empty object when the business has no whole-number server id; UploadFrame::batchOf
// takes an empty object as the sign to leave the row out of the request. Several JSON names differ
// from their columns: phone is read from number, and type from time_period.
QJsonObject UploadBodies::staff(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto business = parentId(row, QStringLiteral("bServerId"));
    if (!business)
        return {};
    // The bank account number stays on this computer.
    QJsonObject object{
        {QStringLiteral("business_id"), *business},
        {QStringLiteral("phone"), asText(row, QStringLiteral("number"))},
        {QStringLiteral("name"), asText(row, QStringLiteral("name"))},
        {QStringLiteral("salary"), asText(row, QStringLiteral("salary"))},
        {QStringLiteral("workinghour"), asText(row, QStringLiteral("working_hour"))},
        {QStringLiteral("joiningDate"), asText(row, QStringLiteral("joiningDate"))},
        {QStringLiteral("bankName"), asText(row, QStringLiteral("bankName"))},
        {QStringLiteral("type"), asText(row, QStringLiteral("time_period"))},
        {QStringLiteral("entryDate"), asText(row, QStringLiteral("entryDate"))},
        {QStringLiteral("accId"), asText(row, QStringLiteral("accId"))},
    };
    addCommon(object, row, offlineId, deviceId);
    return object;
}

// Needs the staff member's server id and a readable late fine; without either the object is empty
// and the row stays out of the batch. The three day marks go as integers, the salary and time
// columns as text.
QJsonObject UploadBodies::attendance(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto staff = parentId(row, QStringLiteral("sServerId"));
    // A blank late fine is normal and counts as 0, but a text such as "abc" drops the whole row
    // rather than sending a wrong fine.
    const auto lateFine = decimalOf(row, QStringLiteral("late_fine"), true);
    if (!staff || !lateFine)
        return {};
    QJsonObject object{
        {QStringLiteral("staff_id"), *staff},
        {QStringLiteral("isAbsent"), flag(row, QStringLiteral("isAbsent"))},
        {QStringLiteral("isPresent"), flag(row, QStringLiteral("isPresent"))},
        {QStringLiteral("isPaid"), flag(row, QStringLiteral("isPaid"))},
        {QStringLiteral("totalSalary"), asText(row, QStringLiteral("totalSalary"))},
        {QStringLiteral("todaySalary"), asText(row, QStringLiteral("todaysalary"))},
        {QStringLiteral("late_fine"), TextForm::ofReal(*lateFine)},
        {QStringLiteral("late_time"), asText(row, QStringLiteral("late_time"))},
        {QStringLiteral("overtime_salary"), asText(row, QStringLiteral("overtime_salary"))},
        {QStringLiteral("overtime_hour"), asText(row, QStringLiteral("overtime_hour"))},
        {QStringLiteral("workingHour"), asText(row, QStringLiteral("working_hour"))},
        {QStringLiteral("entryDate"), asText(row, QStringLiteral("entryDate"))},
    };
    addCommon(object, row, offlineId, deviceId);
    return object;
}

// Unlike the late fine of an attendance row, a blank amount is not read as 0: a payment needs a
// real figure, so "" leaves the row out just as "abc" does. The amount also goes as a JSON number
// and not as text, so a stored "1500.50" is sent as 1500.5.
QJsonObject UploadBodies::salary(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto staff = parentId(row, QStringLiteral("sServerId"));
    const auto amount = decimalOf(row, QStringLiteral("amount"), false);
    if (!staff || !amount)
        return {};
    QJsonObject object{
        {QStringLiteral("staff_id"), *staff},
        {QStringLiteral("amount"), *amount},
        {QStringLiteral("paymentDate"), asText(row, QStringLiteral("paymentDate"))},
        {QStringLiteral("details"), asText(row, QStringLiteral("details"))},
    };
    // Comes after the checks above, because the members added here would make the object non-empty
    // and the row would then be sent.
    addCommon(object, row, offlineId, deviceId);
    return object;
}
