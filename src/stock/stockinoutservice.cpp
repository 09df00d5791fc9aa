// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinoutservice.h"

#include <appclock.h>

StockInOutService::StockInOutService(QObject *parent)
    : QObject(parent)
    , pickedDate(AppClock::now())
    , timeOfDay(pickedDate.time())
{
}

StockInOutService::~StockInOutService() = default;

void StockInOutService::notifyListeners()
{
    emit changed();
}

QCoro::Task<> StockInOutService::setData(QString, QString, QString, QString, QString, QString,
                                         QPointer<QObject>)
{
    co_return;
}

QCoro::Task<> StockInOutService::getTransaction() { co_return; }
void StockInOutService::startListenInOut() {}
