// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "photoupload.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

namespace {
// Sends the records of cash, bill and stock photos whose files already have an address, each kind
// to its own path. The steps sit at different places in the chain: cash photos lead on to the
// bills, while bill photos lead to stock photos, which close the chain with backupStatus. The cash
// and bill steps work in batches through the shared run, as the other steps do, and stock photos
// go in one request. All three store the returned ids through the same SQLHelper function.
const QString kCashPhotosPath = QStringLiteral("/cash-register/createUpdateCashRegisterImages");
const QString kBillPhotosPath = QStringLiteral("/invoices/createUpdateInvoiceImages");
const QString kStockPhotosPath = QStringLiteral("/stock/createUpdateStockImages");
} // namespace

QCoro::Task<> FirebaseData::cashImagesAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("cashImagesAPI"));
    const UploadTrace trace(QStringLiteral("cashImagesAPI"));
    // A blocked call just ends: unlike the business and client steps it leaves no callback to
    // start it later, and the chain does not go on from here.
    if (UploadFrame::blocked())
        co_return;

    const bool wide = getAutoStatus();
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getCashImagesAuto() : SQLHelper::getCashImages();
    // PhotoUpload::batch holds back rows without a storage_path. The batch can therefore be empty
    // although rows were selected, and the step then moves on without a request.
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Cash,
                                                 UploadFrame::takeBatch(*run, wide), QString());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kCashPhotosPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        // Checked before the flag or any row is touched, since the run may have been given up
        // during the wait.
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            qCDebug(lcUpload).noquote() << "cash photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            run->value = false;
            ParentClass::refreshToken(QStringLiteral("cashImagesAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            // Only the debug log hears of a refused cash batch; the bill and stock steps send the
            // answer's body to api_logs instead.
            qCDebug(lcUpload) << "cash photos: answer code" << code;
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    if (!chain) {
        run->value = false;
        co_return;
    }
    // A set flag repeats this step with the same run, so the next batch comes from the rows
    // already selected. A clear one goes on to the bills, not to the other photo steps.
    if (run->value)
        UploadFrame::handOn([run] { cashImagesAPI(true, run); });
    else
        UploadFrame::handOn([run] { invoiceAPI(true, run); });
}

QCoro::Task<> FirebaseData::invoiceImagesAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("invoiceImagesAPI"));
    const UploadTrace trace(QStringLiteral("invoiceImagesAPI"));
    if (UploadFrame::blocked())
        co_return;

    const bool wide = getAutoStatus();
    // The selection is made once per series of batches. Rows added to the table meanwhile are
    // picked up by a later selection, not by this series.
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getInvoiceImagesAuto() : SQLHelper::getInvoiceImages();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Bill,
                                                 UploadFrame::takeBatch(*run, wide),
                                                 UploadFrame::deviceId());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kBillPhotosPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            qCDebug(lcUpload).noquote() << "bill photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        // Handled apart from other codes because a renewal can cure it: the step is started again
        // under this name and, having no run, selects its rows anew.
        if (code == 401) {
            run->value = false;
            ParentClass::refreshToken(QStringLiteral("invoiceImagesAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            ParentClass::api_logs(kBillPhotosPath, QString::fromUtf8(answer.body)); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }

    // The server ids are stored by now, so a single call has finished its work and must not start
    // the stock photos.
    if (!chain) {
        run->value = false;
        co_return;
    }
    if (run->value)
        UploadFrame::handOn([run] { invoiceImagesAPI(true, run); });
    else
        UploadFrame::handOn([run] { stockImagesAPI(run); });
}

/*
    The last step of the chain: no guards and no batches, every sendable row in
    one request. It has no chain flag, so every call that is not refused ends
    in backupStatus; a 401 re-runs the bill-photo step, which leads back here.
*/
QCoro::Task<> FirebaseData::stockImagesAPI(Run run)
{
    run = runFor(std::move(run), QStringLiteral("stockImagesAPI"));
    const UploadTrace trace(QStringLiteral("stockImagesAPI"));

    // Cleared before anything can fail, so the early returns below need not do it, as they must in
    // the batched steps.
    run->value = false;
    const QList<QVariantMap> rows = getAutoStatus() ? SQLHelper::getStockImagesAuto()
                                                    : SQLHelper::getStockImages();
    const UploadBatch batch = PhotoUpload::batch(UploadBodies::PhotoBook::Stock, rows,
                                                 UploadFrame::deviceId());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kStockPhotosPath, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            qCDebug(lcUpload).noquote() << "stock photos:" << answer.failureText;
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            // The step's own name is registered to start nothing, so it asks for the bill photos
            // instead. The chain flag must be true here, or that step would stop before handing on
            // to this one.
            ParentClass::refreshToken(QStringLiteral("invoiceImagesAPI"), true); // not awaited
            co_return;
        }
        if (code != 200) {
            ParentClass::api_logs(kStockPhotosPath, QString::fromUtf8(answer.body)); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTrxImagesServerId);
    }
    // Reached after a 200 answer or with nothing to send. A lost request, any other code or a run
    // given up returns earlier and skips it. It is awaited here, while the stock and salary steps
    // start it and go on.
    co_await backupStatus();
}
