// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reportperiodservice.h"

QCoro::Task<QString> ReportPeriodService::firstAndLastEntry()
{
    co_return QString();
}
