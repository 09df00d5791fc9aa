// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockledger.h"

#include <notbuiltpane.h>

StockLedger::StockLedger(QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_itemId(std::move(itemId))
{
    NotBuiltPane::fill(this, QStringLiteral("stockLedger"), QStringLiteral("Item ledger"));
}

void StockLedger::setService(AllStockService *service)
{
    m_service = service;
}
