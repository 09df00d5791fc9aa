// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffsheetstate.h"

#include <parentclass.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>

namespace {

// Holds the rates and input texts behind the overtime and late-fine sheets and turns them into an
// amount to store. prepareDaySheet() is the full start: it resets the fields, has prepareRates()
// derive the rates from the row, then prefills from a stored entry. A prefill replaces the
// per-hour and per-minute rates with those the stored amount implies, and compute() then fills the
// lines. Both sheets share the rates and the last result, so sheetEntry() belongs to whichever was
// computed last, while acceptsSave() looks at the field texts and not at that result.
std::optional<double> stateDecimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> stateWholeOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString problem(const QString &hours, const QString &minutes, const QString &wage)
{
    const auto none = [](const QString &text) {
        const QString t = text.trimmed();
        return t.isEmpty() || t == u"0";
    };
    // One of the two is enough: hours "0" with minutes "30" is a time. The time is checked before
    // the wage, so its message comes first.
    if (none(hours) && none(minutes))
        return QStringLiteral("Please Enter Valid Time");
    if (none(wage))
        return QStringLiteral("Please Enter Valid Wage");
    return {};
}

} // namespace

void StaffSheetState::resetTimeFields()
{
    // Emptied rather than set to "0", because StaffSheetInput takes the prepared rate for an empty
    // wage but would compute with a "0".
    overtimeWageController.clear();
    lateWageController.clear();
    overtimeHoursController = QStringLiteral("0");
    overtimeMinutesController = QStringLiteral("0");
    lateHoursController = QStringLiteral("0");
    lateMinutesController = QStringLiteral("0");
}

bool StaffSheetState::prepareRates(const StaffModel &row, const QString &day)
{
    const auto salary = stateDecimalOf(row.salary);
    const auto hours = stateDecimalOf(row.working_hour);
    const auto monthDays = ParentClass::monthlyDays(day);
    // All three readings are done before the first write, so a false return leaves the previous
    // rates and texts whole.
    if (!salary || !hours || !monthDays)
        return false;
    salaryText = row.salary;
    workingHoursText = row.working_hour;
    salaryValue = salary;
    workingHoursValue = hours;
    // Cleared first because payRates() may give nothing, and the rates of the member before would
    // then stand for this one.
    perDayRate.reset();
    perHourRate.reset();
    perMinuteRate.reset();
    if (const auto rates = ParentClass::payRates(row.time_period, *salary, *hours,
                                                 ParentClass::monthDaysOf(*monthDays))) {
        perDayRate = rates->perDay;
        perHourRate = rates->perHour;
        perMinuteRate = rates->perMinute;
    }
    // Without a per-hour rate the wage is the user's to type.
    const QString wage = perHourRate ? TextForm::amount(*perHourRate) : QString();
    overtimeWageController = wage;
    lateWageController = wage;
    const QString formula = u'(' + wage.trimmed() + QStringLiteral(" x 00.00 Hrs)");
    overtimeFormulaText = formula;
    lateFormulaText = formula;
    return true;
}

void StaffSheetState::prefill(const QString &storedTime, const QString &storedAmount,
                              QString &hoursField, QString &minutesField, QString &wageField)
{
    const QStringList parts = storedTime.split(u':');
    // A time that is not two parts around one colon leaves the fields and rates as they were.
    if (parts.size() != 2)
        return;
    // The texts go in before the amount is read, so a stored time still shows when its amount does
    // not read, with the prepared wage beside it.
    hoursField = parts.at(0);
    minutesField = parts.at(1);
    const auto amount = stateDecimalOf(storedAmount);
    const auto hours = stateWholeOf(parts.at(0));
    const auto minutes = stateWholeOf(parts.at(1));
    // A time of no minutes at all gives no rate: the prepared one stays.
    if (!amount || !hours || !minutes || *hours * 60 + *minutes == 0)
        return;
    // An amount of 300 for "2:30" gives 300 / 150 = 2 a minute and so 120 an hour. These replace
    // the prepared rates, so the sheet opens on the amount that was stored.
    perMinuteRate = *amount / (*hours * 60 + *minutes);
    perHourRate = *perMinuteRate * 60;
    wageField = TextForm::amount(*perHourRate);
}

