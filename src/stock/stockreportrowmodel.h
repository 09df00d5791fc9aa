// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitpagedlistmodel.h>

#include <QPointer>

class StockReportService;

// The listed moves of a stock report as its list reads them. The rows stay in
// the report's service, which reads the full rows of the painted moves a
// screenful at a time; every role is made from that row alone when it is
// painted, so data() costs the same on any of the rows.
class StockReportRowModel : public KitPagedListModel
{
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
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

    explicit StockReportRowModel(StockReportService *service);

    int rowCount(const QModelIndex &parent = {}) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant rowData(const QModelIndex &index, int role) const override;
    QList<int> shownTextRoles() const override
    {
        return {DateRole, NameRole, DetailsRole, BillNoRole, QtyRole, RateRole, AmountRole};
    }
    QString shownCaption(int role) const override;

private:
    QPointer<StockReportService> m_service;
};
