// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitbutton.h"

#include "kitaccessible.h"
#include "biditext.h"
#include "colorclass.h"
#include "kitkeys.h"
#include "kitstyle.h"
#include "panewidth.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

// Paints a whole button, box, veil, icon, text and focus ring, from stored settings and the state
// Qt reports. Setters that change only the look ask for a repaint, while the gaps change the size
// hint and so notify the layout. The size hint asks for the full text, but the minimum lets a
// layout squeeze the button, and the shown text is then elided to fit. Hover and focus events keep
// the flags that painting reads.
KitButton::KitButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    KitAccessible::install();
    // Narrower than its text when the pane is: the text elides.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void KitButton::setDecoration(const BoxDecoration &decoration)
{
    m_decoration = decoration;
    update();
}

void KitButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void KitButton::setIconGap(int gap)
{
    m_iconGap = gap;
    updateGeometry();
}

void KitButton::setTrailingGap(int gap)
{
    m_trailingGap = gap;
    updateGeometry();
}

void KitButton::setIconAfterText(bool after)
{
    m_iconAfterText = after;
    update();
}

QSize KitButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The 40 is side room around the content. A text 80 wide with a 24 pixel icon and a gap of 10
    // asks for 154.
    int width = metrics.horizontalAdvance(text()) + m_trailingGap + 40;
    if (!icon().isNull())
        width += iconSize().width() + m_iconGap;
    return QSize(width, qMax(40, metrics.height() + 16));
}

QSize KitButton::minimumSizeHint() const
{
    // The width may shrink to 40 whatever the text, but the height never goes below the hint.
    return QSize(40, sizeHint().height());
}

QString KitButton::shownText() const
{
    const QFontMetrics metrics(font());
    const QRect box = rect().marginsRemoved(m_decoration.shadowMargins());
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + m_iconGap;
    // Must count the same icon, gap and trailing room as paintEvent, or the content would overrun
    // the box. A box of 120 with a 24 pixel icon and a gap of 10 leaves 86: a text 90 wide is
    // elided to 74.
    const int room = box.width() - iconWidth - m_trailingGap;
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    // Some room at either edge once the text no longer fits whole.
    return metrics.elidedText(text(), Qt::ElideRight, qMax(0, room - 12));
}

void KitButton::paintEvent(QPaintEvent *)
{
    // Worked out once, so the tooltip decision, the measured width and the drawn text agree.
    const QString shown = shownText();
    PaneWidth::showWholeText(this, text(), shown != text(), &m_ownToolTip);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().marginsRemoved(m_decoration.shadowMargins()));
    m_decoration.paint(&painter, box);

    // A light veil for hover and press, the same on every fill.
    if (isEnabled() && (isDown() || m_hovered)) {
        QPainterPath path;
        path.addRoundedRect(box, m_decoration.radius, m_decoration.radius);
        // A box with a fill or a gradient is darkened with black, and a bare one is tinted with
        // the accent. Pressed wins over hovered, with the stronger alpha.
        const bool darkInk = m_decoration.gradient || m_decoration.fill.isValid();
        QColor veil = ColorClass::color(darkInk ? ColorClass::black : ColorClass::accent);
        veil.setAlpha(darkInk ? (isDown() ? 40 : 18) : (isDown() ? 36 : 16));
        painter.fillPath(path, veil);
    }
    if (!isEnabled())
        painter.setOpacity(0.5);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const bool hasIcon = !icon().isNull();
    const int iconWidth = hasIcon ? iconSize().width() + m_iconGap : 0;
    const int contentWidth = iconWidth + textWidth + m_trailingGap;
    // Laid out in reading order, the trailing room last.
    QRect content(int(box.center().x()) - contentWidth / 2, 0, contentWidth, int(box.height()));
    // Mirrors the block within the whole widget for right-to-left; left-to-right leaves it as it
    // is.
    content = QStyle::visualRect(layoutDirection(), rect(), content);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // From the leading edge, each part in reading order.
    int x = rtl ? content.right() + 1 : content.left();
    // Hands out the next slot in reading order and returns its left edge. From 110 in
    // right-to-left, a width of 34 gives 76, and the next slot ends there.
    const auto take = [&](int width) {
        const int left = rtl ? x - width : x;
        x += rtl ? -width : width;
        return left;
    };
    const QSize size = iconSize();
    const auto paintIcon = [&](int left) {
        icon().paint(&painter, QRect(left, (int(box.height()) - size.height()) / 2, size.width(),
                                     size.height()));
    };
    if (hasIcon && !m_iconAfterText) {
        const int left = take(iconWidth);
        // The slot includes the gap, which must lie on the side of the text: right of the icon in
        // left-to-right, left of it in right-to-left.
        paintIcon(rtl ? left + m_iconGap : left);
    }
    const QRect textRect(take(textWidth), 0, textWidth, int(box.height()));
    if (hasIcon && m_iconAfterText) {
        const int left = take(iconWidth);
        paintIcon(rtl ? left : left + m_iconGap);
    }
    painter.setPen(m_textColor);
    painter.setFont(font());
    // Read by its own direction: a Latin text keeps its ellipsis at its end
    // in a right-to-left layout.
    BidiText::drawLine(&painter, textRect, Qt::AlignCenter, shown);

    // Only focus reached by the keyboard is drawn; a click needs no ring.
    if (hasFocus() && m_keyboardFocus) {
        // Undoes the fade for disabled buttons, so the ring is drawn at full strength.
        painter.setOpacity(1);
        KitStyle::paintFocusFrame(&painter, box, m_decoration.radius);
    }
}

void KitButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void KitButton::focusInEvent(QFocusEvent *event)
{
    // The reason comes only with this event, so the answer is kept for later repaints.
    m_keyboardFocus = KitKeys::byKeyboard(event->reason());
    QAbstractButton::focusInEvent(event);
}

void KitButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
