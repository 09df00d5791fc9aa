// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreporttypedialog.h"

#include "cashreportservice.h"

void CashReportTypeDialog::open(QWidget *over, CashReportService *service)
{
    Q_UNUSED(over)
    Q_UNUSED(service)
}
