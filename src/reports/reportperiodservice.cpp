// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reportperiodservice.h"

#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

QCoro::Task<QString> ReportPeriodService::firstAndLastEntry()
{
    co_return QString();
}

QString ReportPeriodService::dayText(QDate day)
{
    return DatePattern(TextForm::kStorageDay).format(day);
}

QString ReportPeriodService::dayLabel(const QString &dayText)
{
    // A bound may carry the pickers' " 00:00:00.000"; only its day is read.
    return ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kReportDate,
                                             dayText.left(10));
}

std::optional<QDate> ReportPeriodService::leadingDay(const QString &text)
{
    // Stored times nearly always hold the exact form; the lenient reading
    // takes the rest ("2024-3-5", a day with a time of any form).
    if (const std::optional<QDate> exact = DatePattern::leadingDay(text))
        return exact;
    static const DatePattern pattern(TextForm::kStorageDay);
    if (const auto read = pattern.parse(text))
        return read->date();
    return std::nullopt;
}

void ReportPeriodService::setSingleDay(QDate day)
{
    const Fields f = periodFields();
    const QString text = dayText(day);
    *f.startDate = text;
    *f.endDate = text;
    *f.endLabel = dayLabel(text);
    *f.startLabel = *f.endLabel;
}

void ReportPeriodService::labelPeriodEnds()
{
    const Fields f = periodFields();
    *f.startLabel = dayLabel(*f.startDate);
    *f.endLabel = dayLabel(*f.endDate);
}
