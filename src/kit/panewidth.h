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
// The pane shares its row by its weight alone, whatever its content would
// like.
void byWeight(QWidget *pane);
// A side form's pane in a row of panes shared by weight: however narrow the
// window, it keeps `room`, what its widest row needs to read whole (its
// date, time and amount). The list at the row's start keeps the room it has
// in the narrowest window (holdListRoom), so the pane between them gives way
// first.
void holdFormRoom(QWidget *pane, int room);
// A quarter of a 1024 px window beside the sidebar.
inline constexpr int kListRoom = 230;
void holdListRoom(QWidget *pane, int room = kListRoom);
// A form whose widest row is its date and time boxes side by side, holding
// "30 May, 2026" and "12:00 PM" behind their icons on the form's card.
inline constexpr int kDateTimeFormRoom = 335;
// An elided control's whole text as its tooltip; only a tooltip it set this
// way (`ownToolTip`) is replaced or cleared.
void showWholeText(QWidget *control, const QString &text, bool elided, bool *ownToolTip);

} // namespace PaneWidth
