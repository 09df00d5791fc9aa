// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> BackupService::invoiceAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup invoiceAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->itemsAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::itemsAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup itemsAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->stockAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::stockAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup stockAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->sendStaff(true); });
    co_return;
}
