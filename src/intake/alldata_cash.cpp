// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of cash entries.
#include "alldata.h"
#include "intakeroads.h"

#include <mergeslices.h>
#include <sqlhelper.h>

// Merges cash entries from the change feed and the re-download through
// SQLHelper::mergeCashEntries, with the road's context telling the two apart. The feed side
// returns its logged result to the caller; the re-download side awaits MergeSlices and returns
// nothing, so its outcome shows only in the log.
MergeSupport::PageResult AllData::feedCashPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("cash entries", context.road, SQLHelper::mergeCashEntries(records, context));
}

QCoro::Task<> AllData::checkCashSocket(QJsonArray records)
{
    feedCashPage(records);
    co_return;
}

QCoro::Task<> AllData::saveCashRegister(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    // The context is copied in, so it is fetched once per page and not per slice.
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeCashEntries(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    IntakeRoads::logPage("cash entries", context.road, result);
}
