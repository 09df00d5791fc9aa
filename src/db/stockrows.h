// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <cmath>

// What the stock writers and the stock reports read alike, so both keep one
// noise rule, one empty link and one live-row condition.
class StockRows
{
public:
    StockRows() = delete;

    static inline const QString kNull = QStringLiteral("null");

    // Float sums of moves that cancel out can leave 1e-15 instead of 0; dividing by
    // that would blow the average up, so figures within noise of 0 are 0, and a
    // non-finite figure never survives.
    static double settled(double value)
    {
        if (!std::isfinite(value) || std::fabs(value) < 1e-9)
            return 0.0;
        return value;
    }

    static bool isEmptyLink(const QString &link)
    {
        return link.isEmpty() || link == kNull;
    }

    // Live rows: isDeleted NULL or 0.
    static QString live(const QString &table)
    {
        return QStringLiteral("IFNULL(%1.isDeleted, 0) = 0").arg(table);
    }
};
