// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

#include <QRect>

// One day of the day book: its label, the day's balance and the cash in
// hand under the list's three captions, then a next arrow; mirrored in a
// right-to-left interface.
class CashDayRowDelegate : public KitListDelegate
{
public:
    static constexpr int kRowHeight = 52;
    static constexpr int kInset = 12;
    static constexpr int kArrowWidth = 28;
    // The width shares of the date, daily balance and cash in hand columns;
    // the captions above the list use the same.
    static constexpr int kDateShare = 4;
    static constexpr int kNetShare = 3;
    static constexpr int kBalanceShare = 3;

    explicit CashDayRowDelegate(QObject *parent = nullptr);

    // Column `at` (0 date, 1 daily balance, 2 cash in hand) of a row `width`
    // wide, from the leading edge.
    static QRect column(int at, int width, int height);

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
