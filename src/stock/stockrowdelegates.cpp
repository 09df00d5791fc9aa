// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockrowdelegates.h"

#include "itemrowmodel.h"
#include "ledgerrowmodel.h"
#include "stocklevel.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kiticons.h>
#include <kitlistmodel.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Paints the rows of two list delegates and turns a left click on a row into a callback with that
// row's id. Both paintRow methods read texts, flags and colours through model roles and lay them
// out in coordinates relative to the row, which place() and the drawing helpers take together with
// the option. ItemRowDelegate measures the quantity and unit first and gives the name what
// remains. StockMoveDelegate takes its two columns from the static functions in its header and
// stacks the other lines with a running y. Events that are not a tap go on to the base class.
constexpr int kInset = 14;
constexpr int kChipHeight = 20;

bool isTap(QEvent *event, const QStyleOptionViewItem &option)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // The type check above makes this cast valid, since a button release is delivered as a
    // QMouseEvent.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    return mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
}

// The party chip: the person icon and the name in the accent, outlined.
int drawPartyChip(QPainter *painter, const QStyleOptionViewItem &option, int x, int y, int room,
                  const QString &name)
{
    const QColor accent = ColorClass::color(ColorClass::accent);
    painter->setFont(CommonHelper::font(11, QFont::DemiBold));
    // The 34 pixels are what the chip needs besides the name: 25 before it for the margin and
    // icon, 9 after it. With a room of 100, a name 90 wide is held to 66 and the chip is 100 wide;
    // with a room of 34 or less the name gets nothing and the chip stays 34 wide.
    const int textWidth = qMax(0, qMin(QFontMetrics(painter->font()).horizontalAdvance(name), room - 34));
    const int width = textWidth + 34;
    const QRect box = KitListDelegate::place(option, QRect(x, y, width, kChipHeight));
    QPainterPath path;
    // Half a pixel of inset keeps the one-pixel outline inside the box, where it falls on whole
    // pixels.
    path.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(accent);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->drawPixmap(KitListDelegate::place(option, QRect(x + 8, y + 3, 14, 14)),
                        KitIcons::pixmap(QStringLiteral("person"), accent, 14,
                                         painter->device()->devicePixelRatioF()));
    KitListDelegate::drawText(painter, option, QRect(x + 25, y, textWidth + 2, kChipHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, name);
    // The result is where the next chip starts, 6 pixels on: a chip 100 wide at 14 returns 120.
    return x + width + 6;
}

// A paper clip of two nested rounded loops.
void drawClip(QPainter *painter, const QRect &box, const QColor &ink)
{
    // The pen, the brush and the rotation set here must not reach what the caller paints next, so
    // the state is restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter->setBrush(Qt::NoBrush);
    // A box of 18 by 20 gives an outer loop 9 wide and 18 high; half the width as radius makes
    // both of its ends round.
    const QRectF outer = QRectF(box).adjusted(box.width() * 0.25, 1, -box.width() * 0.25, -1);
    QPainterPath path;
    path.addRoundedRect(outer, outer.width() / 2, outer.width() / 2);
    // The larger inset at the top than at the bottom sets the inner loop low in the outer one.
    const QRectF inner = outer.adjusted(outer.width() * 0.28, outer.height() * 0.22,
                                        -outer.width() * 0.28, -outer.height() * 0.08);
    path.addRoundedRect(inner, inner.width() / 2, inner.width() / 2);
    painter->rotate(0);
    // Moving to the centre, turning and moving back makes the clip turn about its own centre. A
    // bare rotate would swing it around the painter's origin.
    painter->translate(box.center());
    painter->rotate(35);
    painter->translate(-box.center());
    painter->drawPath(path);
    painter->restore();
}

} // namespace

ItemRowDelegate::ItemRowDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

