// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "silvercustomerreport.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

SilverCustomerReport::SilverCustomerReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("silverCustomerReport"));
    NotBuiltPane::fill(this, QStringLiteral("silverCustomerReportNotBuilt"), QStringLiteral("Business report"));
}

void SilverCustomerReport::setService(HomeClassService *service)
{
    m_service = service;
}
