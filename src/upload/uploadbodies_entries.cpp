// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

#include <parentclass.h>

#include <QStringList>

#include <cmath>
#include <optional>

namespace {

// Turns a literal name into the QString used for row lookups and JSON keys, by which transaction
// and cashRegister map one entry row to one request object. Both only read the row and take most
// values through UploadValues, while the small helpers here cover the columns with rules of their
// own. A ledger row always yields a full object; a cash row yields an empty one when either amount
// is unusable.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The words a link to another book's row (or an entry's tag) holds.
bool isEntryLink(const QString &localPath)
{
    // The match is case-sensitive and may sit anywhere in the text: "Invoice/12" counts as a link,
    // "invoice/12" does not.
    static const QStringList words = {
        QStringLiteral("CashRegister"), QStringLiteral("Online"),  QStringLiteral("AUTO"),
        QStringLiteral("Clients"),      QStringLiteral("Stock"),   QStringLiteral("Invoice"),
        QStringLiteral("Transaction")};
    for (const QString &word : words) {
        if (localPath.contains(word))
            return true;
    }
    return false;
}

// `sms` as a whole number; -1 when it is missing or not one.
int smsOf(const QVariantMap &row)
{
    // Spaces around the number are accepted, so " 1 " gives 1, but toInt refuses "1.0" and numbers
    // beyond int, which give -1.
    const QString text = UploadValues::text(row, key("sms")).trimmed();
    bool ok = false;
    const int sms = text.toInt(&ok);
    return ok ? sms : -1;
}

// A cash amount, stored as a real number (or, on old files, as text).
std::optional<double> cashAmount(const QVariantMap &row, const char *column)
{
    const QVariant value = row.value(key(column));
    // A NULL amount is not read as 0; it makes cashRegister drop the row.
    if (value.isNull())
        return std::nullopt;
    // Starts true because the numeric cases never set it; only the text conversion can clear it. "
    // 12.50 " gives 12.5, while "1,200" fails on its comma.
    bool ok = true;
    double amount = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        amount = value.toDouble();
        break;
    default:
        amount = value.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

// Used for created_at and updated_at in both objects. The ledger's `date` does not pass through
// here and goes as stored.
QString formattedTime(const QVariantMap &row, const char *column)
{
    return ParentClass::formateDate(UploadValues::text(row, key(column)));
}

} // namespace

QJsonObject UploadBodies::transaction(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto [notes, bill] = UploadValues::notesAndBill(UploadValues::text(row, key("notes")));
    const QString localPath = UploadValues::text(row, key("local_path"));
    // `ref` carries local_path only when it holds one of the link words, otherwise it is empty;
    // the cash object sends local_path unfiltered. The server id goes through serverIdNumber and
    // the device id unchanged, both unlike the cash object, so the two lists cannot be merged as
    // they stand.
    return QJsonObject{
        {key("amount"), UploadValues::digitsAndPoint(UploadValues::text(row, key("amount")))},
        {key("client_id"), UploadValues::wholeNumber(row, key("cServerId"))},
        {key("offline_id"), offlineId},
        {key("serverId"), UploadValues::serverIdNumber(row)},
        {key("subamount"), UploadValues::digitsAndPoint(UploadValues::text(row, key("subamount")))},
        {key("lat"), QString()},
        {key("lng"), QString()},
        {key("notes"), notes},
        {key("date"), UploadValues::text(row, key("date"))},
        {key("bill"), bill},
        {key("sms"), smsOf(row)},
        {key("fb_key"), UploadFrame::fbKey(row.value(key("fb_id")))},
        {key("ref"), isEntryLink(localPath) ? localPath : QString()},
        {key("created_at"), formattedTime(row, "created_at")},
        {key("updated_at"), formattedTime(row, "updated_at")},
        {key("ip"), QString()},
        {key("pst"), QString()},
        {key("platform"), QString::fromLatin1(UploadValues::kPlatform)},
        {key("device_id"), deviceId},
        {key("app"), QString::fromLatin1(UploadValues::kApp)},
        {key("deleted"), UploadValues::deleted(row, true)},
        {key("pDel"), UploadValues::pDel(row)},
    };
}

QJsonObject UploadBodies::cashRegister(const QVariantMap &row, const QString &offlineId, const QString &deviceId,
                                       bool manual)
{
    const auto cashIn = cashAmount(row, "cashIN");
    const auto cashOut = cashAmount(row, "cashOUT");
    // Both sides are required: a row with cashIN 500 and a NULL cashOUT gives an empty object, not
    // one with cashOUT 0.
    if (!cashIn || !cashOut)
        return {};
    const auto [notes, bill] = UploadValues::notesAndBill(UploadValues::text(row, key("details")));
    QString entryDate = UploadValues::text(row, key("entryDate"));
    // An entry without its own date takes the time of its last change. The fallback comes before
    // formateDate, so either source gets the same formatting.
    if (entryDate.isEmpty())
        entryDate = UploadValues::text(row, key("updated_at"));
    // Commas are removed after formatting, so a text like "1,250.5" would go as "1250.5".
    const auto amount = [](double value) { return UploadValues::hashDecimal(value).remove(QLatin1Char(',')); };
    // The device id loses its dashes here ("ab-12" becomes "ab12"); remove() edits in place, so it
    // works on a copy of the const parameter. Both arms of `ip` are wrapped in QJsonValue because
    // the conditional needs one common type for null and text.
    return QJsonObject{
        {key("cashIN"), amount(*cashIn)},
        {key("business_id"), UploadValues::wholeNumber(row, key("bServerId"))},
        {key("offline_id"), offlineId},
        {key("serverId"), UploadValues::serverIdText(row)},
        {key("cashOUT"), amount(*cashOut)},
        {key("notes"), notes},
        {key("entryDate"), ParentClass::formateDate(entryDate)},
        {key("bill"), bill},
        {key("ref"), UploadValues::text(row, key("local_path"))},
        {key("fb_key"), UploadFrame::fbKey(row.value(key("fb_id")))},
        {key("created_at"), formattedTime(row, "created_at")},
        {key("updated_at"), formattedTime(row, "updated_at")},
        {key("deleted"), UploadValues::deleted(row, true)},
        {key("pDel"), UploadValues::pDel(row)},
        {key("pst_sync"), QString()},
        {key("ip"), manual ? QJsonValue(QJsonValue::Null) : QJsonValue(QString())},
        {key("lng"), QString()},
        {key("lat"), QString()},
        {key("pst"), QString()},
        {key("platform"), QString::fromLatin1(UploadValues::kPlatform)},
        {key("device_id"), QString(deviceId).remove(QLatin1Char('-'))},
        {key("app"), QString::fromLatin1(UploadValues::kApp)},
    };
}
