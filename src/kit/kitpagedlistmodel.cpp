// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitpagedlistmodel.h"

#include "kitrowtext.h"

// Rows beyond the end, like invalid indexes, get an empty value before rowData() is reached.
QVariant KitPagedListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role != Qt::AccessibleTextRole)
        return rowData(index, role);
    // A deriving model's own accessible text wins; the line is put together only when rowData()
    // gives none for that role.
    if (const QVariant own = rowData(index, role); own.isValid())
        return own;
    return KitRowText::line(
        shownTextRoles(), [&](int shown) { return rowData(index, shown).toString(); },
        [this](int shown) { return shownCaption(shown); });
}

// Keeps one span, gaps included: rows 40, 12 and 30 leave 12 to 40. A first row of -1 means that
// none was asked for.
void KitPagedListModel::noteAsked(int row) const
{
    if (m_askedFirst < 0 || row < m_askedFirst)
        m_askedFirst = row;
    m_askedLast = qMax(m_askedLast, row);
}

void KitPagedListModel::rowsRead(int first, int last)
{
    // A range reaching past the list's end is dropped whole, not cut to fit.
    if (m_askedFirst < 0 || first > last || last >= rowCount())
        return;
    const int from = qMax(first, m_askedFirst);
    const int to = qMin(last, m_askedLast);
    if (from > to)
        return;
    // The repaint asks for the rows again.
    m_askedFirst = m_askedLast = -1;
    // A screenful row by row: a single row repaints without laying out the list.
    constexpr int kRowByRow = 128;
    // Rows 0 to 127 go out one by one, rows 0 to 128 as one range.
    if (to - from < kRowByRow) {
        for (int row = from; row <= to; ++row)
            emit dataChanged(index(row), index(row));
    } else {
        emit dataChanged(index(from), index(to));
    }
}

void KitPagedListModel::beginChange()
{
    beginResetModel();
}

void KitPagedListModel::endChange()
{
    // The span counts rows of the old list. It is cleared before the reset ends, since views may
    // ask for rows again during endResetModel() and those must stay noted.
    m_askedFirst = m_askedLast = -1;
    endResetModel();
}
