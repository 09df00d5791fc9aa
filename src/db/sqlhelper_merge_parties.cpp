// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "mergesupport.h"
#include "sqlexec.h"

#include <parentclass.h>
#include <partyaddress.h>
#include <textform.h>
#include <validation.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

// One incoming record, already turned into the values the Clients columns hold, so the comparison
// in sameParty and the writes in mergeParty work on the same texts. status carries the address,
// and the amounts stay as text.
struct Party
{
    // The type decides how readParty fills the other members: below 2 the phones get a dial code
    // and the address is built as JSON, 2 is a bank, and higher types take their texts as they
    // come.
    qint64 type = 0;
    QString name, phone, phone2, cnic, status, amount, subamount, paydate, notification;
    QString storagePath, createdAt, updatedAt, serverId, offlineId;
    bool deleted = false;
};

// The stored phone of a customer or supplier: the dial code, "-" and the
// national number, when both are given.
QString dialForm(const QString &code, const QString &phone)
{
    // A phone without a dial code is returned untouched, without passing through remove92. An
    // empty phone stays empty, so code "44" with no phone gives "" and not a lone "44-".
    if (code.isEmpty() || phone.isEmpty())
        return phone;
    return code + u'-' + Validation::remove92(phone);
}

// The address as the party screens write it, indented by one blank.
QString addressJson(const Record &record)
{
    // The five texts are passed by position, so their order here has to follow that of
    // PartyAddress.
    return PartyAddress{record.text(QStringLiteral("house")), record.text(QStringLiteral("nearby")),
                        record.text(QStringLiteral("postcode")), record.text(QStringLiteral("city")),
                        record.text(QStringLiteral("province"))}
        .toJson(1);
}

// Maps the keys of a record to a Party but rejects nothing; mergeParty decides afterwards whether
// the result may be stored. The road matters only for the fallback of updatedAt.
Party readParty(const Record &record, Road road, const QString &now)
{
    Party p;
    p.type = MergeSupport::wholeNumber(record.text(QStringLiteral("type")), 0);
    p.name = record.text(QStringLiteral("name"));
    const QString phone = record.text(QStringLiteral("phone"));
    const QString phone2 = record.text(QStringLiteral("phone2"));
    // The test is made on the number already read, so a negative type also takes this branch.
    if (p.type < 2) {
        p.phone = dialForm(record.text(QStringLiteral("country_code")), phone);
        p.phone2 = dialForm(record.text(QStringLiteral("code2")), phone2);
        p.status = addressJson(record);
        p.notification = record.text(QStringLiteral("notifications"));
    } else {
        // A bank keeps its account number as phone and its title as notification.
        const bool bank = p.type == 2;
        // A bank record without an account falls back to its phone. Types above 2 always use the
        // phone, even when an account was sent.
        p.phone = bank && record.has(QStringLiteral("account")) ? record.text(QStringLiteral("account"))
                                                                : phone;
        p.phone2 = phone2;
        p.status = record.text(QStringLiteral("address"));
        p.notification = bank && record.has(QStringLiteral("title"))
                             ? record.text(QStringLiteral("title"))
                             : record.text(QStringLiteral("notifications"));
    }
    p.cnic = record.text(QStringLiteral("cnic"));
    p.amount = record.text(QStringLiteral("amount"));
    p.subamount = record.text(QStringLiteral("subamount"));
    p.paydate = record.text(QStringLiteral("paydate"));
    p.storagePath = record.text(QStringLiteral("sPath"));
    // A record without a creation time takes the time of the page, which mergeClients reads once.
    p.createdAt = record.nonEmpty(QStringLiteral("created_at"), now);
    // The fallback depends on the road. A record created at T1 without updated_at gets the page's
    // time on the login download, but T1 on the other roads. This must come after createdAt is
    // set, because it may copy it.
    p.updatedAt = record.nonEmpty(QStringLiteral("updated_at"),
                                  road == Road::LoginDownload ? now : p.createdAt);
    // The "id" of the record is the server's number for the party. The local row id is a different
    // value, which mergeParty reads from the stored row.
    p.serverId = record.text(QStringLiteral("id"));
    p.offlineId = record.text(QStringLiteral("offline_id"));
    p.deleted = record.flag(QStringLiteral("is_deleted"));
    return p;
}