bool ItemRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Without a callback or a valid index the event is left to the base class. Returning true
    // tells the view that the click has been handled.
    if (onTap && index.isValid() && isTap(event, option)) {
        onTap(index.data(KitListModel<int>::IdRole).toString());
        return true;
    }
    return KitListDelegate::editorEvent(event, model, option, index);
}

void ItemRowDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const int width = option.rect.width();
    constexpr int disc = 42;
    // Centres the disc: (68 - 42) / 2 leaves 13 pixels above and below it.
    const int top = (kRowHeight - disc) / 2;
    const QRect circle = place(option, QRect(kInset, top, disc, disc));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(KitStyle::hover());
    painter->drawEllipse(circle);
    painter->setPen(ColorClass::color(ColorClass::appbarInk));
    painter->setFont(CommonHelper::font(15, QFont::DemiBold));
    painter->drawText(circle, Qt::AlignCenter, index.data(ItemRowModel::InitialsRole).toString());

    // The quantity first: the name takes what is left.
    const QString qty = index.data(ItemRowModel::QtyTextRole).toString();
    const QString unit = index.data(ItemRowModel::UnitRole).toString();
    painter->setFont(CommonHelper::font(15, QFont::Bold));
    const int qtyWidth = QFontMetrics(painter->font()).horizontalAdvance(qty);
    painter->setFont(CommonHelper::font(11, QFont::Bold));
    const int unitWidth = QFontMetrics(painter->font()).horizontalAdvance(unit);
    // The column fits the wider of the two texts plus 4 pixels, but takes at most a third of the
    // row so that a long quantity cannot crowd out the name. In a row 300 wide, a quantity of 150
    // gets 100, not 154.
    const int right = qMin(qMax(qtyWidth, unitWidth) + 4, width / 3);
    const int rightX = width - kInset - right;
    painter->setFont(CommonHelper::font(15, QFont::Bold));
    // The role carries a packed ARGB number, not a QColor. Without a value it reads as 0, which is
    // fully transparent, so the quantity would not show.
    painter->setPen(QColor::fromRgba(index.data(ItemRowModel::QtyColorRole).toUInt()));
    drawLeftToRight(painter, option, QRect(rightX, 12, right, 22), Qt::AlignRight | Qt::AlignVCenter, qty);
    painter->setFont(CommonHelper::font(11, QFont::Bold));
    painter->setPen(ColorClass::color(ColorClass::appbarInk));
    drawText(painter, option, QRect(rightX, 36, right, 18), Qt::AlignRight | Qt::AlignVCenter, unit);

    const int left = kInset + disc + 12;
    // In a row 300 wide with a quantity column of 60, rightX is 226 and left is 68, so the name
    // gets 150. The lower bound keeps the width from going negative in a very narrow row.
    const int room = qMax(0, rightX - left - 8);
    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(left, 12, room, 22), Qt::AlignLeft | Qt::AlignVCenter,
             index.data(ItemRowModel::NameRole).toString());
    painter->setFont(CommonHelper::font(12));
    painter->setPen(KitStyle::mutedInk());
    drawLeftToRight(painter, option, QRect(left, 36, room, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(ItemRowModel::TimeRole).toString());
}

StockMoveDelegate::StockMoveDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

bool StockMoveDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (onTap && index.isValid() && isTap(event, option)) {
        onTap(index.data(KitListModel<int>::IdRole).toString());
        return true;
    }
    return KitListDelegate::editorEvent(event, model, option, index);
}

void StockMoveDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const int width = option.rect.width();
    // The In column's leading edge also bounds the texts on the leading side. In a row 600 wide
    // each column takes 100, so this is 600 - 14 - 200 = 386.
    const int columnsX = inColumn(width, 22).x();
    painter->setFont(CommonHelper::font(15, QFont::Bold));
    painter->setPen(QColor::fromRgba(StockLevel::stockIn));
    drawLeftToRight(painter, option, inColumn(width, 22).translated(0, 12),
                    Qt::AlignRight | Qt::AlignVCenter, index.data(LedgerRowModel::InRole).toString());
    painter->setPen(QColor::fromRgba(StockLevel::stockOut));
    drawLeftToRight(painter, option, outColumn(width, 22).translated(0, 12),
                    Qt::AlignRight | Qt::AlignVCenter, index.data(LedgerRowModel::OutRole).toString());

    const int left = kInset;
    const int room = qMax(0, columnsX - left - 8);
    // Each line present moves y down, and an absent one leaves no gap. With details, bill number
    // and chips all shown, the stock box starts at 93 and ends at 115, within the row height of
    // 128; a taller or additional line has to fit in the 13 pixels left.
    int y = 8;
    painter->setFont(CommonHelper::font(12));
    painter->setPen(KitStyle::mutedInk());
    drawLeftToRight(painter, option, QRect(left, y, room, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(LedgerRowModel::DateRole).toString());
    y += 20;
    const QString details = index.data(LedgerRowModel::DetailsRole).toString();
    if (!details.isEmpty()) {
        painter->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(left, y, room, 20), Qt::AlignLeft | Qt::AlignVCenter, details);
        y += 21;
    }
    const QString bill = index.data(LedgerRowModel::BillNoRole).toString();
    if (!bill.isEmpty()) {
        painter->setFont(CommonHelper::font(12));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(left, y, room, 18), Qt::AlignLeft | Qt::AlignVCenter, bill);
        y += 19;
    }

    // One line of chips: bill, cash, party, then the clip.
    const S &s = S::of();
    int x = left;
    const bool billChip = index.data(LedgerRowModel::BillChipRole).toBool();
    const int cash = index.data(LedgerRowModel::CashChipRole).toInt();
    const QString party = index.data(LedgerRowModel::PartyRole).toString();
    const bool clip = index.data(LedgerRowModel::ClipRole).toBool();
    // This condition has to name each chip drawn inside. One left out would not be painted when it
    // stands alone, and y would not move past it.
    if (billChip || cash != 0 || !party.isEmpty() || clip) {
        if (billChip) {
            x = drawChip(painter, option, x, y, s.bill(), Qt::white,
                         ColorClass::color(ColorClass::appbarInk), QColor());
        }
        // 1 and 2 are the values of CashOut and CashIn in StockRowTexts::CashChip; changing that
        // enum means changing these tests too.
        if (cash == 1) {
            x = drawChip(painter, option, x, y, s.cash_out(), Qt::white,
                         ColorClass::color(ColorClass::cashOutStart), QColor());
        } else if (cash == 2) {
            x = drawChip(painter, option, x, y, s.cash_in(), Qt::white,
                         ColorClass::color(ColorClass::green), QColor());
        }
        // The party chip gets the room the earlier chips left, but no less than 40, which still
        // leaves 6 pixels for the name.
        if (!party.isEmpty())
            x = drawPartyChip(painter, option, x, y, qMax(40, room - (x - left)), party);
        // The clip comes last in the line, so x need not move on after it.
        if (clip)
            drawClip(painter, place(option, QRect(x, y, 18, kChipHeight)), KitStyle::mutedInk());
        y += kChipHeight + 5;
    }

    const bool oversold = index.data(LedgerRowModel::OversoldRole).toBool();
    const QString stock = index.data(LedgerRowModel::StockTextRole).toString();
    painter->setFont(CommonHelper::font(12, QFont::DemiBold));
    // The box is the text plus 16 pixels, and the text below starts 8 in and gets boxWidth - 12,
    // so it has 4 pixels to spare. The cap at room keeps a long text out of the In column.
    const int boxWidth = qMin(QFontMetrics(painter->font()).horizontalAdvance(stock) + 16, room);
    const QRect box = place(option, QRect(left, y, boxWidth, 22));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(oversold ? StockLevel::boxOversold : StockLevel::boxInHand));
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(KitStyle::rowInk());
    drawText(painter, option, QRect(left + 8, y, boxWidth - 12, 22), Qt::AlignLeft | Qt::AlignVCenter,
             stock);
}
