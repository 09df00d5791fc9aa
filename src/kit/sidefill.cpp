// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sidefill.h"

#include "colorclass.h"
#include "kitstyle.h"
#include "sidecolors.h"

#include <QLinearGradient>
#include <QPainter>

// A rounded button painted wholly by hand: flat green, or a red gradient from the top left to the
// bottom right corner. setGreen switches between the two and asks for a repaint; text and focus
// frame go on top of the fill.
SideFill::SideFill(int radius, QWidget *parent)
    : QAbstractButton(parent)
    , m_radius(radius)
{
}

void SideFill::setGreen(bool green)
{
    m_green = green;
    update();
}

void SideFill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Starts as the plain green brush and is replaced by the gradient when the button is not
    // green.
    QBrush fill = SideColors::side(true);
    if (!m_green) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, ColorClass::color(SideColors::gave));
        gradient.setColorAt(1, ColorClass::color(SideColors::gaveDeep));
        fill = gradient;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, m_radius, m_radius);
    // Without a text only the fill and the focus frame are painted.
    if (!text().isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(box, Qt::AlignCenter, text());
    }
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, box, m_radius);
}
