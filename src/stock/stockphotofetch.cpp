// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockphotofetch.h"
#include "stocklog.h"

#include <sqlhelper.h>

#include <apputil.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <textform.h>

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

// Brings a stock entry's photos up to date from the service and makes sure one chosen photo has a
// local file. fetch() asks listAddress() for the endpoint, merges the records it gets into the
// photo table and reads the entry's list back from there, so the table stays the single source of
// what is shown. If the chosen slot has no file yet, it hands the photo to download(), which saves
// the file and records its name in the table.
QString StockPhotoFetch::listAddress(const QString &serverId)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
    if (!wholeNumber.match(serverId).hasMatch())
        return {};
    return HostSettings::restV2() + QStringLiteral("/stock/getStockImagesByStockId/") + serverId;
}

// A coroutine: entry and context are taken by value because a reference could dangle once the
// caller goes on while a request is awaited.
QCoro::Task<StockPhotoFetch::Result> StockPhotoFetch::fetch(QPointer<QObject> context, Entry entry,
                                                            int slot)
{
    Result result;
    if (entry.recordPath.isEmpty())
        co_return result; // an entry without its record holds no photo rows
    const QString address = listAddress(entry.serverId);
    // An empty server id is the normal state before upload and passes silently; only an id that is
    // set but not all digits is logged.
    if (!entry.serverId.isEmpty() && address.isEmpty())
        qCWarning(lcStock) << "stock entry" << entry.localId << "has no usable server id";
    if (!address.isEmpty()) {
        const std::optional<QJsonArray> records =
            co_await PhotoDownload::listRecords(context, address);
        // No value means the request gave no list, so the table is left alone. An empty list still
        // sets `listed` but is not merged.
        if (records) {
            result.listed = true;
            if (!records->isEmpty()
                && !SQLHelper::mergeServerPhotos(*records, entry.localId.toLongLong(),
                                                 entry.recordPath, ParentClass::current_date_time()))
                qCWarning(lcStock) << "stock photos of" << entry.localId << "not all stored";
            qCDebug(lcStock) << "stock photos of" << entry.localId << "listed:" << records->size();
        }
    }
    // Runs even when nothing was asked or the request failed, so photos already stored are still
    // returned.
    result.images = SQLHelper::getImages(entry.recordPath, TextForm::nullToEmpty(entry.link));
    // Slots count from 1: slot 2 of an entry with one photo returns the list without a file.
    if (slot < 1 || slot > 3 || result.images.size() < slot)
        co_return result;

    const ImageModel photo = result.images.at(slot - 1);
    const QString held =
        PhotoDownload::storedFile(AppUtil::createFolderInAppDocDir(), photo.localPath);
    // The row may name a file that is no longer in the folder; it is then downloaded again.
    if (!held.isEmpty() && QFile::exists(held)) {
        result.downloaded = true;
        result.file = held;
        co_return result;
    }
    const PhotoDownload::Result fetched = co_await download(photo);
    result.downloaded = fetched.ok;
    result.file = fetched.file;
    if (fetched.ok) {
        // The caller lays the slots out from the list; it holds the file now.
        result.images[slot - 1].localPath = fetched.name;
        result.images[slot - 1].file = fetched.file;
    }
    co_return result;
}

QCoro::Task<PhotoDownload::Result> StockPhotoFetch::download(ImageModel photo)
{
    if (!PhotoDownload::isFetchable(photo.storagePath)) {
        qCDebug(lcStock) << "stock photo" << photo.id.toString() << "has no address to fetch";
        PhotoDownload::Result none;
        none.error = QStringLiteral("no address");
        co_return none;
    }
    // Named after the address; an address that leaves no name falls back to
    // the photo's own keys.
    const QString name = PhotoDownload::fileName(
        photo.storagePath, {photo.offlineId, photo.fbId.section(u'/', -1), photo.id.toString()});
    const PhotoDownload::Result fetched = co_await PhotoDownload::fetch(photo.storagePath, name);
    if (!fetched.ok) {
        qCDebug(lcStock).noquote() << "stock photo" << photo.id.toString()
                                   << "not downloaded:" << fetched.error;
        co_return fetched;
    }
    if (photo.isStored())
        SQLHelper::updateTransactionImagesLocalPath(photo.id.toString(), fetched.name);
    co_return fetched;
}
