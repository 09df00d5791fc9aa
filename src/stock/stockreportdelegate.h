// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

#include <QRect>

// A move of a stock report: the item name, the date, the bill number with
// the "Bill" and cash chips, the details, and at the end the quantity, rate
// and amount columns in the move's colour. Rows take no tap.
class StockReportDelegate : public KitListDelegate
{
public:
    explicit StockReportDelegate(QObject *parent = nullptr);
    static constexpr int kRowHeight = 90;
    static constexpr int kColumnWidth = 70;
    static constexpr int kEndInset = 12;

    // Column 0 (Qty), 1 (Rate) or 2 (Amount) of a row `rowWidth` wide, from
    // its leading edge; the heads above the list stand over them.
    static QRect column(int at, int rowWidth, int height)
    {
        return QRect(rowWidth - kEndInset - (3 - at) * kColumnWidth, 0, kColumnWidth - 6, height);
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
