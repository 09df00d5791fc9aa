// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::generateExampleDocument(bool detailed)
{
    Q_UNUSED(detailed)
    co_return;
}

QCoro::Task<> CashReportService::preDate_generateExampleDocument()
{
    co_return;
}

void CashReportService::closePDF() {}

void CashReportService::cancelHomeReport() {}
