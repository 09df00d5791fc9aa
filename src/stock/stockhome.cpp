// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockhome.h"

#include "allstockservice.h"

#include <notbuiltpane.h>

StockHome::StockHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new AllStockService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("stockhome"), QStringLiteral("Stock book"));
}
