// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::getCashRegisterPaginatedByBusinessId()
{
    co_return;
}
