// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <cashmodel.h>

#include <QtGlobal>

#include <utility>

// A cash list whose rows Row::of makes of the cash service's records. The
// service owns it and moves the rows in where its records change.
template<typename Row>
class CashListModel : public KitListModel<Row>
{
public:
    using KitListModel<Row>::KitListModel;

    // A new batch of records: one reset.
    void resetEach(const QList<CashModel> &records)
    {
        QList<Row> rows;
        rows.reserve(records.size());
        for (const CashModel &record : records)
            rows.append(Row::of(record));
        this->resetRows(std::move(rows));
    }

    // The first `count` rows made again from the records in their place.
    void replaceFirst(const QList<CashModel> &records, qsizetype count)
    {
        count = qMin(count, qMin(records.size(), qsizetype(this->rowCount())));
        for (qsizetype at = 0; at < count; ++at)
            this->replaceRowAt(int(at), Row::of(records.at(at)));
    }
};
