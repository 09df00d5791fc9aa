// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "animatedindicator.h"

#include <QColor>

// Three dots that swell and shrink one after the other.
class ThreeDotSpinner : public AnimatedIndicator
{
    Q_OBJECT

public:
    explicit ThreeDotSpinner(const QColor &color, int size = 16, int cycleMilliseconds = 1400,
                             QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    int cycleMilliseconds() const { return m_cycle; }
    QSize sizeHint() const override { return QSize(m_size * 2, m_size); }
    // The scale of dot `index` (0 to 2) at `elapsed` ms into the animation.
    qreal dotScale(int index, qint64 elapsed) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_size = 16;
    int m_cycle = 1400;
};
