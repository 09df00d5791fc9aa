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
    // The batch of these rows that may go (both chains): skipped rows left
    // out, legacy offline ids repaired first.
    static struct UploadBatch businessBatch(QList<QVariantMap> rows, const QString &deviceId);
    static struct UploadBatch partyBatch(QList<QVariantMap> rows, const QString &deviceId);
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
    // The parent's server id is bServerId for bills and items, iServerId
    // (the item's) for stock moves.
    static QJsonObject invoice(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject item(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject stockMove(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (uploadbodies_staff.cpp) ----
    // An empty object when the row cannot be built (a parent server id that is
    // no whole number, a late fine or an amount that is no number): the step
    // leaves the row out. Text members of real columns keep a fractional part
    // (a salary of 15000 goes as "15000.0").
    static QJsonObject staff(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject attendance(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
    static QJsonObject salary(const QVariantMap &row, const QString &offlineId, const QString &deviceId);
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
