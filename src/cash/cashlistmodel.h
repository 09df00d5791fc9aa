// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <utility>

// A cash list over rows compared by value: showing the same rows again
// repaints only the rows that changed, so a rebuild after a save keeps the
// scroll position and the selection; other rows (a new period, another day)
// come in as one reset.
template<typename Row>
class CashListModel : public KitListModel<Row>
{
public:
    using KitListModel<Row>::KitListModel;

    // The rows Row::of makes of each record, shown as above.
    template<typename Record>
    void showEach(const QList<Record> &records)
    {
        QList<Row> rows;
        rows.reserve(records.size());
        for (const Record &record : records)
            rows.append(Row::of(record));
        show(std::move(rows));
    }

    void show(QList<Row> rows)
    {
        const QList<Row> &shown = this->rows();
        bool sameKeys = shown.size() == rows.size();
        for (qsizetype at = 0; sameKeys && at < rows.size(); ++at)
            sameKeys = this->idOf(shown.at(at)) == this->idOf(rows.at(at));
        if (!sameKeys) {
            this->resetRows(std::move(rows));
            return;
        }
        for (qsizetype at = 0; at < rows.size(); ++at) {
            if (!(shown.at(at) == rows.at(at)))
                this->replaceRowAt(int(at), std::move(rows[at]));
        }
    }
};
