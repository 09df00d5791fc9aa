// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed merges of entry photos, the four books' alike.
#include "alldata.h"

#include "intakeroads.h"

#include <sqlhelper.h>

using Owner = MergeSupport::PhotoOwner;

// The four feed methods below meet here, each with its own Owner; that value alone tells
// SQLHelper::mergeTransactionImages whose photos it gets, while `kind` reaches nothing but the log
// line. A wrong pairing of the two would therefore merge under one book and log another.
MergeSupport::PageResult AllData::mergePhotos(const QJsonArray &records, MergeSupport::Road road,
                                              Owner owner, const char *kind)
{
    // On the change feed this carries the road and the device id only; the parent keeps its
    // defaults, so the owner of a photo cannot be taken from it.
    const MergeSupport::Context context = IntakeRoads::context(road);
    const MergeSupport::PageResult result = SQLHelper::mergeTransactionImages(records, context, owner);
    // Logged before the return whether or not the page was committed; callers get the result
    // unchanged.
    IntakeRoads::logPage(kind, road, result);
    return result;
}

MergeSupport::PageResult AllData::feedEntryPhotoPage(const QJsonArray &records)
{
    return mergePhotos(records, MergeSupport::Road::ChangeFeed, Owner::LedgerEntry, "ledger-entry photo");
}

MergeSupport::PageResult AllData::feedCashPhotoPage(const QJsonArray &records)
{
    return mergePhotos(records, MergeSupport::Road::ChangeFeed, Owner::CashEntry, "cash-entry photo");
}

MergeSupport::PageResult AllData::feedStockPhotoPage(const QJsonArray &records)
{
    return mergePhotos(records, MergeSupport::Road::ChangeFeed, Owner::StockMove, "stock-move photo");
}

MergeSupport::PageResult AllData::feedBillPhotoPage(const QJsonArray &records)
{
    return mergePhotos(records, MergeSupport::Road::ChangeFeed, Owner::Bill, "bill photo");
}

QCoro::Task<> AllData::transAPIImages(QJsonArray records)
{
    // The task awaits nothing, and a QCoro::Task starts at once, so the merge has run by the time
    // the call returns. The page result is dropped here and survives only in the log.
    feedEntryPhotoPage(records);
    co_return;
}

QCoro::Task<> AllData::cashImagesSocket(QJsonArray records)
{
    feedCashPhotoPage(records);
    co_return;
}

QCoro::Task<> AllData::socketStockImageData(QJsonArray records)
{
    feedStockPhotoPage(records);
    co_return;
}

QCoro::Task<> AllData::socketInvoiceImageData(QJsonArray records)
{
    feedBillPhotoPage(records);
    co_return;
}
