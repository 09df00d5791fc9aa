// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of items and stock moves; only the
// live road tells the stock screens.
#include "alldata.h"
#include "intakeroads.h"

#include <mergeslices.h>
#include <sqlhelper.h>

// Merges items and stock moves, each kind over two roads: a change-feed page in one call, a
// re-download page in awaited slices. Both roads of a kind end in the same SQLHelper merge and
// differ only in the context they hand it.
MergeSupport::PageResult AllData::feedItemPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("items", context.road, SQLHelper::mergeItemsPage(records, context));
}

QCoro::Task<> AllData::socketInventoryData(QJsonArray records)
{
    feedItemPage(records);
    co_return;
}

// Has to finish for every business before the stock step starts: that step's POST body lists the
// ids from SQLHelper::getItemsServerIdList, which is why kSteps holds items at 4 and stock at 5.
QCoro::Task<> AllData::saveItems(QJsonArray records)
{
    // Read before the co_await, while AllData::businessIndex still points at the business this
    // page belongs to. With index 1 of 3, each slice gets the second business as parent.
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeItemsPage(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    IntakeRoads::logPage("items", context.road, result);
}

MergeSupport::PageResult AllData::feedStockPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("stock moves", context.road, SQLHelper::mergeStockPage(records, context));
}

QCoro::Task<> AllData::socketStockData(QJsonArray records)
{
    feedStockPage(records);
    co_return;
}

QCoro::Task<> AllData::saveStock(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeStockPage(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    // One line for the whole page, after its last slice. An exception skips it and reaches
    // handlePage, which ends the chain.
    IntakeRoads::logPage("stock moves", context.road, result);
}
