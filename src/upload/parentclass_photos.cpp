// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The automatic photo pass and the ledger-photo step of the shared utility class.
#include "firebasedata.h"
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadlog.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QDebug>

QCoro::Task<> ParentClass::sendImagesToStorage(bool chain, std::shared_ptr<UploadContext> run)
{
    run = FirebaseData::runFor(std::move(run), QStringLiteral("sendImagesToStorage"));
    const UploadTrace trace(QStringLiteral("sendImagesToStorage"));
    // Not built yet: the chain goes on.
    if (chain)
        UploadFrame::handOn([run] { FirebaseData::cashImagesAPI(true, run); });
    co_return;
}

QCoro::Task<> ParentClass::getUrl(ImageModel row, QString address, std::shared_ptr<UploadContext> run)
{
    Q_UNUSED(row)
    Q_UNUSED(address)
    Q_UNUSED(run)
    co_return;
}

QCoro::Task<> ParentClass::transactionImagesAPI(bool chain, std::shared_ptr<UploadContext> run)
{
    run = FirebaseData::runFor(std::move(run), QStringLiteral("transactionImagesAPI"));
    const UploadTrace trace(QStringLiteral("transactionImagesAPI"));
    // Not built yet: the chain goes on.
    if (chain)
        UploadFrame::handOn([run] { FirebaseData::cashImagesAPI(true, run); });
    co_return;
}
