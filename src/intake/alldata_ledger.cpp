// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of ledger entries.
#include "alldata.h"

#include "intakeroads.h"

#include <mergeslices.h>
#include <sqlhelper.h>

// Passes ledger entries to SQLHelper::mergeTransactions, a change-feed page in one call and a
// re-download page slice by slice. The feed result goes back to the caller; the re-download result
// ends in the log.
MergeSupport::PageResult AllData::feedEntryPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("ledger entry", context.road, SQLHelper::mergeTransactions(records, context));
}

QCoro::Task<> AllData::checkTransSocket(QJsonArray records)
{
    feedEntryPage(records);
    co_return;
}

QCoro::Task<> AllData::saveTransaction(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    // Captured by value before the first suspension, so every slice merges under the same parent
    // business, wherever AllData::businessIndex points by then.
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeTransactions(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    IntakeRoads::logPage("ledger entry", context.road, result);
}
