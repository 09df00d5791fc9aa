// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

QCoro::Task<> CashReportService::setData(QString cashId, QString businessId, QString colour,
                                         QString mode, QString dateText, QPointer<QObject> context)
{
    Q_UNUSED(cashId)
    Q_UNUSED(businessId)
    Q_UNUSED(colour)
    Q_UNUSED(mode)
    Q_UNUSED(dateText)
    Q_UNUSED(context)
    co_return;
}

void CashReportService::resetData() {}

QCoro::Task<> CashReportService::getCashEntry()
{
    co_return;
}

QCoro::Task<> CashReportService::getitemCount()
{
    co_return;
}

void CashReportService::itemsService() {}

void CashReportService::clearSearch() {}
