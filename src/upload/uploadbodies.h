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
    // The parent's server id is bServerId for bills and items, iServerId
    // (the item's) for stock moves.
    static QJsonObject invoice(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject item(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject stockMove(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (uploadbodies_staff.cpp) ----
    // ---- end of staff, attendance and salary ----

    // ---- photo rows (uploadbodies_photos.cpp) ----
    // ---- end of photo rows ----
};
