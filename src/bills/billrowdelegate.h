// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

// Paints one bill row: the bill picture, the number, the updated time, the
// party and "Cash In" chips, the details and, at the trailing edge, the
// amount. Laid out from the leading edge, so a right-to-left row mirrors.
class BillRowDelegate : public KitListDelegate
{
public:
    explicit BillRowDelegate(QObject *parent = nullptr);

    static constexpr int kRowHeight = 112;

    // Rows stand on the card colour, over the page's grey.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
