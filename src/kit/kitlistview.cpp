// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistview.h"

#include "constantstyles.h"
#include "kitlistdelegate.h"
#include "kitstyle.h"

#include <QKeyEvent>
#include <QListView>
#include <QPointer>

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

// Down in a search field: the focus goes to the results.
class DownToList : public QObject
{
public:
    DownToList(QListView *view, int firstRow, QObject *parent)
        : QObject(parent)
        , m_view(view)
        , m_firstRow(firstRow)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_view)
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        QAbstractItemModel *model = m_view->model();
        const QModelIndex first = model ? model->index(m_firstRow, 0, m_view->rootIndex()) : QModelIndex();
        if (!first.isValid() || !m_view->isVisible())
            return false;
        m_view->setFocus(Qt::TabFocusReason);
        m_view->setCurrentIndex(first);
        m_view->scrollTo(first);
        return true;
    }

private:
    QPointer<QListView> m_view;
    int m_firstRow;
};

} // namespace

void KitListView::reachFrom(QWidget *field, QListView *view, int firstRow)
{
    field->installEventFilter(new DownToList(view, firstRow, field));
}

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
