// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The photos of a cash entry: three slots in the editor and in the details,
// the photo list the service keeps of an entry, and the downloads.
#include "cashreportservice.h"
#include "cashlog.h"

#include <sqlhelper.h>

#include <appclock.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <photodownload.h>
#include <s.h>
#include <servicedialogs.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>

#include <optional>

namespace {

// Keeps the photos of a cash entry in two lists, editorImages for the editor and detailPhotos for
// the details pane, and maps each onto three numbered slots. Changes in the editor stay in its
// list until saveImagesPath writes them; the text "deleted" in localPath marks a stored photo
// whose removal is pending. A fetch reads the server's list, merges it into the local table, reads
// the table back and then downloads one photo, whose local file name is recorded. After a change
// to editorImages, Cash_InOut_showSavedImages has to run to refill the slots.
const QString kDeleted = QStringLiteral("deleted");
const QString kJpg = QStringLiteral(".jpg");
const QString kSomethingWrong = QStringLiteral("Something went wrong!");
const QString kListEndpoint = QStringLiteral("/cash-register/getCashImagesByCashId/");

// Slots count from 1, and any number other than 1 or 2 lands on the third, so callers must rule
// out 0 first. The slot helpers below work the same way.
bool &editorLoading(CashReportService &s, int slot)
{
    return slot == 1 ? s.photoLoading1 : slot == 2 ? s.photoLoading2 : s.photoLoading3;
}

QString &editorFile(CashReportService &s, int slot)
{
    return slot == 1 ? s.photoFile1 : slot == 2 ? s.photoFile2 : s.photoFile3;
}

bool &detailLoading(CashReportService &s, int slot)
{
    return slot == 1 ? s.detailPhotoLoading1 : slot == 2 ? s.detailPhotoLoading2 : s.detailPhotoLoading3;
}

QString &detailFile(CashReportService &s, int slot)
{
    return slot == 1 ? s.detailPhotoFile1 : slot == 2 ? s.detailPhotoFile2 : s.detailPhotoFile3;
}

bool &detailServerSlot(CashReportService &s, int slot)
{
    return slot == 1 ? s.detailServerPhoto1 : slot == 2 ? s.detailServerPhoto2 : s.detailServerPhoto3;
}

// Positions in editorImages of the photos the slots show, in slot order: a
// removal waiting for the save shows no more.
QList<qsizetype> shownPhotos(const QList<ImageModel> &photos)
{
    // With three photos and the second marked "deleted" the result is 0 and 2, so slot 2 shows the
    // photo at index 2.
    QList<qsizetype> shown;
    for (qsizetype i = 0; i < photos.size(); ++i)
        if (photos.at(i).localPath != kDeleted)
            shown.append(i);
    return shown;
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// Photo k (1..3) of the editor's slots removed: a stored photo of an edited
// entry waits for the save, any other leaves the list at once.
void removeShown(CashReportService &s, int slot)
{
    const QList<qsizetype> shown = shownPhotos(s.editorImages);
    // The list may have changed between the question and the answer, so a slot that shows nothing
    // any more is ignored.
    if (slot < 1 || slot > shown.size())
        return;
    const qsizetype at = shown.at(slot - 1);
    // The mark keeps the row's id in the list, which saveImagesPath needs to delete the row;
    // dropping the photo here would lose the removal.
    if (s.editorMode == QLatin1String("edit") && s.editorImages.at(at).isStored())
        s.editorImages[at].localPath = kDeleted;
    else
        s.editorImages.removeAt(at);
    s.Cash_InOut_showSavedImages(); // not awaited
}

void askRemoval(CashReportService &s, int slot, QPointer<QObject> context)
{
    // The answer may come after the service is gone, so the callback holds a QPointer and tests it
    // instead of keeping the reference.
    const QPointer<CashReportService> self(&s);
    ServiceDialogs::confirm(context, S::of().delete_entry(), S::of().cancel().toUpper(),
                            S::of().ok().toUpper(), [self, slot](bool confirmed) {
                                if (confirmed && self)
                                    removeShown(*self, slot);
                            });
}

// The editor's slot a photo shows in, by its row (or, new, its file).
int editorSlotOf(const CashReportService &s, const ImageModel &photo, int fallback)
{
    // Counts among the shown photos only; a photo past the third slot, or no longer listed, gets
    // the fallback.
    const QList<qsizetype> shown = shownPhotos(s.editorImages);
    for (qsizetype k = 0; k < shown.size() && k < 3; ++k) {
        const ImageModel &listed = s.editorImages.at(shown.at(k));
        if (photo.isStored() ? textOf(listed.id) == textOf(photo.id) : listed.file == photo.file)
            return int(k) + 1;
    }
    return fallback;
}

// Fetches one photo and puts its file into the list, where it is found by the photo's id and not
// by the slot, since the list may change during the download. The slot number serves the loading
// flag, which goes off on success and on failure.
QCoro::Task<> downloadIntoEditor(QPointer<CashReportService> self, ImageModel photo, int slot)
{
    if (photo.storagePath.isEmpty()) {
        UiBridge::showToast(kSomethingWrong);
        self->Cash_InOut_hideprogress(QString::number(slot));
        co_return;
    }
    editorLoading(*self, slot) = true;
    self->notifyListeners();
    const PhotoDownload::Result fetched = co_await PhotoDownload::fetch(photo.storagePath);
    if (!self)
        co_return;
    if (fetched.ok) {
        const QString localName = fetched.name + kJpg;
        for (ImageModel &listed : self->editorImages) {
            if (photo.isStored() && textOf(listed.id) == textOf(photo.id)) {
                // A photo removed while it was downloading keeps its mark, so that the download
                // does not undo the removal.
                listed.localPath = listed.localPath == kDeleted ? kDeleted : localName;
                listed.file = fetched.file;
            }
        }
        if (photo.isStored())
            SQLHelper::updateTransactionImagesLocalPath(textOf(photo.id), localName);
        self->Cash_InOut_showSavedImages(); // not awaited
    } else {
        qCDebug(lcCash).noquote() << "photo" << textOf(photo.id) << "not downloaded:" << fetched.error;
    }
    self->Cash_InOut_hideprogress(QString::number(slot));
}

// A finished download goes on to one of the three cashDetails_downloed methods, which share
// afterDetailDownload; a failure switches the loading flag off. The file must also exist, because
// its path goes straight into the slot without passing through storedFile.
QCoro::Task<> downloadIntoDetail(QPointer<CashReportService> self, ImageModel photo, int slot)
{
    if (photo.storagePath.isEmpty()) {
        UiBridge::showToast(kSomethingWrong);
        self->cashDetails_hideprogress(QString::number(slot));
        co_return;
    }
    detailLoading(*self, slot) = true;
    self->notifyListeners();
    const PhotoDownload::Result fetched = co_await PhotoDownload::fetch(photo.storagePath);
    if (!self)
        co_return;
    if (!fetched.ok || !QFile::exists(fetched.file)) {
        qCDebug(lcCash).noquote() << "photo" << textOf(photo.id) << "not downloaded:" << fetched.error;
        self->cashDetails_hideprogress(QString::number(slot));
        co_return;
    }
    const QString folder = AppUtil::createFolderInAppDocDir();
    const QString name = fetched.name + kJpg;
    if (slot == 1)
        self->cashDetails_downloed1(fetched.file, textOf(photo.id), folder, name);
    else if (slot == 2)
        self->cashDetails_downloed2(fetched.file, textOf(photo.id), folder, name);
    else
        self->cashDetails_downloed(fetched.file, textOf(photo.id), folder, name);
}

// Sets the slot directly and does not rebuild the pane. The list is updated too, because the next
// cashDetails_showSavedImages clears the slots and finds the photo again through its localPath.
void afterDetailDownload(CashReportService &s, int slot, const QString &file,
                         const QString &photoId, const QString &fileName)
{
    detailFile(s, slot) = file;
    for (ImageModel &listed : s.detailPhotos) {
        if (textOf(listed.id) == photoId) {
            listed.file = file;
            listed.localPath = fileName;
        }
    }
    SQLHelper::updateTransactionImagesLocalPath(photoId, fileName);
    detailLoading(s, slot) = false;
    s.notifyListeners();
}

} // namespace

// ---- The editor ----

QCoro::Task<> CashReportService::getImages()
{
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    // An empty path means that nothing was picked. Pending removals do not count towards the
    // limit: three stored photos with one marked leave room for one new photo.
    if (picked.isEmpty() || shownPhotos(editorImages).size() >= 3)
        co_return;
    AppUtil::createFolderInAppDocDir();
    ImageModel photo;
    photo.file = picked; // copied by the save
    editorImages.append(photo);
    co_await Cash_InOut_showSavedImages();
}

// Rebuilds the three slots from editorImages in list order. Pending removals are passed over, so
// later photos move up; photos past the third get their file resolved but no slot.
QCoro::Task<> CashReportService::Cash_InOut_showSavedImages()
{
    const QString folder = editorImages.isEmpty() ? QString() : AppUtil::createFolderInAppDocDir();
    for (int slot = 1; slot <= 3; ++slot)
        editorFile(*this, slot).clear();
    int slot = 0;
    for (ImageModel &photo : editorImages) {
        if (photo.localPath == kDeleted)
            continue;
        // The path of a stored photo is worked out anew from its localPath, whereas a new photo
        // keeps the picked path, which the save needs as the source of its copy.
        if (photo.isStored() || photo.file.isEmpty())
            photo.file = PhotoDownload::storedFile(folder, photo.localPath);
        if (++slot <= 3)
            editorFile(*this, slot) = photo.file;
    }
    notifyListeners();
    co_return;
}

void CashReportService::picOneDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 1, context);
}

