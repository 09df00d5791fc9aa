// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <apimanager.h>
#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <ledgerrows.h>
#include <photodownload.h>
#include <parentclass.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>

// Fills the three photo slots of two panes, the entry form and the entry detail, and loads their
// photos from the server when they aren't on the device. Both panes share the helpers below, which
// take a flag to pick the pane's state. A tap or an opening goes through fetchList, which asks the
// server for the photo list, merges it into the database, reads it back and lays it out;
// downloadInto then fetches one photo into its slot. The helpers are coroutines holding a guarded
// pointer, which has to be tested again after each wait.
Q_LOGGING_CATEGORY(lcEntryPhotos, "tolvarane.ledger.photos", QtInfoMsg)

namespace {

const QString kSomethingWrong = QStringLiteral("Something went wrong!");
// Added to localPath when a file path is built, so localPath has to be stored without the
// extension.
const QString kJpg = QStringLiteral(".jpg");

// Returns a reference into the service, so it is valid only while the service lives; after a wait
// it is fetched again.
EntryPhotoState &paneOf(HomeClassService &h, bool detail)
{
    return detail ? h.detailPhotos : h.photos;
}

// The name a download is stored under: the object's last piece, else the
// photo's offline id or its record key.
QString downloadName(const ImageModel &photo)
{
    return PhotoDownload::fileName(photo.storagePath,
                                   {photo.offlineId, photo.fbId.section(u'/', -1), photo.id.toString()});
}

// Matches the slots to the pane's imageList and must run after each change of that list. A photo
// keeps a file that exists; otherwise its path is built from localPath. Photos beyond the third
// stay in the list but have no slot.
void layout(HomeClassService &h, bool detail)
{
    EntryPhotoState &st = paneOf(h, detail);
    // After a removal the later photos move up. With three photos and the first removed, slots 1
    // and 2 are filled again and slot 3 must not keep its old file.
    if (!detail)
        for (int slot = 1; slot <= 3; ++slot)
            st.slotFile(slot).clear();

    const QString folder = st.imageList.isEmpty() ? QString() : AppUtil::createFolderInAppDocDir();
    for (qsizetype i = 0; i < st.imageList.size(); ++i) {
        ImageModel &photo = st.imageList[i];
        const int slot = int(i) + 1;
        if (!photo.file.isEmpty() && QFile::exists(photo.file)) {
            if (slot <= 3)
                st.slotFile(slot) = photo.file;
            continue;
        }
        st.showImages = true;
        // No local copy is known for such a photo, so its file stays as it is and the slot isn't
        // filled from here.
        if (photo.localPath.isEmpty() || photo.localPath == QLatin1String("deleted")
            || (detail && photo.localPath == QLatin1String("null")))
            continue;
        photo.file = folder + photo.localPath + kJpg;
        if (slot <= 3)
            st.slotFile(slot) = photo.file;
    }

    // The entry is known to have photos, but none are listed here. With imageCount 2, slots 1 and
    // 2 are marked as remote and slot 3 isn't.
    if (st.imageList.isEmpty() && st.imageCount > 0) {
        for (int slot = 1; slot <= 3; ++slot)
            st.slotRemote(slot) = st.imageCount >= slot;
        st.showImages = true;
        // One list per opening: a list that stored nothing must not ask again.
        if (!st.listRequested && HelperFunctions::isOnlineNow()) {
            if (detail)
                h.detail_getTrxImagesById(QString()); // not awaited
            else
                h.getTrxImagesById(QString()); // not awaited
        }
    }
    h.notifyListeners();
}

// Slot 0 stands for "no slot": the list was asked for without a tap, so there is no spinner to
// turn off.
void progressOff(HomeClassService &h, bool detail, int slot)
{
    if (slot == 0)
        return;
    paneOf(h, detail).slotLoading(slot) = false;
    h.notifyListeners();
}

// The photo is taken by value because the pane's list can be replaced while the download is
// running.
QCoro::Task<> downloadInto(QPointer<HomeClassService> h, bool detail, int slot, ImageModel photo)
{
    if (!h)
        co_return;
    if (photo.storagePath.isEmpty()) {
        UiBridge::showSnackBar(kSomethingWrong);
        co_return;
    }
    // Checked before the spinner is set, but a tap may have turned it on in fetchList already, so
    // it is turned off here.
    if (!PhotoDownload::isFetchable(photo.storagePath)) {
        qCDebug(lcEntryPhotos) << "photo" << photo.id.toString() << "has no address to fetch";
        progressOff(*h, detail, slot);
        co_return;
    }

    paneOf(*h, detail).slotLoading(slot) = true;
    h->notifyListeners();

    const PhotoDownload::Result fetched =
        co_await PhotoDownload::fetch(photo.storagePath, downloadName(photo));
    // The service may have been destroyed during the download, so nothing of it may be touched
    // before this test.
    if (!h)
        co_return;
    if (!fetched.ok) {
        qCDebug(lcEntryPhotos).noquote() << "photo" << photo.id.toString() << "not downloaded:"
                                         << fetched.error;
        progressOff(*h, detail, slot);
        co_return;
    }
    const QString &target = fetched.file;
    const QString &name = fetched.name;

    EntryPhotoState &st = paneOf(*h, detail);
    st.slotFile(slot) = target;
    // Looks for the photo by id and not by position, as the list may have changed during the wait.
    // Without this the next layout wouldn't know the new file.
    for (ImageModel &listed : st.imageList)
        if (listed.id.toString() == photo.id.toString())
            listed.file = target;
    // Only a photo with a stored record has a local path to update. The stored name lets layout
    // find the file the next time the entry is opened.
    if (photo.isStored())
        SQLHelper::updateTransactionImagesLocalPath(photo.id.toString(), name);
    st.slotLoading(slot) = false;
    if (detail && h->c)
        h->detail_setData(st.entryId, st.partyKind, h->c); // not awaited
    h->notifyListeners();
}

// The photo of `slot` from the pane's list, downloaded; the spinner goes off
// when the list has none there.
QCoro::Task<> downloadListed(QPointer<HomeClassService> h, bool detail, int slot)
{
    if (!h || slot == 0)
        co_return;
    const QList<ImageModel> list = paneOf(*h, detail).imageList;
    // Slots count from 1 and the list from 0, so slot 3 needs three photos; with two, the spinner
    // is turned off and nothing is fetched.
    if (list.size() < slot) {
        progressOff(*h, detail, slot);
        co_return;
    }
    co_await downloadInto(h, detail, slot, list.at(slot - 1));
}

QCoro::Task<> fetchList(QPointer<HomeClassService> h, bool detail, QString slotText)
{
    if (!h)
        co_return;
    const int slot = PhotoSlots::number(slotText);
    if (slot != 0) {
        // The spinner goes on before the list is asked for, so the tap shows an effect during both
        // the list request and the download.
        paneOf(*h, detail).slotLoading(slot) = true;
        h->notifyListeners();
    }
    // The server is asked once per opening; later taps use what it gave.
    if (paneOf(*h, detail).listAnswered) {
        co_await downloadListed(h, detail, slot);
        co_return;
    }
    // An entry the service does not know yet has no list there to ask for.
    if (paneOf(*h, detail).serverId.isEmpty()) {
        qCDebug(lcEntryPhotos) << "entry" << paneOf(*h, detail).entryId << "has no server id: no photo list";
        progressOff(*h, detail, slot);
        co_return;
    }
    // Set before the wait, so that a layout running meanwhile doesn't start a second request.
    paneOf(*h, detail).listRequested = true;

    const QString url = HostSettings::restV2()
                        + QStringLiteral("/transactions/getTransactionImagesByTransactionId/")
                        + paneOf(*h, detail).serverId;
    const ApiManager api(url, {},
                         {{QStringLiteral("authorization"),
                           QStringLiteral("Bearer ") + AppSharedPref::getInfo(QStringLiteral("LoginToken"))}});
    const ApiResult result = co_await api.callArrayGetAPI(h->context);
    if (!h)
        co_return;
    if (result.offline || result.httpStatus == 0)
        co_return; // nothing answered: the spinner stays and a tap asks again

    EntryPhotoState &st = paneOf(*h, detail);
    // Any answer counts, an error too, so later taps go straight to the listed photos. Without an
    // answer the flag stays off and the next tap asks again.
    st.listAnswered = true;
    // When the call succeeded, the code from the reply decides; otherwise the HTTP status does.
    const int code = result.ok ? result.code() : result.httpStatus;
    if (code == 401)
        co_return;
    if (code != 200) {
        progressOff(*h, detail, slot);
        co_return;
    }
    const QJsonArray records = result.data().toArray();
    if (records.isEmpty())
        co_return;

    // The server's records go into the database first and the pane's list is then read back from
    // there, so the photos carry their stored ids and local paths.
    SQLHelper::mergeServerPhotos(records, st.entryId.toLongLong(), st.entryPath,
                                 ParentClass::current_date_time());

    // The link can hold the text "null", which is treated like an empty one.
    QString link = st.entryLink;
    if (link == QLatin1String("null"))
        link.clear();
    st.imageList = SQLHelper::getImages(st.entryPath, link);
    layout(*h, detail);
    // Goes on with the slot that was tapped; for slot 0 this returns at once and only the list has
    // been refreshed.
    co_await downloadListed(h, detail, slot);
}

} // namespace

