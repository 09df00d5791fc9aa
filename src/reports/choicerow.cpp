// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "choicerow.h"

#include <boxdecoration.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
// Draws and handles the pickable rows and chips of the sheets. None of these buttons changes its
// own chosen state on a click: the owner listens, decides and calls setMarked or setHighlighted,
// which repaint. A row composes a mark and a label and paints only its background and focus frame,
// while a chip paints everything itself. Because the mark is a button inside a button, a row
// reports taps through two signals, and an owner that treats them alike must connect both.
constexpr int s_markSize = 20;
constexpr int s_chipHeight = 40;
constexpr int s_chipRadius = 20;
} // namespace

RadioMark::RadioMark(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus); // the row takes the keyboard
}

// Separate from QAbstractButton's checked state, which stays unused here.
void RadioMark::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

QSize RadioMark::sizeHint() const
{
    return QSize(s_markSize, s_markSize);
}

void RadioMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 20 × 20 the ring is 16 across; the inset of 2 leaves room for the outer half of the pen.
    // The dot below is 4 further in, so 8 across.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(m_marked ? KitStyle::accent() : KitStyle::mutedInk(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    if (m_marked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitStyle::accent());
        painter.drawEllipse(ring.adjusted(4, 4, -4, -4));
    }
}

ChoiceRow::ChoiceRow(const QString &label, bool marked, MarkSide side, QWidget *parent)
    : QAbstractButton(parent)
    , m_radio(new RadioMark(this))
    , m_label(new QLabel(label, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Not painted by the row, since the label shows it; it gives the button its text() for callers
    // and accessibility.
    setText(label);
    setMinimumHeight(44);
    m_label->setFont(CommonHelper::font(14));
    setMarked(marked);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    alignToReading(m_label);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    if (side == MarkSide::Leading) {
        layout->addWidget(m_radio);
        layout->addWidget(m_label, 1);
    } else {
        layout->addWidget(m_label, 1);
        layout->addWidget(m_radio);
    }
    // The mark consumes its own mouse press, so the row's clicked is not emitted for it; this
    // signal is the only report of such a tap.
    connect(m_radio, &QAbstractButton::clicked, this, &ChoiceRow::radioTapped);
}

void ChoiceRow::setMarked(bool marked)
{
    m_radio->setMarked(marked);
    m_labelColour = marked ? KitStyle::accent() : KitStyle::ink();
    KitStyle::tint(m_label, m_labelColour);
}


void ChoiceRow::alignToReading(QLabel *label)
{
    // Qt mirrors left and right for right-to-left text. Without AlignAbsolute an Urdu label in a
    // right-to-left window would have its AlignRight turned back to the left.
    const Qt::Alignment side = label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void ChoiceRow::changeEvent(QEvent *event)
{
    // The side was fixed as an absolute one, so it must be worked out again when the direction
    // changes.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToReading(m_label);
    QAbstractButton::changeEvent(event);
}

void ChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_hovered || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(KitStyle::hover());
        painter.drawRect(rect());
    }
    // With the policy set to NoFocus from outside, no frame is drawn even if focus is given in
    // code.
    if (hasFocus() && focusPolicy() != Qt::NoFocus)
        KitStyle::paintFocusFrame(&painter, QRectF(rect()), 4);
}

void ChoiceRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoiceRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

ChoiceChip::ChoiceChip(const QString &text, bool highlighted, Badge badge, QWidget *parent)
    : QAbstractButton(parent)
    , m_highlighted(highlighted)
    , m_badge(badge)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(CommonHelper::font(14));
    // Chips in one row share its width but keep their height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChoiceChip::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

QSize ChoiceChip::sizeHint() const
{
    // Painting needs 16 for a badge and its gap, so 18 leaves a little spare. A text 50 wide with
    // a badge asks for 50 + 18 + 24 = 92.
    const int badgeRoom = m_badge == Badge::None ? 0 : 18;
    return QSize(fontMetrics().horizontalAdvance(text()) + badgeRoom + 24, s_chipHeight + 4);
}

QSize ChoiceChip::minimumSizeHint() const
{
    // Keeps a layout from squeezing the chip below its text.
    return sizeHint();
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration look = CommonHelper::boxDecoration();
    look.radius = s_chipRadius;
    if (m_highlighted) {
        look.border = KitStyle::accent();
        look.borderWidth = 1;
    }
    // The shadow must fall inside the widget, or it would be clipped.
    const QRectF box = QRectF(rect()).marginsRemoved(look.shadowMargins());
    look.paint(&painter, box);
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, box, s_chipRadius);

    const QFontMetrics metrics(font());
    const int badgeWidth = m_badge == Badge::None ? 0 : 10 + 6;
    const int textWidth = metrics.horizontalAdvance(text());
    // Badge and text are centred as one group. With the centre at 60, a text of 50 and a badge,
    // the group starts at 27: left to right the badge is at 27 and the text at 43, right to left
    // the text is at 27 and the badge at 83.
    const qreal groupLeft = box.center().x() - (badgeWidth + textWidth) / 2.0;
    // The badge stands before the text in the reading direction.
    const qreal badgeLeft = isRightToLeft() ? groupLeft + textWidth + 6 : groupLeft;
    const qreal textLeft = isRightToLeft() ? groupLeft : groupLeft + badgeWidth;
    const qreal middle = box.center().y();
    if (m_badge == Badge::RedBar) {
        painter.fillRect(QRectF(badgeLeft, middle - 1, 10, 2), ColorClass::color(ColorClass::amountRed));
    } else if (m_badge == Badge::GreenPlus) {
        painter.setPen(QPen(ColorClass::color(ColorClass::green), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(badgeLeft, middle), QPointF(badgeLeft + 10, middle));
        painter.drawLine(QPointF(badgeLeft + 5, middle - 5), QPointF(badgeLeft + 5, middle + 5));
    }
    painter.setPen(KitStyle::ink());
    painter.setFont(font());
    // The left edge is already mirrored by hand, hence AlignAbsolute; the extra 1 allows for
    // rounding of the measured width.
    painter.drawText(QRectF(textLeft, box.top(), textWidth + 1, box.height()),
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, text());
}
