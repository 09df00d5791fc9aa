// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitemsdelegate.h"

#include "selectitemsmodel.h"

#include <commonhelper.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <s.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// An unticked block: the name line and the stock line.
constexpr int kRowHeight = 64;
// A ticked block adds the line of its "Qty" and "Rate" boxes.
constexpr int kBoxesTop = 62;
constexpr int kBoxHeight = 38;
// A ticked block is 62 + 38 + 10 = 110 high, the last 10 being the space under the boxes, against
// 64 for an unticked one. sizeHint() hands out these heights while paintRow() and hit() work with
// the same offsets, so they have to change together.
constexpr int kTickedHeight = kBoxesTop + kBoxHeight + 10;
constexpr int kAmountWidth = 130;
// The tick ends at 34 (16 + 18), so the name, the stock line and the "Qty" box all start clear of
// it.
constexpr int kTextLeft = 46;
constexpr int kTrailingMargin = 16;
constexpr int kBoxGap = 12;

} // namespace

SelectItemsDelegate::SelectItemsDelegate(QObject *parent)
    : KitListDelegate(kRowHeight, parent)
{
}

// paintBox() draws with this look, so a change here reaches both boxes of every ticked row.
BoxDecoration SelectItemsDelegate::boxLook()
{
    BoxDecoration decoration = CommonHelper::strokeboxDecoration();
    decoration.radius = 10;
    return decoration;
}

QFont SelectItemsDelegate::boxFont()
{
    return CommonHelper::font(ParentClass::changeSize(14));
}

// The two boxes share what the margins and the gap leave. In a row 400 wide each gets (400 - 46 -
// 16 - 12) / 2 = 163: "Qty" starts at 46, "Rate" at 46 + 163 + 12 = 221 and ends at 384, which is
// the trailing margin of 16. The result has been through place(), so it compares directly with a
// mouse position.
QRect SelectItemsDelegate::boxRect(const QStyleOptionViewItem &option, bool rate)
{
    // A row narrower than 74 would give a negative width; it gets empty boxes instead.
    const int width = qMax(0, (option.rect.width() - kTextLeft - kTrailingMargin - kBoxGap) / 2);
    const int x = rate ? kTextLeft + width + kBoxGap : kTextLeft;
    return place(option, QRect(x, kBoxesTop, width, kBoxHeight));
}

// The height depends on the row's data, so ticking a row changes its size from 64 to 110 and the
// view has to ask again afterwards.
QSize SelectItemsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    int height = kRowHeight;
    // The header is asked for first, so its height comes from headerHeight whatever its tick role
    // says. That field starts at 0, which leaves the header row flat until its owner sets it.
    if (index.data(SelectItemsModel::HeaderRole).toBool())
        height = headerHeight;
    else if (index.data(SelectItemsModel::TickRole).toBool())
        height = kTickedHeight;
    return QSize(qMax(0, option.rect.width()), height);
}

void SelectItemsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The header's widgets lie over its row.
    if (!index.data(SelectItemsModel::HeaderRole).toBool())
        KitListDelegate::paint(painter, option, index);
}

bool SelectItemsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only a left-button release counts as a click, and returning true ends its handling here.
    // Without an onClick, and for every other event, the base class decides.
    if (event->type() == QEvent::MouseButtonRelease && onClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            onClick(index.row(), hit(option, index, mouse->position().toPoint()));
            return true;
        }
    }
    return KitListDelegate::editorEvent(event, model, option, index);
}