// Tells whether writing the party would change nothing, so the update can be spared. withBalance
// has to match the update that follows: true compares the amounts that updateClients writes, false
// compares the photo path that updateClientsFromAPI writes. The deletion flag is not compared in
// either case, so a caller must write it even when this returns true.
bool sameParty(const QVariantMap &row, const Party &p, bool withBalance)
{
    const auto same = [&row](const QString &incoming, const QString &column) {
        return MergeSupport::sameValue(incoming, MergeSupport::stored(row, column));
    };
    // The type is turned into decimal text first, so it goes through the same comparison as the
    // other columns.
    return same(QString::number(p.type), QStringLiteral("type"))
           && same(p.name, QStringLiteral("name")) && same(p.phone, QStringLiteral("phone"))
           && same(p.phone2, QStringLiteral("phone2")) && same(p.cnic, QStringLiteral("cnic"))
           && same(p.status, QStringLiteral("status"))
           && same(p.paydate, QStringLiteral("paydate"))
           && same(p.notification, QStringLiteral("notification"))
           && same(p.createdAt, QStringLiteral("created_at"))
           && same(p.updatedAt, QStringLiteral("updated_at"))
           && (withBalance
                   ? same(p.amount, QStringLiteral("amount"))
                         && same(p.subamount, QStringLiteral("subamount"))
                   : same(p.storagePath, QStringLiteral("storage_path")));
}

// Builds the record path of the new row from that of its business: "Businesses/b1" and the key
// "c7" give "Businesses/b1/Clients/c7". The callers take a result of 0 or more as success.
qint64 insertParty(const Party &p, const MergeSupport::Parent &business, const Record &record)
{
    return SQLHelper::insertClientsFromAPI(
        business.id, p.type, p.name, p.phone, p.phone2, p.cnic, p.status, p.amount, p.subamount,
        p.notification, business.fbId + QStringLiteral("/Clients/") + record.pathKey(),
        p.storagePath, p.createdAt, p.updatedAt, p.serverId, p.offlineId, p.deleted);
}

// The re-download stores no party whose record lacks one of the texts a party
// row is made of (a new row's `amount` and `subamount` are asked at the insert).
bool lacksTexts(const Record &record, qint64 type)
{
    // A bank that sends an account needs no phone, and one that sends a title needs no
    // notifications, because readParty would not use them. This test and the choices in readParty
    // have to change together.
    const bool bank = type == 2;
    const auto lacks = [&record](const char *key) { return !record.has(QLatin1String(key)); };
    const bool phone = bank && record.has(QStringLiteral("account")) ? false : lacks("phone");
    const bool notification = bank && record.has(QStringLiteral("title")) ? false
                                                                          : lacks("notifications");
    // The address is asked only from type 2 up. Below that it is put together from separate house,
    // city and similar fields, and their absence does not reject the record.
    return lacks("name") || phone || notification || lacks("phone2") || lacks("cnic")
           || lacks("paydate") || lacks("sPath") || (type >= 2 && lacks("address"));
}

