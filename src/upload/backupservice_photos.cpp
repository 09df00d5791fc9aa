// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "photoupload.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <apputil.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>
#include <uploadhold.h>

#include <QDebug>

namespace {
// Sends the photos of a manual backup: image files first, then the image rows of the ledger, cash,
// stock and bill books, one request per batch. The file pass stores the addresses it gets back and
// starts the ledger rows; with `chain` set, the steps then follow in that order. The ledger, cash
// and bill steps share pendingRows and value: while value is set a step goes on with rows already
// selected, otherwise it selects anew. An exit that stops after a failed post therefore clears
// value, and after each post current() is checked before shared state is touched.
const QString kBackupLedgerPhotosPath = QStringLiteral("/transactions/createUpdateTransactionImages");
const QString kBackupCashPhotosPath = QStringLiteral("/cash-register/createUpdateCashRegisterImages");
const QString kBackupBillPhotosPath = QStringLiteral("/invoices/createUpdateInvoiceImages");
const QString kBackupStockPhotosPath = QStringLiteral("/stock/createUpdateStockImages");
} // namespace

// The manual photo pass: the automatic one's rules, with this service's steps.
QCoro::Task<> BackupService::sendImagesToStorage()
{
    // The shared pointer lives in the coroutine frame and keeps the service alive across each
    // co_await; the service must therefore be owned by a shared_ptr.
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendImagesToStorage"));
    const RunLink link(*this);
    if (Session::uploadRunning)
        co_return;

    const QList<ImageModel> photos = SQLHelper::getAllTransactionImages();
    // Without image rows there is nothing for the ledger step either, so the chain goes straight
    // to cash.
    if (photos.isEmpty()) {
        handOn([self] { self->cashImagesAPI(true); });
        co_return;
    }

    const QString folder = AppUtil::createFolderInAppDocDir();
    bool handedOn = false;
    for (const ImageModel &photo : photos) {
        // The file of such a row is already uploaded and only the row has to go. Two such photos
        // start the ledger step twice; its ledgerPhotoFlight check decides whether a fresh start
        // goes ahead.
        if (!photo.storagePath.isEmpty()) {
            handOn([self] { self->transactionImagesAPI(true); });
            handedOn = true;
            continue;
        }
        const std::optional<QString> name = PhotoUpload::fileToSend(photo, folder);
        if (!name)
            continue;
        // Set before the send, so the start after the loop is left to passes in which no photo had
        // a stored path or a file to send.
        handedOn = true;
        // Declared inside the loop, so it is released at the end of each iteration and on the
        // co_return below; skipped photos take no hold.
        const UploadHold hold;
        // Folder and name are joined without a separator, so one of the two has to bring it.
        const PhotoFileAnswer answer = co_await PhotoUpload::sendFile(folder + *name, *name);
        if (!current())
            co_return;
        for (const QString &address : answer.addresses)
            co_await getUrl(photo, address);
        // A failed file still lets the rows whose files are uploaded go.
        if (PhotoUpload::report(answer))
            handOn([self] { self->transactionImagesAPI(true); });
    }
    // Only photos that cannot go now: the backup still ends.
    if (!handedOn)
        handOn([self] { self->transactionImagesAPI(true); });
}

