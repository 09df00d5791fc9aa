// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a shown window or pane cuts off, by font metrics and geometry, one
// line per fault naming the widget:
// - a label or button whose text is wider than its room, unless it wraps or
//   is elided with the whole text as its tooltip;
// - a widget that reaches past its parent (past a scroll area's viewport
//   sideways), or lies over a sibling of the same layout;
// - a horizontal scroll bar on show.
namespace LayoutCheck {

QStringList faults(QWidget *root);
// What a field the user reads whole shows of its text, where it shows less
// than all of it even with a tooltip: an elided label or button, a line
// edit's text or placeholder wider than its room. Empty when it shows all.
QString cutText(const QWidget *widget);
// What the lists under `root` paint cut: a value (a text with a digit: an
// amount, a quantity, a date) elided, a text elided to a letter or two, a
// text that reaches past its list or runs into another one.
QStringList paintedFaults(QWidget *root);
// The controls under `root` that Tab reaches and that look the same with the
// keyboard focus as without it (a text field's caret aside).
QStringList unseenFocus(QWidget *root);
// Class, objectName (or the nearest named ancestor's) and text.
QString describe(const QWidget *widget);

} // namespace LayoutCheck