// Rectangles are given relative to the row and go through place(), drawText() or drawLeftToRight()
// together with the option, so no offset of the row is added by hand. What is drawn here has to
// stay in step with hit(), which splits the same block into lines and boxes.
void SelectItemsDelegate::paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const int w = option.rect.width();
    painter->setRenderHint(QPainter::Antialiasing);

    const QRect tick = place(option, QRect(16, 8, 18, 18));
    const bool ticked = index.data(SelectItemsModel::TickRole).toBool();
    painter->setPen(QPen(ticked ? KitStyle::accent() : KitStyle::mutedInk(), 2));
    painter->setBrush(ticked ? KitStyle::accent() : Qt::transparent);
    painter->drawRoundedRect(tick, 3, 3);
    // The check mark's points are offsets inside the 18 by 18 tick, drawn in the card's colour so
    // that it shows on the accent fill.
    if (ticked) {
        painter->setPen(QPen(KitStyle::cardFill(), 2));
        painter->drawPolyline(QList<QPointF>{tick.topLeft() + QPointF(4, 9),
                                             tick.topLeft() + QPointF(8, 13),
                                             tick.topLeft() + QPointF(14, 5)});
    }

    painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
    painter->setPen(KitStyle::rowInk());
    // The name stops where the amount begins: in a row 400 wide it has 400 - 46 - 130 - 16 = 208,
    // from 46 to 254, and the amount runs from 254 to 384.
    drawText(painter, option, QRect(kTextLeft, 4, w - kTextLeft - kAmountWidth - kTrailingMargin, 26),
             Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    drawLeftToRight(painter, option, QRect(w - kAmountWidth - kTrailingMargin, 4, kAmountWidth, 26),
                    Qt::AlignRight | Qt::AlignVCenter,
                    index.data(SelectItemsModel::AmountRole).toString());

    painter->setFont(CommonHelper::font(ParentClass::changeSize(13)));
    const QFontMetrics metrics = painter->fontMetrics();
    const QString label = S::of().stock();
    const QString quantity = index.data(SelectItemsModel::StockRole).toString();
    int x = kTextLeft;
    painter->setPen(KitStyle::mutedInk());
    // The stock line is laid out piece by piece, since the label's length changes with the
    // language. Each piece takes its measured advance plus 6 as the gap before the next, and x
    // moves on by that much; the unit gets whatever is left.
    const int labelWidth = metrics.horizontalAdvance(label) + 6;
    drawText(painter, option, QRect(x, 32, labelWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
             label);
    x += labelWidth;
    painter->setPen(index.data(SelectItemsModel::StockColorRole).value<QColor>());
    const int quantityWidth = metrics.horizontalAdvance(quantity) + 6;
    drawLeftToRight(painter, option, QRect(x, 32, quantityWidth, 24),
                    Qt::AlignLeft | Qt::AlignVCenter, quantity);
    x += quantityWidth;
    painter->setPen(KitStyle::mutedInk());
    drawText(painter, option, QRect(x, 32, qMax(0, w - x - kTrailingMargin), 24),
             Qt::AlignLeft | Qt::AlignVCenter, index.data(SelectItemsModel::UnitRole).toString());

    if (ticked) {
        paintBox(painter, option, false, S::of().qty(),
                 index.data(SelectItemsModel::QtyTextRole).toString());
        paintBox(painter, option, true, S::of().rate(),
                 index.data(SelectItemsModel::RateTextRole).toString());
    }
}

// The box as the live fields look: outline, caption at its leading side,
// the figures after it, left to right in every language.
void SelectItemsDelegate::paintBox(QPainter *painter, const QStyleOptionViewItem &option, bool rate,
                                   const QString &caption, const QString &text)
{
    // This rectangle is already placed, so it serves only for the outline. The texts below need
    // row-relative rectangles, which is why the width and the left edge are worked out again with
    // the formula of boxRect(); the two must stay equal.
    const QRect box = boxRect(option, rate);
    boxLook().paint(painter, QRectF(box));
    painter->setFont(boxFont());
    const QFontMetrics metrics = painter->fontMetrics();
    const int width = qMax(0, (option.rect.width() - kTextLeft - kTrailingMargin - kBoxGap) / 2);
    const int left = (rate ? kTextLeft + width + kBoxGap : kTextLeft) + kBoxPadding;
    // A little room over the advance, so the caption never elides.
    const int captionWidth = metrics.horizontalAdvance(caption) + 4;
    painter->setPen(KitStyle::mutedInk());
    drawText(painter, option, QRect(left, kBoxesTop, captionWidth, kBoxHeight),
             Qt::AlignLeft | Qt::AlignVCenter, caption);
    // With a box 163 wide and a caption 30 wide, the figures start 30 + 8 = 38 after the caption's
    // left edge and get 163 - 38 - 20 = 105, which ends them 10 before the box's edge. A long
    // caption can use up the room, and the width then stops at 0.
    const int textLeft = left + captionWidth + kCaptionGap;
    const QRect figures(textLeft, kBoxesTop,
                        qMax(0, width - (textLeft - left) - 2 * kBoxPadding), kBoxHeight);
    painter->setPen(KitStyle::ink());
    drawLeftToRight(painter, option, figures, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                    text);
}

// Bands are tested from the top down: above 32 is the first line, above 64 the second, and only
// below that do the boxes matter. Both lines span the full width, so the tick, the name and the
// amount all answer as the first line.
SelectItemsDelegate::Hit SelectItemsDelegate::hit(const QStyleOptionViewItem &option, const QModelIndex &index,
                                                  const QPoint &at)
{
    if (index.data(SelectItemsModel::HeaderRole).toBool())
        return Hit::None;
    const int y = at.y() - option.rect.top();
    if (y < kRowHeight / 2)
        return Hit::FirstLine;
    if (y < kRowHeight)
        return Hit::SecondLine;
    // An unticked row paints no boxes, so nothing there may answer as one.
    if (!index.data(SelectItemsModel::TickRole).toBool())
        return Hit::None;
    if (boxRect(option, false).contains(at))
        return Hit::QtyBox;
    if (boxRect(option, true).contains(at))
        return Hit::RateBox;
    return Hit::None;
}
