// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "cashlistmodel.h"

#include <cashmodel.h>

#include <QColor>
#include <QString>

// One day of the day book as its row shows it.
struct CashDayRow
{
    QString day;      // "yyyy-MM-dd"
    QString label;    // "dd MMM yy"
    QString net;      // the day's balance with the prefix, without sign
    QRgb netColour = 0;
    QString balance;  // cash in hand at the end of the day
    QRgb balanceColour = 0;

    static CashDayRow of(const CashModel &day);
};

// The day book's rows, newest first; the cash service owns them.
class CashDayRowModel : public CashListModel<CashDayRow>
{
public:
    enum Role {
        DayRole = FirstRowRole,
        LabelRole,
        NetRole,
        NetColourRole,
        BalanceRole,
        BalanceColourRole,
    };

    using CashListModel::CashListModel;

protected:
    QVariant idOf(const CashDayRow &row) const override { return row.day; }
    QVariant roleData(const CashDayRow &row, int role) const override;
    QList<int> shownTextRoles() const override { return {LabelRole, NetRole, BalanceRole}; }
    QString shownCaption(int role) const override;
};
