// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> BackupService::businessAPI()
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup businessAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->newbApi({}); });
    co_return;
}

QCoro::Task<> BackupService::newbApi(QList<QVariantMap> rows)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup newbApi"));
    Q_UNUSED(rows)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->clientAPI(); });
    co_return;
}

QCoro::Task<> BackupService::clientAPI()
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup clientAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->newClientApi({}); });
    co_return;
}

QCoro::Task<> BackupService::newClientApi(QList<QVariantMap> rows)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup newClientApi"));
    Q_UNUSED(rows)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->transactionAPI(true); });
    co_return;
}
