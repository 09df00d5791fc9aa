// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashdayrowmodel.h"

#include "cashreportservice.h"

#include <s.h>

// Prepares a day's texts and colours when the row is made, then hands them out by role to the
// delegate. Each amount's text and colour come from the same number, because the net text has no
// sign and the colour has to tell the direction.
CashDayRow CashDayRow::of(const CashModel &day)
{
    CashDayRow row;
    row.day = day.entryDate.toString();
    row.label = day.dateText;
    // A day without a stored difference is treated as 0 for both text and colour.
    const double net = day.runningDifference.value_or(0);
    row.net = CashReportService::balanceText(net);
    row.netColour = CashReportService::balanceColour(net).rgba();
    row.balance = CashReportService::balanceText(day.balance);
    row.balanceColour = CashReportService::balanceColour(day.balance).rgba();
    return row;
}

QVariant CashDayRowModel::roleData(const CashDayRow &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case DayRole:
        return row.day;
    case NetRole:
        return row.net;
    case NetColourRole:
        // The row stores a bare QRgb, while the delegate reads a QColor from the variant; fromRgba
        // also keeps the alpha, which the plain QColor constructor would drop.
        return QColor::fromRgba(row.netColour);
    case BalanceRole:
        return row.balance;
    case BalanceColourRole:
        return QColor::fromRgba(row.balanceColour);
    default:
        return {};
    }
}

// The captions over the day book's columns.
QString CashDayRowModel::shownCaption(int role) const
{
    switch (role) {
    case NetRole:
        return S::of().daily_balance_cap();
    case BalanceRole:
        return S::of().cash_in_hand();
    default:
        return {};
    }
}
