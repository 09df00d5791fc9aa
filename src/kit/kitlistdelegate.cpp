// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistdelegate.h"

#include "banklogo.h"
#include "biditext.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "kitstyle.h"

#include <s.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

// The height counts the one-pixel rule that paint() draws at the row's bottom, so a subclass has
// `rowHeight` - 1 pixels for its content.
KitListDelegate::KitListDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
}

QSize KitListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row alike, so a view with uniform sizes asks once.
    return QSize(qMax(0, option.rect.width()), m_rowHeight);
}

void KitListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    // The order matters: the hover shade lies under the content, the rule and the focus frame over
    // it.
    painter->save();
    const QRect row = option.rect;
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row.adjusted(0, 0, 0, -1), KitStyle::rowHover());
    // A second save, so that a font, pen or clip left by paintRow() does not reach the rule and
    // the frame.
    painter->save();
    paintRow(painter, option, index);
    painter->restore();
    // QRect::bottom() is top + height - 1, the row's own last pixel: a row at y 64, 64 high, has
    // its rule at y 127, where the hover shade stops short.
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), KitStyle::rowRule());
    // The current row of a list that has the keyboard focus.
    if (option.state & QStyle::State_HasFocus)
        KitStyle::paintFocusFrame(painter, QRectF(row.adjusted(1, 1, -1, -2)), 4);
    painter->restore();
}

QRect KitListDelegate::place(const QStyleOptionViewItem &option, const QRect &logical)
{
    // Moved to the row's position first, because visualRect() mirrors within option.rect. In a row
    // 400 wide at x 0, a box at x 10, 50 wide, lands at x 340 when the row reads right to left.
    return QStyle::visualRect(option.direction, option.rect,
                              logical.translated(option.rect.topLeft()));
}

void KitListDelegate::drawText(QPainter *painter, const QStyleOptionViewItem &option,
                               const QRect &logical, Qt::Alignment alignment, const QString &text)
{
    // Placed by the row's direction, read and elided by the text's own.
    BidiText::drawLine(painter, place(option, logical),
                       QStyle::visualAlignment(option.direction, alignment), text);
}

void KitListDelegate::drawLeftToRight(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QRect &logical, Qt::Alignment alignment,
                                      const QString &text)
{
    // Only the reading order is fixed here; the box and the alignment still mirror with the row.
    BidiText::drawLine(painter, place(option, logical),
                       QStyle::visualAlignment(option.direction, alignment), text,
                       Qt::LeftToRight);
}

int KitListDelegate::drawChip(QPainter *painter, const QStyleOptionViewItem &option, int x, int y,
                              const QString &text, const QColor &ink, const QBrush &fill,
                              const QColor &outline, const QString &bankIcon, int end)
{
    painter->setFont(CommonHelper::font(11, QFont::DemiBold));
    const int iconWidth = bankIcon.isEmpty() ? 0 : 18;
    const QFontMetrics metrics(painter->font());
    // The padding, the logo's space and an ellipsis: with an ellipsis 11 wide and a logo, 49
    // pixels. With less room x comes back unchanged, so the caller can go on from it.
    const int least = 20 + iconWidth + metrics.horizontalAdvance(QChar(0x2026));
    if (end - x < least)
        return x;
    // A text 60 wide makes a chip of 80, or 98 with a logo, cut to the room before `end`.
    const int width = qMin(metrics.horizontalAdvance(text) + 20 + iconWidth, end - x);
    const QRect box = place(option, QRect(x, y, width, 20));
    QPainterPath path;
    path.addRoundedRect(box, 9, 9);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fill);
    // An invalid colour means no outline.
    if (outline.isValid()) {
        painter->setPen(outline);
        painter->drawPath(path);
    }
    if (iconWidth) {
        painter->drawPixmap(place(option, QRect(x + 5, y + 3, 14, 14)),
                            BankLogo::pixmap(bankIcon, QSize(14, 14),
                                             painter->device()->devicePixelRatioF()));
    }
    painter->setPen(ink);
    // Starts 7 in and stops 3 before the chip's end, which leaves the text 10 pixels more than it
    // measured.
    drawText(painter, option, QRect(x + 7 + iconWidth, y, width - 10 - iconWidth, 20),
             Qt::AlignLeft | Qt::AlignVCenter, text);
    // The gap of 6 is added even to a chip cut at `end`, so the answer can lie past `end`; another
    // chip given the same `end` is then not drawn.
    return x + width + 6;
}

int KitListDelegate::drawBillAndLink(QPainter *painter, const QStyleOptionViewItem &option, int x,
                                     int y, const QString &bill, const QString &linked,
                                     const QString &linkedBank, int end)
{
    if (!bill.isEmpty() && end > x) {
        painter->setFont(CommonHelper::font(12, QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        const QString text = S::of().bill_no() + u' ' + BidiText::isolated(bill);
        // drawText elides the label to a box cut short at `end`.
        const int width = qMin(QFontMetrics(painter->font()).horizontalAdvance(text) + 8, end - x);
        drawText(painter, option, QRect(x, y, width, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The 8 spare pixels in `width` are also the gap before the chip. A label that used all
        // the room puts x at `end`, and drawChip() then draws nothing.
        x += width;
    }
    if (!linked.isEmpty()) {
        const QColor accent(ColorClass::accent);
        x = drawChip(painter, option, x, y,
                     linkedBank.isEmpty() ? QStringLiteral("👤 ") + linked : linked, accent,
                     Qt::transparent, accent, linkedBank, end);
    }
    return x;
}

int KitListDelegate::amountColumnWidth(const QStringList &amounts, int inset, int least)
{
    // Must stay the font drawAmounts() sets, or the measured widths no longer fit the painted
    // text.
    const QFontMetrics metrics(CommonHelper::font(14, QFont::Bold));
    int widest = 0;
    for (const QString &amount : amounts)
        widest = qMax(widest, metrics.horizontalAdvance(amount));
    // Two pixels for rounding, so that the text is never elided by one.
    return qMax(least, widest + inset + 2);
}

void KitListDelegate::drawAmounts(QPainter *painter, const QStyleOptionViewItem &option, int left,
                                  int width, int inset, const QString &gave, const QString &got,
                                  const QString &balance, bool balancePositive)
{
    painter->setFont(CommonHelper::font(14, QFont::Bold));
    const int height = option.rect.height() - 1;
    // With `left` 200, `width` 90 and `inset` 12, the boxes start at 200, 290 and 380, each 78
    // wide. In a right-to-left row the boxes mirror, but AlignAbsolute keeps the figures against
    // their right edge.
    const auto column = [&](int at, const QString &text, QRgb ink) {
        painter->setPen(QColor(ink));
        drawText(painter, option, QRect(left + at * width, 0, width - inset, height),
                 Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, text);
    };
    column(0, gave, ColorClass::amountRed);
    column(1, got, ColorClass::green);
    // The colour follows the caller's flag, not the text, so the caller also decides how a zero
    // balance looks.
    column(2, balance, balancePositive ? ColorClass::amountRed : ColorClass::green);
}
