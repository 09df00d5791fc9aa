// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class QScrollArea;
class QString;
class QWidget;

// Panes that lay out at whatever width the window gives them.
namespace PaneWidth {

// The scroll area scrolls up and down only: its page takes the viewport's
// width, however wide its rows would like to be, so the rows elide or wrap
// within the pane instead of running past it.
void fitScrollToWidth(QScrollArea *scroll);
// A column of `width` where the pane has room for it, narrower where the
// pane has not, instead of lying over its neighbours.
QWidget *column(int width, QWidget *parent);
// An elided control's whole text as its tooltip; only a tooltip it set this
// way (`ownToolTip`) is replaced or cleared.
void showWholeText(QWidget *control, const QString &text, bool elided, bool *ownToolTip);

} // namespace PaneWidth
