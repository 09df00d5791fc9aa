// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "staffupload.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <session.h>

#include <QDebug>

namespace {

using Table = StaffUpload::Table;

struct BatchEnd
{
    bool goOn = false; // the step goes on to its hand-on
    bool built = false; // the batch sent anything
};

// One batch of `table` for the run: the rows are selected anew unless the run
// continues its own batches, then the objects that can go are posted and
// acknowledged. The run stops after a 401 (handed to the renewal), another
// code (logged) and a request without an answer (debug log only).
QCoro::Task<BatchEnd> sendBatch(Table table, bool chain, FirebaseData::Run run)
{
    const bool wide = FirebaseData::getAutoStatus();
    if (!run->value)
        run->pendingRows = StaffUpload::select(table, wide);
    const UploadBatch batch = StaffUpload::build(table, UploadFrame::takeBatch(*run, wide));
    // Without the chain only the first batch goes.
    if (!chain)
        run->value = false;
    if (batch.isEmpty())
        co_return BatchEnd{true, false};
    const UploadAnswer answer = co_await StaffUpload::send(table, batch, UploadFrame::autoTimeoutMs, run);
    if (!run->current())
        co_return BatchEnd{};
    const int code = StaffUpload::codeOf(answer);
    if (code == 200)
        co_return BatchEnd{true, true};
    run->value = false;
    if (code == 401) {
        ParentClass::refreshToken(StaffUpload::renewalName(table), chain); // not awaited
    } else if (answer.answered()) {
        ParentClass::api_logs(StaffUpload::path(table), QString::fromUtf8(answer.body)); // not awaited
    } else {
        qCDebug(lcUpload).noquote() << "upload:" << StaffUpload::path(table) << answer.failureText;
    }
    co_return BatchEnd{};
}

} // namespace

QCoro::Task<> FirebaseData::sendStaff(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("sendStaff"));
    const UploadTrace trace(QStringLiteral("sendStaff"));
    // The staff book of an account not moved to the service goes only from the Backup pane.
    if (UploadFrame::blocked() || !Session::isMigrated)
        co_return;
    const BatchEnd end = co_await sendBatch(Table::Staff, chain, run);
    if (!end.goOn || !chain)
        co_return;
    // The server ids are written back, so attendance and salary select after them.
    if (run->value)
        UploadFrame::handOn([run] { sendStaff(true, run); });
    else
        UploadFrame::handOn([run] { attendanceAPI(true, run); });
}

QCoro::Task<> FirebaseData::attendanceAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("attendanceAPI"));
    const UploadTrace trace(QStringLiteral("attendanceAPI"));
    if (UploadFrame::blocked())
        co_return;
    const BatchEnd end = co_await sendBatch(Table::Attendance, chain, run);
    if (!end.goOn || !chain)
        co_return;
    if (run->value)
        UploadFrame::handOn([run] { attendanceAPI(true, run); });
    else
        UploadFrame::handOn([run] { sendSalary(true, run); });
}

QCoro::Task<> FirebaseData::sendSalary(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("sendSalary"));
    const UploadTrace trace(QStringLiteral("sendSalary"));
    if (UploadFrame::blocked() || !Session::isMigrated)
        co_return;
    const BatchEnd end = co_await sendBatch(Table::Salary, chain, run);
    if (!end.goOn || !chain)
        co_return;
    if (run->value) {
        UploadFrame::handOn([run] { sendSalary(true, run); });
        co_return;
    }
    UploadFrame::handOn([run] { invoiceImagesAPI(true, run); });
    // A last batch that sent nothing may have left nothing to upload at all.
    if (!end.built)
        backupStatus(false); // not awaited; a status refresh, not the chain's end
}
