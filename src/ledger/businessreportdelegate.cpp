// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportdelegate.h"

#include "businessreportmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <s.h>

#include <QFontMetrics>
#include <QPainter>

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
    const int columns = 3 * columnWidth;
    const int detailsWidth = qMax(60, rect.width() - columns - 12);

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
        y += 21;
    }
    int x = 12;
    const QString bill = index.data(Model::BillRole).toString();
    if (!bill.isEmpty()) {
        painter->setFont(CommonHelper::font(12, QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        const QString text = S::of().bill_no() + u' ' + bill;
        const int width = QFontMetrics(painter->font()).horizontalAdvance(text) + 8;
        drawText(painter, option, QRect(x, y, width, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width;
    }
    const QColor accent(ColorClass::accent);
    const QString linked = index.data(Model::LinkedRole).toString();
    if (!linked.isEmpty()) {
        const QString bank = index.data(Model::LinkedBankRole).toString();
        x = drawChip(painter, option, x, y, bank.isEmpty() ? QStringLiteral("👤 ") + linked : linked,
                     accent, Qt::transparent, accent, bank);
    }
    const int cash = index.data(Model::CashChipRole).toInt();
    if (cash == 1)
        x = drawChip(painter, option, x, y, S::of().cash_out(), Qt::white, QColor(ColorClass::amountRed), {});
    else if (cash == 2)
        x = drawChip(painter, option, x, y, S::of().cash_in(), Qt::white, QColor(ColorClass::green), {});
    if (index.data(Model::BillChipRole).toBool())
        drawChip(painter, option, x, y, S::of().bill(), KitStyle::mutedInk(), KitStyle::stroke(), {});

    // The figures stay right-aligned in their columns whichever way the row reads.
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    const int left = rect.width() - columns;
    const auto column = [&](int at, const QString &text, QRgb ink) {
        painter->setPen(QColor(ink));
        drawText(painter, option, QRect(left + at * columnWidth, 0, columnWidth - 8, rect.height() - 1),
                 Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, text);
    };
    column(0, index.data(Model::GaveRole).toString(), ColorClass::amountRed);
    column(1, index.data(Model::GotRole).toString(), ColorClass::green);
    column(2, index.data(Model::BalanceRole).toString(),
           index.data(Model::BalancePositiveRole).toBool() ? ColorClass::amountRed : ColorClass::green);
}
