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
#include <QTextEdit>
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

} // namespace

void KitKeys::install()
{
    if (s_rules || !qApp)
        return;
    s_rules = new KeyRules(qApp);
    qApp->installEventFilter(s_rules);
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
