// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistview.h"

#include "constantstyles.h"
#include "kitlistdelegate.h"
#include "kitstyle.h"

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
    KitStyle::list(view);
    physicsCommon(view);
}
