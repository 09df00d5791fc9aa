// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The editor's photos: picked, removed, shown, downloaded.
#include "billinoutservice.h"
#include "billslog.h"

#include <ledgerrows.h>
#include <sqlhelper.h>

#include <apputil.h>
#include <parentclass.h>
#include <photodownload.h>
#include <s.h>
#include <servicedialogs.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>

namespace {

const QString kSomethingWrong = QStringLiteral("Something went wrong!");

QString &slotFile(BillInOutService &s, int slot)
{
    return slot == 1 ? s.file1 : slot == 2 ? s.file2 : s.file3;
}

// Slot 1..3 removed. A saved photo of an edited bill leaves the table at once
// and so needs the right to delete; any other only leaves the list.
QCoro::Task<> removeAt(QPointer<BillInOutService> self, int slot)
{
    // Slots count from 1 and the list from 0, so slot 3 is index 2. A slot past the end of the
    // list does nothing.
    const qsizetype at = slot - 1;
    if (!self || at < 0 || at >= self->images.size())
        co_return;
    // A copy, not a reference: the list may change while the access check below is awaited.
    const ImageModel photo = self->images.at(at);
    if (self->types != QLatin1String("edit") || !photo.isStored()) {
        self->images.removeAt(at);
        co_await self->showSavedImages();
        co_return;
    }
    const QString access = co_await ParentClass::getAccess();
    // The editor may have been destroyed during the wait, in which case the QPointer is null and
    // nothing of it may be touched.
    if (!self)
        co_return;
    if (!ParentClass::canDelete(access)) {
        UiBridge::showAccessDenied();
        co_return;
    }
    // On failure the slots are left as they were and the user is told; showSavedImages runs only
    // after a successful removal.
    if (!LedgerRows::removeStoredPhoto(self->images, photo)) {
        qCWarning(lcBills) << "photo" << photo.id.toString() << "not removed";
        UiBridge::showToast(kSomethingWrong);
        co_return;
    }
    co_await self->showSavedImages();
}

void askRemoval(BillInOutService &s, int slot, QPointer<QObject> context)
{
    // The answer may come after the editor is gone, so the callback holds a QPointer and tests it
    // before removing anything.
    const QPointer<BillInOutService> self(&s);
    ServiceDialogs::confirm(context, S::of().delete_entry(), S::of().cancel(), S::of().ok(),
                            [self, slot](bool confirmed) {
                                if (confirmed && self)
                                    removeAt(self, slot); // not awaited: the dialog closes first
                            });
}

// A saved photo's file fetched from its storage address into the photo
// folder; the row and the slots take it when it arrives.
QCoro::Task<> download(QPointer<BillInOutService> self, ImageModel photo)
{
    // The photo is held by value, because the caller's copy may be gone by the time the fetch
    // returns.
    self->downloading = true;
    self->notifyListeners();
    // Without a storage address there is nothing to fetch, so the flag is put back before leaving;
    // otherwise the editor would go on showing a download.
    if (photo.storagePath.isEmpty()) {
        UiBridge::showToast(kSomethingWrong);
        self->downloading = false;
        self->notifyListeners();
        co_return;
    }
    const PhotoDownload::Result fetched = co_await PhotoDownload::fetch(photo.storagePath);
    // The row is updated before the check on self, so a finished download is recorded even when
    // the editor was closed meanwhile.
    if (fetched.ok && photo.isStored())
        SQLHelper::updateTransactionImagesLocalPath(photo.id.toString(), fetched.name);
    if (!self)
        co_return;
    self->downloading = false;
    if (!fetched.ok) {
        qCDebug(lcBills).noquote() << "photo" << photo.id.toString()
                                   << "not downloaded:" << fetched.error;
        self->notifyListeners();
        co_return;
    }
    // The photo is looked up again, not addressed by an old index, since photos may have been
    // added or removed during the fetch. A stored photo is matched by its id, any other by its
    // storage address.
    for (ImageModel &listed : self->images) {
        if (photo.isStored() ? listed.id.toString() == photo.id.toString()
                             : listed.storagePath == photo.storagePath) {
            listed.localPath = fetched.name;
            listed.file = fetched.file;
        }
    }
    // This fills the slots from the updated list and notifies the listeners, which also publishes
    // the cleared downloading flag.
    co_await self->showSavedImages();
}

} // namespace

QCoro::Task<> BillInOutService::getImages()
{
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    // An empty path means nothing was picked. The list takes at most three photos from here: with
    // two the pick is appended, with three it is dropped.
    if (picked.isEmpty() || images.size() >= 3)
        co_return;
    ImageModel photo;
    photo.file = picked; // copied by the save
    images.append(photo);
    co_await showSavedImages();
}

// Rebuilds file1 to file3 from the list, so the slots follow its order. After the first of three
// photos is removed, file1 holds the former second, file2 the former third, and file3 is empty.
// Whatever changes the list has to call this afterwards.
QCoro::Task<> BillInOutService::showSavedImages()
{
    for (int slot = 1; slot <= 3; ++slot)
        slotFile(*this, slot).clear();
    // The folder is asked for only when there are photos to look up in it.
    const QString folder = images.isEmpty() ? QString() : AppUtil::createFolderInAppDocDir();
    for (qsizetype i = 0; i < images.size(); ++i) {
        ImageModel &photo = images[i];
        // A path that is unset or whose file no longer exists is replaced by the copy in the photo
        // folder, found through localPath.
        if (photo.file.isEmpty() || !QFile::exists(photo.file)) {
            const QString stored = PhotoDownload::storedFile(folder, photo.localPath);
            if (stored.isEmpty())
                continue; // the slot shows its download mark
            // photo is a reference, so the path found is kept in the list and the next call need
            // not look it up again.
            photo.file = stored;
        }
        // Index 0 goes to slot 1 and index 2 to slot 3; photos further down get their path but no
        // slot.
        if (i < 3)
            slotFile(*this, int(i) + 1) = photo.file;
    }
    notifyListeners();
    co_return;
}

// The three dialog methods differ only in the slot they pass on; the removal happens once the user
// confirms.
void BillInOutService::picOneDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 1, context);
}

void BillInOutService::picTwoDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 2, context);
}

void BillInOutService::picThreeDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 3, context);
}

// Removes without asking for confirmation, unlike the dialog methods; the access check for stored
// photos in removeAt still applies.
QCoro::Task<> BillInOutService::picOnedlt()
{
    co_await removeAt(QPointer<BillInOutService>(this), 1);
}

QCoro::Task<> BillInOutService::picTwodlt()
{
    co_await removeAt(QPointer<BillInOutService>(this), 2);
}

QCoro::Task<> BillInOutService::picThreedlt()
{
    co_await removeAt(QPointer<BillInOutService>(this), 3);
}

// The number in the name has no effect: the photo passed in decides which entry of the list
// receives the file, and the same holds for the next two.
QCoro::Task<> BillInOutService::donwnload1(ImageModel photo)
{
    co_await download(QPointer<BillInOutService>(this), photo);
}

QCoro::Task<> BillInOutService::donwnload2(ImageModel photo)
{
    co_await download(QPointer<BillInOutService>(this), photo);
}

QCoro::Task<> BillInOutService::donwnload3(ImageModel photo)
{
    co_await download(QPointer<BillInOutService>(this), photo);
}
