// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "decoratedbox.h"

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

void DecoratedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, boxRect());
}
