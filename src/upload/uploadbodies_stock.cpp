// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

#include <textform.h>

namespace {

// Builds the upload objects of bills, stock items and stock moves. Each builder starts from this
// shared object and inserts its own members, so a change here reaches all three kinds. device_id
// is left to the builders because a bill sends it in another form than an item or a move. A move
// also takes its record key from moveKey, where bills and items use UploadFrame::fbKey directly.
QJsonObject common(const QVariantMap &row, const QString &offlineId)
{
    return QJsonObject{
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("pst_sync"), QString()},
        {QStringLiteral("platform"), QString::fromLatin1(UploadValues::kPlatform)},
        {QStringLiteral("app"), QString::fromLatin1(UploadValues::kApp)},
        {QStringLiteral("created_at"), UploadValues::stored(row, QStringLiteral("created_at"))},
        {QStringLiteral("updated_at"), UploadValues::stored(row, QStringLiteral("updated_at"))},
    };
}

// A move's record path ends in the key of what made it (its bill's, its
// entry's offline id), not in its own offline id. That key goes up in every
// backup mode: without it each other device files the move under its own
// offline id, and the move's path differs from device to device.
QString moveKey(const QVariantMap &row, const QString &offlineId)
{
    // fbKey gives the last part of the path when stopAutoBackup is set and "" otherwise, so an
    // empty key alone does not mean that the row has no path.
    const QString path = UploadValues::text(row, QStringLiteral("fbId"));
    const QString key = UploadFrame::fbKey(path);
    // A key from fbKey is final, even when it equals the move's own offline id. A path that is not
    // set has nothing to fall back on and returns the empty key.
    if (!key.isEmpty() || !TextForm::isSet(path))
        return key;
    // Reached with a set path but no key, as when stopAutoBackup is off. For the path "a/b/77", a
    // move with offline id 12 sends "77", while the move whose own offline id is 77 sends "", as
    // its path says nothing more than offline_id does.
    const QString last = path.section(QLatin1Char('/'), -1);
    return last == offlineId ? QString() : last;
}

} // namespace

// Notes and bill both come out of one split of the details and bill columns, so they have to be
// sent together: taking either straight from its column could repeat or lose the number. The
// hyphens are removed from a copy of deviceId, which leaves the caller's text as it was.
QJsonObject UploadBodies::invoice(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    // The bill number travels in the details behind the bill suffix when the book put it there.
    const auto split = UploadValues::notesAndBill(UploadValues::text(row, QStringLiteral("details")),
                                                  UploadValues::text(row, QStringLiteral("bill")));
    QJsonObject object = common(row, offlineId);
    object.insert(QStringLiteral("amount"), UploadValues::stored(row, QStringLiteral("amount")));
    object.insert(QStringLiteral("business_id"), UploadValues::wholeNumber(row, QStringLiteral("bServerId")));
    object.insert(QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fbId"))));
    object.insert(QStringLiteral("serverId"), UploadValues::stored(row, QStringLiteral("serverId")));
    object.insert(QStringLiteral("date"), UploadValues::stored(row, QStringLiteral("entryDate")));
    object.insert(QStringLiteral("notes"), split.notes);
    object.insert(QStringLiteral("bill"), split.bill);
    object.insert(QStringLiteral("ref"), UploadValues::stored(row, QStringLiteral("local_path")));
    // Bills pass true here and send the row's own pDel; items and moves pass false and send a
    // fixed 0. The two members belong together, so change them as a pair.
    object.insert(QStringLiteral("deleted"), UploadValues::deleted(row, true));
    object.insert(QStringLiteral("pDel"), UploadValues::pDel(row));
    object.insert(QStringLiteral("ip"), QString());
    object.insert(QStringLiteral("lng"), QString());
    object.insert(QStringLiteral("lat"), QString());
    object.insert(QStringLiteral("pst"), QString());
    // The bill service takes the device id without its hyphens.
    object.insert(QStringLiteral("device_id"), QString(deviceId).remove(QLatin1Char('-')));
    return object;
}

// Unlike a bill, an item sends deviceId unchanged and fills pst from the row's serverTime column.
QJsonObject UploadBodies::item(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    QJsonObject object = common(row, offlineId);
    object.insert(QStringLiteral("business_id"), UploadValues::wholeNumber(row, QStringLiteral("bServerId")));
    object.insert(QStringLiteral("name"), UploadValues::stored(row, QStringLiteral("name")));
    object.insert(QStringLiteral("serverId"), UploadValues::textOrNull(row, QStringLiteral("serverId")));
    object.insert(QStringLiteral("unit"), UploadValues::textOrNull(row, QStringLiteral("unit")));
    object.insert(QStringLiteral("qty"), UploadValues::stored(row, QStringLiteral("qty")));
    object.insert(QStringLiteral("costPrice"), UploadValues::decimal(row, QStringLiteral("costPrice")));
    object.insert(QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fbId"))));
    object.insert(QStringLiteral("sellingPrice"), UploadValues::decimal(row, QStringLiteral("sellingPrice")));
    object.insert(QStringLiteral("deleted"), UploadValues::deleted(row, false));
    object.insert(QStringLiteral("pDel"), 0);
    object.insert(QStringLiteral("sPath"), UploadValues::textOrNull(row, QStringLiteral("storage_path")));
    object.insert(QStringLiteral("pst"), UploadValues::stored(row, QStringLiteral("serverTime")));
    object.insert(QStringLiteral("device_id"), deviceId);
    return object;
}

QJsonObject UploadBodies::stockMove(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    // The move's own bill column is not sent: only a bill named in its details.
    const auto split = UploadValues::notesAndBill(UploadValues::textOrNull(row, QStringLiteral("details")));
    QJsonObject object = common(row, offlineId);
    // In a move's row iServerId is the server id of the stock item. The same alias stands for the
    // bill's id in the rows of bill photos, so the two kinds of row must not be mixed.
    object.insert(QStringLiteral("inventory_id"), UploadValues::wholeNumber(row, QStringLiteral("iServerId")));
    object.insert(QStringLiteral("serverId"), UploadValues::textOrNull(row, QStringLiteral("serverId")));
    // These five columns have the same name in the row and in the JSON, which lets one loop copy
    // them. A column whose JSON name differs needs its own insert.
    for (const char *key : {"amount", "subamount", "stockIN", "stockOUT", "unitPrice"})
        object.insert(QLatin1String(key), UploadValues::decimal(row, QString::fromLatin1(key)));
    // Using fbKey here would leave the key empty whenever stopAutoBackup is off, and the link to
    // the bill or entry that made the move would be lost.
    object.insert(QStringLiteral("fb_key"), moveKey(row, offlineId));
    object.insert(QStringLiteral("date"), UploadValues::textOrNull(row, QStringLiteral("entryDate")));
    object.insert(QStringLiteral("notes"), split.notes);
    object.insert(QStringLiteral("bill"), split.bill);
    object.insert(QStringLiteral("ref"), UploadValues::textOrNull(row, QStringLiteral("local_path")));
    object.insert(QStringLiteral("source"), UploadValues::textOrNull(row, QStringLiteral("source")));
    object.insert(QStringLiteral("deleted"), UploadValues::deleted(row, false));
    object.insert(QStringLiteral("pDel"), 0);
    object.insert(QStringLiteral("sPath"), UploadValues::textOrNull(row, QStringLiteral("storage_path")));
    object.insert(QStringLiteral("pst"), UploadValues::stored(row, QStringLiteral("serverTime")));
    object.insert(QStringLiteral("device_id"), deviceId);
    object.insert(QStringLiteral("ip"), QString());
    return object;
}
