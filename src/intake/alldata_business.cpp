// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of businesses.
#include "alldata.h"

#include "intakeroads.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>

using Record = MergeSupport::Record;

namespace {

// A record the business merge takes: readable, signed as the road asks, named.
bool isMerged(const QJsonValue &value, const MergeSupport::Context &context)
{
    // A value that is not an object becomes an empty one here, which the test below refuses.
    const QJsonObject json = value.toObject();
    const Record record(json);
    return !json.isEmpty() && MergeSupport::isReadable(json)
           && !MergeSupport::skipsByDevice(record, context, MergeSupport::kBusinessDevices)
           && !record.text(QStringLiteral("name")).isEmpty()
           && !record.text(QStringLiteral("id")).isEmpty();
}

} // namespace

// Looks for the session's business by turning each record's service id into the local id.
// saveBusines() calls it only after a committed merge, so a business that was just added can
// already be found.
void AllData::refreshCurrentBusiness(const QJsonArray &records, const MergeSupport::Context &context)
{
    // The lookup below can come back empty for an unknown business; with an empty session id that
    // would count as a match and store a stranger's name and currency.
    if (Session::businessId.isEmpty())
        return;
    for (const QJsonValue &value : records) {
        if (!isMerged(value, context))
            continue;
        const Record record(value.toObject());
        // The loop does not stop at a match, so if the page holds the current business twice, the
        // later record's name and currency stay.
        if (SQLHelper::getBusinessFbIdwithBusinesId(record.text(QStringLiteral("id"))) != Session::businessId)
            continue;
        const QString symbol = MergeSupport::currencySymbol(
            record.nonEmpty(QStringLiteral("currency"), MergeSupport::kDefaultCurrency));
        AppSharedPref::saveInfo(QStringLiteral("username"), record.text(QStringLiteral("name")));
        AppSharedPref::saveInfo(QStringLiteral("currency"), symbol);
        Session::currencyPrefix = ParentClass::currencyPrefixFor(symbol);
    }
}

// Unlike saveBusines(), this does not refill businessIdList, the list a re-download walks by
// index.
MergeSupport::PageResult AllData::feedBusinessPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("business", context.road, SQLHelper::mergeBusinesses(records, context));
}

QCoro::Task<> AllData::feedBusinesses(QJsonArray records)
{
    feedBusinessPage(records);
    co_return;
}

QCoro::Task<> AllData::saveBusines(QJsonArray records)
{
    // Emptied before the merge, so a page that is empty or fails to commit leaves no businesses of
    // an earlier run to walk.
    businessIdList.clear();
    if (!records.isEmpty()) {
        AppSharedPref::savebollInfo(QStringLiteral("notification_null"), true);
        AppSharedPref::savebollInfo(QStringLiteral("bussniess_check"), false);
        AppSharedPref::saveInfo(QStringLiteral("new"), QString());
    }
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::FullRedownload);
    const MergeSupport::PageResult result = SQLHelper::mergeBusinesses(records, context);
    IntakeRoads::logPage("business", context.road, result);
    if (!result.committed)
        co_return;
    // The rest of the re-download walks these, in the answer's order.
    for (const QJsonValue &value : records) {
        // Applies the same test as refreshCurrentBusiness(), so a skipped record never becomes a
        // step of the chain.
        if (!isMerged(value, context))
            continue;
        const Record record(value.toObject());
        const QString serverId = record.text(QStringLiteral("id"));
        const QString localId = SQLHelper::getBusinessFbIdwithBusinesId(serverId);
        // A record with no local row is left out, so list indexes can differ from record
        // positions: if the second of three has none, the third sits at index 1.
        if (localId.isEmpty())
            continue;
        CommonModel business;
        business.id = localId;
        business.serverId = serverId;
        business.fbId = record.pathKey();
        businessIdList.append(business);
    }
    refreshCurrentBusiness(records, context);
}
