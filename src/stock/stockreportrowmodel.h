// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <kitlistmodel.h>

#include <QList>

// The listed moves of a stock report: positions in the report's rows, which
// the model shares rather than copies. The report's service owns it and
// moves the rows in.
class StockReportRowModel : public KitListModel<int>
{
public:
    enum Role {
        NameRole = FirstRowRole,
        DateRole,      // as the row shows it; a date that does not read as stored
        BillNoRole,    // "Bill No. " and the number, or empty
        DetailsRole,   // trimmed; empty for none or "null"
        BillChipRole,  // the move came from a bill
        CashChipRole,  // StockRowTexts::CashChip
        QtyRole,       // the quantity out, else in, else empty
        RateRole,      // always shown, 0 as "0"
        AmountRole,    // the move's value, empty when not above 0
        DirectionRole, // Direction
    };
    enum Direction { Neither = 0, In = 1, Out = 2 };

    using KitListModel::KitListModel;

    // `order` over `rows`, in one reset.
    void showRows(const QList<CommonModel> &rows, QList<int> order);
    const CommonModel &record(int at) const { return m_source.at(row(at)); }

protected:
    QVariant idOf(const int &at) const override { return m_source.at(at).id; }
    QVariant roleData(const int &at, int role) const override;

private:
    QList<CommonModel> m_source;
};
