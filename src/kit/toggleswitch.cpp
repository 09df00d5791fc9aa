// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "toggleswitch.h"

#include "kitstyle.h"

#include <QPainter>

// A fixed size switch painted from m_on alone. A click sends the button's usual signals but leaves
// m_on as it is; the knob moves when the owner answers with setOn().
ToggleSwitch::ToggleSwitch(const QString &name, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setFixedSize(46, 26);
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::setOn(bool on)
{
    m_on = on;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? KitStyle::accent() : KitStyle::stroke());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is 26 - 4 = 22 pixels wide, with 2 left free around it.
    const qreal knob = height() - 4;
    // The knob sits at the trailing end when on, mirrored right to left.
    const bool trailing = m_on != (layoutDirection() == Qt::RightToLeft);
    // The knob's left edge is at 46 - 22 - 2 = 22 or at 2. On in a right to left layout gives the
    // 2.
    const qreal x = trailing ? width() - knob - 2 : 2;
    painter.setBrush(KitStyle::cardFill());
    painter.setPen(QPen(KitStyle::stroke(), 1));
    painter.drawEllipse(QRectF(x, 2, knob, knob));
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, rect(), height() / 2.0);
}
