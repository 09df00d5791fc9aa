// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billrowdelegate.h"

#include "billrowmodel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints a bill row by hand at fixed offsets from its leading edge. paint lays the card colour and
// leaves the rest to the base class, while paintRow draws the content: the picture, the amount,
// then a text column in which y moves down from number to date, chips and details. The amount is
// measured before the column is laid out, because the column gets the width that is left.
// Positions are given as for a left-to-right row and pass through the base class's helpers
// together with the option.
constexpr int kInset = 14;
constexpr int kPicture = 50;
constexpr int kChipHeight = 20;

// The party chip: an outline with the person icon before the name.
int drawPartyChip(QPainter *painter, const QStyleOptionViewItem &option, int x, int y, int room,
                  const QString &name)
{
    const QColor accent = ColorClass::color(ColorClass::accent);
    painter->setFont(CommonHelper::font(11, QFont::DemiBold));
    // The 34 beside the name are 25 before it, for the icon and its margins, and 9 after it. In a
    // room of 200, a name 300 wide is cut to 166 and the chip is exactly 200 wide.
    const int textWidth = qMin(QFontMetrics(painter->font()).horizontalAdvance(name), room - 34);
    const int width = textWidth + 34;
    const QRect box = KitListDelegate::place(option, QRect(x, y, width, kChipHeight));
    QPainterPath path;
    // The half-pixel inset puts the one-pixel outline on pixel centres and inside the box. A
    // radius of 10 is half the chip's height, which makes the ends round.
    path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(accent);
    painter->drawPath(path);
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(KitListDelegate::place(option, QRect(x + 8, y + 3, 14, 14)),
                        KitIcons::pixmap(QStringLiteral("person"), accent, 14, ratio));
    KitListDelegate::drawText(painter, option, QRect(x + 25, y, textWidth + 2, kChipHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, name);
    // The x where a next chip may start, 6 after this one.
    return x + width + 6;
}

} // namespace

BillRowDelegate::BillRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

void BillRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    // Has to come before the base class paints, or it would cover the row.
    painter->fillRect(option.rect, KitStyle::cardFill());
    KitListDelegate::paint(painter, option, index);
}

void BillRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const int width = option.rect.width();
    const qreal ratio = painter->device()->devicePixelRatioF();
    painter->drawPixmap(place(option, QRect(kInset, 12, kPicture, kPicture)),
                        KitIcons::cachedSvg(QStringLiteral(":/assets/svg/bill.svg"),
                                            QSize(kPicture, kPicture), ratio));

    // The amount first and whole: the column before it takes what is left.
    const QString amount = index.data(BillRowModel::AmountRole).toString();
    // Set before measuring, since the width below is taken from the painter's current font.
    painter->setFont(CommonHelper::font(16, QFont::Bold));
    const int left = kInset + kPicture + 12;
    const int amountWidth = qMin(QFontMetrics(painter->font()).horizontalAdvance(amount) + 4,
                                 qMax(0, width - left - kInset));
    painter->setPen(ColorClass::color(ColorClass::amountRed));
    drawLeftToRight(painter, option, QRect(width - kInset - amountWidth, 12, amountWidth, 24),
                    Qt::AlignRight | Qt::AlignVCenter, amount);

    // In a row 360 wide, left is 76. An amount that measures 80 gets 84 and starts at 262; the
    // room is then 178, so the column ends at 254, 8 before the amount.
    const int room = qMax(0, width - left - amountWidth - kInset - 8);
    int y = 10;
    painter->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(left, y, room, 24), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(BillRowModel::NumberRole).toString());
    y += 24;
    painter->setFont(CommonHelper::font(12, QFont::ExtraLight));
    // Under the amount, the date has the row's whole width.
    drawLeftToRight(painter, option, QRect(left, y, qMax(0, width - left - kInset), 18),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(BillRowModel::TimeRole).toString());
    y += 22;

    const QString party = index.data(BillRowModel::PartyRole).toString();
    const bool cashIn = index.data(BillRowModel::CashInRole).toBool();
    // With chips, y goes from 56 to 80 and the details end at 100, inside the row's 112. Without
    // them the details move up to 56, so no gap is left.
    if (!party.isEmpty() || cashIn) {
        int x = left;
        if (!party.isEmpty())
            x = drawPartyChip(painter, option, x, y, room, party);
        if (cashIn) {
            drawChip(painter, option, x, y, S::of().cash_in(), Qt::white,
                     ColorClass::color(ColorClass::green), QColor());
        }
        y += kChipHeight + 4;
    }

    const QString details = index.data(BillRowModel::DetailsRole).toString();
    if (!details.isEmpty()) {
        painter->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(left, y, room, 20), Qt::AlignLeft | Qt::AlignVCenter, details);
    }
}
