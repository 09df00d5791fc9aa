// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerpdf.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

CustomerPDF::CustomerPDF(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerPdf"));
    NotBuiltPane::fill(this, QStringLiteral("customerPdfNotBuilt"), QStringLiteral("Party statement"));
}

void CustomerPDF::setService(HomeClassService *service)
{
    m_service = service;
}
