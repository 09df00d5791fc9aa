// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "taprow.h"

#include "kitaccessible.h"
#include "kitstyle.h"

#include <QLayout>
#include <QPainter>

// A button whose face is whatever its layout holds: it takes its sizes from that layout and paints
// only the hover fill and the focus frame behind the content.
TapRow::TapRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    KitAccessible::install();
}

QSize TapRow::sizeHint() const
{
    // Without a layout the invalid size means that there is no preference.
    return layout() ? layout()->sizeHint() : QSize();
}

QSize TapRow::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QSize();
}

void TapRow::paintEvent(QPaintEvent *)
{
    // At rest nothing is painted, so the parent's background shows through.
    if (!underMouse() && !hasFocus())
        return;
    QPainter painter(this);
    if (underMouse())
        painter.fillRect(rect(), KitStyle::hover());
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6);
}
