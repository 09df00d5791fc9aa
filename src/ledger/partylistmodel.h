// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <commonmodel.h>

// The party list's rows (the service's shownParties), the party's id in
// IdRole. Every text a row paints was made when the list loaded.
class PartyListModel : public KitListModel<CommonModel>
{
public:
    enum Role {
        TitleRole = FirstRowRole, // the name; a bank's short code and account number
        TypeRole,
        InitialsRole,
        BankIconRole,
        LocalPathRole,
        ActivityRole,             // the last-activity label
        BalanceTextRole,
        ColourRole,               // QRgb of the balance
    };

    using KitListModel<CommonModel>::KitListModel;

protected:
    QVariant idOf(const CommonModel &row) const override;
    QVariant roleData(const CommonModel &row, int role) const override;
    QList<int> shownTextRoles() const override { return {TitleRole, ActivityRole, BalanceTextRole}; }
};