// The pass's hold on Session::uploadRunning ends once this has stored the address.
QCoro::Task<> BackupService::getUrl(ImageModel row, QString address)
{
    const auto self = shared_from_this();
    // A negative result is only logged; the ledger step starts either way, because other rows may
    // be ready.
    if (SQLHelper::updateTransactionImagesStoragePath(row.id.toString(), address) < 0)
        qCDebug(lcUpload) << "backup photo: the address of row" << row.id.toString() << "was not stored";
    handOn([self] { self->transactionImagesAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::transactionImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup transactionImagesAPI"));
    const RunLink link(*this);
    // No guards: it runs under maintenance and while another request waits.
    const bool continuing = value;
    // Only a fresh start has to enter. A continuing batch was started by the previous one, which
    // kept its seat.
    if (!continuing && !ledgerPhotoFlight.enter(chain))
        co_return;
    // The callback carries its own shared pointer and RunLink, so it does not depend on the locals
    // of this coroutine.
    PhotoFlight::Seat seat(ledgerPhotoFlight, [self, link = RunLink(*this)](bool again) {
        self->transactionImagesAPI(again);
    });

    const bool batching = getAutoStatus();
    if (!continuing)
        pendingRows = SQLHelper::getTransactionImagesAuto();
    // From here on value tells whether more batches wait after this one, which is why its earlier
    // meaning was saved in `continuing`.
    const QList<QVariantMap> rows = UploadFrame::takeBatch(*this, batching);
    if (batching)
        notifyListeners();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Ledger, rows, QString());

    // An empty batch posts nothing but still reaches the hand-on below, so the later books get
    // their turn.
    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await post(kBackupLedgerPhotosPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            // Left set, value would make the next start continue the old pendingRows instead of
            // selecting again.
            value = false;
            qCDebug(lcUpload).noquote() << "backup ledger photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            value = false;
            // The manual chain runs again from the businesses.
            refreshToken(QStringLiteral("businessAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            value = false;
            qCDebug(lcUpload) << "backup ledger photos: answer code" << code;
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    // Without the chain one batch is all that goes; clearing value drops the claim on the
    // remaining rows.
    if (!chain) {
        value = false;
        co_return;
    }
    // With two batches, the first ends with value true and starts this step again; the second ends
    // with value false and passes on to cash.
    if (value) {
        // The next batch does not call enter() again, so the seat must stay taken until it runs.
        seat.keep();
        handOn([self] { self->transactionImagesAPI(true); });
    } else {
        seat.handOnTo([self, link = RunLink(*this)] { self->cashImagesAPI(true); });
    }
}

QCoro::Task<> BackupService::cashImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup cashImagesAPI"));
    const RunLink link(*this);
    if (Session::apiMaintenance) {
        // The bill step refuses under maintenance too, so the chain ends there.
        co_await backupStatus();
        if (!current())
            co_return;
        handOn([self] { self->invoiceAPI(true); });
        co_return;
    }
    if (Session::uploadRunning)
        co_return;

    const bool batching = getAutoStatus();
    // A continuing batch must not select again, or it would replace the rows still waiting in
    // pendingRows.
    if (!value)
        pendingRows = SQLHelper::getCashImagesAuto();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Cash,
                                                 UploadFrame::takeBatch(*this, batching), QString());

    if (!batch.isEmpty()) {
        co_await backupStatus();
        // The status refresh suspends too, so the run is checked before anything is posted for it.
        if (!current())
            co_return;
        const UploadAnswer answer = co_await post(kBackupCashPhotosPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            value = false;
            qCDebug(lcUpload).noquote() << "backup cash photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            value = false;
            // Unlike the ledger step, this one names itself, so the renewal is given the cash
            // photos as the step to repeat, with the same `chain`.
            refreshToken(QStringLiteral("cashImagesAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            value = false;
            qCDebug(lcUpload) << "backup cash photos: answer code" << code;
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    if (!chain) {
        value = false;
        co_return;
    }
    co_await backupStatus();
    if (!current())
        co_return;
    if (value)
        handOn([self] { self->cashImagesAPI(true); });
    else
        handOn([self] { self->stockImagesAPI(true); });
}

// No guards and no batches: the narrow selection in one request.
QCoro::Task<> BackupService::stockImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup stockImagesAPI"));
    const RunLink link(*this);

    // The rows go straight into the batch without pendingRows or value, so the failure exits here
    // have no flag to reset.
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Stock,
                                                 SQLHelper::getStockImages(), UploadFrame::deviceId());
    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await post(kBackupStockPhotosPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            qCDebug(lcUpload).noquote() << "backup stock photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            refreshToken(QStringLiteral("stockImagesAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            ParentClass::api_logs(kBackupStockPhotosPath, QString::fromUtf8(answer.body)); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    // An empty batch arrives here as well; a failed or refused one has already returned, and the
    // bill photos are then not started.
    if (chain)
        handOn([self] { self->invoiceImagesAPI(true); });
}

/*
    The last step of the manual chain: the status is refreshed and the loading
    overlay goes once nothing is left to send, also when the request failed.
*/
QCoro::Task<> BackupService::invoiceImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup invoiceImagesAPI"));
    const RunLink link(*this);
    if (Session::apiMaintenance) {
        co_await backupStatus();
        UiBridge::hideProgress();
        co_return;
    }
    if (Session::uploadRunning)
        co_return;

    const bool batching = getAutoStatus();
    // The same setting picks both the selection and the batching: on, the Auto rows are taken;
    // off, the plain ones.
    if (!value)
        pendingRows = batching ? SQLHelper::getInvoiceImagesAuto() : SQLHelper::getInvoiceImages();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Bill,
                                                 UploadFrame::takeBatch(*this, batching),
                                                 UploadFrame::deviceId());

    if (batch.isEmpty()) {
        // A batch can be empty although rows were taken, when none of them could be built. If
        // value says more wait, the next batch still gets its chance instead of ending the chain.
        if (chain && value) {
            handOn([self] { self->invoiceImagesAPI(true); });
            co_return;
        }
        value = false;
        co_await backupStatus();
        UiBridge::hideProgress();
        co_return;
    }

    co_await backupStatus();
    if (!current())
        co_return;
    const UploadAnswer answer = co_await post(kBackupBillPhotosPath, batch.body,
                                                           UploadFrame::manualTimeoutMs);
    if (!current())
        co_return;
    if (!answer.answered()) {
        value = false;
        UploadFrame::reportFailure(answer);
        co_return;
    }
    const int code = answer.codeOf(false);
    if (code == 401) {
        value = false;
        // This exit does not call hideProgress itself; the step named here for the renewal does so
        // when it finishes.
        refreshToken(QStringLiteral("invoiceImagesAPI"), chain); // not awaited
        co_return;
    }
    if (code != 200) {
        // Cleared before the status refresh, since another start during that suspension would read
        // value.
        value = false;
        co_await backupStatus();
        ParentClass::api_logs(kBackupBillPhotosPath, QString::fromUtf8(answer.body)); // not awaited
        UiBridge::hideProgress();
        co_return;
    }
    UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    co_await backupStatus();
    if (!current())
        co_return;
    // With three batches this is taken after the first and second; after the third value is false
    // and the overlay goes.
    if (chain && value) {
        handOn([self] { self->invoiceImagesAPI(true); });
        co_return;
    }
    // The manual chain ends here.
    value = false;
    UiBridge::hideProgress();
}
