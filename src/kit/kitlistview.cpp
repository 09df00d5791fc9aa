// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistview.h"

#include "constantstyles.h"
#include "kitlistdelegate.h"

#include <QListView>

void KitListView::prepare(QListView *view, QAbstractItemModel *model, KitListDelegate *delegate)
{
    delegate->setParent(view);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setStyleSheet(QStringLiteral(
        "QListView { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(0,0,0,60); border-radius: 2px; min-height: 40px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(0,0,0,100); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    physicsCommon(view);
}
