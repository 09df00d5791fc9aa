// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <staffmodel.h>

#include <QString>

#include <optional>

// The rates and the fields of the overtime and late-fine sheets. The board's
// and the ledger's services both carry one, so the sheets read and edit the
// same members whichever pane opened them. The six fields hold the texts the
// sheet's inputs show; the sheet writes them back on each edit.
class StaffSheetState
{
public:
    // The chosen member's rates; unset until prepared (per hour and per
    // minute stay unset when zero working hours leave none).
    std::optional<double> perDayRate;
    std::optional<double> perHourRate;
    std::optional<double> perMinuteRate;
    // The member's salary and working hours as the row held them, and read.
    QString salaryText;
    QString workingHoursText;
    std::optional<double> salaryValue;
    std::optional<double> workingHoursValue;

    QString overtimeWageController;
    QString overtimeHoursController;
    QString overtimeMinutesController;
    QString lateWageController;
    QString lateHoursController;
    QString lateMinutesController;

    QString overtimeAmountText;
    QString lateAmountText;
    QString overtimeFormulaText = QStringLiteral("0");
    QString lateFormulaText = QStringLiteral("0");

    // The last computation of either sheet; a save takes these.
    double sheetAmount = 0;
    QString sheetHoursText;
    QString sheetMinutesText;

    // What a day's late fine or overtime stores: its amount and "h:m" time.
    struct Entry
    {
        double amount = 0;
        QString time;
    };

    // The day menu's start: wages empty, hours and minutes "0".
    void resetTimeFields();
    // The rates of the row's member on `day` ("yyyy-MM-dd") and both wage
    // fields; false, changing nothing, when the salary, the working hours or
    // the day does not read.
    bool prepareRates(const StaffModel &row, const QString &day);
    // The sheet from the day's stored late fine or overtime, when it has one.
    void prefillLateFine(const StaffModel &row);
    void prefillOvertime(const StaffModel &row);
    // The sheet's amount, amount text and formula from its fields and rates;
    // false, changing nothing, when hours or minutes are not whole numbers.
    bool CalculateLate();
    bool Calculate();

    // The checks before a save: "Please Enter Valid Time", "Please Enter
    // Valid Wage", or the empty text when the sheet may be saved.
    QString lateProblem() const;
    QString overtimeProblem() const;
    // The last computation as the entry to store.
    Entry sheetEntry() const;

    // The day menu's sheet fields: time fields reset, the rates of the row's
    // member on `day`, and the day's stored overtime (else its late fine)
    // prefilled, neither on a paid holiday. False when the rates don't read.
    bool prepareDaySheet(const StaffModel &row, const QString &day);
    // A sheet's save button: true when its fields may be saved; otherwise
    // false, after the sheet's message.
    bool acceptsSave(bool lateFine) const;

private:
    bool compute(const QString &hoursField, const QString &minutesField, const QString &wageField,
                 bool isLateFine);
    void prefill(const QString &storedTime, const QString &storedAmount, QString &hoursField,
                 QString &minutesField, QString &wageField);
};
