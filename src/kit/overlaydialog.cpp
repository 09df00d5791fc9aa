// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "overlaydialog.h"

#include "kitaccessible.h"
#include "kitkeys.h"
#include "kitstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Runs a modal card as a layer inside its window. The constructor attaches it hidden; showOver()
// notes which widget had the focus, places the card and moves the focus into it. Escape, a press
// on the veil and close() all end in done(), which hides the layer, returns the focus and emits
// the signals. focusChain() is worked out anew for each Tab, so controls enabled or hidden
// meanwhile are respected.
OverlayDialog::OverlayDialog(QWidget *window)
    : WindowOverlay(nullptr)
    , m_card(new QFrame(this))
{
    KitAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    m_card->setObjectName(QStringLiteral("overlayCard"));
    hide();
    if (window)
        attachTo(window);
}

void OverlayDialog::showOver()
{
    if (!host())
        return;
    QWidget *focus = QApplication::focusWidget();
    // If the focus is already inside the dialog, the widget noted earlier is kept.
    if (!isAncestorOf(focus))
        m_previousFocus = focus;
    m_result = Rejected;
    refit();
    show();
    placeCard();
    const QList<QWidget *> chain = focusChain();
    if (chain.isEmpty())
        setFocus(Qt::PopupFocusReason);
    else
        firstStop(chain)->setFocus(Qt::TabFocusReason);
}

// The first field when the card has one before its buttons; else the main
// action, so that Enter on a question presses OK, not the Cancel beside it.
QWidget *OverlayDialog::firstStop(const QList<QWidget *> &chain) const
{
    // Expects a chain that is not empty, as showOver() ensures. The contains() test rejects a main
    // button that is null, disabled or hidden.
    QAbstractButton *main = KitKeys::defaultButton(this);
    if (qobject_cast<QAbstractButton *>(chain.first()) && chain.contains(main))
        return main;
    return chain.first();
}

void OverlayDialog::done(int result)
{
    m_result = result;
    if (!isHidden()) {
        hide();
        if (m_previousFocus && m_previousFocus->isVisible())
            m_previousFocus->setFocus(Qt::OtherFocusReason);
        m_previousFocus.clear();
    }
    emit finished(result);
    emit result == Accepted ? accepted() : rejected();
    // Deletion waits for the event loop, so slots and the code that called done() can still finish
    // with the dialog.
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}

void OverlayDialog::closeEvent(QCloseEvent *event)
{
    // close() from outside counts as a refusal, as for any dialog.
    if (!isHidden())
        done(Rejected);
    // Ignored so that Qt does not hide or delete the widget itself; done() has seen to both.
    event->ignore();
}

QRect OverlayDialog::cardGeometry() const
{
    const QSize hint = m_card->sizeHint().expandedTo(m_card->minimumSize());
    // A maximum width below Qt's no-limit value counts as the wanted width. A card 400 wide and
    // 300 high on a 1000 by 700 veil stands at (300, 200).
    const int width = m_card->maximumWidth() < QWIDGETSIZE_MAX ? m_card->maximumWidth()
                                                              : hint.width();
    const int height = m_card->hasHeightForWidth() ? m_card->heightForWidth(width) : hint.height();
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void OverlayDialog::placeCard()
{
    m_card->adjustSize();
    m_card->setGeometry(cardGeometry());
}

void OverlayDialog::resizeEvent(QResizeEvent *event)
{
    placeCard();
    WindowOverlay::resizeEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::veil());
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepted even on the card, so the press does not travel on to the window behind.
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        reject();
}

void OverlayDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    WindowOverlay::keyPressEvent(event);
}

// The card's controls that take the focus by Tab, in focus-chain order.
QList<QWidget *> OverlayDialog::focusChain() const
{
    QList<QWidget *> chain;
    // Qt's focus chain is a ring through the whole window, so the walk ends on coming back to the
    // card and skips widgets outside it.
    for (QWidget *w = m_card->nextInFocusChain(); w && w != m_card; w = w->nextInFocusChain()) {
        if (!m_card->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(m_card))
            chain.append(w);
    }
    return chain;
}

bool OverlayDialog::focusNextPrevChild(bool next)
{
    const QList<QWidget *> chain = focusChain();
    // Returning true uses up the Tab; otherwise the focus could move to the window behind.
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype count = chain.size();
    // Adding count - 1 steps back without going negative. With three controls, Tab on index 2
    // gives 3 % 3 = 0 and Backtab on index 0 gives 2 % 3 = 2. With the focus elsewhere, Tab starts
    // at the first control and Backtab at the last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