void StaffSheetState::prefillLateFine(const StaffModel &row)
{
    // isPaid is tested here as well as in prepareDaySheet(), because this method is public and can
    // be called without it.
    if (row.late_time == u"0" || row.isPaid != 0)
        return;
    prefill(row.late_time, row.late_fine, lateHoursController, lateMinutesController,
            lateWageController);
    // prefill() returns nothing, so its format test is repeated; otherwise a malformed time would
    // lead to a computation from the fields left in place.
    if (row.late_time.split(u':').size() == 2)
        CalculateLate();
}

void StaffSheetState::prefillOvertime(const StaffModel &row)
{
    if (row.overtime_hour == u"0" || row.isPaid != 0)
        return;
    prefill(row.overtime_hour, row.overtime_salary, overtimeHoursController,
            overtimeMinutesController, overtimeWageController);
    if (row.overtime_hour.split(u':').size() == 2)
        Calculate();
}

bool StaffSheetState::compute(const QString &hoursField, const QString &minutesField,
                              const QString &wageField, bool isLateFine)
{
    const QString hoursText = hoursField.trimmed();
    const QString minutesText = minutesField.trimmed();
    const auto hours = stateWholeOf(hoursText.isEmpty() ? QStringLiteral("0") : hoursText);
    const auto minutes = stateWholeOf(minutesText.isEmpty() ? QStringLiteral("0") : minutesText);
    // Nothing has been written up to here, which is what lets a false return keep the last result.
    if (!hours || !minutes)
        return false;
    // The amount comes from the rates; the wage text goes into the formula line alone. With the
    // rates of a stored 300 for "2:30" it is 2 * 120 + 30 * 2 = 300 again. An unset rate counts as
    // 0.
    sheetAmount = *hours * perHourRate.value_or(0) + *minutes * perMinuteRate.value_or(0);
    const QString &prefix = Session::currencyPrefix;
    sheetHoursText = hoursText.isEmpty() ? QStringLiteral("00") : hoursText;
    sheetMinutesText = minutesText.isEmpty() ? QStringLiteral("00") : minutesText;
    const QString formula = u'(' + prefix + TextForm::amount(stateDecimalOf(wageField).value_or(0))
                            + QStringLiteral(" x ") + sheetHoursText + u':' + sheetMinutesText
                            + QStringLiteral(" Hrs)");
    if (isLateFine) {
        // The minus belongs to the shown text; sheetAmount, which a save takes, is not negated.
        lateAmountText = prefix + u'-' + TextForm::amount(sheetAmount);
        lateFormulaText = formula;
    } else {
        overtimeAmountText = prefix + TextForm::amount(sheetAmount);
        overtimeFormulaText = formula;
    }
    return true;
}

bool StaffSheetState::CalculateLate()
{
    return compute(lateHoursController, lateMinutesController, lateWageController, true);
}

bool StaffSheetState::Calculate()
{
    return compute(overtimeHoursController, overtimeMinutesController, overtimeWageController,
                   false);
}

QString StaffSheetState::lateProblem() const
{
    return problem(lateHoursController, lateMinutesController, lateWageController);
}

QString StaffSheetState::overtimeProblem() const
{
    return problem(overtimeHoursController, overtimeMinutesController, overtimeWageController);
}

StaffSheetState::Entry StaffSheetState::sheetEntry() const
{
    // Needs a successful computation first: before one the amount is 0 and the time is a bare ":".
    return {sheetAmount, sheetHoursText + u':' + sheetMinutesText};
}

bool StaffSheetState::prepareDaySheet(const StaffModel &row, const QString &day)
{
    resetTimeFields();
    // The reset has already happened, so after this false return the wages are empty and the times
    // "0".
    if (!prepareRates(row, day))
        return false;
    // A paid row has its rates by now and counts as prepared; it just gets no prefill.
    if (row.isPaid != 0)
        return true;
    // With both stored the overtime wins, and the late-fine fields keep "0" and the prepared wage.
    if (TextForm::isSetNorZero(row.overtime_hour))
        prefillOvertime(row);
    else if (TextForm::isSetNorZero(row.late_fine) && TextForm::isSetNorZero(row.late_time))
        prefillLateFine(row);
    return true;
}

bool StaffSheetState::acceptsSave(bool lateFine) const
{
    const QString refused = lateFine ? lateProblem() : overtimeProblem();
    if (refused.isEmpty())
        return true;
    UiBridge::showToast(refused);
    return false;
}
