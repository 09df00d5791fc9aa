// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// Server records of a seeded account as the downloads serve them: a shop, a
// customer, a ledger entry, a stock item, each complete and with exact 18-digit offline ids.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace ServerRecords {

// One fixed stamp gives exact values to compare with; cash() and staff() set dates of their own
// instead.
inline const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// The 18-digit offline id is a plain sum, so shop 5 gets "170000000000000005". The id itself goes
// out as a JSON number, the offline id as text, and the owner is user 77.
inline QJsonObject business(qint64 id, const QString &name)
{
    return {{"id", id},
            {"name", name},
            {"fb_key", QStringLiteral("BK%1").arg(id)},
            {"offline_id", QString::number(170000000000000000 + id)},
            {"phone", "03001112222"},
            {"address", "Main road"},
            {"sPath", ""},
            {"type", "Retail"},
            {"typeValue", ""},
            {"cat", "Food"},
            {"catValue", ""},
            {"city", "Lahore"},
            {"owner", "Sana"},
            {"gender", "female"},
            {"currency", "United States Dollar-$"},
            {"user_id", 77},
            {"is_deleted", "0"},
            {"created_at", kTime},
            {"updated_at", kTime}};
}

// The caller sets updated_at while created_at stays at kTime, so a test can make the same customer
// look newer or older than a stored copy.
inline QJsonObject party(qint64 id, const QString &name, const QString &updatedAt)
{
    // Thirteen fixed digits plus the id padded to five make 18: id 42 gives "171000000000000042".
    // An id above 99999 is not cut and would make the text longer. The fb_key comes from the name,
    // so two customers of the same name share it.
    return {{"id", id},
            {"offline_id", QStringLiteral("1710000000000%1").arg(id, 5, 10, QLatin1Char('0'))},
            {"fb_key", "PK-" + name},
            {"name", name},
            {"type", "0"},
            {"phone", "03001234567"},
            {"country_code", "92"},
            {"phone2", ""},
            {"code2", ""},
            {"cnic", ""},
            {"amount", "Rs.10"},
            {"subamount", ""},
            {"paydate", QJsonValue::Null},
            {"sPath", ""},
            {"notifications", "1"},
            {"city", "Lahore"},
            {"is_deleted", "0"},
            {"created_at", kTime},
            {"updated_at", updatedAt}};
}

// The entry names its customer through client_id, which is the id given to party(), here written
// as text rather than as a number.
inline QJsonObject entry(qint64 id, qint64 clientId, const QString &notes)
{
    return {{"id", id},
            {"offline_id", QStringLiteral("1720000000000%1").arg(id, 5, 10, QLatin1Char('0'))},
            {"fb_key", QStringLiteral("TK%1").arg(id)},
            {"client_id", QString::number(clientId)},
            {"amount", "100"},
            {"subamount", "0"},
            {"notes", notes},
            {"bill", ""},
            {"date", kTime},
            {"sms", 0},
            {"ref", ""},
            {"is_deleted", "0"},
            {"created_at", kTime},
            {"updated_at", kTime}};
}

// A stock item as the item download serves it.
inline QJsonObject item(qint64 id, const QString &name, const QString &cost = QStringLiteral("100"),
                        const QString &selling = QStringLiteral("120"))
{
    // The id is appended without padding, so a ten-digit id such as 1234567890 makes the 18-digit
    // "171000001234567890". The picture path is a JSON null here, whereas shops and customers
    // carry an empty text.
    return {{"id", id},
            {"offline_id", QStringLiteral("17100000%1").arg(id)},
            {"fb_key", QStringLiteral("IK%1").arg(id)},
            {"name", name},
            {"unit", "KG"},
            {"qty", "0"},
            {"cost_price", cost},
            {"selling_price", selling},
            {"sPath", QJsonValue()},
            {"created_at", kTime},
            {"updated_at", kTime},
            {"is_deleted", "0"}};
}

// A cash book entry of today, 125,000 in.
inline QJsonObject cash(qint64 id, const QString &notes)
{
    // Digits and colons are no format letters, so 08:00:00 comes out literally and just the date
    // is filled in. The date is read anew on each call, so records made on both sides of midnight
    // differ.
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 08:00:00"));
    // Cash entry 1 gets "172000000000090001". That is also what entry() makes for id 90001, so
    // ledger ids used beside cash entries should stay below 90000.
    return {{"id", id},          {"cash_in", "125000"},   {"cash_out", "0"},
            {"entry_date", today}, {"notes", notes},      {"bill", ""},
            {"offline_id", QString::number(172000000000090000 + id)},
            {"fb_key", QStringLiteral("CK%1").arg(id)},
            {"ref", ""},          {"cash_register_images_count", "0"},
            {"is_deleted", "0"},  {"created_at", today},  {"updated_at", today}};
}

// A monthly paid staff member of shop `businessId`, made on the phone.
inline QJsonObject staff(qint64 id, qint64 businessId, const QString &name, QString fbKey = {})
{
    // An empty key counts as none given. The id is padded to 13 digits behind the seven-character
    // prefix, so id 7 becomes "-NStaff0000000000007", 20 characters long.
    if (fbKey.isEmpty())
        fbKey = QStringLiteral("-NStaff%1").arg(id, 13, 10, QLatin1Char('0'));
    // The offline id is again a sum with 18 digits. The dates are fixed in January 2024, before
    // kTime, so a staff member is older than the other kTime records.
    return {{"id", id},
            {"business_id", businessId},
            {"name", name},
            {"phone", "03331234567"},
            {"joining_date", "2024-01-01"},
            {"salary", "30000"},
            {"type", "Monthly"},
            {"entry_date", "2024-01-01 09:00:00"},
            {"working_hour", "9"},
            {"account_id", ""},
            {"bank_name", ""},
            {"account_number", ""},
            {"fb_key", fbKey},
            {"offline_id", QString::number(170410000000000000 + id)},
            {"device_id", "phone-1"},
            {"is_deleted", "0"},
            {"created_at", "2024-01-01 09:00:00"},
            {"updated_at", "2024-01-01 09:00:00"}};
}

} // namespace ServerRecords
