// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "stockuploads.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>

#include <QDebug>

namespace {

using Member = QCoro::Task<> (BackupService::*)(bool);

// Runs the bill, item and stock-move steps of the manual backup through one shared routine,
// runStep, which this record configures. Each run selects rows or continues the pending ones,
// posts one batch and writes the answer back. With `chain` set it then repeats itself while value
// is set, or moves on: bills to items, items to stock moves, stock moves to staff.
struct ManualStep
{
    // Only the address is kept, so the table must outlive the suspended step.
    const StockTable *table;
    // Bills always take the wide selection, on a shorter time-out, and
    // refresh the pane at the end of every run, failures included; items
    // and stock moves only after an acknowledgement or when nothing went.
    bool billRules;
    Member again;
    Member next;
};

// Step and self are taken by value because the callers pass temporaries; references to them would
// dangle after the first suspension.
QCoro::Task<> runStep(ManualStep step, bool chain, std::shared_ptr<BackupService> self)
{
    const StockTable &table = *step.table;
    const UploadTrace trace(QStringLiteral("backup ") + table.stepName);
    const BackupService::RunLink link(*self);
    if (UploadFrame::blocked())
        co_return;
    const auto stop = [&self, &step] {
        self->value = false;
        if (step.billRules)
            self->backupStatus(); // not awaited
    };

    const bool batching = self->getAutoStatus();
    // The condition reads as (billRules || batching), so bills use wide() even when batching is
    // off.
    if (!self->value)
        self->pendingRows = step.billRules || batching ? table.wide() : table.plain();
    QList<QVariantMap> rows = UploadFrame::takeBatch(*self, batching);
    self->notifyListeners();
    const UploadBatch batch = StockUploads::batchOf(table, std::move(rows));

    if (!batch.isEmpty()) {
        const int timeoutMs = step.billRules ? UploadFrame::manualBillTimeoutMs : UploadFrame::manualTimeoutMs;
        const UploadAnswer answer = co_await self->post(table.path, batch.body, timeoutMs);
        if (!self->current())
            co_return;
        if (!answer.answered()) {
            UploadFrame::reportFailure(answer);
            stop();
            co_return;
        }
        const int code = answer.codeOf(table.codeAsText);
        if (code == 401) {
            self->value = false;
            self->refreshToken(table.stepName, chain); // not awaited
            co_return;
        }
        if (code != 200) {
            ParentClass::api_logs(table.path, QString::fromUtf8(answer.body)); // not awaited
            stop();
            co_return;
        }
        StockUploads::writeBack(table, answer, batch);
    }

    self->backupStatus(); // not awaited
    if (!chain) {
        self->value = false;
        co_return;
    }
    // For bills, value true leads back to invoiceAPI with the rest of pendingRows, and value false
    // leads to itemsAPI, which selects its own rows.
    const Member following = self->value ? step.again : step.next;
    self->handOn([self, following] { (self.get()->*following)(true); });
}

} // namespace

QCoro::Task<> BackupService::invoiceAPI(bool chain)
{
    return runStep({&StockUploads::bills(), true, &BackupService::invoiceAPI, &BackupService::itemsAPI},
                   chain, shared_from_this());
}

QCoro::Task<> BackupService::itemsAPI(bool chain)
{
    return runStep({&StockUploads::items(), false, &BackupService::itemsAPI, &BackupService::stockAPI},
                   chain, shared_from_this());
}

QCoro::Task<> BackupService::stockAPI(bool chain)
{
    return runStep({&StockUploads::moves(), false, &BackupService::stockAPI, &BackupService::sendStaff},
                   chain, shared_from_this());
}
