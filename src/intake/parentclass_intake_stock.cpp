// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of items and stock moves: every record that is not this
// device's and did not fail tells the stock screens once.
#include "intakeroads.h"

#include <bustopics.h>
#include <parentclass.h>
#include <sqlhelper.h>

#include <QScopeGuard>

namespace {

void announceEach(const MergeSupport::PageResult &result, int announced, const QString &topic)
{
    if (!result.committed)
        return;
    for (int i = 0; i < announced; ++i)
        IntakeRoads::announce(topic);
}

} // namespace

QCoro::Task<> ParentClass::socketInventoryData(QJsonArray records)
{
    const auto release = qScopeGuard([] { ParentClass::inventoryGuard = false; });
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    int announced = 0;
    const MergeSupport::PageResult result = SQLHelper::mergeItemsPage(records, context, &announced);
    IntakeRoads::logPage("items", context.road, result);
    announceEach(result, announced, BusTopics::inventoryEvent);
    co_return;
}

QCoro::Task<> ParentClass::socketStockData(QJsonArray records)
{
    const auto release = qScopeGuard([] { ParentClass::stockGuard = false; });
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    int announced = 0;
    const MergeSupport::PageResult result = SQLHelper::mergeStockPage(records, context, &announced);
    IntakeRoads::logPage("stock moves", context.road, result);
    announceEach(result, announced, BusTopics::stockEvent);
    co_return;
}
