// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::Cash_InOut_btnSaveClick(QPointer<QObject> context)
{
    Q_UNUSED(context)
    co_return;
}
