// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "busyoverlay.h"
#include "kitlog.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "decoratedbox.h"
#include "threedotspinner.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Keeps one overlay for the whole process and, apart from it, a busy flag. show() sets the flag,
// finds a host window and creates the overlay on first use; dismiss() clears the flag and hides
// the overlay but keeps it for the next time. The guarded pointer turns null if the overlay is
// deleted, and the next show() then builds a new one.
QPointer<BusyOverlay> s_busyOverlay;
bool s_busy = false;
constexpr QSize s_cardSize(96, 96);
} // namespace

BusyOverlay::BusyOverlay()
{
    setObjectName(QStringLiteral("busyOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    BoxDecoration decoration = CommonHelper::boxDecoration();
    decoration.radius = 16;
    auto *card = new DecoratedBox(decoration, this);
    card->setFixedSize(s_cardSize);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(new ThreeDotSpinner(ColorClass::color(ColorClass::accent), 24, 1400, card), 0,
                      Qt::AlignCenter);
    m_card = card;
}

void BusyOverlay::show(const QString &)
{
    s_busy = true;
    // isHidden() asks about the overlay itself, so one inside a window that is not visible still
    // counts as showing.
    if (s_busyOverlay && !s_busyOverlay->isHidden())
        return;
    QWidget *host = topHost();
    if (!host) {
        // The flag stays set here: isBusy() is true and isVisibleNow() false until dismiss().
        qCDebug(lcKit) << "busy overlay without a window";
        return;
    }
    if (!s_busyOverlay)
        s_busyOverlay = new BusyOverlay();
    s_busyOverlay->attachTo(host);
    // The static show() hides the widget's own, so the class name is needed; without it this
    // function would call itself.
    s_busyOverlay->QWidget::show();
    s_busyOverlay->bringToFront();
    s_busyOverlay->setFocus(Qt::OtherFocusReason);
}

void BusyOverlay::dismiss()
{
    s_busy = false;
    if (s_busyOverlay && !s_busyOverlay->isHidden())
        s_busyOverlay->hide();
}

bool BusyOverlay::isBusy()
{
    return s_busy;
}

bool BusyOverlay::isVisibleNow()
{
    return s_busyOverlay && !s_busyOverlay->isHidden();
}

BusyOverlay *BusyOverlay::instance()
{
    return s_busyOverlay;
}

void BusyOverlay::resizeEvent(QResizeEvent *event)
{
    // No layout holds the card, so it is centred by hand: an overlay of 800 by 600 puts it at
    // (352, 252).
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
    WindowOverlay::resizeEvent(event);
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorClass::color(ColorClass::busyVeil));
}

