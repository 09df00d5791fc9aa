// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "boxdecoration.h"

#include "colorclass.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// Works out the room a shadow takes around a box and paints the box in layers: the shadow, then
// the fill, then the border on top. The margins use the same blur, spread and offset as the
// painting, so the two have to change together or the shadow is cut off.
QMargins BoxDecoration::shadowMargins() const
{
    if (shadow.isNull())
        return {};
    const qreal reach = shadow.blurRadius + shadow.spreadRadius;
    // The offset moves room from one side to the other: blur 2, spread 0 and offset (0, 1) give 2
    // left and right, 1 above and 3 below. A side never goes below 0.
    auto side = [reach](qreal offset) { return qMax(0, int(std::ceil(reach + offset))); };
    return QMargins(side(-shadow.offset.x()), side(-shadow.offset.y()), side(shadow.offset.x()),
                    side(shadow.offset.y()));
}

void BoxDecoration::paint(QPainter *painter, const QRectF &box) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    if (!shadow.isNull()) {
        // A soft edge from a few stacked outlines; enough for blurs of a pixel or two.
        const QRectF base = box.translated(shadow.offset)
                                .adjusted(-shadow.spreadRadius, -shadow.spreadRadius,
                                          shadow.spreadRadius, shadow.spreadRadius);
        // Blur 2 gives 4 outlines, grown by 2, 1.5, 1 and 0.5 pixels, each with a quarter of the
        // alpha; they overlap towards the box, so the shadow darkens inwards.
        const int steps = qMax(1, int(std::ceil(shadow.blurRadius)) * 2);
        QColor layer = shadow.color;
        layer.setAlphaF(shadow.color.alphaF() / steps);
        for (int i = steps; i >= 1; --i) {
            const qreal grow = shadow.blurRadius * i / steps;
            QPainterPath path;
            path.addRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow,
                                radius + grow);
            painter->fillPath(path, layer);
        }
    }

    // A stroke is centred on its path, so the path moves in by half the border to keep the border
    // inside the box: width 2 and radius 8 give an inset of 1 and a path radius of 7.
    const qreal inset = border.isValid() ? borderWidth / 2.0 : 0.0;
    const QRectF body = box.adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(body, qMax<qreal>(0, radius - inset), qMax<qreal>(0, radius - inset));
    if (gradient) {
        QLinearGradient fillGradient(box.topLeft(), box.bottomRight());
        fillGradient.setColorAt(0, ColorClass::color(ColorClass::primaryColor));
        fillGradient.setColorAt(1, ColorClass::color(ColorClass::accent));
        painter->fillPath(path, fillGradient);
    } else if (fill.isValid()) {
        painter->fillPath(path, fill);
    }
    if (border.isValid() && borderWidth > 0)
        painter->strokePath(path, QPen(border, borderWidth));
    painter->restore();
}
