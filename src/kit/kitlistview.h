// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class KitListDelegate;
class QAbstractItemModel;
class QListView;
class QWidget;

// The kit's set-up of a long list's view: every row the delegate's one
// height (the view measures a single row, whatever the count), no frame,
// pixel scrolling with the kit's physics and thin scroll bar, hover tracking
// for the delegate's shade.
class KitListView
{
public:
    KitListView() = delete;

    // Gives `view` the model and the delegate (parented to the view).
    static void prepare(QListView *view, QAbstractItemModel *model, KitListDelegate *delegate);
    // Gives a prepared `view` another model (a service's, none), keeping the
    // view's Tab stop following whether the model has rows.
    static void setModel(QListView *view, QAbstractItemModel *model);
    // For a list of up to a million rows: the view places its rows a batch
    // per event-loop turn, the first at once. Left to itself it places every
    // row in one turn after each reset, which holds the loop for a whole
    // report.
    static void layOutInBatches(QListView *view);
    // Down in `field` (a search above the list) goes on to the list's row
    // `firstRow`, the first one the list shows as a result.
    static void reachFrom(QWidget *field, QListView *view, int firstRow = 0);
};
