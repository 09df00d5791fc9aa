// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistdelegate.h>

#include <functional>

// A member's row of the attendance board: the badge, the name over the hours
// label, then the "P", "A" and day-menu boxes at the trailing end. Each box is
// a hit box of its own; a click elsewhere on the row is a tap.
class StaffRowDelegate : public KitListDelegate
{
public:
    explicit StaffRowDelegate(QObject *parent = nullptr);
    static constexpr int kRowHeight = 64;

    enum class Hit { None, Row, Present, Absent, Menu };
    // What a point of the row on screen hits.
    static Hit hitAt(const QStyleOptionViewItem &option, const QPoint &point);
    // The boxes from the row's leading edge, before mirroring.
    static QRect presentBox(int rowWidth);
    static QRect absentBox(int rowWidth);
    static QRect menuBox(int rowWidth);

    // Run with the row number on a click of that part.
    std::function<void(int row, Hit hit)> onHit;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override;
};