// Adds a picked file to the form's list and next free slot without storing anything in the
// database. The limit of three is tested after the dialog, against the list as it is then.
void HomeClassService::getImages()
{
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    if (picked.isEmpty() || photos.imageList.size() >= 3)
        return;
    AppUtil::createFolderInAppDocDir();
    ImageModel photo;
    photo.file = picked;
    photos.slotFile(int(photos.imageList.size()) + 1) = picked;
    photos.imageList.append(photo);
    notifyListeners();
}

void HomeClassService::showSavedImages()
{
    layout(*this, false);
}

void HomeClassService::detail_showSavedImages()
{
    layout(*this, true);
}

QCoro::Task<> HomeClassService::getTrxImagesById(QString slot)
{
    co_await fetchList(QPointer<HomeClassService>(this), false, slot);
}

QCoro::Task<> HomeClassService::detail_getTrxImagesById(QString slot)
{
    co_await fetchList(QPointer<HomeClassService>(this), true, slot);
}

// Positions count from 0, while slots count from 1. An empty slot's position is out of range and
// does nothing.
void HomeClassService::removePhotoAt(int position)
{
    if (position < 0 || position >= photos.imageList.size())
        return;
    // A copy, because the list is changed below and a reference into it could become invalid.
    const ImageModel photo = photos.imageList.at(position);
    if (entryMode != QLatin1String("edit") || !photo.isStored()) {
        // Picked in this form: only the list changes.
        photos.imageList.removeAt(position);
        layout(*this, false);
        return;
    }
    // Asked only for stored photos; one just picked in the form can be taken out without the right
    // to delete.
    if (!ParentClass::canDelete(AppSharedPref::getInfo(QStringLiteral("access")))) {
        UiBridge::showAccessDenied();
        return;
    }
    if (!LedgerRows::removeStoredPhoto(photos.imageList, photo)) {
        UiBridge::showSnackBar(kSomethingWrong);
        return;
    }
    // The remaining photos move up, so the slots are filled again.
    layout(*this, false);
}

