// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <QDebug>

CashReportService::CashReportService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> CashReportService::getData()
{
    qCDebug(lcCash) << "cash register: the day lists are not built yet";
    co_return;
}

void CashReportService::runOpeningStep()
{
    getData(); // not awaited
}
