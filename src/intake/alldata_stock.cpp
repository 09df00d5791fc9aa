// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of items and stock moves; only the
// live road tells the stock screens.
#include "alldata.h"
#include "intakeroads.h"

#include <sqlhelper.h>

QCoro::Task<> AllData::socketInventoryData(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    IntakeRoads::logPage("items", context.road, SQLHelper::mergeItemsPage(records, context));
    co_return;
}

QCoro::Task<> AllData::saveItems(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    IntakeRoads::logPage("items", context.road, SQLHelper::mergeItemsPage(records, context));
    co_return;
}

QCoro::Task<> AllData::socketStockData(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    IntakeRoads::logPage("stock moves", context.road, SQLHelper::mergeStockPage(records, context));
    co_return;
}

QCoro::Task<> AllData::saveStock(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    IntakeRoads::logPage("stock moves", context.road, SQLHelper::mergeStockPage(records, context));
    co_return;
}
