// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// One entry of the open day: time, party chip, details, bill number and the
// photo mark down the leading side, then the Out, In and running balance
// columns under the pane's totals. No hover shade: a tap opens the details.
class CashDayEntryDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 108;
    static constexpr int kColumnWidth = 130;
    // What the time and details keep beside the columns in a narrow row.
    static constexpr int kLeadingRoom = 80;

    // Each amount column's width in a row (or the totals header above it)
    // `rowWidth` wide: whole where the row has room, narrower where it has
    // not, so that the time and details still show.
    static int columnWidth(int rowWidth);

    explicit CashDayEntryDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
