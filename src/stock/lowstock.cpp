// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lowstock.h"

#include <notbuiltpane.h>

LowStock::LowStock(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("lowstock"), QStringLiteral("LowStock"));
}

void LowStock::setService(AllStockService *service)
{
    m_service = service;
}
