// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The bill details' photos: shown, fetched from the service, downloaded.
#include "billbookdetailsservice.h"
#include "billslog.h"

#include <sqlhelper.h>

#include <apputil.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <photodownload.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>

#include <optional>

namespace {

const QString kDetailsSomethingWrong = QStringLiteral("Something went wrong!");
const QString kListEndpoint = QStringLiteral("/invoices/getInvoiceImagesByInvoiceId/");

// Callers assign through the returned reference, so one piece of code can serve three separate
// members. Any number other than 1 or 2 selects the third slot, so a 0 must be ruled out before
// calling, as hideprogress does.
bool &loadingOf(BillBookDetailsService &s, int slot)
{
    return slot == 1 ? s.loading1 : slot == 2 ? s.loading2 : s.loading3;
}

QString &fileOf(BillBookDetailsService &s, int slot)
{
    return slot == 1 ? s.imageFile1 : slot == 2 ? s.imageFile2 : s.imageFile3;
}

bool &expectOf(BillBookDetailsService &s, int slot)
{
    return slot == 1 ? s.expectSlot1 : slot == 2 ? s.expectSlot2 : s.expectSlot3;
}

// The pane comes as a QPointer and the photo by value because both can go away during the await:
// the pane may be destroyed, and another load may replace the images list.
QCoro::Task<> downloadInto(QPointer<BillBookDetailsService> self, ImageModel photo, int slot)
{
    // The pane can be used unchecked up to the first co_await: callers pass a live this, and a
    // QCoro task runs at once until it first suspends.
    if (photo.storagePath.isEmpty()) {
        UiBridge::showToast(kDetailsSomethingWrong);
        self->hideprogress(QString::number(slot));
        co_return;
    }
    loadingOf(*self, slot) = true;
    self->notifyListeners();
    const PhotoDownload::Result fetched = co_await PhotoDownload::fetch(photo.storagePath);
    if (!self) {
        // The row learns of the file also when the pane has gone meanwhile.
        if (fetched.ok && QFile::exists(fetched.file))
            SQLHelper::updateTransactionImagesLocalPath(photo.id.toString(), fetched.name);
        co_return;
    }
    // Success needs both the ok flag and a file on disk. Otherwise the slot's spinner is taken
    // down and the row keeps the local path it had.
    if (!fetched.ok || !QFile::exists(fetched.file)) {
        qCDebug(lcBills).noquote() << "photo" << photo.id.toString()
                                   << "not downloaded:" << fetched.error;
        self->hideprogress(QString::number(slot));
        co_return;
    }
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (slot == 1)
        self->downloed1(fetched.file, photo.id.toString(), folder, fetched.name);
    else if (slot == 2)
        self->downloed2(fetched.file, photo.id.toString(), folder, fetched.name);
    else
        self->downloed(fetched.file, photo.id.toString(), folder, fetched.name);
}

// The slot gets the full path while the row stores only the bare name, which showSavedImages later
// joins with the folder again. Listeners are told last, so they see the picture and the stopped
// spinner together.
void afterDownload(BillBookDetailsService &s, int slot, const QString &file,
                   const QString &photoId, const QString &name)
{
    fileOf(s, slot) = file;
    SQLHelper::updateTransactionImagesLocalPath(photoId, name);
    loadingOf(s, slot) = false;
    s.notifyListeners(); // silent once the pane is disposed
}

} // namespace

QCoro::Task<> BillBookDetailsService::showSavedImages()
{
    // Rebuilt from the rows: a finished download has written its name there.
    for (int slot = 1; slot <= 3; ++slot)
        fileOf(*this, slot).clear();
    if (images.isEmpty()) {
        // The bill counts photos but has no rows for them yet, so the slots are only marked as
        // expected: with imageCount 2, slots 1 and 2 are expected and slot 3 is not.
        if (imageCount > 0) {
            for (int slot = 1; slot <= 3; ++slot)
                expectOf(*this, slot) = slot <= imageCount;
            showImages = true;
            // One fetch per load. getTrxImagesById comes back here after its merge, and without
            // this test a list that is still empty would start another fetch each time. Being
            // offline leaves the flag unset, so a later call can still fetch.
            const bool fetched = fetchedForLoad && fetchedGeneration == loadGeneration;
            if (!fetched && HelperFunctions::isOnlineNow()) {
                fetchedForLoad = true;
                fetchedGeneration = loadGeneration;
                getTrxImagesById(QString()); // not awaited
            }
        }
        notifyListeners();
        co_return;
    }
    showImages = true;
    const QString folder = AppUtil::createFolderInAppDocDir();
    for (qsizetype i = 0; i < images.size(); ++i) {
        ImageModel &photo = images[i];
        const QString file = PhotoDownload::storedFile(folder, photo.localPath);
        if (file.isEmpty())
            continue;
        photo.file = file;
        // Every photo found on disk gets its path, but only the first three fill a slot: index 0
        // goes to slot 1, index 2 to slot 3.
        if (i < 3)
            fileOf(*this, int(i) + 1) = file;
    }
    notifyListeners();
    co_return;
}