// Stores one record and returns true when it was written or already matched. False means it was
// skipped or a write failed. The change roads look for an existing row by server id, the others by
// offline id, except the login download, which goes straight to the insert.
bool mergeParty(const QJsonObject &json, const MergeSupport::Context &context, const QString &now)
{
    const Record record(json);
    // The device check comes first, so a skipped record causes no query and no write.
    if (MergeSupport::skipsByDevice(record, context, MergeSupport::kPartyDevices))
        return false;
    const Road road = context.road;
    const Party p = readParty(record, road, now);
    // Nothing has been written up to here, so an empty, broken or nameless record leaves the table
    // as it was.
    if (json.isEmpty() || record.isBroken() || p.name.isEmpty())
        return false;
    // The feed finds nothing to key a party without an offline id by.
    if (road == Road::ChangeFeed && p.offlineId.isEmpty())
        return false;

    // Without a server id the query is left out and the party counts as new. Asking for an empty
    // id could match some other row that was also stored with an empty serverId.
    if (MergeSupport::isChangeRoad(road)) {
        // A party already here is updated even when its business is not found.
        const QList<QVariantMap> copies =
            p.serverId.isEmpty()
                ? QList<QVariantMap>()
                : SqlExec::maps(QStringLiteral("SELECT * FROM Clients WHERE serverId = ? LIMIT 1"),
                                {p.serverId}, Q_FUNC_INFO);
        // A new party needs both the row id and the record path of its business, since its own
        // fb_id is built from that path. A record marked as deleted is inserted too, with its flag
        // set.
        if (copies.isEmpty()) {
            const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
            if (business.id < 0 || business.fbId.isEmpty())
                return false;
            return insertParty(p, business, record) >= 0;
        }
        const QVariantMap &copy = copies.first();
        const QString id = SqlExec::text(copy, QStringLiteral("id"));
        // The flag is written before the comparison, because sameParty ignores it and may end the
        // work early. A deletion also marks the row as synced and clears its edited mark, while
        // bringing a party back leaves those two columns alone.
        const QString flags = p.deleted
            ? QStringLiteral("UPDATE Clients SET isDeleted = 1, isSynced = 1, isEdited = 0 "
                             "WHERE id = ?")
            : QStringLiteral("UPDATE Clients SET isDeleted = 0 WHERE id = ?");
        // A failed flag write ends the merge before the photo or the other fields are touched.
        if (MergeSupport::changeRows(flags, {id}, Q_FUNC_INFO) < 0)
            return false;
        // A record without a photo address drops the photo too.
        if (!record.has(QStringLiteral("sPath"))
            || p.storagePath != MergeSupport::stored(copy, QStringLiteral("storage_path")))
            SQLHelper::updateClientStoragePath(id, p.storagePath);
        // copy was read before the two writes above, but that does no harm: with the balance
        // compared, neither the flag nor the photo path is looked at here.
        if (sameParty(copy, p, true))
            return true;
        // This update leaves out the deletion flag and the photo path, which were both settled
        // above.
        return SQLHelper::updateClients(id, p.type, p.name, p.phone, p.phone2, p.cnic, p.status,
                                        p.amount, p.subamount, p.paydate, p.notification,
                                        p.createdAt, p.updatedAt)
               >= 0;
    }

    // The check stands before the look-up, so an incomplete record neither updates an existing
    // party nor adds a new one.
    if (road == Road::FullRedownload && lacksTexts(record, p.type))
        return false;
    // Only rows that already have a record path can match. A party without an offline id goes on
    // to the insert.
    if (road != Road::LoginDownload && !p.offlineId.isEmpty()) {
        const QList<QVariantMap> copies = SqlExec::maps(
            QStringLiteral("SELECT * FROM Clients WHERE offlineId = ? AND fb_id IS NOT NULL LIMIT 1"),
            {p.offlineId}, Q_FUNC_INFO);
        if (!copies.isEmpty()) {
            const QString id = SqlExec::text(copies.first(), QStringLiteral("id"));
            // When all compared values match, the flag alone is written, because sameParty says
            // nothing about it. Incoming amounts that differ from the row are ignored on this
            // path.
            if (sameParty(copies.first(), p, false))
                return MergeSupport::changeRows(QStringLiteral("UPDATE Clients SET isDeleted = ? WHERE id = ?"),
                                       {p.deleted ? 1 : 0, id}, Q_FUNC_INFO)
                       >= 0;
            // One statement writes the fields, the photo path and the flag together. The amounts
            // are not passed, so an existing party keeps its stored balance.
            return SQLHelper::updateClientsFromAPI(id, p.type, p.name, p.phone, p.phone2, p.cnic,
                                                   p.status, p.paydate, p.notification,
                                                   p.createdAt, p.updatedAt, p.storagePath,
                                                   p.deleted)
                   >= 0;
        }
    }
    // Reached on the login download, for a party without an offline id, or when no row matched it.
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    // The login download stores the parties of a business even when it came
    // without a record path.
    if (business.id < 0 || (business.fbId.isEmpty() && road != Road::LoginDownload))
        return false;
    // The amounts are asked only now because the update above does not write them. A record
    // without them can therefore still refresh an existing party, but cannot create one.
    if (road == Road::FullRedownload
        && !(record.has(QStringLiteral("amount")) && record.has(QStringLiteral("subamount"))))
        return false;
    return insertParty(p, business, record) >= 0;
}