void HomeClassService::picOnedlt()
{
    removePhotoAt(0);
}

void HomeClassService::picTwodlt()
{
    removePhotoAt(1);
}

void HomeClassService::picThreedlt()
{
    removePhotoAt(2);
}

void HomeClassService::askPhotoRemoval(int position, QPointer<QObject> context)
{
    QPointer<HomeClassService> self(this);
    // The answer can come after the service is gone, hence the guarded pointer. The position is
    // the one from the time of asking; removePhotoAt checks its range again.
    ServiceDialogs::confirm(context, QStringLiteral("Delete Entry"), QStringLiteral("CANCEL"),
                            QStringLiteral("OK"), [self, position](bool confirmed) {
                                if (confirmed && self)
                                    self->removePhotoAt(position);
                            });
}

void HomeClassService::picOneDeleteDialog(QPointer<QObject> context)
{
    askPhotoRemoval(0, context);
}

void HomeClassService::picTwoDeleteDialog(QPointer<QObject> context)
{
    askPhotoRemoval(1, context);
}

void HomeClassService::picThreeDeleteDialog(QPointer<QObject> context)
{
    askPhotoRemoval(2, context);
}

QCoro::Task<> HomeClassService::donwnload1(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), false, 1, photo);
}

QCoro::Task<> HomeClassService::donwnload2(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), false, 2, photo);
}

QCoro::Task<> HomeClassService::donwnload3(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), false, 3, photo);
}

QCoro::Task<> HomeClassService::detail_donwnload1(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), true, 1, photo);
}

QCoro::Task<> HomeClassService::detail_donwnload2(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), true, 2, photo);
}

QCoro::Task<> HomeClassService::detail_donwnload3(ImageModel photo)
{
    co_await downloadInto(QPointer<HomeClassService>(this), true, 3, photo);
}

void HomeClassService::hideprogress(QString slot)
{
    progressOff(*this, false, PhotoSlots::number(slot));
}

void HomeClassService::detail_hideprogress(QString slot)
{
    progressOff(*this, true, PhotoSlots::number(slot));
}

void HomeClassService::detail_slotTapped(QString slot)
{
    // A migrated session goes through the server's photo list first; otherwise the photo already
    // listed for the slot is downloaded directly, and a slot without one is ignored.
    if (Session::isMigrated) {
        detail_getTrxImagesById(slot); // not awaited
        return;
    }
    const int n = PhotoSlots::number(slot);
    if (n == 0 || detailPhotos.imageList.size() < n)
        return;
    downloadInto(QPointer<HomeClassService>(this), true, n, detailPhotos.imageList.at(n - 1)); // not awaited
}
