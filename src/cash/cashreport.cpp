// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreport.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

CashReport::CashReport(QWidget *parent)
    : QWidget(parent)
    , m_service(new CashReportService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("cashreport"), QStringLiteral("Cash register"));
}
