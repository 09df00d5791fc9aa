// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reporttotals.h"

#include <colorclass.h>
#include <session.h>
#include <textform.h>

// Turns the sums given and got over a pane's rows into currency texts, and moves the sign of their
// difference into a colour.
QString ReportTotals::money(double amount)
{
    return Session::currencyPrefix + u' ' + TextForm::decimalPattern(amount);
}

ReportTotals ReportTotals::of(double gave, double got, bool anyRows)
{
    const QString zero = money(0);
    ReportTotals totals{zero, zero, zero, ColorClass::color(ColorClass::black), 0};
    if (!anyRows)
        return totals;
    // A net of exactly zero takes neither branch below and keeps the zero text and black; gave 500
    // and got 800 make net -300, shown as 300 in balanceGreen.
    totals.net = gave - got;
    totals.gave = money(gave);
    totals.got = money(got);
    if (totals.net > 0) {
        totals.balance = money(totals.net);
        totals.colour = ColorClass::color(ColorClass::red);
    } else if (totals.net < 0) {
        totals.balance = money(-totals.net);
        totals.colour = ColorClass::color(ColorClass::balanceGreen);
    }
    return totals;
}
