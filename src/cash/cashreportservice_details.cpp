// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::cashDetails_get(QString id, QPointer<QObject> context)
{
    Q_UNUSED(id)
    Q_UNUSED(context)
    co_return;
}

QCoro::Task<> CashReportService::cashDetails_getData()
{
    co_return;
}

void CashReportService::CancleshowCash_details() {}
