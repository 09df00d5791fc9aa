// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of items and stock moves: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::socketInventoryData(QJsonArray records)
{
    Q_UNUSED(records);
    inventoryGuard = false;
    co_return;
}

QCoro::Task<> ParentClass::socketStockData(QJsonArray records)
{
    Q_UNUSED(records);
    stockGuard = false;
    co_return;
}
