// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstockservice.h"
#include "stocklog.h"

#include <QDebug>

AllStockService::AllStockService(QObject *parent)
    : QObject(parent)
{
}

AllStockService::~AllStockService() = default;

void AllStockService::notifyListeners()
{
    if (!m_disposed)
        emit changed();
}

void AllStockService::dispose()
{
    m_disposed = true;
}

void AllStockService::startSection() {}

QCoro::Task<> AllStockService::homeResume()
{
    qCDebug(lcStock) << "stock book: the item lists are not built yet";
    co_return;
}

void AllStockService::runOpeningStep()
{
    homeResume(); // not awaited
}

void AllStockService::showInOutButton(QMap<QString, QString> args)
{
    entryFormArgs = args;
    notifyListeners();
}

void AllStockService::loadDetails(QString entryId)
{
    selectedEntryId = entryId;
    notifyListeners();
}

void AllStockService::closePDF() {}
void AllStockService::cancleService() {}
void AllStockService::openDetailReport() {}
void AllStockService::newEntry() {}
void AllStockService::showEditInout() {}
void AllStockService::closeDetails() {}
void AllStockService::inventoryEvent() {}
void AllStockService::stockEvent() {}
void AllStockService::refRef() {}
