// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <kitlistmodel.h>

#include <QList>

// The item ledger's rows: indexes into the service's ledger rows, which the
// model shares rather than copies, so a long ledger costs one list of ints.
// The stock book's service owns it and moves the rows in.
class LedgerRowModel : public KitListModel<int>
{
public:
    enum Role {
        DateRole = FirstRowRole, // as the row shows it
        DetailsRole,             // trimmed; empty for none or "null"
        BillNoRole,              // "Bill No. " and the number, or empty
        BillChipRole,            // the move came from a bill
        CashChipRole,            // 0 none, 1 "Cash Out", 2 "Cash In"
        PartyRole,
        ClipRole,                // the move has a photo
        StockTextRole,           // "Stock: " and |running quantity|
        OversoldRole,            // the running quantity is below 0
        InRole,                  // the quantity in, blank when 0
        OutRole,
    };

    using KitListModel::KitListModel;

    // `order` over `rows`, in one reset.
    void showRows(const QList<CommonModel> &rows, QList<int> order);
    const CommonModel &record(int at) const { return m_source.at(row(at)); }

protected:
    QVariant idOf(const int &at) const override { return m_source.at(at).id; }
    QVariant roleData(const int &at, int role) const override;
    QList<int> shownTextRoles() const override { return {DateRole, DetailsRole, BillNoRole, PartyRole, StockTextRole, InRole, OutRole}; }

private:
    QList<CommonModel> m_source;
};
