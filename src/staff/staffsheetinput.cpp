// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffsheetinput.h"
#include "staffsheetstate.h"

#include <session.h>
#include <textform.h>
#include <uibridge.h>

#include <optional>

namespace {

// Recomputes the amount and formula lines of the overtime or late-fine sheet from the texts its
// fields hold. edited() runs on a change and confirm() at the button; both take trimmed copies
// through fieldsOf(), pick the wage with wageOf() and hand whole hours and minutes to apply(), the
// one place here that writes to the state. As the checks come before apply(), a refusal leaves the
// earlier result standing. What apply() stores is what StaffSheetState::sheetEntry() later
// returns.
const QString kBadTime = QStringLiteral("Please Enter valid hours & minutes");
const QString kLongDay = QStringLiteral("The day only has 24:00 hours");
const QString kBadWage = QStringLiteral("Please Enter Valid Wage");

constexpr double kDayHours = 24;
constexpr double kHourMinutes = 60;

// An empty hours or minutes text counts as 0.
QString orZero(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

std::optional<double> inputDecimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> inputWholeOf(const QString &text)
{
    bool ok = false;
    // A fraction or a number beyond the range of int does not read: "7.5" gives nullopt, not 7.
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

struct Fields
{
    QString hours;
    QString minutes;
    QString wage;
};

Fields fieldsOf(const StaffSheetState &state, StaffSheetInput::Sheet sheet)
{
    const bool late = sheet == StaffSheetInput::Sheet::LateFine;
    return {(late ? state.lateHoursController : state.overtimeHoursController).trimmed(),
            (late ? state.lateMinutesController : state.overtimeMinutesController).trimmed(),
            (late ? state.lateWageController : state.overtimeWageController).trimmed()};
}

// The wage typed, or the prepared per-hour rate while the field is empty.
std::optional<double> wageOf(const StaffSheetState &state, const QString &wage)
{
    // Unset when the field is empty and no per-hour rate was prepared; both callers treat that
    // like a wage that does not read.
    return wage.isEmpty() ? state.perHourRate : inputDecimalOf(wage);
}

// The amount, the lines and the last computation, from readings that passed.
void apply(StaffSheetState &state, StaffSheetInput::Sheet sheet, const Fields &fields, int hours,
           int minutes, double wage, const QString &separator)
{
    // For 8 hours 30 minutes at 120 an hour: 8 * 120 + 30 * (120 / 60) = 1020.
    state.sheetAmount = hours * wage + minutes * (wage / kHourMinutes);
    // An empty field counted as 0 but is written "00", here and in the stored time; a typed "8"
    // stays "8".
    state.sheetHoursText = fields.hours.isEmpty() ? QStringLiteral("00") : fields.hours;
    state.sheetMinutesText = fields.minutes.isEmpty() ? QStringLiteral("00") : fields.minutes;
    const QString &prefix = Session::currencyPrefix;
    // The late fine shows without a sign here, as overtime does.
    const QString amount = prefix + TextForm::amount(state.sheetAmount);
    const QString formula = u'(' + prefix + TextForm::amount(wage) + separator
                            + state.sheetHoursText + u':' + state.sheetMinutesText
                            + QStringLiteral(" Hrs)");
    if (sheet == StaffSheetInput::Sheet::LateFine) {
        state.lateAmountText = amount;
        state.lateFormulaText = formula;
    } else {
        state.overtimeAmountText = amount;
        state.overtimeFormulaText = formula;
    }
}

} // namespace

bool StaffSheetInput::edited(StaffSheetState &state, Sheet sheet, Field field)
{
    const Fields fields = fieldsOf(state, sheet);
    const auto wage = wageOf(state, fields.wage);
    // Refused without a message, since the wage may be half typed; confirm() is where the user is
    // told.
    if (!wage)
        return false;

    switch (field) {
    case Field::Minutes: {
        // Read as decimals so that the bounds are judged on a fraction too: "25.5" hours brings
        // the message, while "7.5" passes here and is refused silently by the whole-number reading
        // after the switch.
        const auto hours = inputDecimalOf(orZero(fields.hours));
        const auto minutes = inputDecimalOf(orZero(fields.minutes));
        if (!hours || !minutes)
            return false;
        if (*hours > kDayHours || *minutes > kHourMinutes) {
            UiBridge::showToast(kBadTime);
            return false;
        }
        break;
    }
    case Field::Hours: {
        // While the hours are edited they must be whole already here, so "25.5" is refused without
        // a message.
        const auto hours = inputWholeOf(orZero(fields.hours));
        const auto minutes = inputDecimalOf(orZero(fields.minutes));
        if (!hours || !minutes)
            return false;
        if (*hours > kDayHours || *minutes > kHourMinutes) {
            UiBridge::showError(kBadTime);
            return false;
        }
        break;
    }
    case Field::Wage: {
        const auto hours = inputWholeOf(orZero(fields.hours));
        if (!hours)
            return false;
        if (*hours > kDayHours) {
            UiBridge::showError(kLongDay);
            return false;
        }
        break;
    }
    }

    // Read again because the readings above are local to their cases, and apply() needs both as
    // whole numbers.
    const auto hours = inputWholeOf(orZero(fields.hours));
    const auto minutes = inputWholeOf(orZero(fields.minutes));
    if (!hours || !minutes)
        return false;
    apply(state, sheet, fields, *hours, *minutes, *wage,
          field == Field::Wage ? QStringLiteral("x") : QStringLiteral(" x "));
    return true;
}

bool StaffSheetInput::confirm(StaffSheetState &state, Sheet sheet)
{
    const Fields fields = fieldsOf(state, sheet);
    const auto hours = inputWholeOf(orZero(fields.hours));
    const auto minutes = inputWholeOf(orZero(fields.minutes));
    // The unset tests stand first because the bounds dereference both optionals. The time is
    // judged before the wage, so with both wrong the user sees the time message.
    if (!hours || !minutes || *hours > kDayHours || *minutes > kHourMinutes) {
        UiBridge::showToast(kBadTime);
        return false;
    }
    const auto wage = wageOf(state, fields.wage);
    if (!wage) {
        UiBridge::showToast(kBadWage);
        return false;
    }
    apply(state, sheet, fields, *hours, *minutes, *wage, QStringLiteral(" x "));
    return true;
}
