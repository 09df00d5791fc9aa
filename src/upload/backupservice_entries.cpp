// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "entrybatches.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <helperfunctions.h>
#include <logsafety.h>
#include <parentclass.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonDocument>

namespace {

// Sends the pending ledger rows and then the pending cash rows, as two neighbouring steps of the
// manual backup chain. Each step loads its rows, posts one page, writes the service's answer back
// to the database and hands on to itself for the next page or to the following step. Both work on
// the same pendingRows and the same `value` flag, so a step must be done with them before the next
// one starts. A failed request hands nothing on, which lets the run end once its last link goes.
const QString kBackupTransactionsPath = QStringLiteral("/transactions/bulkCreateUpdateTransaction");
const QString kBackupCashPath = QStringLiteral("/cash-register/bulkCreateUpdateCashRegister");

// The answer had a status line but is not JSON at all (as opposed to JSON of
// another shape).
bool notJson(const UploadAnswer &answer)
{
    // Only the parser's verdict counts: an empty body is not JSON, while a valid object lacking
    // the expected fields is.
    QJsonParseError error;
    QJsonDocument::fromJson(answer.body, &error);
    return error.error != QJsonParseError::NoError;
}

// The debug line of a request that ended without a usable answer; empty for
// the failures that log nothing.
QString transportFailure(const UploadAnswer &answer, bool timeOutLogged)
{
    // The ledger step asks for this line; the cash step passes false, so its time-outs go through
    // failureLine() as well.
    if (answer.kind == UploadAnswer::Kind::TimedOut && timeOutLogged)
        return QStringLiteral("Bad TimeoutException format 👎");
    return UploadFrame::failureLine(answer);
}

// The next page of the service's pending rows; in batches the page leaves
// the list and the pane hears of it.
QList<QVariantMap> takePage(BackupService &service)
{
    const bool batching = service.getAutoStatus();
    QList<QVariantMap> rows = UploadFrame::takeBatch(service, batching);
    if (batching)
        service.notifyListeners();
    return rows;
}

} // namespace

QCoro::Task<> BackupService::transactionAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup transactionAPI"));
    // Held until the coroutine ends. handOn() takes a link of its own before this one goes, so the
    // count cannot reach zero between two steps.
    const RunLink link(*this);
    if (UploadFrame::blocked())
        co_return;

    // A set flag means an earlier page left rows in pendingRows; querying again would replace
    // them.
    if (!value)
        pendingRows = SQLHelper::getTransactionsAPIAutoback();
    if (pendingRows.isEmpty()) {
        // Cleared because the cash step tests the same flag and would otherwise skip its own
        // query.
        value = false;
        if (chain)
            handOn([self] { self->cashRegisterAPI(true); });
        co_return;
    }

    const UploadBatch batch = EntryBatches::transactions(takePage(*this), UploadFrame::deviceId());

    // Rows that yield no body are passed over without a request, and the chain still goes on.
    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await post(kBackupTransactionsPath, batch.body,
                                                               UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            if (answer.kind == UploadAnswer::Kind::BadFormat && !notJson(answer)) {
                // JSON, but not the envelope.
                qCDebug(lcUpload).noquote() << "backup transactionAPI:" << answer.failureText;
                backupStatus(); // not awaited
                co_return;
            }
            qCDebug(lcUpload).noquote() << transportFailure(answer, true);
            UiBridge::hideProgress();
            co_return;
        }
        qCDebug(lcUpload).noquote() << "backup transactionAPI:"
                                    << LogSafety::refusedAnswer(answer.status, answer.body);
        const int code = answer.codeOf(false);
        if (code == 401) {
            // The name must match the one registered in installRenewalSteps() exactly, or the
            // token is renewed and no step starts. The renewal takes its own link, so the run
            // stays open.
            refreshToken(QStringLiteral("transactionAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200)
            co_return;
        if (!answer.dataIsArray) {
            qCDebug(lcUpload) << "backup transactionAPI: the answer's data is not a list";
            backupStatus(); // not awaited
            co_return;
        }
        // Reached only with code 200 and a list; on the earlier exits the database keeps these
        // rows as they were.
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateTransactionsServerId);
    }

    if (!chain)
        co_return;
    if (value) {
        handOn([self] { self->transactionAPI(true); });
    } else {
        handOn([self] { self->cashRegisterAPI(true); });
    }
}

// Works like the ledger step, but checks the network first and hands on to the bills. Being
// offline ends the step quietly; for a Backup Now, endBackup() then tells the user.
QCoro::Task<> BackupService::cashRegisterAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup cashRegisterAPI"));
    const RunLink link(*this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!current() || !online || UploadFrame::blocked())
        co_return;

    if (!value)
        pendingRows = SQLHelper::getCashRegisterAPIAuto();
    if (pendingRows.isEmpty()) {
        value = false;
        // The pane is refreshed here, before the bills start, and also when the step runs outside
        // the chain.
        backupStatus(); // not awaited
        if (chain)
            handOn([self] { self->invoiceAPI(true); });
        co_return;
    }

    const UploadBatch batch = EntryBatches::cash(takePage(*this), UploadFrame::deviceId(), true);

    if (!batch.isEmpty()) {
        const UploadAnswer answer = co_await post(kBackupCashPath, batch.body, UploadFrame::manualTimeoutMs);
        if (!current())
            co_return;
        if (!answer.answered()) {
            // JSON of another shape ends the step with no log line and leaves the overlay to the
            // end of the run; other failures take it down at once.
            const bool otherShape = answer.kind == UploadAnswer::Kind::BadFormat && !notJson(answer);
            if (!otherShape) {
                const QString line = transportFailure(answer, false);
                if (!line.isEmpty())
                    qCDebug(lcUpload).noquote() << line;
                UiBridge::hideProgress();
            }
            co_return;
        }
        qCDebug(lcUpload).noquote() << "backup cashRegisterAPI:"
                                    << LogSafety::refusedAnswer(answer.status, answer.body);
        const int code = answer.codeOf(true);
        if (code == 401) {
            refreshToken(QStringLiteral("cashRegisterAPI"), chain); // not awaited
            co_return;
        }
        if (code != 200 || !answer.dataIsArray)
            co_return;
        UploadFrame::writeBack(answer.data, batch, &SQLHelper::updateCashRegisterServerId);
    }

    // Outside the chain a call sends a single page and stops, even if more rows wait.
    if (!chain)
        co_return;
    if (value) {
        handOn([self] { self->cashRegisterAPI(true); });
    } else {
        handOn([self] { self->invoiceAPI(true); });
    }
}