// Lists the bill's photos on the server, merges them into the local rows and shows the result.
// With a slot number it then downloads that slot's photo as well; with number 0 it stops after
// showing.
QCoro::Task<> BillBookDetailsService::getTrxImagesById(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n != 0) {
        loadingOf(*this, n) = true;
        notifyListeners();
    }
    // Remembered before the await, so that an answer for a bill that has since been replaced is
    // not merged under the new bill's entryId and entryPath.
    const quint64 generation = loadGeneration;
    const QPointer<BillBookDetailsService> self(this);
    const std::optional<QJsonArray> records = co_await PhotoDownload::listRecords(
        context, HostSettings::restV2() + kListEndpoint + serverId, true);
    if (!self)
        co_return;
    if (loadGeneration != generation) // another bill is shown now
        co_return;
    if (!records || records->isEmpty()) {
        hideprogress(slot);
        co_return;
    }
    const bool merged = SQLHelper::mergeServerPhotos(*records, entryId.toLongLong(), entryPath,
                                                     ParentClass::current_date_time());
    if (!merged) {
        hideprogress(slot);
        co_return;
    }
    // Read back from the rows instead of built from the answer, so the list matches what the merge
    // stored.
    images = SQLHelper::getImages(entryPath, TextForm::nullToEmpty(linkPath));
    co_await showSavedImages();
    if (!self || n == 0)
        co_return;
    // The merged list may be shorter than the slot asked for: slot 3 with two photos ends here
    // instead of reading past the end.
    if (images.size() < n) {
        hideprogress(slot);
        co_return;
    }
    const ImageModel photo = images.at(n - 1);
    if (n == 1)
        co_await donwnload1(photo);
    else if (n == 2)
        co_await donwnload2(photo);
    else
        co_await donwnload3(photo);
}

// A migrated session goes through the server's list first and downloads from there; otherwise the
// photo already in the images list is fetched directly.
void BillBookDetailsService::slotAction(QString slot)
{
    if (Session::isMigrated) {
        getTrxImagesById(slot); // not awaited
        return;
    }
    const int n = PhotoSlots::number(slot);
    if (n == 0 || images.size() < n)
        return;
    downloadInto(QPointer<BillBookDetailsService>(this), images.at(n - 1), n); // not awaited
}

QCoro::Task<> BillBookDetailsService::donwnload1(ImageModel photo)
{
    co_await downloadInto(QPointer<BillBookDetailsService>(this), photo, 1);
}

QCoro::Task<> BillBookDetailsService::donwnload2(ImageModel photo)
{
    co_await downloadInto(QPointer<BillBookDetailsService>(this), photo, 2);
}

QCoro::Task<> BillBookDetailsService::donwnload3(ImageModel photo)
{
    co_await downloadInto(QPointer<BillBookDetailsService>(this), photo, 3);
}

void BillBookDetailsService::downloed1(QString file, QString photoId, QString filePath,
                                       QString name)
{
    Q_UNUSED(filePath)
    afterDownload(*this, 1, file, photoId, name);
}

void BillBookDetailsService::downloed2(QString file, QString photoId, QString filePath,
                                       QString name)
{
    Q_UNUSED(filePath)
    afterDownload(*this, 2, file, photoId, name);
}

// The third slot's counterpart of downloed1 and downloed2, despite the missing number.
void BillBookDetailsService::downloed(QString file, QString photoId, QString filePath,
                                      QString name)
{
    Q_UNUSED(filePath)
    afterDownload(*this, 3, file, photoId, name);
}

// Number 0 is ignored, so getTrxImagesById can call this on its failure exits without checking
// whether a slot was asked for.
void BillBookDetailsService::hideprogress(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n == 0)
        return;
    loadingOf(*this, n) = false;
    notifyListeners();
}
