// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportdelegate.h"

#include "stocklevel.h"
#include "stockreportrowmodel.h"
#include "stockrowtexts.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>

#include <QLinearGradient>
#include <QPainter>

namespace {

// StockReportHeads starts its "Entries" box at 14 as well; change both together to keep them in
// line.
constexpr int kReportInset = 14;
constexpr int kReportChipHeight = 20;

QColor inkOf(int direction)
{
    switch (direction) {
    case StockReportRowModel::Out:
        return QColor::fromRgba(StockLevel::stockOut);
    case StockReportRowModel::In:
        return QColor::fromRgba(StockLevel::stockIn);
    default:
        return KitStyle::rowInk();
    }
}

// The "Cash Out" chip shades from red to a deeper red along the reading direction.
QBrush cashOutFill(Qt::LayoutDirection direction)
{
    // With ObjectBoundingMode the points are fractions of the painted shape, 0 to 1, so the
    // shading spans the whole chip whatever its text width. Swapping the two points turns the
    // shading round for right-to-left layouts.
    QLinearGradient gradient(direction == Qt::RightToLeft ? QPointF(1, 0) : QPointF(0, 0),
                             direction == Qt::RightToLeft ? QPointF(0, 0) : QPointF(1, 0));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, ColorClass::color(ColorClass::cashOutStart));
    gradient.setColorAt(1, ColorClass::color(ColorClass::cashOutEnd));
    return gradient;
}

} // namespace

StockReportDelegate::StockReportDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

// Places the figures at the end of the row first, then stacks the texts in the space left over,
// moving `y` down from 7: name at 7, date at 29, bill and chips at 49, details at 72. A row with
// neither bill nor chips has its details at 49 instead. The row height is fixed, so a taller line
// pushes the ones below it towards the bottom edge.
void StockReportDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const int width = option.rect.width();
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    painter->setPen(inkOf(index.data(StockReportRowModel::DirectionRole).toInt()));
    const int roles[3] = {StockReportRowModel::QtyRole, StockReportRowModel::RateRole,
                          StockReportRowModel::AmountRole};
    for (int at = 0; at < 3; ++at) {
        // In a row 360 wide the columns start at 138, 208 and 278, each 64 wide. StockReportHeads
        // calls column() too, which keeps the heads above the figures.
        drawLeftToRight(painter, option, column(at, width, 22).translated(0, 8),
                        Qt::AlignRight | Qt::AlignVCenter, index.data(roles[at]).toString());
    }

    const int left = kReportInset;
    // What remains between the inset and the quantity column, less a gap of 8: 138 - 14 - 8 = 116
    // in a row 360 wide. Below a width of 244 the result would be negative, so it is held at 0.
    const int room = qMax(0, column(0, width, 22).x() - left - 8);
    int y = 7;
    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(left, y, room, 22), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(StockReportRowModel::NameRole).toString());
    y += 22;
    painter->setFont(CommonHelper::font(12));
    painter->setPen(KitStyle::mutedInk());
    drawLeftToRight(painter, option, QRect(left, y, room, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(StockReportRowModel::DateRole).toString());
    y += 20;

    // One line: the bill number, then the chips.
    const QString bill = index.data(StockReportRowModel::BillNoRole).toString();
    const bool billChip = index.data(StockReportRowModel::BillChipRole).toBool();
    const int cash = index.data(StockReportRowModel::CashChipRole).toInt();
    // The whole line is skipped when it would be empty, so the details move up and leave no gap.
    if (!bill.isEmpty() || billChip || cash != StockRowTexts::NoCash) {
        int x = left;
        if (!bill.isEmpty()) {
            painter->setFont(CommonHelper::font(12));
            painter->setPen(KitStyle::rowInk());
            // The 2 extra pixels keep the text from being cut by rounding, and `room` stops a long
            // number from running under the figures. A number measuring 50 takes 52, and the first
            // chip then starts at 14 + 52 + 8 = 74.
            const int billWidth = qMin(room, painter->fontMetrics().horizontalAdvance(bill) + 2);
            drawText(painter, option, QRect(x, y, billWidth, kReportChipHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, bill);
            x += billWidth + 8;
        }
        const S &s = S::of();
        if (billChip) {
            // drawChip() returns where the next chip goes, so the cash chip follows the "Bill"
            // chip or, without one, takes its place. The cash chip comes last, so its return value
            // is not needed.
            x = drawChip(painter, option, x, y, s.bill(), Qt::white,
                         ColorClass::color(ColorClass::appbarInk), QColor());
        }
        if (cash == StockRowTexts::CashOut) {
            drawChip(painter, option, x, y, s.cash_out().trimmed(), Qt::white,
                     cashOutFill(option.direction), QColor());
        } else if (cash == StockRowTexts::CashIn) {
            drawChip(painter, option, x, y, s.cash_in().trimmed(), Qt::white,
                     ColorClass::color(ColorClass::green), QColor());
        }
        y += kReportChipHeight + 3;
    }

    const QString details = index.data(StockReportRowModel::DetailsRole).toString();
    if (!details.isEmpty()) {
        painter->setFont(CommonHelper::font(ParentClass::changeSize(13), QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(left, y, room, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 details);
    }
}
