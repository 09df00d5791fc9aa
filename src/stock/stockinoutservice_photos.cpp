// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The photos of the stock entry form.
#include "stockinoutservice.h"

#include <QPointer>
#include "stocklog.h"
#include "stockphotofetch.h"

#include <ledgerrows.h>
#include <sqlhelper.h>

#include <apputil.h>
#include <parentclass.h>
#include <photodownload.h>
#include <s.h>
#include <servicedialogs.h>
#include <storagepermission.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>

namespace {

const QString kSomethingWrong = QStringLiteral("Something went wrong!");

QString &slotFile(StockInOutService &s, int slot)
{
    return slot == 1 ? s.picOneFile : slot == 2 ? s.picTwoFile : s.picThreeFile;
}

bool &slotLoading(StockInOutService &s, int slot)
{
    return slot == 1 ? s.picOneLoading : slot == 2 ? s.picTwoLoading : s.picThreeLoading;
}

// Slot 1..3 removed. A stored photo of an edited entry leaves the table at
// once and so needs the right to delete; any other only leaves the list.
QCoro::Task<> removeAt(QPointer<StockInOutService> self, int slot)
{
    const qsizetype at = slot - 1;
    if (!self || at < 0 || at >= self->imageList.size())
        co_return;
    const ImageModel photo = self->imageList.at(at);
    if (self->types != QLatin1String("edit") || !photo.isStored()) {
        self->imageList.removeAt(at);
        self->showSavedImages();
        co_return;
    }
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canDelete(access)) {
        UiBridge::showAccessDenied();
        co_return;
    }
    if (!LedgerRows::removeStoredPhoto(self->imageList, photo)) {
        qCWarning(lcStock) << "stock photo" << photo.id.toString() << "not removed";
        UiBridge::showToast(kSomethingWrong);
        co_return;
    }
    self->showSavedImages();
}

void askRemoval(StockInOutService &s, int slot, QPointer<QObject> context)
{
    const QPointer<StockInOutService> self(&s);
    ServiceDialogs::confirm(context, S::of().delete_entry(), S::of().cancel(), S::of().ok(),
                            [self, slot](bool confirmed) {
                                if (confirmed && self)
                                    removeAt(self, slot); // not awaited: the alert closes first
                            });
}

} // namespace

void StockInOutService::showSavedImages()
{
    for (int slot = 1; slot <= 3; ++slot)
        slotFile(*this, slot).clear();
    QString folder;
    bool mayLook = true;
    bool asked = false;
    for (qsizetype i = 0; i < imageList.size(); ++i) {
        ImageModel &photo = imageList[i];
        if (photo.file.isEmpty() || !QFile::exists(photo.file)) {
            if (!asked) {
                // Asked once per layout, and only when a stored file is looked up.
                asked = true;
                mayLook = StoragePermission::request();
                if (mayLook)
                    folder = AppUtil::createFolderInAppDocDir();
            }
            // ".png" or ".jpg" in a stored name stands for the same ".jpg" file,
            // as the detail pane reads it.
            const QString stored = mayLook ? PhotoDownload::storedFile(folder, photo.localPath)
                                           : QString();
            if (stored.isEmpty())
                continue; // the slot shows its download mark
            photo.file = stored;
        }
        if (i < 3)
            slotFile(*this, int(i) + 1) = photo.file;
    }
    notifyListeners();
}

QCoro::Task<> StockInOutService::getImages()
{
    // The file dialog runs its own event loop: a reload there may close the form.
    const QPointer<StockInOutService> self(this);
    const QString picked = ServiceDialogs::openFile(UiBridge::windowContext(), QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    if (!self || picked.isEmpty() || imageList.size() >= 3)
        co_return;
    AppUtil::createFolderInAppDocDir();
    // The save copies it into the photo folder under its offline id.
    ImageModel photo;
    photo.file = picked;
    imageList.append(photo);
    // Its slot is its place in the list, so a remove mark always names the
    // photo it is drawn on.
    showSavedImages();
}

void StockInOutService::picOneDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 1, context);
}

void StockInOutService::picTwoDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 2, context);
}

void StockInOutService::picThreeDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 3, context);
}

QCoro::Task<> StockInOutService::picOnedlt()
{
    co_await removeAt(QPointer<StockInOutService>(this), 1);
}

QCoro::Task<> StockInOutService::picTwodlt()
{
    co_await removeAt(QPointer<StockInOutService>(this), 2);
}

QCoro::Task<> StockInOutService::picThreedlt()
{
    co_await removeAt(QPointer<StockInOutService>(this), 3);
}

QCoro::Task<> StockInOutService::getTrxImagesById(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n != 0) {
        if (slotLoading(*this, n))
            co_return; // that slot is being fetched already
        slotLoading(*this, n) = true;
        notifyListeners();
    }
    const QString askedFor = entryId;
    StockPhotoFetch::Entry entry;
    entry.localId = entryId;
    entry.recordPath = entryFbId;
    entry.link = entryLink;
    const QList<QVariantMap> rows = entryId.isEmpty() ? QList<QVariantMap>()
                                                      : SQLHelper::getStockDetail(entryId);
    if (!rows.isEmpty()) {
        entry.serverId = rows.first().value(QStringLiteral("serverId")).toString();
        if (entry.recordPath.isEmpty())
            entry.recordPath = rows.first().value(QStringLiteral("fbId")).toString();
    }
    const QPointer<StockInOutService> self(this);
    const StockPhotoFetch::Result fetched =
        co_await StockPhotoFetch::fetch(UiBridge::windowContext(), entry, n);
    if (!self)
        co_return;
    if (n != 0)
        slotLoading(*this, n) = false;
    if (entryId != askedFor || entry.recordPath.isEmpty()) {
        // Another entry is in the form now, or this one has no record yet.
        notifyListeners();
        co_return;
    }
    // New picks of this form stay behind the stored photos.
    QList<ImageModel> picks;
    for (const ImageModel &photo : std::as_const(imageList))
        if (!photo.isStored())
            picks.append(photo);
    imageList = fetched.images + picks;
    showSavedImages();
}
