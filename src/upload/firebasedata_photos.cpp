// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> FirebaseData::cashImagesAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("cashImagesAPI"));
    const UploadTrace trace(QStringLiteral("cashImagesAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { invoiceAPI(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::invoiceImagesAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("invoiceImagesAPI"));
    const UploadTrace trace(QStringLiteral("invoiceImagesAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { stockImagesAPI(run); });
    co_return;
}

QCoro::Task<> FirebaseData::stockImagesAPI(Run run)
{
    run = runFor(std::move(run), QStringLiteral("stockImagesAPI"));
    const UploadTrace trace(QStringLiteral("stockImagesAPI"));
    // Not built yet: the chain ends.
    co_await backupStatus();
}
