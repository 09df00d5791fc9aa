// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of entry photos, the four books' alike.
#include "alldata.h"
#include "intakeroads.h"

#include <bustopics.h>
#include <parentclass.h>
#include <sqlhelper.h>

using Owner = MergeSupport::PhotoOwner;

namespace {

// Fixes the road to the change-event one, so the handlers below differ just in owner and kind
// text. The page result is handed back because the bill handler needs its committed flag.
MergeSupport::PageResult mergeLivePhotos(const QJsonArray &records, Owner owner, const char *kind)
{
    return AllData::mergePhotos(records, MergeSupport::Road::ChangeEvent, owner, kind);
}

} // namespace

QCoro::Task<> ParentClass::transAPI(QJsonValue payload)
{
    // The test is on the optional, not on its size: an empty list of records still goes to the
    // merge.
    if (const auto records = IntakeRoads::recordsOf(payload, "TransactionImage"))
        mergeLivePhotos(*records, Owner::LedgerEntry, "ledger-entry photo");
    co_return;
}

QCoro::Task<> ParentClass::cashImagesSocket(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "CashRegisterImage"))
        mergeLivePhotos(*records, Owner::CashEntry, "cash-entry photo");
    co_return;
}

// checkStockImage() has already taken the records out of the payload, so there is no optional to
// test here.
QCoro::Task<> ParentClass::socketStockImageData(QJsonArray records)
{
    mergeLivePhotos(records, Owner::StockMove, "stock-move photo");
    co_return;
}

QCoro::Task<> ParentClass::socketInvoiceImageData(QJsonArray records)
{
    const MergeSupport::PageResult result = mergeLivePhotos(records, Owner::Bill, "bill photo");
    // A page that did not commit announces nothing, whatever its records hold.
    if (!result.committed)
        co_return;
    // The bill book reloads once per photo of another device that reads,
    // stored or not.
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    for (const QJsonValue &value : records) {
        const QJsonObject json = value.toObject();
        // toObject() turns a non-object into an empty object, so isObject() is asked of the value
        // itself. Of three records, one not an object and one skipped by device, at most one is
        // announced.
        if (value.isObject() && MergeSupport::isReadable(json)
            && !MergeSupport::skipsByDevice(MergeSupport::Record(json), context,
                                            MergeSupport::photoDevices(Owner::Bill)))
            IntakeRoads::announce(BusTopics::invoiceSocket);
    }
}
