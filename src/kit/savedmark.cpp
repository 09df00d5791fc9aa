// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "savedmark.h"

#include "commonhelper.h"
#include "kiticons.h"
#include "kitstyle.h"
#include "sidecolors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Builds a filled overlay with a ring, a check and a line of text, centred between two stretches.
// The ring and check are painted once into a pixmap, with the pixel ratio and colours of that
// moment; afterwards only setText changes anything.
SavedMark::SavedMark(int ringDiameter, QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette overlay = palette();
    overlay.setColor(QPalette::Window, KitStyle::cardFill());
    setPalette(overlay);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *tick = new QLabel(this);
    tick->setAlignment(Qt::AlignCenter);
    const qreal ratio = devicePixelRatioF();
    // The margin of 4 on each side holds the outer half of the 5 pixel pen, which reaches 2.5
    // beyond the ring.
    const int side = ringDiameter + 8;
    // A ring of 60 at ratio 2 gets 136 device pixels but is painted in coordinates of 68, where
    // the check of 30 starts at 19.
    QPixmap ring(QSize(side, side) * ratio);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SideColors::side(true), 5));
    painter.drawEllipse(QRectF(4, 4, ringDiameter, ringDiameter));
    const int check = ringDiameter / 2;
    painter.drawPixmap(QRect((side - check) / 2, (side - check) / 2, check, check),
                       KitIcons::pixmap(QStringLiteral("check"), SideColors::side(true), check, ratio));
    // Painting has to be finished before the label takes the pixmap.
    painter.end();
    tick->setPixmap(ring);
    layout->addWidget(tick, 0, Qt::AlignCenter);
    m_text = CommonHelper::CommonTextboldcenter(QString(), SideColors::side(true), 18, this);
    layout->addWidget(m_text, 0, Qt::AlignCenter);
    layout->addStretch();
}

void SavedMark::setText(const QString &text)
{
    m_text->setText(text);
}
