// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <kitlistmodel.h>

#include <QList>

// The item tabs' rows: the listed order as indexes into the service's loaded
// items, which the model shares. The stock book's service owns it and moves
// the rows in.
class ItemRowModel : public KitListModel<int>
{
public:
    enum Role {
        InitialsRole = FirstRowRole,
        NameRole,
        TimeRole,     // the last change as the row shows it
        QtyTextRole,  // |quantity|, grouped
        QtyColorRole, // QRgb by the quantity on hand
        UnitRole,     // the unit's label
    };

    using KitListModel::KitListModel;

    // `order` over `rows`, in one reset.
    void showRows(const QList<ItemModel> &rows, QList<int> order);
    const ItemModel &item(int at) const { return m_source.at(row(at)); }

protected:
    QVariant idOf(const int &at) const override { return m_source.at(at).id; }
    QVariant roleData(const int &at, int role) const override;
    QList<int> shownTextRoles() const override { return {NameRole, TimeRole, QtyTextRole, UnitRole}; }

private:
    QList<ItemModel> m_source;
};
