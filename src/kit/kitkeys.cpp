// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitkeys.h"

#include "backrequest.h"
#include "kitappbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QPointer>
#include <QVariant>

namespace {

const char kDefaultButton[] = "kitDefaultButton";
const char kCloseButton[] = "kitCloseButton";
const char kKeepsEnter[] = "kitKeepsEnter";

using ButtonRef = QPointer<QAbstractButton>;

QAbstractButton *buttonOf(const QWidget *scope, const char *property)
{
    return scope ? scope->property(property).value<ButtonRef>().data() : nullptr;
}

bool isEnter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers chords = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && chords == Qt::NoModifier;
}

bool canPress(const QAbstractButton *button)
{
    return button && button->isVisible() && button->isEnabled();
}

// The focused field, or one of its holders below `scope`, keeps Enter.
bool keepsEnter(const QWidget *focus, const QWidget *scope)
{
    for (const QWidget *w = focus; w && w != scope; w = w->parentWidget())
        if (w->property(kKeepsEnter).toBool())
            return true;
    return false;
}

// The close control of a pane: the registered one, else that of the kit's
// bar at the pane's top.
QAbstractButton *closeControlOf(const QWidget *scope)
{
    if (QAbstractButton *button = KitKeys::closeButton(scope))
        return button;
    const QList<KitAppBar *> bars = scope->findChildren<KitAppBar *>(Qt::FindDirectChildrenOnly);
    for (KitAppBar *bar : bars)
        if (!bar->isAccent() && canPress(bar->closeButton()))
            return bar->closeButton();
    return nullptr;
}

// Sees every key press on its way from the focused widget up to its window,
// before each widget on the way handles it.
class KeyRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            letTabLeave(watched);
        if (event->type() == QEvent::FocusIn)
            showCurrentRow(watched, static_cast<const QFocusEvent *>(event)->reason());
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (isEnter(key))
            return onEnter(widget);
        if (BackRequest::is(event) && key->modifiers() == Qt::NoModifier)
            return onBack(widget);
        return false;
    }

private:
    // No field of ours takes a tab character: Tab goes on to the next
    // control instead of trapping the focus in a multi-line field.
    static void letTabLeave(QObject *watched)
    {
        // A scroll area holding a pane is no stop of its own, with nothing
        // to show the focus: Tab goes to its controls, which it scrolls into
        // view.
        if (auto *scroll = qobject_cast<QScrollArea *>(watched)) {
            if (scroll->focusPolicy() == Qt::StrongFocus)
                scroll->setFocusPolicy(Qt::NoFocus);
            return;
        }
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            rich->setTabChangesFocus(true);
    }

    // A list reached by Tab shows the row the arrows and Enter act on. The
    // view picks its first row by itself only until its current row was
    // ever set: after a reload or a search it would take the focus with no
    // row to show it on.
    static void showCurrentRow(QObject *watched, Qt::FocusReason reason)
    {
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        if (!view || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) || !view->model()
            || !view->selectionModel() || view->currentIndex().isValid())
            return;
        const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
        if (first.isValid())
            view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }

    static bool onEnter(QWidget *widget)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return false;
        if (widget == focus) {
            // A control that keys its own rows or choices handles Enter itself.
            if (widget->property(kKeepsEnter).toBool())
                return false;
            if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                if (!canPress(button))
                    return false;
                button->click();
                return true;
            }
            // A row of a list opens as a click on it does.
            if (auto *view = qobject_cast<QListView *>(widget)) {
                const QModelIndex current = view->currentIndex();
                if (!current.isValid())
                    return false;
                emit view->clicked(current);
                return true;
            }
            return false;
        }
        // A field let Enter through: the form around it presses its default.
        QAbstractButton *button = KitKeys::defaultButton(widget);
        if (!button || !widget->isAncestorOf(focus) || keepsEnter(focus, widget))
            return false;
        if (canPress(button))
            button->click();
        return true;
    }

    static bool onBack(QWidget *widget)
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (widget != focus && !widget->isAncestorOf(focus)) || BackRequest::isInstalled(widget))
            return false;
        QAbstractButton *close = closeControlOf(widget);
        if (!canPress(close))
            return false;
        close->click();
        return true;
    }
};

QPointer<KeyRules> s_rules;

// Gives a control the focus when its pane is shown.
class FocusOnShow : public QObject
{
public:
    FocusOnShow(QWidget *pane, QWidget *control)
        : QObject(pane)
        , m_control(control)
    {
        pane->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_control && m_control->isEnabled())
            m_control->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QPointer<QWidget> m_control;
};

