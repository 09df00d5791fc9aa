// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

void CashReportService::showPreDate(QString day, QPointer<QObject> context)
{
    Q_UNUSED(day)
    Q_UNUSED(context)
}

QCoro::Task<> CashReportService::preDate_get(QPointer<QObject> context, QString businessId, QString day)
{
    Q_UNUSED(context)
    Q_UNUSED(businessId)
    Q_UNUSED(day)
    co_return;
}

QCoro::Task<> CashReportService::preDate_getData()
{
    co_return;
}

QCoro::Task<> CashReportService::preDate_setTotals()
{
    co_return;
}

void CashReportService::preDate_setLoadingTrue()
{
    dayLoading = true;
    notifyListeners();
}

void CashReportService::preDate_setLoadingFalse()
{
    dayLoading = false;
    notifyListeners();
}

void CashReportService::preDate_Search(const QString &text)
{
    Q_UNUSED(text)
}

void CashReportService::preDate_clearSearch() {}

void CashReportService::showCashInoutGreen() {}

void CashReportService::showCashInoutRed() {}

void CashReportService::showCash_details(const QString &id)
{
    Q_UNUSED(id)
}
