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
    // A ledger entry; `cServerId` is its party's server id.
    static QJsonObject transaction(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    // A cash entry; `bServerId` is its business's server id. The manual twin
    // sends `ip` as JSON null. Empty when a cash amount does not read as a
    // number: such a row is left out.
    static QJsonObject cashRegister(const QVariantMap &row, const QString &offlineId, const QString &deviceId,
                                    bool manual = false);
    // ---- end of ledger and cash entries ----

    // ---- bills, items and stock moves (uploadbodies_stock.cpp) ----
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (uploadbodies_staff.cpp) ----
    // ---- end of staff, attendance and salary ----

    // ---- photo rows (uploadbodies_photos.cpp) ----
    // ---- end of photo rows ----
};
