// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitkeys.h"

#include "backrequest.h"
#include "kitappbar.h"
#include "windowoverlay.h"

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

// Puts `widget` last in `list`, the newest, forgetting deleted widgets and
// the oldest beyond `most`.
void putNewest(QList<QPointer<QWidget>> &list, QWidget *widget, qsizetype most)
{
    list.removeAll(QPointer<QWidget>(widget));
    list.removeAll(nullptr);
    list.append(widget);
    if (list.size() > most)
        list.removeFirst();
}

// The panes with a close control, in the order they were last shown,
// newest last.
QList<QPointer<QWidget>> s_shownPanes;
constexpr qsizetype kShownPanes = 32;

void notePane(QWidget *widget)
{
    if (!widget->isWindow() && closeControlOf(widget))
        putNewest(s_shownPanes, widget, kShownPanes);
}

bool inOverlay(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const WindowOverlay *>(w))
            return true;
    return false;
}

// The close control of a pane shown after the one holding the focus, in the
// same window: it lies over what the focus is on (a preview beside the list
// whose button opened it), and Escape closes it first. Nothing while the
// focus is in a dialog over the window, which answers Escape itself.
QAbstractButton *newerPaneClose(const QWidget *focus)
{
    if (inOverlay(focus))
        return nullptr;
    for (qsizetype i = s_shownPanes.size() - 1; i >= 0; --i) {
        QWidget *pane = s_shownPanes.at(i);
        if (!pane || !pane->isVisible() || pane->window() != focus->window())
            continue;
        if (pane == focus || pane->isAncestorOf(focus))
            return nullptr;
        if (QAbstractButton *close = closeControlOf(pane); canPress(close))
            return close;
    }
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
        if (event->type() == QEvent::Show && watched->isWidgetType())
            notePane(static_cast<QWidget *>(watched));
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
        if (!focus || (widget != focus && !widget->isAncestorOf(focus)))
            return false;
        if (widget == focus)
            if (QAbstractButton *newer = newerPaneClose(focus)) {
                newer->click();
                return true;
            }
        if (BackRequest::isInstalled(widget))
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
constexpr qsizetype kFocusHistory = 64;

// A widget that can take the focus back now.
bool canTakeFocus(const QWidget *widget, const QWidget *window)
{
    return widget && widget->window() == window && widget->isVisible() && widget->isEnabled()
           && widget->focusPolicy() != Qt::NoFocus;
}

bool within(const QWidget *widget, const QWidget *pane)
{
    return widget && (widget == pane || pane->isAncestorOf(widget));
}

// The control that had the focus before it first came into the pane that
// just closed, when it can take it back: the entry at `opened` is the pane's
// oldest. Tabbing out of the pane and back in between does not make the
// control Tab left for the opener.
QWidget *openerBefore(qsizetype opened, const QWidget *window)
{
    if (opened < 0)
        return nullptr;
    for (qsizetype i = opened - 1; i >= 0; --i)
        if (QWidget *before = s_focusHistory.at(i))
            return canTakeFocus(before, window) ? before : nullptr;
    return nullptr;
}

// The newest control that had the focus and can take it back, outside
// `closed`.
QWidget *newestBack(const QWidget *window, const QWidget *closed = nullptr)
{
    for (qsizetype i = s_focusHistory.size() - 1; i >= 0; --i)
        if (QWidget *before = s_focusHistory.at(i); canTakeFocus(before, window) && !(closed && within(before, closed)))
            return before;
    return nullptr;
}

// The focus left `old` because it, or a pane holding it, was hidden: Qt
// would pass it on in the focus chain, often round to the sidebar, where the
// next Enter leaves the book. It goes back to the control that had it before
// the pane took it: the row or button that opened the pane, whatever the
// focus did in the pane meanwhile; with that one hidden too, or for a part
// hidden to make room for another, to the newest control that had it. A page
// turned in a stack keeps Qt's choice, the next page's control.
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
    // A pane with a close control closed; else a part was hidden for the
    // one that takes its place, and its controls keep their history for
    // when that one closes.
    bool paneClosed = false;
    for (const QWidget *w = old; w && w != closed->parentWidget() && !paneClosed; w = w->parentWidget())
        paneClosed = closeControlOf(w) != nullptr;
    QWidget *back = nullptr;
    if (paneClosed) {
        qsizetype opened = -1;
        for (qsizetype i = 0; i < s_focusHistory.size() && opened < 0; ++i)
            if (within(s_focusHistory.at(i), closed))
                opened = i;
        back = openerBefore(opened, window);
        // The closed pane's controls start afresh when it opens again.
        s_focusHistory.removeIf([closed](const QPointer<QWidget> &w) { return !w || within(w, closed); });
    }
    if (!back)
        back = newestBack(window, closed);
    // As from the keyboard: the control shows that it has the focus.
    if (back && back != now)
        back->setFocus(Qt::ShortcutFocusReason);
}

// The focus went to nothing (its control was deleted with its pane): once
// the deletion is over, the newest control that had it and still can takes
// it back, unless something took it meanwhile.
void focusLost(QWidget *window)
{
    QTimer::singleShot(0, s_rules, [window = QPointer<QWidget>(window)] {
        if (!window || !window->isVisible() || QApplication::focusWidget())
            return;
        if (QWidget *back = newestBack(window))
            back->setFocus(Qt::ShortcutFocusReason);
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
    putNewest(s_focusHistory, now, kFocusHistory);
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
        // A list with no rows yet is no Tab stop until filled: it keeps its
        // place among the others all the same.
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy())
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
