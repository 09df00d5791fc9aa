// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "threedotspinner.h"

#include <QPainter>

#include <cmath>

ThreeDotSpinner::ThreeDotSpinner(const QColor &color, int size, int cycleMilliseconds,
                                 QWidget *parent)
    : AnimatedIndicator(parent)
    , m_color(color)
    , m_size(size)
    , m_cycle(qMax(1, cycleMilliseconds))
{
    setObjectName(QStringLiteral("threeDotSpinner"));
    setFixedSize(sizeHint());
}

qreal ThreeDotSpinner::dotScale(int index, qint64 elapsed) const
{
    // A smooth swell once a round; the first dot leads and each next one
    // follows a fifth of a round later, so one dot is always well visible.
    const qreal phase = elapsed / qreal(m_cycle) - index * 0.2;
    return (std::sin(phase * 2 * M_PI) + 1) / 2;
}

void ThreeDotSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const qint64 now = elapsed();
    const qreal cell = width() / 3.0;
    const qreal radius = m_size / 4.0;
    for (int i = 0; i < 3; ++i) {
        const qreal r = radius * dotScale(i, now);
        if (r > 0.1)
            painter.drawEllipse(QPointF(cell * (i + 0.5), height() / 2.0), r, r);
    }
}
