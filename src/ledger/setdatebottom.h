// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDate>
#include <QString>

// What the collection-date dialog shows: the two quick dates, which row the
// stored date marks and whether REMOVE is offered. Made anew at each opening.
class SetDateBottom
{
public:
    QString name;             // the party's, for the title
    QString nextWeekDate;     // "yyyy-MM-dd"
    QString nextMonthDate;
    bool nextWeekMarked = false;
    bool calendarMarked = false;
    bool nextMonthMarked = false;
    bool dateSet = false;
    QString calendarDateText; // the stored date as "dd MMM yyyy"

    // The quick dates and the row of `storedDate` ("yyyy-MM-dd" or empty).
    void SetDateBottoms(const QString &partyName, const QString &storedDate);
    void getNextWeekMonth();
    // "week": today + 7 days; "month": the same day number next month, run on
    // past the month's end; anything else: today. As "yyyy-MM-dd".
    static QString getDate(const QString &kind);

    // Today, or the day a test fixed.
    static QDate today();
    static void setToday(const QDate &day) { s_today = day; }

private:
    static inline QDate s_today;
};
