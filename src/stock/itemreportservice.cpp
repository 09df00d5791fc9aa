// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemreportservice.h"
#include "stocklog.h"

#include <appclock.h>
#include <reportfilters.h>
#include <s.h>

#include <QDebug>

ItemReportService::ItemReportService(QObject *parent)
    : QObject(parent)
    , startLabel(S::of().start())
    , endLabel(S::of().end())
    , periodFrom(AppClock::now())
    , periodTo(periodFrom)
{
}

QCoro::Task<> ItemReportService::LoadData()
{
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        loadDateWiseData(); // not awaited
        co_return;
    }
    startLabel = S::of().start();
    endLabel = S::of().end();
    qCDebug(lcStock) << metaObject()->className() << "the whole report (rows not built yet)";
    emit changed();
}

QCoro::Task<> ItemReportService::loadDateWiseData()
{
    if (!startDate.isEmpty() && !endDate.isEmpty())
        labelPeriodEnds();
    qCDebug(lcStock) << metaObject()->className() << "period" << startDate << endDate;
    emit changed();
    co_return;
}

QCoro::Task<> ItemReportService::singleDate(QDate day, QObject *context)
{
    Q_UNUSED(context)
    setSingleDay(day);
    loadDateWiseData(); // not awaited
    co_return;
}

QDate ItemReportService::getFirstDayOfWeek(QDate day) const
{
    return ReportFilters::firstDayOfWeek(day);
}

QDate ItemReportService::getLastDayOfWeek(QDate day) const
{
    return ReportFilters::lastDayOfWeek(day);
}

ReportPeriodService::Fields ItemReportService::periodFields()
{
    return {&periodName, &startDate, &endDate, &startLabel, &endLabel, &periodFrom, &periodTo};
}

QCoro::Task<QDate> ItemReportService::firstDayOfWeek(QDate day)
{
    co_return getFirstDayOfWeek(day);
}

QCoro::Task<QDate> ItemReportService::lastDayOfWeek(QDate day)
{
    co_return getLastDayOfWeek(day);
}
