// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

namespace {

// Builds the upload object of a photo for one of four books. The book picks two names that must
// stay paired: here the JSON key for the owner's server id, and in photoOwnerAlias the row column
// that id is read from. photo() joins them, so a Cash row whose cServerId is 42 goes with
// cash_register_id 42. A new PhotoBook value needs a case in both switches, or both names come out
// empty.
QString ownerKey(UploadBodies::PhotoBook book)
{
    switch (book) {
    case UploadBodies::PhotoBook::Ledger:
        return QStringLiteral("transaction_id");
    case UploadBodies::PhotoBook::Cash:
        return QStringLiteral("cash_register_id");
    case UploadBodies::PhotoBook::Bill:
        return QStringLiteral("invoice_id");
    case UploadBodies::PhotoBook::Stock:
        return QStringLiteral("stock_id");
    }
    return {};
}

} // namespace

QString UploadBodies::photoOwnerAlias(PhotoBook book)
{
    switch (book) {
    case PhotoBook::Ledger:
        return QStringLiteral("tServerId");
    case PhotoBook::Cash:
        return QStringLiteral("cServerId");
    case PhotoBook::Bill:
        return QStringLiteral("iServerId");
    case PhotoBook::Stock:
        return QStringLiteral("sServerId");
    }
    return {};
}

QJsonObject UploadBodies::photo(PhotoBook book, const QVariantMap &row, const QString &offlineId,
                                const QString &deviceId)
{
    QJsonObject object{
        {ownerKey(book), UploadValues::wholeNumber(row, photoOwnerAlias(book))},
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), UploadValues::serverIdNumber(row)},
        {QStringLiteral("sPath"), UploadValues::text(row, QStringLiteral("storage_path"))},
        {QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fb_id")))},
        // A photo removed after its upload keeps its address and goes as deleted.
        {QStringLiteral("deleted"),
         UploadValues::text(row, QStringLiteral("local_path")) == QLatin1String("deleted") ? 1 : 0},
    };
    // Bill and Stock photos also name the sending device and app; for Ledger and Cash these four
    // members are absent, not empty, and deviceId goes unused.
    if (book == PhotoBook::Bill || book == PhotoBook::Stock) {
        object.insert(QStringLiteral("pst"), QString());
        object.insert(QStringLiteral("platform"), QString::fromLatin1(UploadValues::kPlatform));
        object.insert(QStringLiteral("device_id"), deviceId);
        object.insert(QStringLiteral("app"), QString::fromLatin1(UploadValues::kApp));
    }
    return object;
}
