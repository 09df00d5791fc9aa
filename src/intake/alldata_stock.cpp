// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of items and stock moves: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::socketInventoryData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveItems(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::socketStockData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveStock(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
