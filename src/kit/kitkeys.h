// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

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

// `field` gives Enter its own meaning (the amount calculator, a search):
// Enter there never presses the default button.
void keepEnter(QWidget *field);

// Focus that came for `reason` came from the keyboard (Tab, Shift+Tab, a
// shortcut). A control that also takes the focus on a click shows its focus
// frame only then: after a click the pointer already shows where it is.
bool byKeyboard(Qt::FocusReason reason);

} // namespace KitKeys
