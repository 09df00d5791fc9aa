// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "intakeroads.h"

#include "alldata.h"
#include "intakelog.h"

#include <appsharedpref.h>
#include <bustopics.h>
#include <eventbus.h>
#include <session.h>

#include <QDebug>
#include <QJsonObject>

// Gives the merges of every road their context, log line and bus messages. A context is put
// together from the stored device id and, on the re-download, from the list position AllData
// keeps, so it must be built while that position is current. Announcements pass through one gate
// on Session::multiDevice.
const QString IntakeRoads::kNewEntry = QStringLiteral("newEntry");
const QString IntakeRoads::kNewClient = QStringLiteral("newClient");

std::optional<QJsonArray> IntakeRoads::recordsOf(const QJsonValue &payload, const char *kind)
{
    // Qt turns a payload that is no object into an empty one, so this lookup is harmless before
    // the check below.
    const QJsonValue data = payload.toObject().value(QLatin1String("data"));
    // An empty list is still valid: {"data": []} gives an empty array, {"data": {}} gives nullopt.
    if (!payload.isObject() || !data.isArray()) {
        qCDebug(lcIntake) << "intake:" << kind << "event without a data list";
        return std::nullopt;
    }
    return data.toArray();
}

MergeSupport::Context IntakeRoads::context(MergeSupport::Road road)
{
    MergeSupport::Context context;
    context.road = road;
    context.ownDeviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    // The index may stand one past the end after the last business, for example 3 of 3; the parent
    // then keeps its defaults instead of reading outside the list.
    if (road == MergeSupport::Road::FullRedownload && AllData::businessIndex >= 0
        && AllData::businessIndex < AllData::businessIdList.size()) {
        const CommonModel &business = AllData::businessIdList.at(AllData::businessIndex);
        context.parent.id = business.id.toLongLong();
        // The parent is itself the business, so both ids are equal: "7" gives 7 twice.
        context.parent.businessId = context.parent.id;
        context.parent.fbId = business.fbId;
        context.parent.serverId = business.serverId.value_or(QString());
    }
    return context;
}

void IntakeRoads::announce(const QString &topic, const QString &message)
{
    if (Session::multiDevice)
        EventBus::publish(topic, message);
}

void IntakeRoads::announceWrites(const Writes &writes)
{
    // Parties win: with both flags set a single message goes out, and with none set nothing does.
    if (writes.parties)
        announce(BusTopics::clientEvent, kNewClient);
    else if (writes.entries)
        announce(BusTopics::transEvent, kNewEntry);
}

void IntakeRoads::logPage(const char *kind, MergeSupport::Road road, const MergeSupport::PageResult &result)
{
    // The category starts at info level, so this line stays silent until a logging rule enables
    // debug output.
    qCDebug(lcIntake) << "intake:" << kind << "road" << int(road) << "merged" << result.merged
                      << "skipped" << result.skipped << (result.committed ? "committed" : "not committed");
}

MergeSupport::PageResult IntakeRoads::logged(const char *kind, MergeSupport::Road road,
                                             const MergeSupport::PageResult &result)
{
    logPage(kind, road, result);
    return result;
}
