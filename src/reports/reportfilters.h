// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class ReportPeriodService;

// The report-duration dialog: one design, five members, each driving the
// period of one report's service. The dialog keeps no state of its own; it
// marks the service's last choice, writes the period and starts the reload.
class ReportFilters
{
public:
    ReportFilters() = delete;

    enum class Member { CashRegister, BusinessReport, PartyReport, StockItems, ItemLedger };

    // Each opens the dialog over `context` and returns at once.
    static void cashRegisterReportFilter(QWidget *context, ReportPeriodService *service);
    static void ReportFiltersClass(QWidget *context, ReportPeriodService *service);
    static void CustomerReportFiltersClass(QWidget *context, ReportPeriodService *service);
    static void ItemReportFilter(QWidget *context, ReportPeriodService *service);
    static void ItemledgerReportFilter(QWidget *context, ReportPeriodService *service);

    // The screen that opened a dialog last; later pickers open over it.
    static QWidget *opener();

    // The week of `day` by the reports' rule: Sunday to Saturday, a Monday
    // starting its own week, a Sunday ending the week before.
    static QDate firstDayOfWeek(QDate day);
    static QDate lastDayOfWeek(QDate day);

    // A date picker shown in English with Cancel and OK; the initial date is
    // clamped into [first, last]. Nothing when cancelled.
    struct PickerSpec
    {
        QString title;      // empty: the picker's own
        QDate first;
        QDate initial;
        QDate last;
    };
    using PickerAnswer = std::function<void(std::optional<QDate>)>;
    static void pickDate(QWidget *over, PickerSpec spec, PickerAnswer answer);
};