// ---- Look-up records ------------------------------------------------------

qint64 partyType(const QSqlQuery &query)
{
    // Reads the stored type with the same wholeNumber call as readParty uses for incoming records,
    // so both sides are understood alike.
    return MergeSupport::wholeNumber(SqlExec::text(query, QStringLiteral("type")), 0);
}

} // namespace

// Merges one page of party records by handing mergeParty to the shared page routine, which returns
// the result for the page.
MergeSupport::PageResult SQLHelper::mergeClients(const QJsonArray &records,
                                                 const MergeSupport::Context &context)
{
    // Taken once for the whole page, so records that lack their times all get the same one.
    const QString now = ParentClass::current_date_time();
    return SqlExec::mergePage(
        MergeSupport::Table::Party, records, [&](const QJsonObject &record) { return mergeParty(record, context, now); },
        "party");
}

// Adds a row that is marked as synced from the start. With INSERT OR REPLACE, a row that clashes
// on a unique key is removed and the new one takes its place, so columns not named in the
// statement return to their defaults instead of keeping old values.
qint64 SQLHelper::insertClientsFromAPI(qint64 businessId, qint64 type, const QString &name,
                                       const QString &phone, const QString &phone2,
                                       const QString &cnic, const QString &status,
                                       const QString &amount, const QString &subamount,
                                       const QString &notification, const QString &fbId,
                                       const QString &storagePath, const QString &createdAt,
                                       const QString &updatedAt, const QString &serverId,
                                       const QString &offlineId, bool isDeleted)
{
    return MergeSupport::insertRow(
        QStringLiteral("INSERT OR REPLACE INTO Clients (business_id, type, name, phone, phone2, "
                       "cnic, status, amount, subamount, notification, fb_id, storage_path, "
                       "created_at, updated_at, serverId, offlineId, isDeleted, isSynced) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        {businessId, type, name, phone, phone2, cnic, status, amount, subamount, notification,
         fbId, storagePath, createdAt, updatedAt, serverId, offlineId, isDeleted ? 1 : 0},
        Q_FUNC_INFO);
}

// Rewrites a party without touching amount, subamount, fb_id, business_id or the sync marks.
// mergeParty relies on this to keep the stored balance.
int SQLHelper::updateClientsFromAPI(const QString &clientId, qint64 type, const QString &name,
                                    const QString &phone, const QString &phone2,
                                    const QString &cnic, const QString &status,
                                    const QString &paydate, const QString &notification,
                                    const QString &createdAt, const QString &updatedAt,
                                    const QString &storagePath, bool isDeleted)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE Clients SET type = ?, name = ?, phone = ?, phone2 = ?, cnic = ?, "
                       "status = ?, paydate = ?, notification = ?, created_at = ?, "
                       "updated_at = ?, storage_path = ?, isDeleted = ? WHERE id = ?"),
        {type, name, phone, phone2, cnic, status, paydate, notification, createdAt, updatedAt,
         storagePath, isDeleted ? 1 : 0, clientId},
        Q_FUNC_INFO);
}

