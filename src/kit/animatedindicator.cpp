// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "animatedindicator.h"

// Restarts the clock and the 16 ms repaint timer each time the widget is shown; hiding stops just
// the timer, so a spinner shown again begins from its first frame.
AnimatedIndicator::AnimatedIndicator(QWidget *parent)
    : QWidget(parent)
{
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void AnimatedIndicator::showEvent(QShowEvent *event)
{
    m_clock.start();
    m_ticker.start();
    QWidget::showEvent(event);
}

void AnimatedIndicator::hideEvent(QHideEvent *event)
{
    m_ticker.stop();
    QWidget::hideEvent(event);
}
