// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "stockuploads.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <helperfunctions.h>
#include <parentclass.h>

#include <QDebug>

namespace {

// When a run of the step refreshes the status (FirebaseData::backupStatus).
enum class Refresh {
    Always,              // also when it cannot run and after a failed request
    NotAfterFailure,     // a failed request ends the step without it
    Never,
};

struct AutoStep
{
    // Only the pointer is copied into the coroutine, so the table has to outlive the whole run,
    // including its network waits.
    const StockTable *table;
    Refresh refresh;
    // The step itself, for the batches still left; next takes over once run->value is clear.
    QCoro::Task<> (*again)(bool, FirebaseData::Run);
    QCoro::Task<> (*next)(bool, FirebaseData::Run);
    const char *startLine = nullptr; // to the debug log once the step is online
};

// One run of a bill, item or stock-move step: one batch, then the hand-on.
QCoro::Task<> runStep(AutoStep step, bool chain, FirebaseData::Run run)
{
    const StockTable &table = *step.table;
    run = FirebaseData::runFor(std::move(run), table.stepName);
    const UploadTrace trace(table.stepName);
    // Captures step by reference, which holds only while this coroutine's frame lives. It must not
    // be passed to handOn.
    const auto refresh = [&step] {
        if (step.refresh != Refresh::Never)
            FirebaseData::backupStatus(false); // not awaited
    };

    const bool online = co_await HelperFunctions::checkNetwork();
    // The network check is itself a wait, so the run is tested here as well as after the request.
    if (!run->current())
        co_return;
    if (!online || UploadFrame::blocked()) {
        run->value = false;
        refresh();
        co_return;
    }
    if (step.startLine)
        qCDebug(lcUpload).noquote() << step.startLine;

    const bool wide = FirebaseData::getAutoStatus();
    if (!run->value)
        run->pendingRows = wide ? table.wide() : table.plain();
    const UploadBatch batch = StockUploads::batchOf(table, UploadFrame::takeBatch(*run, wide));

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await UploadFrame::post(table.path, batch.body,
                                                               UploadFrame::autoTimeoutMs);
        if (!run->current())
            co_return;
        if (!answer.answered()) {
            run->value = false;
            // Only a request without an answer is treated differently here. The items step
            // therefore skips the refresh after a lost connection, but still refreshes after an
            // answer with code 500 further down.
            if (step.refresh == Refresh::Always) {
                UploadFrame::reportFailure(answer);
                refresh();
            } else {
                qCDebug(lcUpload).noquote() << table.stepName << "failed:" << answer.failureText;
            }
            co_return;
        }
        const int code = answer.codeOf(table.codeAsText);
        if (code == 401) {
            run->value = false;
            // No refresh on this path, whatever step.refresh says; the renewed step refreshes when
            // it runs.
            ParentClass::refreshToken(table.stepName, chain); // not awaited
            co_return;
        }
        if (code != 200) {
            run->value = false;
            ParentClass::api_logs(table.path, QString::fromUtf8(answer.body)); // not awaited
            refresh();
            co_return;
        }
        StockUploads::writeBack(table, answer, batch);
    }

    // Runs once per batch, before the hand-on: a bill upload of three successful batches refreshes
    // the status three times.
    refresh();
    if (!chain) {
        run->value = false;
        co_return;
    }
    // Copied out of step because the lambdas may run after this frame and its step are gone.
    const auto again = step.again;
    const auto next = step.next;
    if (run->value)
        UploadFrame::handOn([run, again] { again(true, run); });
    else
        UploadFrame::handOn([run, next] { next(true, run); });
}

} // namespace

// Not a coroutine itself: it returns the task of runStep, which takes the step by value, so the
// temporary may end with this statement. The third entry must name the function itself and the
// fourth its follower; swapped, the remaining batches would go to the wrong step.
QCoro::Task<> FirebaseData::invoiceAPI(bool chain, Run run)
{
    return runStep({&StockUploads::bills(), Refresh::Always, &invoiceAPI, &itemsAPI}, chain, std::move(run));
}

QCoro::Task<> FirebaseData::itemsAPI(bool chain, Run run)
{
    return runStep({&StockUploads::items(), Refresh::NotAfterFailure, &itemsAPI, &stockAPI}, chain,
                   std::move(run));
}

QCoro::Task<> FirebaseData::stockAPI(bool chain, Run run)
{
    // The hand-on leads to sendStaff, which ends the chain quietly if the account is not migrated.
    return runStep({&StockUploads::moves(), Refresh::Never, &stockAPI, &sendStaff, "Hit Stock API"}, chain, std::move(run));
}
