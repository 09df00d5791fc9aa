// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "kitrowtext.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

// The rows of one long list, as the list's view and delegate read them.
//
// How a book list uses it: the reader hands over small row structs with every
// text and figure the row shows already made (SQLHelper's paged readers); the
// book's model derives from KitListModel<ThatRow>, names its roles after
// IdRole and answers them in roleData() from the row's fields alone, so data()
// costs the same on row 5 and row 500,000 and never reads the database. The
// service owns the model and moves rows in:
//  - a whole batch (a download, a business switch, a new filter) with
//    resetRows(): one reset, whatever the size;
//  - a long list page by page with appendRows() between event-loop turns
//    (saying whether more pages follow), or by setPageSource(), which lets the
//    view ask for the next page as it scrolls to the end (fetchMore);
//  - a local save with replaceRowAt() (dataChanged on that row), insertRowAt() or
//    removeRowAt(), found by rowOf(id).
// Totals over every row come from one aggregate query, not from these rows.
// The view is set up by KitListView::prepare, the rows painted by a
// KitListDelegate.
template<typename Row>
class KitListModel : public QAbstractListModel
{
public:
    // Book models number their own roles from FirstRowRole on.
    enum : int { IdRole = Qt::UserRole + 1, FirstRowRole };

    // Answers the next page, or an empty list when there is none.
    using PageSource = std::function<QList<Row>()>;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_listed);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_listed)
            return {};
        const Row &row = m_rows.at(index.row());
        if (role == Qt::AccessibleTextRole) {
            const QVariant own = roleData(row, role);
            return own.isValid() ? own : QVariant(accessibleText(row));
        }
        return role == IdRole ? idOf(row) : roleData(row, role);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(IdRole, QByteArrayLiteral("id"));
        return names;
    }

    // Every row held, the listed ones first (see appendRows).
    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int at) const { return m_rows.at(at); }
    int heldCount() const { return int(m_rows.size()); }

    // The row holding `id`, or -1.
    int rowOf(const QVariant &id) const
    {
        for (qsizetype at = 0; at < m_rows.size(); ++at) {
            if (idOf(m_rows.at(at)) == id)
                return int(at);
        }
        return -1;
    }

    // A whole new batch: one reset. Any page source is dropped with the old rows.
    void resetRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        m_listed = m_rows.size();
        m_source = nullptr;
        endResetModel();
    }

    // A page at the end. The view lays out every listed row again at each
    // insert, so while `more` pages follow the rows are held and listed in
    // batches that double the list: the layouts of a long load cost a few
    // times its rows, not its rows times its pages. A page without `more`
    // lists every row held.
    void appendRows(QList<Row> page, bool more = false)
    {
        if (m_rows.isEmpty())
            m_rows = std::move(page);
        else
            m_rows.append(std::move(page));
        if (more && m_rows.size() - m_listed < qMax(m_listed, kFirstListed))
            return;
        listHeld();
    }

    void insertRowAt(int at, Row row)
    {
        listHeld();
        at = qBound(0, at, int(m_rows.size()));
        beginInsertRows({}, at, at);
        m_rows.insert(at, std::move(row));
        ++m_listed;
        endInsertRows();
    }

    void replaceRowAt(int at, Row row)
    {
        listHeld();
        if (at < 0 || at >= m_rows.size())
            return;
        m_rows[at] = std::move(row);
        const QModelIndex changed = index(at);
        emit dataChanged(changed, changed);
    }

    void removeRowAt(int at)
    {
        listHeld();
        if (at < 0 || at >= m_rows.size())
            return;
        beginRemoveRows({}, at, at);
        m_rows.removeAt(at);
        --m_listed;
        endRemoveRows();
    }

    // Empties the list and grows it from `source`, one page per fetchMore.
    void setPageSource(PageSource source)
    {
        resetRows({});
        m_source = std::move(source);
    }

    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !parent.isValid() && m_source != nullptr;
    }

    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid() || !m_source)
            return;
        QList<Row> page = m_source();
        if (page.isEmpty())
            m_source = nullptr;
        appendRows(std::move(page));
    }

protected:
    virtual QVariant idOf(const Row &row) const = 0;
    // Any other role, from the row's fields alone.
    virtual QVariant roleData(const Row &row, int role) const = 0;
    // The roles of the texts the row shows, in reading order: joined, they
    // are the row as a screen reader reads it (Qt::AccessibleTextRole), unless
    // roleData() answers that role itself.
    virtual QList<int> shownTextRoles() const { return {Qt::DisplayRole}; }
    // The caption of the column a shown text stands under, read before it.
    virtual QString shownCaption(int role) const
    {
        Q_UNUSED(role);
        return {};
    }

private:
    QString accessibleText(const Row &row) const
    {
        return KitRowText::line(
            shownTextRoles(), [&](int role) { return roleData(row, role).toString(); },
            [this](int role) { return shownCaption(role); });
    }

private:
    // The rows held and not listed yet go to the view.
    void listHeld()
    {
        if (m_listed == m_rows.size())
            return;
        beginInsertRows({}, int(m_listed), int(m_rows.size()) - 1);
        m_listed = m_rows.size();
        endInsertRows();
    }

    // A first batch of some screens.
    static constexpr qsizetype kFirstListed = 256;

    QList<Row> m_rows;
    qsizetype m_listed = 0; // what rowCount() answers
    PageSource m_source;
};
