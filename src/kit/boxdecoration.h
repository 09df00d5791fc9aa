// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>

class QPainter;
class QRectF;

// One shadow under a box or a field.
struct BoxShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;

    bool isNull() const { return !color.isValid() || color.alpha() == 0; }
};

// How a box is drawn: a fill (plain or the orange gradient), an optional
// border, rounded corners and an optional shadow. DecoratedBox paints it.
struct BoxDecoration
{
    QColor fill;
    bool gradient = false;   // the orange gradient, top left to bottom right
    QColor border;           // invalid: no border
    qreal borderWidth = 0;
    qreal radius = 0;
    BoxShadow shadow;

    // The room the shadow needs beyond the box, side by side.
    QMargins shadowMargins() const;
    // Paints the decoration filling `box`; the shadow falls outside it.
    void paint(QPainter *painter, const QRectF &box) const;
};
