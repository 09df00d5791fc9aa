// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "trailingspacelistview.h"

#include <QScrollBar>

TrailingSpaceListView::TrailingSpaceListView(int space, QWidget *parent)
    : QListView(parent)
    , m_space(space)
{
}

void TrailingSpaceListView::updateGeometries()
{
    QListView::updateGeometries();
    if (!model() || model()->rowCount(rootIndex()) == 0 || m_space <= 0)
        return;
    // The base range ends with the last row at the bottom edge; when the rows
    // fit, it is 0 however close to the edge they end.
    const QModelIndex last = model()->index(model()->rowCount(rootIndex()) - 1, 0, rootIndex());
    QScrollBar *bar = verticalScrollBar();
    const int rowsEnd = visualRect(last).bottom() + 1 + verticalOffset();
    const int wanted = qMax(0, rowsEnd + m_space - viewport()->height());
    if (wanted > bar->maximum())
        bar->setRange(0, wanted);
}
