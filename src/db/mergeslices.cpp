// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergeslices.h"

#include "dblog.h"
#include "transactionguard.h"

#include <QDebug>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

// Slices [from, size) one turn each; `sliceOf` decodes one.
template<typename SliceOf>
QCoro::Task<MergeSupport::PageResult> merged(qsizetype size, SliceOf sliceOf, MergeSlices::Merge merge,
                                             qsizetype from, MergeSlices::Reached reached)
{
    MergeSupport::PageResult total;
    total.committed = true;
    // An empty page still merges once: its merge logs it, as ever.
    qsizetype start = qMax<qsizetype>(0, from);
    do {
        // The page's answer was read in this turn; each slice in a turn of its own.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // At least one record is taken per turn, since a sliceRecords of 0 would leave `end` at
        // `start` and the loop would not advance. With 600 records and slices of 250 the ranges
        // are [0, 250), [250, 500) and [500, 600).
        const qsizetype end = qMin(size, start + qMax<qsizetype>(1, MergeSlices::sliceRecords));
        const QJsonArray slice = sliceOf(start, end);
        // No co_await while the guard lives.
        TransactionGuard transaction;
        // When no transaction could be opened the merge is not called; the default PageResult has
        // `committed` false, so the test below ends the run.
        const MergeSupport::PageResult result =
            transaction.isActive() ? merge(slice) : MergeSupport::PageResult{};
        // The order matters: `reached` runs only after the merge succeeded and before commit(), so
        // progress it writes to the database stands or falls with the slice. A failed slice adds
        // nothing to the counts.
        if (!result.committed || (reached && !reached(end)) || !transaction.commit()) {
            total.committed = false;
            co_return total;
        }
        total.merged += result.merged;
        total.skipped += result.skipped;
        start = end;
    } while (start < size);
    co_return total;
}

} // namespace

QCoro::Task<MergeSupport::PageResult> MergeSlices::merge(QJsonArray records, Merge merge, qsizetype from,
                                                         Reached reached)
{
    // Capturing by reference holds because `records` is this coroutine's own by-value parameter
    // and its frame outlives the awaited merged().
    const auto sliceOf = [&records](qsizetype start, qsizetype end) {
        QJsonArray slice;
        for (qsizetype i = start; i < end; ++i)
            slice.append(records.at(i));
        return slice;
    };
    co_return co_await merged(records.size(), sliceOf, std::move(merge), from, std::move(reached));
}

QCoro::Task<MergeSupport::PageResult> MergeSlices::merge(QByteArray text, JsonOutline::Node records, Merge merge,
                                                         qsizetype from, Reached reached)
{
    qsizetype undecoded = 0;
    const auto sliceOf = [&](qsizetype start, qsizetype end) {
        qsizetype bad = 0;
        QJsonArray slice = JsonOutline::slice(text, records, start, end, &bad);
        if (bad > 0)
            qCWarning(lcDb) << "merge: records that are not JSON skipped:" << bad;
        undecoded += bad;
        return slice;
    };
    MergeSupport::PageResult total =
        co_await merged(records.children.size(), sliceOf, std::move(merge), from, std::move(reached));
    // The merge only receives what was decoded, so elements dropped before it are added to its own
    // skipped count here.
    total.skipped += int(undecoded);
    co_return total;
}
