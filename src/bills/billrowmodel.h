// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <kitlistmodel.h>

#include <QList>

// The bill list's rows: the service's shown bill rows as they are, each
// role made from its own row alone when a row is painted. The bill book's
// service owns it and moves the rows in.
class BillRowModel : public KitListModel<ItemModel>
{
public:
    enum Role {
        NumberRole = FirstRowRole, // "Bill # " and the number
        TimeRole,                  // the updated time as the row shows it
        PartyRole,
        CashInRole,                // the link is a cash entry's
        DetailsRole,               // empty for none or "null"
        AmountRole,                // with the currency prefix
    };

    using KitListModel::KitListModel;

    static QString timeText(const QString &updatedTime);

protected:
    QVariant idOf(const ItemModel &row) const override { return row.id; }
    QVariant roleData(const ItemModel &row, int role) const override;
    QList<int> shownTextRoles() const override { return {NumberRole, TimeRole, PartyRole, DetailsRole, AmountRole}; }
};
