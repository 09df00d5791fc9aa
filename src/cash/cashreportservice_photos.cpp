// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::getImages()
{
    co_return;
}

QCoro::Task<> CashReportService::Cash_InOut_showSavedImages()
{
    co_return;
}

QCoro::Task<> CashReportService::saveImagesPath(QString ownerId, QString ownerRecordPath,
                                                QString saveTime)
{
    Q_UNUSED(ownerId)
    Q_UNUSED(ownerRecordPath)
    Q_UNUSED(saveTime)
    co_return;
}

QCoro::Task<> CashReportService::cashDetails_showSavedImages()
{
    co_return;
}
