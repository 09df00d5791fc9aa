// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerreport.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

CustomerReport::CustomerReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerReport"));
    NotBuiltPane::fill(this, QStringLiteral("customerReportNotBuilt"), QStringLiteral("Party report"));
}

void CustomerReport::setService(HomeClassService *service)
{
    m_service = service;
}
