// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> FirebaseData::sendStaff(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("sendStaff"));
    const UploadTrace trace(QStringLiteral("sendStaff"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { attendanceAPI(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::attendanceAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("attendanceAPI"));
    const UploadTrace trace(QStringLiteral("attendanceAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { sendSalary(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::sendSalary(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("sendSalary"));
    const UploadTrace trace(QStringLiteral("sendSalary"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { invoiceImagesAPI(true, run); });
    co_return;
}
