// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "cashlistmodel.h"

#include <cashmodel.h>

#include <QString>

// One entry of the open day as its row shows it.
struct CashDayEntry
{
    QString id;
    QString time;
    QString party;     // name, or a bank's account number; "" without a party
    QString bankIcon;  // a bank party's logo, else ""
    QString details;
    QString bill;      // "" when none (or stored as "null")
    bool photo = false;
    QString out;
    QString in;
    QString balance;   // the running balance as a plain signed decimal ("-250.0")

    static CashDayEntry of(const CashModel &entry);
};

// The open day's shown entries, newest first; the cash service owns them.
class CashDayEntryModel : public CashListModel<CashDayEntry>
{
public:
    enum Role {
        TimeRole = FirstRowRole,
        PartyRole,
        BankIconRole,
        DetailsRole,
        BillRole,
        PhotoRole,
        OutRole,
        InRole,
        BalanceRole,
    };

    using CashListModel::CashListModel;

protected:
    QVariant idOf(const CashDayEntry &row) const override { return row.id; }
    QVariant roleData(const CashDayEntry &row, int role) const override;
    QList<int> shownTextRoles() const override
    {
        return {TimeRole, PartyRole, DetailsRole, BillRole, OutRole, InRole, BalanceRole};
    }
    QString shownCaption(int role) const override;
};
