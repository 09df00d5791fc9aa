// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The add-item dialog and the unit catalogue.
#include "allstockservice.h"

void AllStockService::addItemdialog(QObject *) {}
QCoro::Task<> AllStockService::addItemSave() { co_return; }

void AllStockService::getItems(QString mode)
{
    addItemMode = mode;
    notifyListeners();
}

void AllStockService::selectUnit(const ItemModel &unit)
{
    unitController = unit.name;
    selectedUnit = unit.unit;
    notifyListeners();
}

QCoro::Task<> AllStockService::neverSatisfied(AllStockService *) { co_return; }
