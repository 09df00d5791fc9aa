// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "mergesupport.h"

#include <jsonoutline.h>

#include <QJsonArray>

#include <functional>

#include <QCoro/QCoroTask>

// A long page of server records merged in slices, a turn of the event loop
// before each, so the window keeps turning through a change feed or a
// download of a hundred thousand records. Each slice is one transaction:
// one that committed stays, and since the merges find stored rows by id a
// slice merged again (after a failure or a killed process) changes nothing.
class MergeSlices
{
public:
    MergeSlices() = delete;

    // A slice's merge: one of SQLHelper's page merges on its road.
    using Merge = std::function<MergeSupport::PageResult(const QJsonArray &)>;
    // Runs inside the slice's transaction once its merge committed there,
    // with the index of the first record after the slice; false undoes the
    // slice. Where a caller records how far it got.
    using Reached = std::function<bool(qsizetype next)>;

    // Merges records[from...] slice by slice; stops at the first slice not
    // stored. The counts are the slices' sums; `committed` is false when a
    // slice was not stored (the slices before it stay).
    static QCoro::Task<MergeSupport::PageResult> merge(QJsonArray records, Merge merge, qsizetype from = 0,
                                                       Reached reached = {});
    // The same for the elements of an outlined array of `text`, decoded a
    // slice at a time; an element that does not decode is skipped and logged.
    static QCoro::Task<MergeSupport::PageResult> merge(QByteArray text, JsonOutline::Node records, Merge merge,
                                                       qsizetype from = 0, Reached reached = {});

    // Records per slice: a commit costs as much as merging some hundred
    // records, so slices are no smaller; a slice of the heaviest merge
    // holds the loop well under 50 ms.
    static inline qsizetype sliceRecords = 250;
};
