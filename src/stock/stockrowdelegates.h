// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

#include <QRect>
#include <QString>

#include <functional>

// A row of the item tabs: initials, name and last change, the quantity in its
// stock colour over the unit. A click anywhere on the row is its one hit box.
class ItemRowDelegate : public KitListDelegate
{
public:
    explicit ItemRowDelegate(QObject *parent = nullptr);
    static constexpr int kRowHeight = 68;

    // Runs with the row's item id on a click.
    std::function<void(const QString &id)> onTap;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};

// A move of the item ledger: date, details, bill number, chips, the clip and
// the "Stock:" box at the leading side, the In and Out columns at the end.
class StockMoveDelegate : public KitListDelegate
{
public:
    explicit StockMoveDelegate(QObject *parent = nullptr);
    static constexpr int kRowHeight = 128;
    static constexpr int kEndInset = 14;
    // Each of the two quantity columns, as a share of the row.
    static int columnWidth(int rowWidth) { return qBound(70, rowWidth / 6, 140); }
    // The In and Out columns of a row, from its leading edge; the pinned
    // titles stand over them.
    static QRect inColumn(int rowWidth, int height)
    {
        const int column = columnWidth(rowWidth);
        return QRect(rowWidth - kEndInset - 2 * column, 0, column - 6, height);
    }
    static QRect outColumn(int rowWidth, int height)
    {
        return inColumn(rowWidth, height).translated(columnWidth(rowWidth), 0);
    }

    std::function<void(const QString &id)> onTap;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
