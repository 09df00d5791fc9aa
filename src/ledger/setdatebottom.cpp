// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "setdatebottom.h"

#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

// Works out the quick collection dates and which row a stored date belongs to. SetDateBottoms
// fills the quick dates first, since the stored text is then compared with them; a date matching
// neither goes to the calendar row. Marks are only ever set, so each opening needs a fresh object.
QDate SetDateBottom::today()
{
    return s_today.isValid() ? s_today : QDate::currentDate();
}

QString SetDateBottom::getDate(const QString &kind)
{
    const QDate day = today();
    DatePattern::Fields fields;
    fields.year = day.year();
    fields.month = day.month();
    fields.day = day.day();
    // Built from the three numbers: a day or month past the end runs on.
    if (kind == QLatin1String("week"))
        fields.day += 7;
    else if (kind == QLatin1String("month"))
        fields.month += 1;
    // 31 January plus a month is day 31 of month 2, which runs on to 3 March, or 2 March in a leap
    // year.
    const auto date = DatePattern::normalised(fields);
    return DatePattern(TextForm::kStorageDay).format(date.value_or(fields));
}

void SetDateBottom::getNextWeekMonth()
{
    nextWeekDate = getDate(QStringLiteral("week"));
    nextMonthDate = getDate(QStringLiteral("month"));
}

void SetDateBottom::SetDateBottoms(const QString &partyName, const QString &storedDate)
{
    name = partyName;
    getNextWeekMonth();
    dateSet = !storedDate.isEmpty();
    if (!dateSet)
        return;
    if (storedDate == nextWeekDate) {
        nextWeekMarked = true;
    } else if (storedDate == nextMonthDate) {
        nextMonthMarked = true;
    } else {
        calendarDateText = ParentClass::dateFormat_month_engs(storedDate);
        calendarMarked = true;
    }
}
