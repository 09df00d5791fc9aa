// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "animatedindicator.h"

#include <QColor>

// The loading overlay's indicator: twelve dots on a ring that fade one after
// the other, one round in 1.2 s.
class FadingCircle : public AnimatedIndicator
{
    Q_OBJECT

public:
    explicit FadingCircle(int size = 45, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size = 45;
    QColor m_color = Qt::black;
};
