// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// The request object of one row per table: exactly the service's keys with
// their JSON kinds. `offlineId` is the id the row goes with (after repair),
// `deviceId` the preference read once per batch. The manual backup sends the
// same objects unless a builder says otherwise.
class UploadBodies
{
public:
    UploadBodies() = delete;

    // ---- businesses and parties (uploadbodies_parties.cpp) ----
    static QJsonObject business(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject party(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    // ---- end of businesses and parties ----

    // ---- ledger and cash entries (uploadbodies_entries.cpp) ----
    // ---- end of ledger and cash entries ----

    // ---- bills, items and stock moves (uploadbodies_stock.cpp) ----
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (uploadbodies_staff.cpp) ----
    // ---- end of staff, attendance and salary ----

    // ---- photo rows (uploadbodies_photos.cpp) ----
    // The book that owns a photo, told by its record path.
    enum class PhotoBook { Ledger, Cash, Bill, Stock };
    // The owning entry's server id: its alias in the row selection
    // ("tServerId", "cServerId", "iServerId", "sServerId").
    static QString photoOwnerAlias(PhotoBook book);
    // One photo row: the owner's server id under its book's key, the address
    // and the deletion mark; bill and stock photos also carry pst, platform,
    // device_id and app (ledger and cash photos ignore `deviceId`).
    static QJsonObject photo(PhotoBook book, const QVariantMap &row, const QString &offlineId,
                             const QString &deviceId);
    // ---- end of photo rows ----
};
