// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <QString>

#include <climits>

// The business report's lists beside its rows (HomeClassService's
// businessReport_allRows). A million rows are common, so nothing here copies
// a row: the period and shown lists hold positions.
struct BusinessReportLists
{
    // What the search and the period cut compare, made once per load; one
    // entry per row of the rows, at the same position.
    QList<qint32> day;          // days since 1970-01-01 of the stored date; kNoDay unread
    QList<qint32> nameKey;      // position in lowerNames
    QStringList lowerNames;     // each party name once, lower-cased
    static constexpr qint32 kNoDay = INT_MIN;

    // The period's rows, newest first once loaded, as positions in the rows,
    // with their balances counted from 0 in a cut period. No balances: the
    // period is the whole history and the rows keep those they were read with.
    QList<qint32> period;
    QList<double> periodBalance;

    // What the pane lists: positions in `period`, or in the rows themselves
    // when the list does not come from the period (a search, a cleared search).
    QList<qint32> shown;
    bool shownFromPeriod = true;
};
