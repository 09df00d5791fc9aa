// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "windowoverlay.h"

#include "kitpresenter.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QTimer>

#include <algorithm>

namespace {
// Layers that cover a host window and keep the input that reaches them. attachTo() moves a layer
// into a host and watches it; the host's events then lead to refit(), restack() or moveFrom().
// This counter is shared by all layers: each showing or bringToFront() takes the next number, and
// restack() orders layers of the same kind by it.
quint64 s_showings = 0;
}

WindowOverlay::WindowOverlay(QWidget *host)
    : QWidget(host)
{
    // During construction geometryIn() is this class's own version, so an override counts from the
    // next refit() on.
    if (host)
        attachTo(host);
}

QWidget *WindowOverlay::topHost()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible())
        return modal;
    return KitPresenter::rootWindow();
}

void WindowOverlay::attachTo(QWidget *host)
{
    if (m_host == host) {
        refit();
        return;
    }
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!host) {
        // The layer only hides here; its parent stays the old window.
        hide();
        return;
    }
    // Read before setParent(), which hides a widget when it gives it a new parent.
    const bool wasShown = !isHidden();
    setParent(host);
    host->installEventFilter(this);
    refit();
    if (wasShown)
        show();
}

QRect WindowOverlay::geometryIn(const QWidget *host) const
{
    return host->rect();
}

void WindowOverlay::refit()
{
    if (!m_host)
        return;
    setGeometry(geometryIn(m_host));
    restack(m_host);
}

void WindowOverlay::restack(QWidget *host)
{
    if (!host)
        return;
    QList<WindowOverlay *> layers;
    for (WindowOverlay *layer : host->findChildren<WindowOverlay *>(Qt::FindDirectChildrenOnly))
        if (!layer->isHidden())
            layers.append(layer);
    // Lowest first, since each raise() below puts its layer over the ones raised before it.
    std::stable_sort(layers.begin(), layers.end(), [](WindowOverlay *a, WindowOverlay *b) {
        if (a->layer() != b->layer())
            return a->layer() < b->layer();
        return a->m_shownAt < b->m_shownAt;
    });
    for (WindowOverlay *layer : layers)
        layer->raise();
}

void WindowOverlay::bringToFront()
{
    // With dialogs numbered 3 and 5, the first becomes 6 and is raised after the other; a higher
    // kind is still raised later.
    m_shownAt = ++s_showings;
    restack(m_host);
}

void WindowOverlay::showEvent(QShowEvent *event)
{
    // Numbered before the restack, which would otherwise sort by the number of an earlier showing.
    m_shownAt = ++s_showings;
    QWidget::showEvent(event);
    restack(m_host);
}

void WindowOverlay::moveFrom(QWidget *leaving)
{
    QWidget *next = topHost();
    if (next == leaving) {
        // The leaving window is still the active modal one: use its parent's window.
        next = leaving->parentWidget() ? leaving->parentWidget()->window() : nullptr;
    }
    // With no other visible window to go to, the layer is detached and hidden.
    if (next && next != leaving && next->isVisible()) {
        attachTo(next);
    } else {
        attachTo(nullptr);
    }
}

bool WindowOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Resize:
            refit();
            break;
        case QEvent::ChildAdded:
            // A widget added after us would cover us; step back on top once it is in.
            QTimer::singleShot(0, this, [this] { restack(m_host); });
            break;
        // isHidden() stays false when only the host hides, so it still tells whether the layer
        // itself was up.
        case QEvent::Hide:
            // A dialog stays with its window; only the passing layers move on.
            if (layer() == Layer::Passing && !isHidden())
                moveFrom(m_host);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void WindowOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void WindowOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void WindowOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void WindowOverlay::keyPressEvent(QKeyEvent *event)
{
    // An ignored key event would go on to the parent widget, so it is accepted even though nothing
    // is done with it.
    event->accept();
}

bool WindowOverlay::focusNextPrevChild(bool)
{
    return true; // Tab stays here while the layer shows
}