void CashReportService::picTwoDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 2, context);
}

void CashReportService::picThreeDeleteDialog(QPointer<QObject> context)
{
    askRemoval(*this, 3, context);
}

// Removes without asking; picOneDeleteDialog reaches the same removeShown after a confirmation.
void CashReportService::picOnedlt()
{
    removeShown(*this, 1);
}

void CashReportService::picTwodlt()
{
    removeShown(*this, 2);
}

void CashReportService::picThreedlt()
{
    removeShown(*this, 3);
}

// Refreshes the list from the server and then downloads the photo of the given slot. A slot text
// that gives 0 stands for no slot: the list is refreshed and nothing is downloaded.
QCoro::Task<> CashReportService::Cash_InOut_getTrxImagesById(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n != 0) {
        editorLoading(*this, n) = true;
        notifyListeners();
    }
    const QPointer<CashReportService> self(this);
    const std::optional<QJsonArray> records = co_await PhotoDownload::listRecords(
        context, HostSettings::restV2() + kListEndpoint + textOf(detailServerId));
    if (!self)
        co_return;
    if (!records || records->isEmpty()) {
        Cash_InOut_hideprogress(slot);
        co_return;
    }
    SQLHelper::mergeServerPhotos(*records, editCashId.toLongLong(), editRecordPath,
                                 ParentClass::current_date_time());

    // The table again, with what the editor holds that no save has written:
    // its removals and its new photos.
    QList<ImageModel> photos =
        SQLHelper::getImages(editRecordPath, TextForm::nullToEmpty(loadedEntryLink));
    for (ImageModel &stored : photos)
        for (const ImageModel &held : std::as_const(editorImages))
            if (held.localPath == kDeleted && held.isStored() && textOf(held.id) == textOf(stored.id))
                stored.localPath = kDeleted;
    // New photos have no row in the table, so replacing the list without this loop would drop
    // them. They follow the stored ones and can therefore move to a later slot.
    for (const ImageModel &held : std::as_const(editorImages))
        if (!held.isStored())
            photos.append(held);
    editorImages = photos;
    co_await Cash_InOut_showSavedImages();

    // The slot is looked up again in the merged list. With n = 3 and two photos shown there is
    // nothing to download, and the loading flag goes off.
    const QList<qsizetype> shown = shownPhotos(editorImages);
    if (n == 0 || shown.size() < n) {
        Cash_InOut_hideprogress(slot);
        co_return;
    }
    const ImageModel photo = editorImages.at(shown.at(n - 1));
    // donwnload2 serves slot 3 as well, since it looks up the slot the photo shows in.
    if (n == 1)
        co_await donwnload1(photo);
    else
        co_await donwnload2(photo);
}

