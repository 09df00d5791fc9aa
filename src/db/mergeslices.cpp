// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergeslices.h"

#include "transactionguard.h"

#include <QCoro/QCoroTimer>

#include <chrono>

QCoro::Task<MergeSupport::PageResult> MergeSlices::merge(QJsonArray records, Merge merge, qsizetype from,
                                                         Reached reached)
{
    MergeSupport::PageResult total;
    total.committed = true;
    // An empty page still merges once: its merge logs it, as ever.
    qsizetype start = qMax<qsizetype>(0, from);
    do {
        // The page's answer was read in this turn; each slice in a turn of its own.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        const qsizetype end = qMin(records.size(), start + qMax<qsizetype>(1, sliceRecords));
        QJsonArray slice;
        for (qsizetype i = start; i < end; ++i)
            slice.append(records.at(i));
        // No co_await while the guard lives.
        TransactionGuard transaction;
        const MergeSupport::PageResult result =
            transaction.isActive() ? merge(slice) : MergeSupport::PageResult{};
        if (!result.committed || (reached && !reached(end)) || !transaction.commit()) {
            total.committed = false;
            co_return total;
        }
        total.merged += result.merged;
        total.skipped += result.skipped;
        start = end;
    } while (start < records.size());
    co_return total;
}