// Changes the flag alone and leaves isSynced and isEdited as they are, unlike
// updateDeletedClientServerId. The result is dropped, so the caller does not learn of a failure.
void SQLHelper::updateDeletedClientFromAPI(const QString &clientId, bool isDeleted)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Clients SET isDeleted = ? WHERE id = ?"),
                    {isDeleted ? 1 : 0, clientId}, Q_FUNC_INFO);
}

// Returns all rows with this offline id that have a record path, deleted ones included. A failed
// query gives an empty list, just like no match.
QList<CommonModel> SQLHelper::selectBusinessClientsAPI(const QString &offlineId)
{
    QList<CommonModel> models;
    auto query = SqlExec::run(
        QStringLiteral("SELECT * FROM Clients WHERE offlineId = ? AND fb_id IS NOT NULL"),
        {offlineId}, Q_FUNC_INFO);
    while (query && query->next()) {
        CommonModel m;
        m.id = SqlExec::text(*query, QStringLiteral("id"));
        m.name = SqlExec::text(*query, QStringLiteral("name"));
        m.phone = SqlExec::text(*query, QStringLiteral("phone"));
        m.amount = SqlExec::text(*query, QStringLiteral("amount"));
        m.subamount = SqlExec::text(*query, QStringLiteral("subamount"));
        // The address lives in the status column, as readParty puts it there.
        m.address = SqlExec::text(*query, QStringLiteral("status"));
        m.paydate = SqlExec::text(*query, QStringLiteral("paydate"));
        // This is the full stored path, while clientDataWithServerId fills the same member with a
        // last path segment only.
        m.fbKey = SqlExec::text(*query, QStringLiteral("fb_id"));
        m.createdAt = SqlExec::text(*query, QStringLiteral("created_at"));
        m.updatedAt = SqlExec::text(*query, QStringLiteral("updated_at"));
        m.storagePath = SqlExec::text(*query, QStringLiteral("storage_path"));
        m.type = partyType(*query);
        models.append(m);
    }
    return models;
}

// Returns one party at most, and an empty list when the query fails or finds nothing. expectedFbId
// plays no part in the search; it only supplies the key of the result.
QList<CommonModel> SQLHelper::clientDataWithServerId(const QString &serverId,
                                                     const QString &expectedFbId)
{
    auto query = SqlExec::run(QStringLiteral("SELECT * FROM Clients WHERE serverId = ? LIMIT 1"),
                              {serverId}, Q_FUNC_INFO);
    if (!query || !query->next())
        return {};
    CommonModel m;
    m.id = MergeSupport::stored(*query, QStringLiteral("id"));
    m.name = MergeSupport::stored(*query, QStringLiteral("name"));
    m.phone = MergeSupport::stored(*query, QStringLiteral("phone"));
    m.amount = MergeSupport::stored(*query, QStringLiteral("amount"));
    m.subamount = MergeSupport::stored(*query, QStringLiteral("subamount"));
    m.address = MergeSupport::stored(*query, QStringLiteral("status"));
    m.paydate = MergeSupport::stored(*query, QStringLiteral("paydate"));
    m.createdAt = MergeSupport::stored(*query, QStringLiteral("created_at"));
    m.updatedAt = MergeSupport::stored(*query, QStringLiteral("updated_at"));
    m.storagePath = MergeSupport::stored(*query, QStringLiteral("storage_path"));
    m.notification = MergeSupport::stored(*query, QStringLiteral("notification"));
    m.cnic = MergeSupport::stored(*query, QStringLiteral("cnic"));
    m.type = partyType(*query);
    // Keeps what follows the last slash: "Businesses/b1/Clients/c7" gives "c7". A text without a
    // slash is kept whole.
    m.fbKey = expectedFbId.section(u'/', -1);
    return {m};
}

