// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> FirebaseData::transactionAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("transactionAPI"));
    const UploadTrace trace(QStringLiteral("transactionAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { cashRegisterAPI(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::cashRegisterAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("cashRegisterAPI"));
    const UploadTrace trace(QStringLiteral("cashRegisterAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { ParentClass::sendImagesToStorage(true, run); });
    co_return;
}
