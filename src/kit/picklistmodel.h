// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <contactsmodels.h>
#include <kitlistmodel.h>

// The rows of a party picker. "Select Bank" shows the bank accounts of the
// pick list only; "Select Party" shows every entry, a bank account titled by
// its account number unless the picker titles every row by its name.
class PickListModel : public KitListModel<ContactsModels>
{
public:
    enum Role {
        TitleRole = FirstRowRole,
        LastActivityRole,
        BalanceTextRole,
        BalanceColourRole,
        InitialsRole,
        BankIconRole, // empty when the row shows initials
    };

    PickListModel(bool banksOnly, QObject *parent = nullptr);

    void setTitlesByName(bool byName) { m_titlesByName = byName; }

    // A new batch from the service's pick list.
    void show(const QList<ContactsModels> &pickList);

protected:
    QVariant idOf(const ContactsModels &row) const override;
    QVariant roleData(const ContactsModels &row, int role) const override;
    QList<int> shownTextRoles() const override { return {TitleRole, LastActivityRole, BalanceTextRole}; }

private:
    bool m_banksOnly;
    bool m_titlesByName = false;
};
