// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entrybatches.h"
#include "firebasedata.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <helperfunctions.h>
#include <logsafety.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>

namespace {
// Uploads ledger entries and then cash entries for the automatic backup, one batch per call. Each
// step takes rows from the run it is handed, posts them and writes the server ids back. With
// `chain` set it calls itself while run->value says more batches wait, then hands the same run on:
// ledger to cash, cash to the photo pass. Failures clear run->value and end the chain.
const QString kTransactionsPath = QStringLiteral("/transactions/bulkCreateUpdateTransaction");
const QString kCashPath = QStringLiteral("/cash-register/bulkCreateUpdateCashRegister");

// The ledger-entry endpoint expects these besides the usual three.
const UploadFrame::Headers kTransactionHeaders = {
    {"Access-Control-Allow-Origin", "*"},
    {"Access-Control-Allow-Credentials", "true"},
    {"Access-Control-Allow-Headers", "Content-Type"},
};
} // namespace

QCoro::Task<> FirebaseData::transactionAPI(bool chain, Run run)
{
    // A step handed on by another already has a run and keeps it; only a start from outside gets a
    // new one and is recorded.
    run = runFor(std::move(run), QStringLiteral("transactionAPI"));
    const UploadTrace trace(QStringLiteral("transactionAPI"));
    // The restart given here uses a new run and no chain, so it sends a single batch and leaves
    // this run's rows alone.
    if (UploadFrame::blockedOrOwed(chain, QStringLiteral("transactionAPI"),
                                   [] { transactionAPI(false, std::make_shared<UploadContext>()); }))
        co_return;

    const bool wide = getAutoStatus();
    // Selects only when no batches are left over; selecting again midway would replace the rows
    // still waiting.
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getTransactionsAPIAutoback() : SQLHelper::getTransactionsAPI();
    const UploadBatch batch = EntryBatches::transactions(UploadFrame::takeBatch(*run, wide), UploadFrame::deviceId());

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kTransactionsPath, batch.body,
                                                               UploadFrame::autoTimeoutMs,
                                                               kTransactionHeaders);
        // The run may have ended while the request was out, so neither its flag nor the database
        // is touched before this check.
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            qCDebug(lcUpload).noquote() << "transactionAPI:" << answer.failureText;
            UiBridge::hideProgress();
            co_return;
        }
        const int code = answer.codeOf(false);
        if (code == 401) {
            run->value = false;
            // The flag is cleared first, so this run does not go on with its old rows; `chain`
            // goes along so the renewal knows how the step was started.
            ParentClass::refreshToken(QStringLiteral("transactionAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            qCDebug(lcUpload).noquote() << "transactionAPI: answered"
                                      << LogSafety::refusedAnswer(answer.status, answer.body);
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTransactionsServerId);
    }

    if (!chain) {
        run->value = false;
        co_return;
    }
    // With two batches, the first call ends with value true and repeats the ledger step, the
    // second with value false and goes on to cash. The lambda holds the run, which keeps it alive
    // until then.
    if (run->value)
        UploadFrame::handOn([run] { transactionAPI(true, run); });
    else
        UploadFrame::handOn([run] { cashRegisterAPI(true, run); });
}

QCoro::Task<> FirebaseData::cashRegisterAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("cashRegisterAPI"));
    const UploadTrace trace(QStringLiteral("cashRegisterAPI"));
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!run->current())
        co_return;
    // Offline, nothing is selected or posted, and the cleared flag makes a later call on this run
    // select afresh.
    if (!online) {
        run->value = false;
        co_return;
    }
    if (UploadFrame::blockedOrOwed(chain, QStringLiteral("cashRegisterAPI"),
                                   [] { cashRegisterAPI(false, std::make_shared<UploadContext>()); }))
        co_return;

    const bool wide = getAutoStatus();
    if (!run->value)
        run->pendingRows = wide ? SQLHelper::getCashRegisterAPIAuto() : SQLHelper::getCashRegisterAPI();
    // The false marks the automatic form, in which a missing offline id is repaired instead of the
    // row being left out.
    const UploadBatch batch = EntryBatches::cash(UploadFrame::takeBatch(*run, wide), UploadFrame::deviceId(), false);

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(kCashPath, batch.body, UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            ParentClass::api_logs(kCashPath, answer.failureText); // not awaited
            co_return;
        }
        // Cash answers are read with this flag set, ledger answers with it clear; the wrong form
        // could make a good answer look refused.
        const int code = answer.codeOf(true);
        if (code == 401) {
            run->value = false;
            ParentClass::refreshToken(QStringLiteral("cashRegisterAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            ParentClass::api_logs(kCashPath, QString::fromUtf8(answer.body)); // not awaited
            co_return;
        }
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateCashRegisterServerId);
        if (!chain) {
            // A single cash upload still sends the photo files waiting.
            run->value = false;
            // The photo pass gets the same run, so the cash rows are removed before it could take
            // them for its own.
            run->pendingRows.clear();
            UploadFrame::handOn([run] { ParentClass::sendImagesToStorage(false, run); });
            co_return;
        }
    }

    // Without the chain only an empty batch gets here, since a posted one has returned above; no
    // photo pass is started in that case.
    if (!chain) {
        run->value = false;
        co_return;
    }
    if (run->value)
        UploadFrame::handOn([run] { cashRegisterAPI(true, run); });
    else
        UploadFrame::handOn([run] { ParentClass::sendImagesToStorage(true, run); });
}
