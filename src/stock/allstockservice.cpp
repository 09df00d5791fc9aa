// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstockservice.h"
#include "stocklog.h"

#include <QDebug>

AllStockService::AllStockService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> AllStockService::homeResume()
{
    qCDebug(lcStock) << "stock book: the item lists are not built yet";
    co_return;
}

void AllStockService::runOpeningStep()
{
    homeResume(); // not awaited
}

void AllStockService::setSorting(QString sort)
{
    currentSort = sort;
    lastSort = sort;
    emit changed();
}

void AllStockService::filterData(QString sort)
{
    currentSort = sort;
    qCDebug(lcStock) << "stock book: sort" << sort << "(the item list is not built yet)";
    emit changed();
}
