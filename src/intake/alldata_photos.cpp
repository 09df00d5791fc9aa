// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed merges of entry photos, the four books' alike.
#include "alldata.h"

#include "intakeroads.h"

#include <sqlhelper.h>

using Owner = MergeSupport::PhotoOwner;

MergeSupport::PageResult AllData::mergePhotos(const QJsonArray &records, MergeSupport::Road road,
                                              Owner owner, const char *kind)
{
    const MergeSupport::Context context = IntakeRoads::context(road);
    const MergeSupport::PageResult result = SQLHelper::mergeTransactionImages(records, context, owner);
    IntakeRoads::logPage(kind, road, result);
    return result;
}

namespace {

void mergeFeedPhotos(const QJsonArray &records, Owner owner, const char *kind)
{
    AllData::mergePhotos(records, MergeSupport::Road::ChangeFeed, owner, kind);
}

} // namespace

QCoro::Task<> AllData::transAPIImages(QJsonArray records)
{
    mergeFeedPhotos(records, Owner::LedgerEntry, "ledger-entry photo");
    co_return;
}

QCoro::Task<> AllData::cashImagesSocket(QJsonArray records)
{
    mergeFeedPhotos(records, Owner::CashEntry, "cash-entry photo");
    co_return;
}

QCoro::Task<> AllData::socketStockImageData(QJsonArray records)
{
    mergeFeedPhotos(records, Owner::StockMove, "stock-move photo");
    co_return;
}

QCoro::Task<> AllData::socketInvoiceImageData(QJsonArray records)
{
    mergeFeedPhotos(records, Owner::Bill, "bill photo");
    co_return;
}
