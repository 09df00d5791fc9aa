// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The automatic photo pass and the ledger-photo step of the shared utility class.
#include "firebasedata.h"
#include "photoupload.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <apputil.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <uploadhold.h>

#include <QDebug>

namespace {

const QString kLedgerPhotosPath = QStringLiteral("/transactions/createUpdateTransactionImages");

PhotoFlight &ledgerPhotoFlight()
{
    static PhotoFlight flight;
    return flight;
}

// Each start of the ledger-photo step gets rows of its own; it stops with the
// account the pass was started for.
std::shared_ptr<UploadContext> ledgerRunOf(const std::shared_ptr<UploadContext> &run)
{
    auto own = std::make_shared<UploadContext>();
    own->generation = run->generation;
    return own;
}

void startLedgerPhotos(const std::shared_ptr<UploadContext> &run)
{
    UploadFrame::handOn([own = ledgerRunOf(run)] { ParentClass::transactionImagesAPI(true, own); });
}

} // namespace

/*
    Every photo file without an address goes to the web root, one request at a
    time; each address is stored in its row and the ledger-photo step posts
    the rows. Each file's request holds Session::uploadRunning from its send
    until its address is stored or the request failed, whatever the answer.
*/
QCoro::Task<> ParentClass::sendImagesToStorage(bool chain, std::shared_ptr<UploadContext> run)
{
    run = FirebaseData::runFor(std::move(run), QStringLiteral("sendImagesToStorage"));
    const UploadTrace trace(QStringLiteral("sendImagesToStorage"));
    if (Session::uploadRunning)
        co_return;

    const QList<ImageModel> photos = SQLHelper::getAllTransactionImages();
    if (photos.isEmpty()) {
        if (chain)
            UploadFrame::handOn([run] { FirebaseData::cashImagesAPI(true, run); });
        co_return;
    }

    const QString folder = AppUtil::createFolderInAppDocDir();
    bool handedOn = false;
    for (const ImageModel &photo : photos) {
        if (!photo.storagePath.isEmpty()) {
            startLedgerPhotos(run);
            handedOn = true;
            continue;
        }
        const std::optional<QString> name = PhotoUpload::fileToSend(photo, folder);
        if (!name)
            continue;
        handedOn = true;
        const UploadHold hold;
        const PhotoFileAnswer answer = co_await PhotoUpload::sendFile(folder + *name, *name);
        if (!run->current())
            co_return;
        for (const QString &address : answer.addresses)
            co_await getUrl(photo, address, run);
        // A failed file still lets the rows whose files are uploaded go.
        if (PhotoUpload::report(answer))
            startLedgerPhotos(run);
    }
    // Only photos that cannot go now (a file gone, or another request open):
    // the rest of the chain must not wait for them.
    if (!handedOn && chain)
        startLedgerPhotos(run);
}

// The pass's hold on Session::uploadRunning ends once this has stored the address.
QCoro::Task<> ParentClass::getUrl(ImageModel row, QString address, std::shared_ptr<UploadContext> run)
{
    if (SQLHelper::updateTransactionImagesStoragePath(row.id.toString(), address) < 0)
        qCDebug(lcUpload) << "photo: the address of row" << row.id.toString() << "was not stored";
    startLedgerPhotos(run ? run : std::make_shared<UploadContext>());
    co_return;
}

QCoro::Task<> ParentClass::transactionImagesAPI(bool chain, std::shared_ptr<UploadContext> run)
{
    run = FirebaseData::runFor(std::move(run), QStringLiteral("transactionImagesAPI"));
    const UploadTrace trace(QStringLiteral("transactionImagesAPI"));
    // No guards: it runs under maintenance and while another request waits.
    const bool continuing = run->value;
    if (!continuing && !ledgerPhotoFlight().enter(chain))
        co_return;
    PhotoFlight::Seat seat(ledgerPhotoFlight(),
                           [run](bool again) { transactionImagesAPI(again, ledgerRunOf(run)); });

    const bool wide = FirebaseData::getAutoStatus();
    if (!continuing)
        run->pendingRows = wide ? SQLHelper::getTransactionImagesAuto() : SQLHelper::getTransactionImages();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Ledger,
                                                 UploadFrame::takeBatch(*run, wide), QString());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kLedgerPhotosPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            qCDebug(lcUpload).noquote() << "ledger photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            run->value = false;
            // The whole chain runs again from the businesses.
            refreshToken(QStringLiteral("businessAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            qCDebug(lcUpload) << "ledger photos: answer code" << code;
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    if (!chain) {
        run->value = false;
        co_return;
    }
    if (run->value) {
        seat.keep();
        UploadFrame::handOn([run] { transactionImagesAPI(true, run); });
    } else {
        seat.handOnTo([run] { FirebaseData::cashImagesAPI(true, run); });
    }
}
