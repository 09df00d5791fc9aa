// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "logocircle.h"

#include "kiticons.h"
#include "kitstyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Paints a disc of fixed size and reports left clicks. The setters only store what to draw and ask
// for a repaint; paintEvent() then lays the image over the disc, else the picture, else nothing
// more.
LogoCircle::LogoCircle(int diameter, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
}

void LogoCircle::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void LogoCircle::setPicture(const QString &resource, qreal share)
{
    m_picture = resource;
    m_share = share;
    update();
}

void LogoCircle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void LogoCircle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    const qreal dpr = devicePixelRatioF();
    p.fillPath(circle, KitStyle::stroke());
    if (!m_image.isNull()) {
        p.setClipPath(circle);
        // Scaled in device pixels to cover the whole square, then cropped evenly. At a ratio of 1,
        // an image of 200 by 100 in a circle of 40 becomes 80 by 40, and the part drawn starts at
        // x 20.
        const QImage scaled = m_image.scaled(size() * dpr, Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation);
        p.drawImage(QRect(QPoint(), size()), scaled,
                    QRect((scaled.width() - width() * dpr) / 2,
                          (scaled.height() - height() * dpr) / 2, width() * dpr, height() * dpr));
        return;
    }
    if (m_picture.isEmpty())
        return;
    // A width of 40 and a share of 0.5 give a box of 20 that starts at 10.
    const int side = qRound(width() * m_share);
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    p.drawPixmap(box, KitIcons::cachedSvg(m_picture, box.size(), dpr));
}
