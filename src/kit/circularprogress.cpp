// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "circularprogress.h"

#include "colorclass.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Draws a turning arc whose every frame is computed from elapsed() alone, so a late or skipped
// repaint does not slow the motion.
CircularProgress::CircularProgress(QWidget *parent)
    : AnimatedIndicator(parent)
    , m_color(ColorClass::color(ColorClass::accent))
{
    setObjectName(QStringLiteral("circularProgress"));
}

void CircularProgress::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void CircularProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = std::min({width(), height(), 40});
    const qreal stroke = 4;
    // Moved in by half the stroke, so the pen's outer edge stays within the square.
    const QRectF circle(QPointF((width() - side) / 2.0 + stroke / 2, (height() - side) / 2.0 + stroke / 2),
                        QSizeF(side - stroke, side - stroke));
    const qreal t = elapsed() / 1000.0;
    // The arc grows and shrinks every 1.3 s while the whole turns.
    const qreal phase = std::fmod(t, 1.333) / 1.333;
    // The cosine takes the arc from 20 degrees at phase 0 to 270 at phase 0.5 and back.
    const qreal span = 20 + 250 * (0.5 - 0.5 * std::cos(phase * 2 * M_PI));
    // When the phase falls from 1 to 0 its share drops by a full turn, so the arc does not jump.
    const qreal start = -std::fmod(t * 300 + phase * 360, 360);
    painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree; a negative span runs clockwise.
    painter.drawArc(circle, int(start * 16), int(-span * 16));
}
