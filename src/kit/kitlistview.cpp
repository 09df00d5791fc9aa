// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistview.h"

#include "constantstyles.h"
#include "kitlistdelegate.h"
#include "kitstyle.h"

#include <QListView>

namespace {

// The focus policy followRows gave an empty list, which it gives back the
// Tab focus when filled unless the owner has set another policy meanwhile.
const char kEmptyPolicy[] = "kitEmptyListPolicy";
const char kFollower[] = "kitRowsFollower";

// A list with no rows is no stop for Tab: it has nothing to show the focus
// on, nor a row for the arrows and Enter. It is one again once filled.
void followRows(QListView *view)
{
    const bool filled = view->model() && view->model()->rowCount(view->rootIndex()) > 0;
    const Qt::FocusPolicy policy = view->focusPolicy();
    const QVariant left = view->property(kEmptyPolicy);
    if (!filled && (policy & Qt::TabFocus)) {
        const auto empty = Qt::FocusPolicy(policy & ~Qt::TabFocus);
        view->setProperty(kEmptyPolicy, int(empty));
        view->setFocusPolicy(empty);
    } else if (filled && left.isValid()) {
        view->setProperty(kEmptyPolicy, QVariant());
        if (left.toInt() == int(policy))
            view->setFocusPolicy(Qt::FocusPolicy(policy | Qt::TabFocus));
    }
}

} // namespace

void KitListView::prepare(QListView *view, QAbstractItemModel *model, KitListDelegate *delegate)
{
    delegate->setParent(view);
    view->setItemDelegate(delegate);
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitStyle::list(view);
    physicsCommon(view);
    setModel(view, model);
}

void KitListView::setModel(QListView *view, QAbstractItemModel *model)
{
    // The follower's connections end with it when the model changes; the
    // view's other connections to the model stay.
    delete view->findChild<QObject *>(QLatin1String(kFollower), Qt::FindDirectChildrenOnly);
    view->setModel(model);
    if (model) {
        auto *follower = new QObject(view);
        follower->setObjectName(QLatin1String(kFollower));
        const auto follow = [view] { followRows(view); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, follower, follow);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, follower, follow);
        QObject::connect(model, &QAbstractItemModel::modelReset, follower, follow);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, follower, follow);
    }
    followRows(view);
}

void KitListView::layOutInBatches(QListView *view)
{
    // Some milliseconds of placing per turn.
    constexpr int kBatchRows = 10000;
    view->setLayoutMode(QListView::Batched);
    view->setBatchSize(kBatchRows);
}
