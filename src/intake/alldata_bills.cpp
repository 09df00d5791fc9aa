// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of invoices.
#include "alldata.h"
#include "intakeroads.h"

#include <mergeslices.h>
#include <sqlhelper.h>

// Merges invoice records from two roads through the same SQLHelper::mergeInvoices, each under its
// own road's context. The change feed merges what it is given in one call and returns the result,
// while the re-download hands its page to MergeSlices and logs one result at the end.
MergeSupport::PageResult AllData::feedInvoicePage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("invoices", context.road, SQLHelper::mergeInvoices(records, context));
}

QCoro::Task<> AllData::socketInvoiceData(QJsonArray records)
{
    feedInvoicePage(records);
    co_return;
}

QCoro::Task<> AllData::saveInvoices(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    // Holds its own copy of the context, so each slice merges under the one taken before the
    // first.
    const MergeSlices::Merge merge = [context](const QJsonArray &slice) {
        return SQLHelper::mergeInvoices(slice, context);
    };
    const MergeSupport::PageResult result = co_await MergeSlices::merge(records, merge);
    IntakeRoads::logPage("invoices", context.road, result);
}
