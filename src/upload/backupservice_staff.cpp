// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backupservice.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> BackupService::sendStaff(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendStaff"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->attendanceAPI(true); });
    co_return;
}

QCoro::Task<> BackupService::attendanceAPI(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup attendanceAPI"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->sendSalary(true); });
    co_return;
}

QCoro::Task<> BackupService::sendSalary(bool chain)
{
    const auto self = shared_from_this();
    const UploadTrace trace(QStringLiteral("backup sendSalary"));
    Q_UNUSED(chain)
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    UploadFrame::handOn([self] { self->sendImagesToStorage(); });
    co_return;
}
