// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <mergesupport.h>

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// What the three roads of the change intake share: reading a change-event
// payload, the merge context of a road, the bus announcements and the log
// line of a merged page.
class IntakeRoads
{
public:
    IntakeRoads() = delete;

    // The records under the payload's `data`; nullopt (logged under `kind`)
    // when the payload is not an object holding a `data` array.
    static std::optional<QJsonArray> recordsOf(const QJsonValue &payload, const char *kind);
    // The context of a road: this device's id from the preference `deviceId`,
    // unchanged. On the re-download the parent is the business being downloaded
    // (AllData::businessIdList at AllData::businessIndex).
    static MergeSupport::Context context(MergeSupport::Road road);
    // `message` on `topic` (BusTopics), only while the account is used on several devices.
    static void announce(const QString &topic, const QString &message = kNewEntry);
    // What a road's merge wrote that the customers section shows.
    struct Writes
    {
        bool parties = false;
        bool entries = false;
    };
    // The party list and the open ledger read again what a road wrote, once:
    // parties on the party list's topic (its reload follows the open ledger),
    // entries alone on the entry topic the live road announces them on.
    static void announceWrites(const Writes &writes);
    // One debug line for a merged page: kind, road, merged, skipped, committed.
    static void logPage(const char *kind, MergeSupport::Road road, const MergeSupport::PageResult &result);
    // The same, handing the result on.
    static MergeSupport::PageResult logged(const char *kind, MergeSupport::Road road,
                                           const MergeSupport::PageResult &result);

    // The bus messages: the party list listens for kNewClient, every other
    // screen for kNewEntry.
    static const QString kNewEntry;  // "newEntry"
    static const QString kNewClient; // "newClient"
};