void CashReportService::Cash_InOut_hideprogress(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n == 0)
        return;
    editorLoading(*this, n) = false;
    notifyListeners();
}

QCoro::Task<> CashReportService::donwnload1(ImageModel photo)
{
    co_await downloadIntoEditor(QPointer<CashReportService>(this), photo, 1);
}

QCoro::Task<> CashReportService::donwnload2(ImageModel photo)
{
    const int slot = editorSlotOf(*this, photo, 2);
    co_await downloadIntoEditor(QPointer<CashReportService>(this), photo, slot == 1 ? 2 : slot);
}

// Writes the pending photo changes for an entry whose row is already stored: marked photos are
// deleted, other stored ones are passed over, and new ones are copied into the photo folder and
// then inserted. Photos are handled one by one, and a failure does not stop the loop.
QCoro::Task<> CashReportService::saveImagesPath(QString ownerId, QString ownerRecordPath,
                                                QString saveTime)
{
    // The editor may open the next entry meanwhile: this save's list is kept.
    const QList<ImageModel> photos = editorImages;
    if (photos.isEmpty())
        co_return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    qint64 stamp = AppClock::now().toMSecsSinceEpoch();
    for (qsizetype position = 0; position < photos.size(); ++position) {
        const ImageModel &photo = photos.at(position);
        if (photo.isStored()) {
            if (photo.localPath != kDeleted)
                continue;
            // Never uploaded: the row goes; uploaded: it stays, marked for the upload.
            if (SQLHelper::deleteTransactionImagesPath(textOf(photo.id), photo.storagePath) < 1) {
                qCWarning(lcCash) << "photo" << textOf(photo.id) << "not removed";
                UiBridge::showToast(kSomethingWrong);
            }
            continue;
        }
        const QString offlineId = ParentClass::newOfflineId();
        if (offlineId.isEmpty() || folder.isEmpty())
            continue;
        // The copy comes before the row, so that no row is added for a file that could not be
        // copied.
        const QString name = AppUtil::copyIntoPhotoFolder(photo.file, stamp);
        const QString target = folder + name + kJpg;
        qint64 id = -1;
        if (!name.isEmpty()) {
            // The photo's record path hangs below its owner's: owner "b/CashRegister/k" and
            // offline id "p" give "b/CashRegister/k/Images/p".
            id = SQLHelper::insertTransactionImages(
                ownerId.toLongLong(), name, ownerRecordPath + QStringLiteral("/Images/") + offlineId,
                saveTime, offlineId);
            // Without a row nothing would point to the copy, so it is taken away again.
            if (id < 0)
                QFile::remove(target);
        } else {
            qCWarning(lcCash) << "photo" << position << "could not be copied";
        }
        if (id < 0)
            UiBridge::showToast(QStringLiteral("Image  + ") + QString::number(position)
                                + QStringLiteral(" +  not saved!"));
    }
}