// The widgets that had the focus, newest last.
QList<QPointer<QWidget>> s_focusHistory;
constexpr qsizetype kFocusHistory = 16;

// A widget that can take the focus back now.
bool canTakeFocus(const QWidget *widget, const QWidget *window)
{
    return widget && widget->window() == window && widget->isVisible() && widget->isEnabled()
           && widget->focusPolicy() != Qt::NoFocus;
}

// The focus left `old` because it, or a pane holding it, was hidden: Qt
// would pass it on in the focus chain, often round to the sidebar, where the
// next Enter leaves the book. It goes back to the control that had it before
// the pane took it: the row or button that opened the pane. A page turned in
// a stack keeps Qt's choice, the next page's control.
void focusLeft(QWidget *old, QWidget *now)
{
    QWidget *window = old->window();
    if (old == window || old->isVisible() || !window->isVisible())
        return;
    QWidget *closed = old;
    while (closed->parentWidget() && closed->parentWidget() != window && !closed->parentWidget()->isVisible())
        closed = closed->parentWidget();
    if (qobject_cast<QStackedWidget *>(closed->parentWidget()))
        return;
    for (qsizetype i = s_focusHistory.size() - 1; i >= 0; --i) {
        QWidget *before = s_focusHistory.at(i);
        if (!before || before == old || closed->isAncestorOf(before) || !canTakeFocus(before, window))
            continue;
        // As from the keyboard: the control shows that it has the focus.
        if (before != now)
            before->setFocus(Qt::ShortcutFocusReason);
        return;
    }
}

// The focus went to nothing (its control was deleted with its pane): once
// the deletion is over, the newest control that had it and still can takes
// it back, unless something took it meanwhile.
void focusLost(QWidget *window)
{
    QTimer::singleShot(0, s_rules, [window = QPointer<QWidget>(window)] {
        if (!window || !window->isVisible() || QApplication::focusWidget())
            return;
        for (qsizetype i = s_focusHistory.size() - 1; i >= 0; --i) {
            QWidget *before = s_focusHistory.at(i);
            if (canTakeFocus(before, window)) {
                before->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
    });
}

void followFocus(QWidget *old, QWidget *now)
{
    if (old && !now)
        focusLost(old->window());
    else if (old && old != now)
        focusLeft(old, now);
    // Given back, the focus came to another widget, recorded on its way.
    if (!now || QApplication::focusWidget() != now)
        return;
    s_focusHistory.removeAll(QPointer<QWidget>(now));
    s_focusHistory.append(now);
    if (s_focusHistory.size() > kFocusHistory)
        s_focusHistory.removeFirst();
}

} // namespace

void KitKeys::install()
{
    if (s_rules || !qApp)
        return;
    s_rules = new KeyRules(qApp);
    qApp->installEventFilter(s_rules);
    QObject::connect(qApp, &QApplication::focusChanged, s_rules, &followFocus);
}

void KitKeys::focusWhenShown(QWidget *pane, QWidget *control)
{
    new FocusOnShow(pane, control);
}

void KitKeys::keepTabOrder(const QList<QWidget *> &parts)
{
    if (parts.isEmpty())
        return;
    QWidget *window = parts.first()->window();
    QList<QList<QWidget *>> stops(parts.size());
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        for (qsizetype i = 0; i < parts.size(); ++i)
            if (parts.at(i) == w || parts.at(i)->isAncestorOf(w)) {
                stops[i].append(w);
                break;
            }
    }
    QWidget *previous = nullptr;
    for (const QList<QWidget *> &part : std::as_const(stops))
        for (QWidget *stop : part) {
            if (previous && previous->nextInFocusChain() != stop)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
}

void KitKeys::setDefaultButton(QWidget *scope, QAbstractButton *button)
{
    scope->setProperty(kDefaultButton, QVariant::fromValue(ButtonRef(button)));
}

QAbstractButton *KitKeys::defaultButton(const QWidget *scope)
{
    return buttonOf(scope, kDefaultButton);
}

void KitKeys::setCloseButton(QWidget *scope, QAbstractButton *button)
{
    scope->setProperty(kCloseButton, QVariant::fromValue(ButtonRef(button)));
}

QAbstractButton *KitKeys::closeButton(const QWidget *scope)
{
    return buttonOf(scope, kCloseButton);
}

void KitKeys::keepEnter(QWidget *field)
{
    field->setProperty(kKeepsEnter, true);
}

bool KitKeys::byKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}
