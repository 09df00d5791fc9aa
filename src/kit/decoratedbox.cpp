// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "decoratedbox.h"

#include "kitstyle.h"

#include <QApplication>
#include <QPainter>

DecoratedBox::DecoratedBox(const BoxDecoration &decoration, QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setDecoration(decoration);
}

void DecoratedBox::setDecoration(const BoxDecoration &decoration)
{
    m_decoration = decoration;
    // Children and layouts stay inside the box, clear of the shadow.
    setContentsMargins(decoration.shadowMargins());
    update();
}

QRect DecoratedBox::boxRect() const
{
    // Room for the shadow inside the widget, so that a card never paints over
    // its neighbours.
    return rect().marginsRemoved(m_decoration.shadowMargins());
}

void DecoratedBox::setShowsFocus(bool shows)
{
    if (shows == bool(m_focusWatch))
        return;
    if (!shows) {
        disconnect(m_focusWatch);
        m_focusWatch = {};
        update();
        return;
    }
    // The focus moves while the children are destroyed, when this is only a
    // QWidget any more: the watch reaches the box as one.
    QWidget *self = this;
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [self](QWidget *old, QWidget *now) {
        if (old == self || now == self || (old && self->isAncestorOf(old)) || (now && self->isAncestorOf(now)))
            self->update();
    });
}

bool DecoratedBox::holdsFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void DecoratedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, boxRect());
    if (m_focusWatch && holdsFocus())
        KitStyle::paintFocusFrame(&painter, boxRect(), m_decoration.radius);
}
