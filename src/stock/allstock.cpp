// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstock.h"

#include <notbuiltpane.h>

AllStock::AllStock(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("allstock"), QStringLiteral("AllStock"));
}

void AllStock::setService(AllStockService *service)
{
    m_service = service;
}
