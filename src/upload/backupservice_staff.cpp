// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "staffupload.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <uibridge.h>

#include <QDebug>

namespace {

using Table = StaffUpload::Table;

// The pane's status refresh between batches, traced so that its place in the
// chain can be followed.
QCoro::Task<> refreshStatus(std::shared_ptr<BackupService> self)
{
    const UploadTrace trace(QStringLiteral("backup backupStatus"));
    co_await self->backupStatus();
}

// A request that got no answer envelope: the overlay goes and the manual
// chain stops; the pane's timed refresh shows what is still pending.
void requestFailed(BackupService &service, const UploadAnswer &answer)
{
    service.value = false;
    UploadFrame::reportFailure(answer);
}

struct ManualBatch
{
    bool goOn = false;    // false: the chain stops here (no answer, or a logout)
    bool pending = false; // the batch held rows
    int code = 0;         // the answer's code; 0 when nothing was posted
    QByteArray body;      // the answer's body

    bool acknowledged() const { return code == 200; }
    bool refused() const { return code != 0 && code != 200; }
};

// The next batch of `table` from the service's pending rows, selected anew
// unless the step continues its own batches, posted when anything can go. A
// refused batch ends the step's batches.
QCoro::Task<ManualBatch> sendBatch(std::shared_ptr<BackupService> self, Table table, bool chain)
{
    const bool wide = self->getAutoStatus();
    if (!self->value)
        self->pendingRows = StaffUpload::select(table, wide);
    const QList<QVariantMap> rows = UploadFrame::takeBatch(*self, wide);
    if (wide)
        self->notifyListeners();
    // Without the chain only the first batch goes.
    if (!chain)
        self->value = false;
    const UploadBatch batch = StaffUpload::build(table, rows);
    if (batch.isEmpty())
        co_return ManualBatch{true, !rows.isEmpty(), 0, {}};

    const UploadAnswer answer = co_await StaffUpload::send(table, batch, UploadFrame::manualTimeoutMs, self);
    if (!self->current())
        co_return ManualBatch{};
    self->noteAnswer(answer);
    if (!answer.answered()) {
        requestFailed(*self, answer);
        co_return ManualBatch{};
    }
    const ManualBatch sent{true, true, StaffUpload::codeOf(answer), answer.body};
    if (!sent.acknowledged())
        self->value = false;
    co_return sent;
}

} // namespace

QCoro::Task<> BackupService::sendStaff(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendStaff"));
    const RunLink link(*this);
    if (UploadFrame::blocked())
        co_return;
    const ManualBatch batch = co_await sendBatch(self, Table::Staff, chain);
    if (!batch.goOn)
        co_return;
    if (batch.code == 401) {
        co_await refreshStatus(self);
        if (self->current())
            self->refreshToken(StaffUpload::renewalName(Table::Staff), chain); // not awaited
        co_return;
    }
    if (batch.refused()) {
        ParentClass::api_logs(StaffUpload::path(Table::Staff), QString::fromUtf8(batch.body)); // not awaited
        co_await refreshStatus(self);
        co_return;
    }

    if (!chain)
        co_return;
    if (self->value) {
        handOn([self] { self->sendStaff(true); });
        co_return;
    }
    // A step that had rows refreshes the status before attendance.
    if (batch.pending) {
        co_await refreshStatus(self);
        if (!self->current())
            co_return;
    }
    handOn([self] { self->attendanceAPI(true); });
}

QCoro::Task<> BackupService::attendanceAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup attendanceAPI"));
    const RunLink link(*this);
    if (UploadFrame::blocked())
        co_return;
    const ManualBatch batch = co_await sendBatch(self, Table::Attendance, chain);
    if (!batch.goOn)
        co_return;
    if (batch.code == 401) {
        self->refreshToken(StaffUpload::renewalName(Table::Attendance), chain); // not awaited
        co_return;
    }
    if (batch.refused()) {
        ParentClass::api_logs(StaffUpload::path(Table::Attendance), QString::fromUtf8(batch.body)); // not awaited
        co_await refreshStatus(self);
        co_return;
    }

    if (!chain)
        co_return;
    if (self->value) {
        handOn([self] { self->attendanceAPI(true); });
        co_return;
    }
    // Only an acknowledged last batch refreshes the status before salary.
    if (batch.acknowledged()) {
        co_await refreshStatus(self);
        if (!self->current())
            co_return;
    }
    handOn([self] { self->sendSalary(true); });
}

QCoro::Task<> BackupService::sendSalary(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendSalary"));
    const RunLink link(*this);
    if (UploadFrame::blocked())
        co_return;
    const ManualBatch batch = co_await sendBatch(self, Table::Salary, chain);
    if (!batch.goOn)
        co_return;
    // Every answer refreshes the status first.
    if (batch.code != 0) {
        co_await refreshStatus(self);
        if (!self->current())
            co_return;
    }
    if (batch.code == 401) {
        self->refreshToken(StaffUpload::renewalName(Table::Salary), chain); // not awaited
        co_return;
    }
    if (batch.refused()) {
        // A refused payment does not hold up the photos.
        if (chain)
            handOn([self] { self->sendImagesToStorage(); });
        ParentClass::api_logs(StaffUpload::path(Table::Salary), QString::fromUtf8(batch.body)); // not awaited
        co_return;
    }

    if (!chain)
        co_return;
    if (self->value)
        handOn([self] { self->sendSalary(true); });
    else
        handOn([self] { self->sendImagesToStorage(); });
}
