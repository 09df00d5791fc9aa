// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdf.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

PDF::PDF(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partiesPdf"));
    NotBuiltPane::fill(this, QStringLiteral("partiesPdfNotBuilt"), QStringLiteral("Parties PDF"));
}

void PDF::setService(HomeClassService *service)
{
    m_service = service;
}
