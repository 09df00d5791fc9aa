// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashdayrowdelegate.h"

#include "cashdayrowmodel.h"
#include "cashpaneparts.h"

#include <commonhelper.h>
#include <kiticons.h>
#include <kitstyle.h>

#include <QDate>
#include <QFontMetrics>
#include <QPainter>

// Lays out and paints a day's row as three text columns and a trailing arrow. The column geometry
// is a static function that needs only a size, so captions above the list can line up with the
// rows. Painting asks it for each cell and takes the colours of the two amounts from the model.
CashDayRowDelegate::CashDayRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

QRect CashDayRowDelegate::column(int at, int width, int height)
{
    const int shares = kDateShare + kNetShare + kBalanceShare;
    // Space left after the leading inset and the arrow; a row narrower than 40 gets zero instead
    // of a negative width.
    const int room = qMax(0, width - kInset - kArrowWidth);
    // The date takes no more than its widest day needs; the amounts get the rest.
    static const int dateNeed = [] {
        // Measured once and kept for the life of the program, in the same bold 14 font that
        // paintRow uses for the date; change both together. Day 28 exists in each month, February
        // included.
        const QFontMetrics metrics(CommonHelper::font(14, QFont::Bold));
        int widest = 0;
        for (int month = 1; month <= 12; ++month)
            widest = qMax(widest, metrics.horizontalAdvance(
                                      QDate(2026, month, 28).toString(QStringLiteral("dd MMM yy"))));
        return widest + 6;
    }();
    const int dateWidth = qMin(room * kDateShare / shares, dateNeed);
    // The amounts split what the date leaves. At width 400 the room is 360 and the date's share
    // 144; were its need 90, each amount would get 135. The last column takes the remainder, so
    // rounding loses no pixel.
    const int netWidth = (room - dateWidth) * kNetShare / (kNetShare + kBalanceShare);
    switch (at) {
    case 0:
        return QRect(kInset, 0, dateWidth, height);
    case 1:
        return QRect(kInset + dateWidth, 0, netWidth, height);
    default:
        return QRect(kInset + dateWidth + netWidth, 0, room - dateWidth - netWidth, height);
    }
}

void CashDayRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const int width = option.rect.width();
    const int height = option.rect.height() - 1;
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    CashPaneParts::drawLeftToRight(painter, option, column(0, width, height).adjusted(0, 0, -6, 0),
             Qt::AlignLeft | Qt::AlignVCenter, index.data(CashDayRowModel::LabelRole).toString());

    painter->setFont(CommonHelper::font(13, QFont::DemiBold));
    painter->setPen(index.data(CashDayRowModel::NetColourRole).value<QColor>());
    CashPaneParts::drawLeftToRight(painter, option, column(1, width, height).adjusted(0, 0, -6, 0),
             Qt::AlignLeft | Qt::AlignVCenter, index.data(CashDayRowModel::NetRole).toString());
    painter->setPen(index.data(CashDayRowModel::BalanceColourRole).value<QColor>());
    CashPaneParts::drawLeftToRight(painter, option, column(2, width, height).adjusted(0, 0, -6, 0),
             Qt::AlignLeft | Qt::AlignVCenter, index.data(CashDayRowModel::BalanceRole).toString());

    const QPixmap arrow = KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::mutedInk(), 16,
                                          option.direction, painter->device()->devicePixelRatioF());
    // In a 400 by 52 row the box is at x 376, y 17, which leaves 8 free after the arrow.
    const QRect box = place(option, QRect(width - kArrowWidth + 4, (height - 16) / 2, 16, 16));
    painter->drawPixmap(box, arrow);
}
