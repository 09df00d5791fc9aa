// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pinscreen.h"

#include "pinboxes.h"

#include <backrequest.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kiticons.h>
#include <kitstyle.h>

#include <navigator.h>
#include <parentclass.h>

#include <QApplication>

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

PinScreen::PinScreen(QWidget *parent)
    : QWidget(parent)
{
    // The PIN screens have no way back.
    BackRequest::install(this, [] {});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    const BoxDecoration decoration = CommonHelper::boxDecoration();
    m_card = CommonHelper::box(decoration, this);
    m_card->setObjectName(QStringLiteral("pinCard"));
    m_card->setFixedSize(QSize(kCardSize, kCardSize).grownBy(decoration.shadowMargins()));
    outer->addWidget(m_card, 0, Qt::AlignCenter);

    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(24, 40, 24, 40);
    m_cardLayout->setSpacing(20);
    m_cardLayout->addStretch(1);

    const int iconSize = ParentClass::changeSize(60);
    auto *icon = new QLabel(m_card);
    icon->setObjectName(QStringLiteral("pinIcon"));
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("lock_outline"),
                                     ColorClass::color(ColorClass::accent), iconSize,
                                     devicePixelRatioF()));
    icon->setFixedSize(iconSize, iconSize);
    m_cardLayout->addWidget(icon, 0, Qt::AlignHCenter);

    m_title = CommonHelper::CommonTextboldcenter(QString(), textColor(), 20, m_card);
    m_title->setObjectName(QStringLiteral("pinTitle"));
    m_title->setWordWrap(true);
    m_cardLayout->addWidget(m_title);

    m_boxes = new PinBoxes(m_card);
    m_cardLayout->addWidget(m_boxes, 0, Qt::AlignHCenter);
    setFocusProxy(m_boxes);
    // The screen beneath shows through the veil but takes nothing, not even
    // through the accessibility interface.
    Navigator::setCoversBeneath(this, true);
    connect(qApp, &QApplication::focusChanged, this, &PinScreen::keepFocus);
}

// The children's destruction moves the focus: by then this is no longer a
// PinScreen, so the watch must be gone first.
PinScreen::~PinScreen()
{
    disconnect(qApp, &QApplication::focusChanged, this, &PinScreen::keepFocus);
}

void PinScreen::setPanelShown(bool shown)
{
    m_panelShown = shown;
    Navigator::setCoversBeneath(this, shown);
    m_card->setVisible(shown);
    // An empty lock lets the screen beneath take the pointer and the keys:
    // hidden boxes would still take the focus given to the page.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_boxes->setEnabled(shown);
    setFocusProxy(shown ? m_boxes : nullptr);
    QWidget *focused = QApplication::focusWidget();
    if (!shown && focused && (focused == this || isAncestorOf(focused)))
        focused->clearFocus();
    update();
}

QColor PinScreen::textColor()
{
    return ColorClass::color(CommonHelper::isDark() ? ColorClass::white : ColorClass::black);
}

void PinScreen::paintEvent(QPaintEvent *)
{
    if (!m_panelShown)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::heavyVeil());
}

void PinScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_panelShown)
        m_boxes->setFocus(Qt::OtherFocusReason);
    // The page replaced and the indicator of the step that opened this one
    // hand the focus on as they go, after this show: it is taken again then.
    takeFocusSoon();
}

void PinScreen::takeFocusSoon()
{
    QMetaObject::invokeMethod(this, [this] {
        if (m_panelShown && isVisible() && !QApplication::focusWidget())
            m_boxes->setFocus(Qt::OtherFocusReason);
    }, Qt::QueuedConnection);
}

void PinScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void PinScreen::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // nothing beneath the veil is reached, the back button included
    // A click on the boxes, or anywhere on the card around them, gives the
    // entry the keys.
    if (m_panelShown && m_card->geometry().contains(event->position().toPoint()))
        m_boxes->setFocus(Qt::MouseFocusReason);
}

void PinScreen::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

// Tab moves among the card's own controls only.
bool PinScreen::focusNextPrevChild(bool next)
{
    QList<QWidget *> chain;
    for (QWidget *child : m_card->findChildren<QWidget *>()) {
        if (child->isVisibleTo(this) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            chain.append(child);
    }
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype step = next ? 1 : chain.size() - 1;
    chain.at(at < 0 ? 0 : (at + step) % chain.size())->setFocus(next ? Qt::TabFocusReason
                                                                       : Qt::BacktabFocusReason);
    return true;
}

// While the panel shows, no page beneath it takes the keyboard; while it
// does not, the focus given to the lock goes back where it came from.
void PinScreen::keepFocus(QWidget *old, QWidget *now)
{
    if (!m_panelShown) {
        if (!now || (now != this && !isAncestorOf(now)))
            return;
        if (old && old != this && !isAncestorOf(old))
            old->setFocus(Qt::OtherFocusReason);
        else
            now->clearFocus();
        return;
    }
    if (!now && isVisible()) {
        // Nothing holds the keys (an indicator over the screen has gone):
        // the entry takes them back.
        takeFocusSoon();
        return;
    }
    if (!now || !isVisible() || isAncestorOf(now))
        return;
    Navigator *navigator = GlobalKey::navigatorKey();
    if (!navigator || !navigator->contains(this))
        return;
    const QList<QWidget *> pages = navigator->pages();
    for (QWidget *page : pages) {
        if (page == this)
            return; // pages above the lock keep theirs
        if (page->isAncestorOf(now)) {
            m_boxes->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
