// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "fadingcircle.h"

#include <QPainter>

#include <cmath>

namespace {
// Paints a loading ring whose bright spot runs round the circle. Each frame is worked out from the
// elapsed time alone, so a late or skipped frame does not upset the rhythm.
constexpr int s_dots = 12;
constexpr qreal s_cycleSeconds = 1.2;
} // namespace

FadingCircle::FadingCircle(int size, QWidget *parent)
    : AnimatedIndicator(parent)
    , m_size(size)
{
    setObjectName(QStringLiteral("fadingCircle"));
    setFixedSize(size, size);
}

void FadingCircle::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void FadingCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal t = elapsed() / 1000.0;
    // At 1500 ms this is 0.3 / 1.2 = 0.25, so dot 3 of 12 has age 0 and is the brightest.
    const qreal phase = std::fmod(t, s_cycleSeconds) / s_cycleSeconds;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal dot = m_size * 0.15 / 2;
    // The ring is drawn in by one dot radius so that no dot is cut off: size 45 gives dot 3.375
    // and ring 19.125.
    const qreal ring = m_size / 2.0 - dot;
    for (int i = 0; i < s_dots; ++i) {
        // Each dot lights up in turn and fades over the rest of the round.
        qreal age = phase - qreal(i) / s_dots;
        if (age < 0)
            age += 1;
        // Age 0.1 gives 0.75; from 0.4 on just the faint base of 0.08 is left.
        const qreal opacity = age < 0.4 ? 1.0 - age / 0.4 : 0.0;
        QColor color = m_color;
        color.setAlphaF(m_color.alphaF() * (0.08 + 0.92 * opacity));
        painter.setBrush(color);
        // The quarter turn back puts dot 0 at the top; as y grows downwards, the dots run
        // clockwise.
        const qreal angle = 2 * M_PI * i / s_dots - M_PI / 2;
        painter.drawEllipse(centre + QPointF(std::cos(angle) * ring, std::sin(angle) * ring), dot, dot);
    }
}
