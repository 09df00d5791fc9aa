// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of the business's items and stock moves.
#include "allstockservice.h"

QCoro::Task<> AllStockService::getInventoryPaginatedByBusinessId() { co_return; }
QCoro::Task<> AllStockService::getInventoryPaginatedByBusinessIdPagination(QString) { co_return; }
QCoro::Task<> AllStockService::getStockPaginatedByMultipleInventoryId() { co_return; }
QCoro::Task<> AllStockService::getStockPaginatedByMultipleInventoryIdPagination(QString) { co_return; }
QCoro::Task<bool> AllStockService::saveItems(QJsonArray) { co_return false; }
QCoro::Task<bool> AllStockService::saveStock(QJsonArray) { co_return false; }
QCoro::Task<> AllStockService::refreshToken(QString, QString) { co_return; }
QCoro::Task<> AllStockService::reloadData() { co_return; }
void AllStockService::dismissProgressDialog() {}
