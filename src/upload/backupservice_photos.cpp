// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>

QCoro::Task<> BackupService::sendImagesToStorage()
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendImagesToStorage"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->transactionImagesAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::transactionImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup transactionImagesAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->cashImagesAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::cashImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup cashImagesAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->stockImagesAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::stockImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup stockImagesAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->invoiceImagesAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::invoiceImagesAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup invoiceImagesAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UiBridge::hideProgress();
    co_return;
}

QCoro::Task<> BackupService::getUrl(ImageModel row, QString address)
{
    Q_UNUSED(row)
    Q_UNUSED(address)
    co_return;
}
