// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "animatedindicator.h"

#include <QColor>

// The standard circular progress indicator: an arc that turns and breathes
// while the widget is visible.
class CircularProgress : public AnimatedIndicator
{
    Q_OBJECT

public:
    explicit CircularProgress(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
