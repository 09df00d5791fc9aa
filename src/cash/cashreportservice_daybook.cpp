// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <appclock.h>
#include <reportfilters.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>

#include <QDebug>

#include <exception>

QCoro::Task<> CashReportService::getData()
{
    qCDebug(lcCash) << "cash register: the day lists are not built yet";
    co_return;
}

void CashReportService::runOpeningStep()
{
    getData(); // not awaited
}

QCoro::Task<> CashReportService::loadDateWiseData(QPointer<QObject> context)
{
    Q_UNUSED(context)
    labelPeriodEnds();
    qCDebug(lcCash) << "cash register: period" << startDate << endDate;
    loadData(context); // not awaited
    co_return;
}

void CashReportService::get(QPointer<QObject> context)
{
    Q_UNUSED(context)
}

QCoro::Task<> CashReportService::loadData(QPointer<QObject> context)
{
    Q_UNUSED(context)
    notifyListeners();
    co_return;
}

void CashReportService::setLoadingTrue()
{
    loading = true;
    notifyListeners();
}

void CashReportService::setLoadingFalse()
{
    loading = false;
    notifyListeners();
}

QCoro::Task<> CashReportService::singleDate(QDate day, QPointer<QObject> context)
{
    notePickedDay(day);
    setSingleDay(day);
    loadDateWiseData(context); // not awaited
    co_return;
}

QDate CashReportService::getFirstDayOfWeek(QDate day) const
{
    return ReportFilters::firstDayOfWeek(day);
}

QDate CashReportService::getLastDayOfWeek(QDate day) const
{
    return ReportFilters::lastDayOfWeek(day);
}

ReportPeriodService::Fields CashReportService::periodFields()
{
    return {&periodName, &startDate, &endDate, &startLabel, &endLabel,
            &periodFrom, &periodTo,  &periodLabel};
}

void CashReportService::periodReload()
{
    loadDateWiseData(ReportFilters::opener()); // not awaited
}

void CashReportService::dateWiseReload()
{
    periodReload();
}

void CashReportService::fullReload()
{
    // All sets the first and last entry's days as the period.
    periodReload();
}

void CashReportService::singleDate(QDate day)
{
    singleDate(day, ReportFilters::opener()); // not awaited
}

QCoro::Task<QDate> CashReportService::firstDayOfWeek(QDate day)
{
    co_return getFirstDayOfWeek(day);
}

QCoro::Task<QDate> CashReportService::lastDayOfWeek(QDate day)
{
    co_return getLastDayOfWeek(day);
}

QCoro::Task<QString> CashReportService::firstAndLastEntry()
{
    QString answer;
    try {
        answer = SQLHelper::getFirstAndLastEntry(Session::businessId);
    } catch (const std::exception &failure) {
        qCDebug(lcCash) << "cash register: first and last entry:" << failure.what();
    }
    co_return answer;
}