// Writes the balance along with the other fields, unlike updateClientsFromAPI. The photo path and
// the deletion flag are left to separate calls.
int SQLHelper::updateClients(const QString &clientId, qint64 type, const QString &name,
                             const QString &phone, const QString &phone2, const QString &cnic,
                             const QString &status, const QString &amount,
                             const QString &subamount, const QString &paydate,
                             const QString &notification, const QString &createdAt,
                             const QString &updatedAt)
{
    // The values are bound by position, so clientId must stay last to meet the placeholder in the
    // WHERE clause.
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE Clients SET type = ?, name = ?, phone = ?, phone2 = ?, cnic = ?, "
                       "status = ?, amount = ?, subamount = ?, paydate = ?, notification = ?, "
                       "created_at = ?, updated_at = ? WHERE id = ?"),
        {type, name, phone, phone2, cnic, status, amount, subamount, paydate, notification,
         createdAt, updatedAt, clientId},
        Q_FUNC_INFO);
}

// Sets the new photo address and empties local_path in the same statement, so the row no longer
// points to a local file of the earlier photo. mergeParty calls it only when the address is
// missing or has changed, which keeps local_path for an unchanged photo.
void SQLHelper::updateClientStoragePath(const QString &clientId, const QString &storagePath)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Clients SET local_path = '', storage_path = ? "
                                   "WHERE id = ?"),
                    {storagePath, clientId}, Q_FUNC_INFO);
}

// Brings back all rows with this server id by clearing the flag only; the sync and edited marks
// stay as they were.
int SQLHelper::changeDeleteStatusOfClientServerId(const QString &serverId)
{
    return MergeSupport::changeRows(QStringLiteral("UPDATE Clients SET isDeleted = 0 WHERE serverId = ?"),
                           {serverId}, Q_FUNC_INFO);
}

// Sets the same three columns as a deletion in mergeParty, but finds the rows by server id instead
// of the local id.
int SQLHelper::updateDeletedClientServerId(const QString &serverId)
{
    return MergeSupport::changeRows(QStringLiteral("UPDATE Clients SET isDeleted = 1, isSynced = 1, "
                                          "isEdited = 0 WHERE serverId = ?"),
                           {serverId}, Q_FUNC_INFO);
}

// Lists the server ids of a business, with those of deleted parties among them.
QList<qint64> SQLHelper::getClientServerIdList(const QString &businessId)
{
    QList<qint64> ids;
    auto query = SqlExec::run(QStringLiteral("SELECT serverId FROM Clients WHERE business_id = ?"),
                              {businessId}, Q_FUNC_INFO);
    while (query && query->next()) {
        bool ok = false;
        const qint64 id = SqlExec::text(*query, QStringLiteral("serverId")).toLongLong(&ok);
        // Ids that are not whole numbers are left out: "17" is added, while an empty text or "a7"
        // is skipped.
        if (ok)
            ids.append(id);
    }
    return ids;
}

// There is no limit here, so each row that shares the server id gets its own map.
QList<QVariantMap> SQLHelper::getClientsIdFbId(const QString &serverId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT id, fb_id, business_id FROM Clients WHERE serverId = ?"), {serverId},
        Q_FUNC_INFO);
}

// The query has no order, so if several rows share the server id, which one answers is not fixed.
QString SQLHelper::getClientFB_ID(const QString &serverId)
{
    return MergeSupport::firstText(SqlExec::maps(QStringLiteral("SELECT fb_id FROM Clients WHERE serverId = ? "
                                                  "LIMIT 1"),
                                   {serverId}, Q_FUNC_INFO),
                     QStringLiteral("fb_id"));
}

// Gives the local row id as text, the form in which the update methods above take their clientId.
QString SQLHelper::getClientId(const QString &serverId)
{
    return MergeSupport::firstText(SqlExec::maps(QStringLiteral("SELECT id FROM Clients WHERE serverId = ? "
                                                  "LIMIT 1"),
                                   {serverId}, Q_FUNC_INFO),
                     QStringLiteral("id"));
}
