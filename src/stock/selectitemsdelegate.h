// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <boxdecoration.h>
#include <kitlistdelegate.h>

#include <QFont>

#include <functional>

// Line one: tick, name in bold, amount at the trailing end. Line two:
// "Stock:", the coloured quantity and the unit code. A ticked row's third
// line: the "Qty" and "Rate" boxes side by side, each its caption and text.
// The picker's header row paints nothing: its widgets lie over it.
class SelectItemsDelegate : public KitListDelegate
{
public:
    enum class Hit { None, FirstLine, SecondLine, QtyBox, RateBox };

    // The boxes' inner padding and the gap after their caption, which the
    // live fields laid over a box share.
    static constexpr int kBoxPadding = 10;
    static constexpr int kCaptionGap = 8;

    std::function<void(int modelRow, Hit hit)> onClick;
    int headerHeight = 0;

    explicit SelectItemsDelegate(QObject *parent);

    // A box of a ticked row as it lands on screen.
    static QRect boxRect(const QStyleOptionViewItem &option, bool rate);
    // The look and the font of the boxes, painted or live.
    static BoxDecoration boxLook();
    static QFont boxFont();

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;

private:
    static void paintBox(QPainter *painter, const QStyleOptionViewItem &option, bool rate,
                         const QString &caption, const QString &text);
    static Hit hit(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &at);
};