// ---- The details pane ----

QCoro::Task<> CashReportService::cashDetails_showSavedImages()
{
    // The loading flags and server marks are reset when the entry changes and not on every call;
    // otherwise a refresh during a download would switch its progress off.
    if (detailPhotosOf != detailCashId) {
        // Another entry: its photo state starts empty.
        detailPhotosOf = detailCashId;
        for (int slot = 1; slot <= 3; ++slot) {
            detailLoading(*this, slot) = false;
            detailServerSlot(*this, slot) = false;
        }
    }
    for (int slot = 1; slot <= 3; ++slot)
        detailFile(*this, slot).clear();
    detailShowPhotos = false;
    if (!detailPhotos.isEmpty()) {
        detailShowPhotos = true;
        const QString folder = AppUtil::createFolderInAppDocDir();
        for (qsizetype i = 0; i < detailPhotos.size(); ++i) {
            ImageModel &photo = detailPhotos[i];
            const QString file = PhotoDownload::storedFile(folder, photo.localPath);
            // Here the slot follows the position in the list: a photo without a local file leaves
            // its slot empty and later ones do not move up. Slot n thus matches detailPhotos.at(n
            // - 1), which cashDetails_slotAction relies on.
            if (file.isEmpty())
                continue;
            photo.file = file;
            if (i < 3)
                detailFile(*this, int(i) + 1) = file;
        }
    } else if (detailPhotoCount > 0) {
        // The table has no photo yet but the entry counts some: a count of 2 marks slots 1 and 2
        // and leaves 3 unmarked.
        for (int slot = 1; slot <= 3; ++slot)
            detailServerSlot(*this, slot) = slot <= detailPhotoCount;
        detailShowPhotos = true;
        // Asked once per entry: a list that stored no photo must not ask again.
        if (HelperFunctions::isOnlineNow() && detailPhotosAskedFor != detailCashId) {
            // Set before the call, because cashDetails_getTrxImagesById comes back into this
            // method; with the list still empty the two would otherwise keep calling each other.
            detailPhotosAskedFor = detailCashId;
            cashDetails_getTrxImagesById(QString()); // not awaited
        }
    }
    notifyListeners();
    co_return;
}

