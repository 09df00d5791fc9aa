// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QList>

// The full rows of the entries a long report's list has painted, kept by
// their position in the report's compact index. A view paints a screenful at
// a time, in either direction, so a row not read yet is read together with
// the unread rows around it in one statement; the kept rows are dropped
// together once they are many.
template<typename Row>
class PaintedRows
{
public:
    static constexpr qsizetype kKept = 2000;
    static constexpr int kBehind = 20;
    static constexpr int kAhead = 60;

    const Row *find(qint32 position) const
    {
        const auto row = m_rows.constFind(position);
        return row == m_rows.cend() ? nullptr : &*row;
    }

    // The row listed at `index` of `count`: `positionOf(i)` is the index
    // position of listed row i (-1 while it is not read), `idOf(position)` its
    // entry's id and `read(ids)` the rows of those ids (a QHash by id). Null
    // for a row not read yet or gone.
    template<typename PositionOf, typename IdOf, typename Read>
    const Row *at(int index, int count, PositionOf positionOf, IdOf idOf, Read read)
    {
        const qint32 at = positionOf(index);
        if (at < 0)
            return nullptr;
        if (const Row *row = find(at))
            return row;
        if (m_rows.size() > kKept)
            m_rows.clear();
        QList<qint64> ids;
        QList<qint32> positions;
        for (int i = qMax(0, index - kBehind); i < qMin(count, index + kAhead); ++i) {
            const qint32 other = positionOf(i);
            if (other >= 0 && !m_rows.contains(other)) {
                ids.append(idOf(other));
                positions.append(other);
            }
        }
        const auto rows = read(ids);
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const auto row = rows.constFind(ids.at(k));
            if (row != rows.cend())
                m_rows.insert(positions.at(k), *row);
        }
        return find(at);
    }

    void clear() { m_rows.clear(); }

private:
    QHash<qint32, Row> m_rows;
};

// The rows of a list's next page, sized from how long `rows` took (`ms`) to
// hold the event loop about `targetMs`: at least `least`, at most twice as
// many as before.
inline int nextPageRows(int rows, qint64 ms, int least, qint64 targetMs)
{
    ms = qMax<qint64>(1, ms);
    return int(qBound<qint64>(least, rows * targetMs / ms, qint64(rows) * 2));
}
