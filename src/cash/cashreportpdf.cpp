// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportpdf.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

CashReportPDF::CashReportPDF(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("cashReportPdf"), QStringLiteral("Cashbook statement"));
}

void CashReportPDF::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &CashReportService::changed, this, &CashReportPDF::rebuild);
    rebuild();
}

void CashReportPDF::rebuild() {}