QCoro::Task<> CashReportService::cashDetails_getTrxImagesById(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n != 0) {
        detailLoading(*this, n) = true;
        notifyListeners();
    }
    // Remembered by value, because the pane can switch entries while the list is fetched. The
    // answer would otherwise be merged under the id and record path of the entry shown by then.
    const QString entry = detailCashId;
    const QPointer<CashReportService> self(this);
    const std::optional<QJsonArray> records = co_await PhotoDownload::listRecords(
        context, HostSettings::restV2() + kListEndpoint + textOf(detailServerId));
    if (!self)
        co_return;
    if (detailCashId != entry) // the pane shows another entry now
        co_return;
    if (!records || records->isEmpty()) {
        cashDetails_hideprogress(slot);
        co_return;
    }
    SQLHelper::mergeServerPhotos(*records, detailCashId.toLongLong(), detailRecordPath,
                                 ParentClass::current_date_time());
    detailPhotos = SQLHelper::getImages(detailRecordPath, TextForm::nullToEmpty(detailLink));
    cashDetails_showSavedImages(); // not awaited
    if (n == 0)
        co_return;
    if (detailPhotos.size() < n) {
        cashDetails_hideprogress(slot);
        co_return;
    }
    const ImageModel photo = detailPhotos.at(n - 1);
    if (n == 1)
        co_await cashDetails_donwnload1(photo);
    else if (n == 2)
        co_await cashDetails_donwnload2(photo);
    else
        co_await cashDetails_donwnload3(photo);
}

// For a migrated account the server's list is read first and the download follows from the
// refreshed rows; otherwise the photo already listed is downloaded directly.
void CashReportService::cashDetails_slotAction(QString slot)
{
    if (Session::isMigrated) {
        cashDetails_getTrxImagesById(slot); // not awaited
        return;
    }
    const int n = PhotoSlots::number(slot);
    if (n == 0 || detailPhotos.size() < n)
        return; // a slot of the server's count only
    downloadIntoDetail(QPointer<CashReportService>(this), detailPhotos.at(n - 1), n); // not awaited
}

QCoro::Task<> CashReportService::cashDetails_donwnload1(ImageModel photo)
{
    co_await downloadIntoDetail(QPointer<CashReportService>(this), photo, 1);
}

QCoro::Task<> CashReportService::cashDetails_donwnload2(ImageModel photo)
{
    co_await downloadIntoDetail(QPointer<CashReportService>(this), photo, 2);
}

QCoro::Task<> CashReportService::cashDetails_donwnload3(ImageModel photo)
{
    co_await downloadIntoDetail(QPointer<CashReportService>(this), photo, 3);
}

void CashReportService::cashDetails_downloed1(QString file, QString photoId, QString filePath,
                                              QString fileName)
{
    Q_UNUSED(filePath)
    afterDetailDownload(*this, 1, file, photoId, fileName);
}

void CashReportService::cashDetails_downloed2(QString file, QString photoId, QString filePath,
                                              QString fileName)
{
    Q_UNUSED(filePath)
    afterDetailDownload(*this, 2, file, photoId, fileName);
}

void CashReportService::cashDetails_downloed(QString file, QString photoId, QString filePath,
                                             QString fileName)
{
    Q_UNUSED(filePath)
    afterDetailDownload(*this, 3, file, photoId, fileName);
}

// A slot text that gives 0 changes nothing, so a refresh that was not started from a slot can use
// the same exits.
void CashReportService::cashDetails_hideprogress(QString slot)
{
    const int n = PhotoSlots::number(slot);
    if (n == 0)
        return;
    detailLoading(*this, n) = false;
    notifyListeners();
}
