// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of parties.
#include "alldata.h"

#include "intakeroads.h"

#include <appsharedpref.h>
#include <mergeslices.h>
#include <sqlhelper.h>

// Passes party records to SQLHelper::mergeClients, whole for the change feed and in slices for the
// re-download, where a preference is also set first. The context decides under which road and
// parent a page is merged.
MergeSupport::PageResult AllData::feedPartyPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("party", context.road, SQLHelper::mergeClients(records, context));
}

QCoro::Task<> AllData::checkClientSocket(QJsonArray records)
{
    feedPartyPage(records);
    co_return;
}

QCoro::Task<> AllData::saveClients(QJsonArray records)
{
    // An empty page leaves before the preference is touched, and writes no log line either.
    if (records.isEmpty())
        co_return;
    // Set ahead of the merge, so it stays true even when a slice throws or nothing is committed.
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeClients(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    IntakeRoads::logPage("party", context.road, result);
}
