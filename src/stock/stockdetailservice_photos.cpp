// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The detail pane's photos: shown, fetched from the service, downloaded.
#include "stockdetailservice.h"
#include "stocklog.h"
#include "stockphotofetch.h"

#include <apputil.h>
#include <helperfunctions.h>
#include <photodownload.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>

namespace {

const QString kDetailSomethingWrong = QStringLiteral("Something went wrong!");

// One attachment into slot 1 to 3. The progress ends however the download goes.
QCoro::Task<> downloadInto(QPointer<StockDetailService> self, ImageModel photo, int slot)
{
    if (photo.storagePath.isEmpty()) {
        // Slot 3 has always stayed silent here.
        if (slot != 3)
            UiBridge::showToast(kDetailSomethingWrong);
        self->hideprogress(QString::number(slot));
        co_return;
    }
    const QString askedFor = self->entryId;
    self->photoSlots[slot - 1].loading = true;
    self->notifyListeners();
    // A stored photo's row learns its file's name there, also when the pane
    // has gone meanwhile.
    const PhotoDownload::Result fetched = co_await StockPhotoFetch::download(photo);
    if (!self || self->entryId != askedFor)
        co_return; // another movement is shown now; its own photoSlots stay
    self->photoSlots[slot - 1].loading = false;
    if (fetched.ok && QFile::exists(fetched.file)) {
        self->photoSlots[slot - 1].file = fetched.file;
        for (ImageModel &listed : self->images)
            if (listed.id == photo.id && photo.isStored()) {
                listed.localPath = fetched.name;
                listed.file = fetched.file;
            }
    }
    self->notifyListeners();
}

} // namespace

bool StockDetailService::slotShown(int n) const
{
    return n >= 1 && n <= 3 && (images.size() >= n || photoSlots[n - 1].expect);
}

void StockDetailService::showSavedImages()
{
    for (Slot &slot : photoSlots) {
        slot.file.clear();
        slot.expect = false;
    }
    if (!images.isEmpty()) {
        showImages = true;
        const QString folder = AppUtil::createFolderInAppDocDir();
        for (qsizetype i = 0; i < images.size(); ++i) {
            ImageModel &photo = images[i];
            // ".png" or ".jpg" in a stored name stands for the same ".jpg" file.
            const QString file = PhotoDownload::storedFile(folder, photo.localPath);
            if (file.isEmpty())
                continue; // the slot shows its download mark
            photo.file = file;
            if (i < 3)
                photoSlots[i].file = file;
        }
    } else if (imageCount > 0) {
        for (int n = 1; n <= 3; ++n)
            photoSlots[n - 1].expect = n <= imageCount;
        showImages = true;
        // Once per load: a list that stays empty must not ask again and again,
        // nor a load of the movement whose fetch still runs ask beside it.
        if (fetchedGeneration != loadGeneration && HelperFunctions::isOnlineNow()) {
            fetchedGeneration = loadGeneration;
            if (autoFetching != entryId)
                getTrxImagesById(QString()); // not awaited
        }
    }
    notifyListeners();
}

QCoro::Task<> StockDetailService::getTrxImagesById(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n != 0) {
        if (photoSlots[n - 1].loading)
            co_return; // that slot is being fetched already
        photoSlots[n - 1].loading = true;
        notifyListeners();
    }
    const QString askedFor = entryId;
    if (n == 0)
        autoFetching = askedFor;
    // Any fetch of this load stands for the one the load would start by itself.
    fetchedGeneration = loadGeneration;
    StockPhotoFetch::Entry entry;
    entry.localId = entryId;
    entry.serverId = serverId;
    entry.recordPath = recordPath;
    entry.link = entryLink;
    const QPointer<StockDetailService> self(this);
    const StockPhotoFetch::Result fetched = co_await StockPhotoFetch::fetch(context, entry, n);
    if (!self)
        co_return;
    if (n == 0 && autoFetching == askedFor)
        autoFetching.clear();
    if (entryId != askedFor)
        co_return; // another movement is shown now; a reload of this one takes the list
    if (!fetched.listed)
        qCDebug(lcStock) << "photos of stock entry" << entryId << "not listed by the service";
    // An entry without its record path holds no photo rows: the list stays.
    if (!recordPath.isEmpty())
        images = fetched.images;
    if (n != 0)
        photoSlots[n - 1].loading = false;
    showSavedImages();
}

void StockDetailService::slotAction(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n == 0 || photoSlots[n - 1].loading)
        return;
    if (Session::isMigrated) {
        getTrxImagesById(slot); // not awaited
        return;
    }
    if (images.size() < n)
        return;
    download(n, images.at(n - 1)); // not awaited
}

QCoro::Task<> StockDetailService::download(int slot, ImageModel photo)
{
    co_await downloadInto(QPointer<StockDetailService>(this), photo, slot);
}

void StockDetailService::hideprogress(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n == 0)
        return;
    photoSlots[n - 1].loading = false;
    notifyListeners();
}
