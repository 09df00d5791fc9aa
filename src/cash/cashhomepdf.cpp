// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashhomepdf.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

CashHomePDF::CashHomePDF(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("cashHomePdf"), QStringLiteral("One-day statement"));
}

void CashHomePDF::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &CashReportService::changed, this, &CashHomePDF::rebuild);
    rebuild();
}

void CashHomePDF::rebuild() {}
