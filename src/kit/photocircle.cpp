// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "photocircle.h"

#include "kiticons.h"
#include "kitstyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Draws a round photo button in one of two styles, fixed at construction. setPicture stores the
// pixmap and asks for a repaint; paintEvent then sets the render hints and hands the painter to
// the routine of the chosen style. Both routines work from back to front: picture clipped to the
// circle, outline, badge, camera, and last the focus frame. Return and Enter are turned into
// click(), so keyboard and mouse end in the same button signals.
constexpr int s_badge = 32;

} // namespace

PhotoCircle::PhotoCircle(int diameter, Badge badge, QWidget *parent)
    : QAbstractButton(parent)
    , m_diameter(diameter)
    , m_badge(badge)
{
    // The overhanging badge starts at diameter - 26 and is 32 wide, so it ends 6 pixels past the
    // circle. For a diameter of 100 it spans 74 to 106 in a widget of 108; without the extra 8 the
    // widget's edge would cut it.
    const int side = badge == Badge::Overhanging ? diameter + 8 : diameter;
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Photo"));
}

void PhotoCircle::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PhotoCircle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_badge == Badge::Overhanging)
        paintOverhanging(&painter);
    else
        paintInset(&painter);
}

void PhotoCircle::paintOverhanging(QPainter *painter)
{
    const QRectF circle(0, 0, m_diameter, m_diameter);
    QPainterPath clip;
    clip.addEllipse(circle);
    // The clip must end with the picture: the badge drawn later reaches past the circle and would
    // be cut by it.
    painter->save();
    painter->setClipPath(clip);
    painter->fillPath(clip, KitStyle::surface());
    if (!m_picture.isNull()) {
        // Scaled in device pixels so the photo stays sharp: a circle of 100 at ratio 2 asks for
        // 200 x 200, and a 3:2 photo comes out as 300 x 200.
        const QPixmap scaled = m_picture.scaled(circle.size().toSize() * devicePixelRatioF(),
                                                Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
        // Back in logical units, that 300 x 200 pixmap is shown as 150 x 100 and centred, so the
        // clip takes 25 off its left and right.
        const QSizeF shown = QSizeF(scaled.size()) / devicePixelRatioF();
        painter->drawPixmap(QRectF(circle.center() - QPointF(shown.width(), shown.height()) / 2,
                                   shown),
                            scaled, QRectF(scaled.rect()));
    }
    painter->restore();
    painter->setPen(QPen(KitStyle::stroke(), 1));
    // Half a pixel inwards, the 1 pixel pen lies wholly within the circle's box instead of
    // straddling its edge.
    painter->drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    const QRectF badge(m_diameter - 26, m_diameter - 26, s_badge, s_badge);
    painter->setPen(Qt::NoPen);
    painter->setBrush(KitStyle::accent());
    painter->drawEllipse(badge);
    const QPixmap camera = KitIcons::pixmap(QStringLiteral("camera"), Qt::white, 18,
                                            devicePixelRatioF());
    painter->drawPixmap(QPointF(badge.center().x() - 9, badge.center().y() - 9), camera);
    if (hasFocus())
        KitStyle::paintFocusFrame(painter, circle, circle.width() / 2);
}

void PhotoCircle::paintInset(QPainter *painter)
{
    // The circle keeps 2 pixels free on each side for the outline. The badge below ends on the
    // same box: at a diameter of 100 it spans 66 to 98, and its 2 pixel pen reaches to 99, still
    // within the widget.
    const QRectF circle(2, 2, m_diameter - 4, m_diameter - 4);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter->save();
    painter->setClipPath(clip);
    painter->fillRect(circle, KitStyle::hover());
    if (!m_picture.isNull()) {
        const QPixmap scaled = m_picture.scaled(circle.size().toSize(),
                                                Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
        painter->drawPixmap(circle.center()
                                - QPointF(scaled.width() / 2.0, scaled.height() / 2.0),
                            scaled);
    } else {
        // The person takes what is left after 24 pixels on each side: a diameter of 108 gives a
        // circle of 104 and a figure of 56, whatever the icon's own size.
        painter->drawPixmap(circle.adjusted(24, 24, -24, -24).toRect(),
                            KitIcons::pixmap(QStringLiteral("person"), KitStyle::mutedInk(), 60,
                                             devicePixelRatioF()));
    }
    painter->restore();
    painter->setPen(QPen(KitStyle::stroke(), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    const QRectF badge(m_diameter - s_badge - 2, m_diameter - s_badge - 2, s_badge, s_badge);
    painter->setPen(QPen(Qt::white, 2));
    painter->setBrush(KitStyle::accent());
    painter->drawEllipse(badge);
    painter->drawPixmap(badge.adjusted(8, 8, -8, -8).toRect(),
                        KitIcons::pixmap(QStringLiteral("camera"), Qt::white, 18,
                                         devicePixelRatioF()));
    if (hasFocus())
        KitStyle::paintFocusFrame(painter, circle, circle.width() / 2);
}

void PhotoCircle::keyPressEvent(QKeyEvent *event)
{
    // Handled here, the key does not travel on to a surrounding dialog, where it could press the
    // default button. Other keys, Space among them, go to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
