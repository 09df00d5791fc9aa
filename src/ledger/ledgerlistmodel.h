// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <QPointer>

class HomeClassService;

// The open ledger's shown rows, newest first. A row is the index of its
// entry in the service's loaded entries, so the list holds no copy of them.
// The service owns it: a new load or search resets the rows, the entries a
// load reads in later steps are appended.
class LedgerListModel : public KitListModel<int>
{
public:
    enum Role {
        DateRole = FirstRowRole,
        NotesRole,
        BillRole,
        LinkedRole,      // the linked party's label
        LinkedBankRole,  // its logo when a bank, else ""
        ItemsRole,       // stock moves tied to the entry
        BillChipRole,    // made from a bill
        CashChipRole,    // 1 "Cash Out", 2 "Cash In", 0 none
        PhotoRole,
        GaveRole,        // the three columns' texts
        GotRole,
        BalanceRole,
        BalancePositiveRole,
        HoveredRole,
    };

    explicit LedgerListModel(HomeClassService *service);

    // The caption over the column of GaveRole, GotRole or BalanceRole; a
    // bank's ledger has money in and out where a party's has given and got.
    static QString columnCaption(int role, bool bank);

protected:
    QVariant idOf(const int &row) const override;
    QVariant roleData(const int &row, int role) const override;
    QList<int> shownTextRoles() const override
    {
        return {DateRole, NotesRole, BillRole, LinkedRole, GaveRole, GotRole, BalanceRole};
    }
    QString shownCaption(int role) const override;

private:
    QPointer<HomeClassService> m_service;
};
