// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportdelegate.h"

#include "businessreportmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <s.h>

#include <QPainter>

// Paints one report row from the values the model gives for its roles. The width is split first,
// the details leading and the three amount columns trailing. The details then run down from date
// to title to optional notes; the bill, link and chips share the line after them, each chip
// starting where the item before it ended. An entry not read yet gives empty values, so no chip is
// drawn for it.
BusinessReportDelegate::BusinessReportDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

void BusinessReportDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    using Model = BusinessReportModel;
    const QRect rect = option.rect;
    if (index.data(Model::HoveredRole).toBool())
        painter->fillRect(rect.adjusted(0, 0, 0, -1), ColorClass::accentWash);

    // The three columns share the trailing half of the row, as the totals share the header.
    const int columnWidth = rect.width() / 6;
    // Taken from the rounded column width, so the columns end flush with the trailing edge: a row
    // 604 wide has columns of 100, 300 in all, starting at 304.
    const int columns = 3 * columnWidth;
    // No floor: a narrow row keeps its details out of the amount columns.
    const int detailsWidth = qMax(0, rect.width() - columns - 12);
    // At 604 wide the details run from 12 to 304, just where the columns start; the chips get this
    // as their limit.
    const int detailsEnd = 12 + detailsWidth;

    painter->setFont(CommonHelper::font(11));
    painter->setPen(KitStyle::mutedInk());
    drawText(painter, option, QRect(12, 6, detailsWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(Model::DateRole).toString());
    painter->setFont(CommonHelper::font(14, QFont::DemiBold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(12, 23, detailsWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(Model::TitleRole).toString());

    int y = 45;
    const QString notes = index.data(Model::NotesRole).toString();
    if (!notes.isEmpty()) {
        painter->setFont(CommonHelper::font(13, QFont::Bold));
        drawText(painter, option, QRect(12, y, detailsWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 notes);
        // Only a row with notes moves its chip line from 45 to 66, so a row without them leaves no
        // gap.
        y += 21;
    }
    int x = drawBillAndLink(painter, option, 12, y, index.data(Model::BillRole).toString(),
                            index.data(Model::LinkedRole).toString(),
                            index.data(Model::LinkedBankRole).toString(), detailsEnd);
    // With 0 neither cash chip is drawn and x stays put, so the bill chip takes the free place.
    const int cash = index.data(Model::CashChipRole).toInt();
    if (cash == 1)
        x = drawChip(painter, option, x, y, S::of().cash_out(), Qt::white, QColor(ColorClass::amountRed), {}, {},
                     detailsEnd);
    else if (cash == 2)
        x = drawChip(painter, option, x, y, S::of().cash_in(), Qt::white, QColor(ColorClass::green), {}, {},
                     detailsEnd);
    if (index.data(Model::BillChipRole).toBool())
        drawChip(painter, option, x, y, S::of().bill(), KitStyle::mutedInk(), KitStyle::stroke(), {}, {},
                 detailsEnd);

    // The figures stay right-aligned in their columns whichever way the row reads.
    drawAmounts(painter, option, rect.width() - columns, columnWidth, 8,
                index.data(Model::GaveRole).toString(), index.data(Model::GotRole).toString(),
                index.data(Model::BalanceRole).toString(),
                index.data(Model::BalancePositiveRole).toBool());
}
