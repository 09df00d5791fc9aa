// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> FirebaseData::invoiceAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("invoiceAPI"));
    const UploadTrace trace(QStringLiteral("invoiceAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { itemsAPI(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::itemsAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("itemsAPI"));
    const UploadTrace trace(QStringLiteral("itemsAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { stockAPI(true, run); });
    co_return;
}

QCoro::Task<> FirebaseData::stockAPI(bool chain, Run run)
{
    run = runFor(std::move(run), QStringLiteral("stockAPI"));
    const UploadTrace trace(QStringLiteral("stockAPI"));
    // Not built yet: the chain goes on.
    if (UploadFrame::blocked())
        co_return;
    if (chain)
        UploadFrame::handOn([run] { sendStaff(true, run); });
    co_return;
}
