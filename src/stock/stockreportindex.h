// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>

// The moves of a stock report's load, newest first, one entry per move at the
// same position in every list: what the period, the in/out filter, the search
// and the totals read, and the id by which a painted row is read whole. A
// hundred thousand moves take a few megabytes here.
struct StockReportIndex
{
    // A move whose date does not read.
    static constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();

    QList<qint64> id;
    QList<qint64> day;         // the Julian day the stored date begins with
    QList<double> in;          // stock in, stock out
    QList<double> out;
    QList<double> inValue;     // the subamount, the amount
    QList<double> outValue;
    QList<qint32> nameKey;     // position in lowerNames
    QStringList lowerNames;    // each item name once, lower-cased
    QHash<QString, qint32> keyOfName;
    QString details;           // each move's searchable details, one after another
    QList<qint32> detailsEnd;  // where each move's details end in `details`
    bool complete = true;
    // Where the next page starts: after the last move read.
    QVariant nextDate;
    qint64 nextId = 0;

    qsizetype count() const { return id.size(); }
    void reserve(qsizetype rows)
    {
        for (QList<double> *list : {&in, &out, &inValue, &outValue})
            list->reserve(rows);
        id.reserve(rows);
        day.reserve(rows);
        nameKey.reserve(rows);
        detailsEnd.reserve(rows);
    }
    QStringView detailsAt(qsizetype at) const
    {
        const qint32 begin = at == 0 ? 0 : detailsEnd.at(at - 1);
        return QStringView(details).sliced(begin, detailsEnd.at(at) - begin);
    }
};
