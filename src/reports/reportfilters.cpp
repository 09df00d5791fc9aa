// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reportfilters.h"
#include "reportperiodservice.h"
#include "reportslog.h"

#include <QWidget>

namespace {
QPointer<QWidget> g_opener;
}

void ReportFilters::cashRegisterReportFilter(QWidget *context, ReportPeriodService *) { g_opener = context; }
void ReportFilters::ReportFiltersClass(QWidget *context, ReportPeriodService *) { g_opener = context; }
void ReportFilters::CustomerReportFiltersClass(QWidget *context, ReportPeriodService *) { g_opener = context; }
void ReportFilters::ItemReportFilter(QWidget *context, ReportPeriodService *) { g_opener = context; }
void ReportFilters::ItemledgerReportFilter(QWidget *context, ReportPeriodService *) { g_opener = context; }

QWidget *ReportFilters::opener()
{
    return g_opener;
}

QDate ReportFilters::firstDayOfWeek(QDate day)
{
    return day;
}

QDate ReportFilters::lastDayOfWeek(QDate day)
{
    return day;
}

void ReportFilters::pickDate(QWidget *, PickerSpec, PickerAnswer answer)
{
    answer(std::nullopt);
}
