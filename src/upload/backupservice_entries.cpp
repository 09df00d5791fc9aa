// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> BackupService::transactionAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup transactionAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->cashRegisterAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::cashRegisterAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup cashRegisterAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->invoiceAPI(true); });
    co_return;
}
