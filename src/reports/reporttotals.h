// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QString>

// The totals a report pane shows over its rows: what was given, what was
// got, and the balance without its sign, the side told by the colour.
struct ReportTotals
{
    QString gave;
    QString got;
    QString balance;
    QColor colour;
    double net = 0;

    // A report total: the currency prefix, one more blank and the amount.
    static QString money(double amount);
    // Without rows every text is the prefix and " 0", in black.
    static ReportTotals of(double gave, double got, bool anyRows);
};
