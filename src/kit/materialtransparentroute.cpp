// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "materialtransparentroute.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

// Lays one page over a host in a see-through widget and moves it in and out. push() attaches to
// the host, builds the page, shows it and plays the entry; pop() plays the exit, which ends in
// popped() and deleteLater(). An event filter on the host keeps the route at the host's size, and
// resizeEvent() hands that size on to the page.
MaterialTransparentRoute::MaterialTransparentRoute(PageBuilder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("materialTransparentRoute"));
    // Not opaque: nothing is painted behind the page.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void MaterialTransparentRoute::build()
{
    if (m_page || !m_builder)
        return;
    m_page = m_builder(this);
    if (m_page) {
        // The builder is free to ignore its parent argument, so the page is adopted here.
        // Reparenting hides a widget, hence the show() below.
        m_page->setParent(this);
        m_page->setGeometry(rect());
        m_page->show();
    }
}

void MaterialTransparentRoute::push(QWidget *host)
{
    if (!host)
        return;
    if (parentWidget() != host)
        setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    build();
    show();
    raise();
    if (m_page)
        m_page->setFocus(Qt::OtherFocusReason);
    animate(true);
}

void MaterialTransparentRoute::pop()
{
    // A second call during the exit would start it over.
    if (m_popping)
        return;
    m_popping = true;
    animate(false);
}

void MaterialTransparentRoute::animate(bool entering)
{
    // With no page there is nothing to animate: an entry just returns, and an exit emits popped()
    // before pop() has returned.
    if (!m_page) {
        if (!entering) {
            emit popped();
            deleteLater();
        }
        return;
    }
    // Stopped before setGraphicsEffect() deletes the effect it drives. A group stopped before its
    // end does not emit finished(), so the handler below does not run for it.
    if (m_animation)
        m_animation->stop();

    auto *fade = new QGraphicsOpacityEffect(m_page);
    m_page->setGraphicsEffect(fade);
    // A quarter of the height upwards, fading in; the same way back out.
    const QPoint rest(0, 0);
    const QPoint low(0, height() / 4);
    auto *group = new QParallelAnimationGroup(this);
    auto *slide = new QPropertyAnimation(m_page, "pos", group);
    slide->setDuration(transitionMilliseconds);
    slide->setStartValue(entering ? low : rest);
    slide->setEndValue(entering ? rest : low);
    slide->setEasingCurve(entering ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    auto *opacity = new QPropertyAnimation(fade, "opacity", group);
    opacity->setDuration(transitionMilliseconds);
    opacity->setStartValue(entering ? 0.0 : 1.0);
    opacity->setEndValue(entering ? 1.0 : 0.0);
    group->addAnimation(slide);
    group->addAnimation(opacity);
    m_animation = group;
    connect(group, &QParallelAnimationGroup::finished, this, [this, entering] {
        if (m_page)
            m_page->setGraphicsEffect(nullptr); // effects slow down every later paint
        if (!entering) {
            hide();
            emit popped();
            deleteLater();
        }
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

bool MaterialTransparentRoute::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void MaterialTransparentRoute::resizeEvent(QResizeEvent *event)
{
    // A running slide owns the position, so only the size follows then; setGeometry() would make
    // the page jump to its resting place.
    if (m_page && (!m_animation || m_animation->state() != QAbstractAnimation::Running))
        m_page->setGeometry(rect());
    else if (m_page)
        m_page->resize(size());
    QWidget::resizeEvent(event);
}
