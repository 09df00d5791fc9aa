// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfbusinessreport.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

PdfBusinessReport::PdfBusinessReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pdfBusinessReport"));
    NotBuiltPane::fill(this, QStringLiteral("pdfBusinessReportNotBuilt"), QStringLiteral("Business report PDF"));
}

void PdfBusinessReport::setService(HomeClassService *service)
{
    m_service = service;
}
