// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The item lists: order, search and list actions.
#include "allstockservice.h"

void AllStockService::setItemList(QList<ItemModel> items)
{
    allItems = items;
    shownItems = items;
}

void AllStockService::loadAllItemsData(QString sort)
{
    sortKey = sort;
    setDataAdapter();
}

void AllStockService::setDataAdapter()
{
    isLoading = false;
    notifyListeners();
}

void AllStockService::Search(QString) {}
void AllStockService::filterSearchResults(QString) {}
void AllStockService::clearSearch() {}
QCoro::Task<> AllStockService::getlowStockItems() { co_return; }
void AllStockService::showReportButton(QString, QString) {}
void AllStockService::generateExampleDocument() {}

void AllStockService::setSorting(QString sort)
{
    chosenSort = sort;
    notifyListeners();
}

void AllStockService::filterData(QString sort)
{
    loadAllItemsData(sort);
}
