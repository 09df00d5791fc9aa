// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "trailingspacelistview.h"

TrailingSpaceListView::TrailingSpaceListView(int space, QWidget *parent)
    : QListView(parent)
    , m_space(space)
{
}

void TrailingSpaceListView::updateGeometries()
{
    // The band goes into the contents height before the base sets the range,
    // so the base decides on the bar from the same size every pass. Raising
    // the range after it instead fights the base, which resets the range and
    // shows or hides the bar in the same call: the bar then came and went for
    // ever at heights where only the band needed it.
    if (model() && m_space > 0) {
        const int rows = model()->rowCount(rootIndex());
        if (rows > 0) {
            const QRect last = rectForIndex(model()->index(rows - 1, modelColumn(), rootIndex()));
            const int height = last.bottom() + 1 + m_space;
            const QSize contents = contentsSize();
            if (last.isValid() && contents.height() != height)
                resizeContents(contents.width(), height);
        }
    }
    QListView::updateGeometries();
}
