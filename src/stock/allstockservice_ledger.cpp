// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The item ledger.
#include "allstockservice.h"

void AllStockService::loadLedger(QString itemId)
{
    selectedItemId = itemId;
    notifyListeners();
}

QCoro::Task<> AllStockService::getData(QString) { co_return; }
QCoro::Task<> AllStockService::setTotal() { co_return; }
void AllStockService::deleteDialog(QObject *) {}
QCoro::Task<> AllStockService::deletData() { co_return; }
void AllStockService::showItemProfile() {}
void AllStockService::closeProfile() {}
