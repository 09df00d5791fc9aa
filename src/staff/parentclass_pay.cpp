// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

namespace {

// Works out what a staff member earns for a day. payRates turns a salary of a given type into day,
// hour and minute rates, and CalculatetodaySalary and UpdatetodaySalary apply an attendance mode
// to the day rate and round the result. A salary or working-hours text that does not read as a
// number stops both with no result, whereas unreadable amounts, fines and overtime count as 0.
std::optional<double> decimalOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Stored amounts that do not read count as nothing.
double storedAmount(const QString &text)
{
    return decimalOf(text).value_or(0);
}

} // namespace

/*!
    The days from the day to the same day number a month later, counted on the
    calendar (a day beyond a month's end runs on into the next), so a clock
    change inside the month never shortens it.
*/
std::optional<QString> ParentClass::monthlyDays(const QString &day)
{
    const auto fields = DatePattern(TextForm::kStorageDay).parseFields(day);
    if (!fields)
        return std::nullopt;
    DatePattern::Fields start{fields->year, fields->month, fields->day};
    DatePattern::Fields end = start;
    // From "2024-01-31" the end is first 31 February, which normalised carries on to 2 March, so
    // the result is 31 days; from "2024-02-10" it is 29. December becomes month 13 and needs the
    // same carrying.
    end.month += 1;
    const auto from = DatePattern::normalised(start);
    const auto to = DatePattern::normalised(end);
    if (!from || !to)
        return std::nullopt;
    const qint64 days = DatePattern::daysFromCivil(to->year, to->month, to->day)
                        - DatePattern::daysFromCivil(from->year, from->month, from->day);
    return QString::number(days);
}

// With no month length given 30 is used, so a monthly salary of 30000 comes to 1000 a day.
int ParentClass::monthDaysOf(const QString &monthDays)
{
    if (monthDays.isEmpty() || monthDays == u"null")
        return 30;
    return monthDays.toInt();
}

double ParentClass::payRounded(double value)
{
    return TextForm::amount(value).toDouble();
}

// Monthly 30000 over 30 days at 8 hours gives 1000 a day, 125 an hour and about 2.08 a minute. A
// type spelled differently gives nothing, which the two methods below turn into a day rate of 0.
std::optional<ParentClass::PayRates> ParentClass::payRates(const QString &salaryType,
                                                           double salary, double workingHours,
                                                           int monthDays)
{
    PayRates rates;
    // Exact, case-sensitive, in this order.
    if (salaryType == u"Monthly")
        rates.perDay = salary / monthDays;
    else if (salaryType == u"Weekly")
        rates.perDay = salary / 7;
    else if (salaryType == u"Hourly") {
        // Here the hour rate is given and the day is derived: 100 at 8 hours makes 800. Returning
        // early keeps the hour rate even when the hours are 0.
        rates.perDay = salary * workingHours;
        rates.perHour = salary;
        rates.perMinute = salary / 60;
        return rates;
    } else if (salaryType == u"Daily" || salaryType == u"Per day")
        rates.perDay = salary;
    else
        return std::nullopt;
    // Zero hours leave the hour and minute rates unset rather than dividing by zero.
    if (workingHours != 0) {
        rates.perHour = rates.perDay / workingHours;
        rates.perMinute = *rates.perHour / 60;
    }
    return rates;
}

std::optional<double> ParentClass::CalculatetodaySalary(const QString &salaryType,
                                                        const QString &salary,
                                                        const QString &workingHours,
                                                        const QString &amount,
                                                        const QString &mode,
                                                        const QString &monthDays)
{
    const auto salaryValue = decimalOf(salary);
    const auto hours = decimalOf(workingHours);
    if (!salaryValue || !hours)
        return std::nullopt;
    const double given = amount.isEmpty() ? 0 : storedAmount(amount);
    const auto rates = payRates(salaryType, *salaryValue, *hours, monthDaysOf(monthDays));
    const double rate = rates ? rates->perDay : 0;

    // Starts from the day rate, so a mode not listed gives the same as "p". "addLate" and
    // "addOverTime" return the given amount alone, without the rate.
    double result = rate;
    if (mode == u"addLate")
        result = given;
    else if (mode == u"p")
        result = rate;
    else if (mode == u"a")
        result = 0;
    else if (mode == u"addOverTime")
        result = given;
    return payRounded(result);
}

std::optional<double> ParentClass::UpdatetodaySalary(const QString &salaryType,
                                                     const QString &lateFine,
                                                     const QString &workingHours,
                                                     const QString &overtime,
                                                     const QString &mode, const StaffModel &row,
                                                     const QString &monthDays)
{
    const auto hours = decimalOf(workingHours);
    const auto salary = decimalOf(row.salary);
    if (!hours || !salary)
        return std::nullopt;
    // The exact text "0" means take the value stored in the row; any other text, even an empty
    // one, is read as the new amount.
    const double extra = storedAmount(overtime == u"0" ? row.overtime_salary : overtime);
    const double fine = storedAmount(lateFine == u"0" ? row.late_fine : lateFine);
    const double today = storedAmount(row.todaysalary);
    const auto rates = payRates(salaryType, *salary, *hours, monthDaysOf(monthDays));
    const double rate = rates ? rates->perDay : 0;

    // With 1000 for today, 200 extra and a fine of 50, "addOver" and "addlatefine" give 1150. "p"
    // adds the day rate on top; an unlisted mode only rounds today's value.
    double total = today;
    if (mode == u"addOver" || mode == u"addlatefine")
        total = today + extra - fine;
    else if (mode == u"p")
        total = today + rate + extra - fine;
    return payRounded(total);
}
