// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QList>
#include <Qt>

class QAbstractButton;
class QWidget;

// The keys every dialog, sheet and form answers the same way, for the whole
// application: Enter or Return presses the focused button, or the default
// button of the form around a focused field; a back request (Escape) that no
// control took presses the close control of the pane it reached; Tab always
// moves on, out of multi-line fields too.
namespace KitKeys {

// Installs the rules on the application; later calls do nothing.
void install();

// The button Enter presses while the focus is in a field inside `scope`.
void setDefaultButton(QWidget *scope, QAbstractButton *button);
QAbstractButton *defaultButton(const QWidget *scope);

// The control a back request that reaches `scope` unhandled presses.
void setCloseButton(QWidget *scope, QAbstractButton *button);
QAbstractButton *closeButton(const QWidget *scope);

// `field` gives Enter its own meaning (the amount calculator, a search, a
// list whose rows take keys of their own): Enter there never presses the
// default button, nor the focused control itself.
void keepEnter(QWidget *field);

// Each time `pane` is shown, `control` in it takes the focus, so Escape
// reaches the pane's close control and the keys act on what just opened.
void focusWhenShown(QWidget *pane, QWidget *control);

// Tab goes through `parts` in the order given (their reading order beside
// one another), whatever order they and their controls were made in: a pane
// made again after its neighbours would come last. Call again after a part's
// controls change.
void keepTabOrder(const QList<QWidget *> &parts);

// Focus that came for `reason` came from the keyboard (Tab, Shift+Tab, a
// shortcut). A control that also takes the focus on a click shows its focus
// frame only then: after a click the pointer already shows where it is.
bool byKeyboard(Qt::FocusReason reason);

} // namespace KitKeys
