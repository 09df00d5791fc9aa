// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "mergesupport.h"
#include "sqlexec.h"

#include <parentclass.h>
#include <session.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlQuery>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

// Merges business records from the server into the local Business table and looks up stored
// businesses by server id. mergeBusinesses gives SqlExec::mergePage a callback that runs
// mergeBusiness on one record, which readBusiness turns into the texts to be stored. The road in
// the context decides the key names, the defaults, how a delete is marked and which statement
// writes the row. Outside the login download a copy is looked for by serverId, and sameBusiness
// tells whether its content has to be rewritten. The public methods further down are single
// statements or look-ups, some of them also steps of the merge.
struct Business
{
    // The texts as they will be stored, with defaults and joins already applied, so that the
    // compare and the write work on the same values.
    QString name, phone, address, type, category, currency, storagePath, fbId;
    // serverId finds the stored copy. offlineId is not compared; the inserts and the change
    // event's content update write it, the plain update does not.
    QString createdAt, updatedAt, city, gender, ownerName, email, serverId, offlineId;
    // Not part of sameBusiness: the delete state is written even when the content is unchanged.
    bool deleted = false;
};

// The business download, its change events and the full re-download send the
// first key set; the business-list refresh and the change feed the second.
bool secondKeySet(Road road)
{
    // The answer steers more than the key names: it also picks the fallback for a missing
    // updated_at and whether the email is read and compared. A new road belongs here only if all
    // of that fits it.
    return road == Road::BookDownload || road == Road::ChangeFeed;
}

// Only reads; whether the record can be used is decided by mergeBusiness afterwards. createdAt has
// to be set before updatedAt, which may fall back on it: with created_at C, no updated_at and the
// page time T, the second key set stores C as the update time, the first stores T.
Business readBusiness(const Record &record, Road road, const QString &now)
{
    Business b;
    b.name = record.text(QStringLiteral("name"));
    b.phone = record.text(QStringLiteral("phone"));
    b.address = record.text(QStringLiteral("address"));
    if (secondKeySet(road)) {
        b.type = MergeSupport::joined(record.text(QStringLiteral("type")), record.text(QStringLiteral("type_value")));
        b.category = MergeSupport::joined(record.text(QStringLiteral("category")),
                            record.text(QStringLiteral("cat_value")));
        // Only this key set fills the email. On the other roads it stays empty, which is why
        // sameBusiness is then told to leave it out.
        b.email = record.text(QStringLiteral("email"));
    } else {
        b.type = MergeSupport::joined(record.text(QStringLiteral("type")), record.text(QStringLiteral("typeValue")));
        // For the category both keys differ between the sets, cat and catValue here against
        // category and cat_value above; for the type only the second key does.
        b.category = MergeSupport::joined(record.text(QStringLiteral("cat")), record.text(QStringLiteral("catValue")));
    }
    // The login download keeps the column default, whatever the record says.
    b.currency = road == Road::LoginDownload
        ? MergeSupport::kDefaultCurrency
        : record.nonEmpty(QStringLiteral("currency"), MergeSupport::kDefaultCurrency);
    b.storagePath = record.text(QStringLiteral("sPath"));
    // Stored by the inserts and by the change event's content update. The plain update leaves the
    // stored fb_id alone.
    b.fbId = record.pathKey();
    b.createdAt = record.nonEmpty(QStringLiteral("created_at"), now);
    // The second key set stands for a missing update time by the creation time.
    b.updatedAt = record.nonEmpty(QStringLiteral("updated_at"),
                                  secondKeySet(road) ? b.createdAt : now);
    b.city = record.text(QStringLiteral("city"));
    b.gender = record.text(QStringLiteral("gender"));
    b.ownerName = record.text(QStringLiteral("owner"));
    b.serverId = record.text(QStringLiteral("id"));
    b.offlineId = record.text(QStringLiteral("offline_id"));
    // On the login download and the feed only the text "1" marks a business deleted.
    b.deleted = road == Road::LoginDownload || road == Road::ChangeFeed
        ? record.json().value(QLatin1String("is_deleted")) == QJsonValue(QStringLiteral("1"))
        : record.flag(QStringLiteral("is_deleted"));
    return b;
}

// Tells whether the stored copy already holds the record's content, so that an unchanged business
// gets only its delete state written. The delete state, fbId, serverId and offlineId are left out:
// a record that differs in nothing else counts as the same, and its new path or offline id is then
// not stored.
bool sameBusiness(const QVariantMap &row, const Business &b, bool withEmail)
{
    // The incoming value goes first and the stored one second; what counts as equal is left to
    // MergeSupport::sameValue, not to a plain ==.
    const auto same = [&row](const QString &incoming, const QString &column) {
        return MergeSupport::sameValue(incoming, MergeSupport::stored(row, column));
    };
    // The chain stops at the first difference. With withEmail false a stored email cannot make the
    // row differ, since the record's own email was never read.
    return same(b.name, QStringLiteral("name")) && same(b.phone, QStringLiteral("phone"))
           && same(b.address, QStringLiteral("address")) && same(b.type, QStringLiteral("type"))
           && same(b.category, QStringLiteral("category"))
           && same(b.currency, QStringLiteral("currency"))
           && same(b.storagePath, QStringLiteral("storage_path"))
           && same(b.city, QStringLiteral("city")) && same(b.gender, QStringLiteral("gender"))
           && same(b.ownerName, QStringLiteral("owner_name"))
           && same(b.createdAt, QStringLiteral("created_at"))
           && same(b.updatedAt, QStringLiteral("updated_at"))
           && (!withEmail || same(b.email, QStringLiteral("email")));
}

// Applies one record. True means it was written or a write of its delete state was enough; false
// covers a skipped, refused or failed record alike. The login download inserts straight away; the
// other roads look for a copy, insert when there is none, and otherwise update it unless a local
// edit is waiting.
bool mergeBusiness(const QJsonObject &json, const MergeSupport::Context &context,
                   const QString &now)
{
    const Record record(json);
    // Comes first, so that a record skipped for its device costs neither the reading nor a query.
    if (MergeSupport::skipsByDevice(record, context, MergeSupport::kBusinessDevices))
        return false;
    const Road road = context.road;
    const Business b = readBusiness(record, road, now);
    // Asked once readBusiness has gone through the fields, and before the first statement runs.
    if (json.isEmpty() || record.isBroken())
        return false;
    // A business without a name cannot be shown or chosen.
    if (b.name.isEmpty() && road != Road::BookDownload)
        return false;
    // The re-download lists its businesses by server id.
    if (b.serverId.isEmpty() && road == Road::FullRedownload)
        return false;

    // Becomes user_id in the inserts and in the change event's content update. The plain update at
    // the end keeps the user the row already has.
    const qint64 userId = Session::userId;
    // No copy is looked for on this road, so the test for a waiting edit further down does not
    // apply to it. A clash on a unique key is settled by the OR REPLACE of the insert.
    if (road == Road::LoginDownload)
        return SQLHelper::insertBusinessFromAPILogin(userId, b.name, b.phone, b.address, b.type,
                                                     b.category, b.currency, b.storagePath, b.fbId,
                                                     b.createdAt, b.updatedAt, b.city, b.gender,
                                                     b.ownerName, b.serverId, b.offlineId,
                                                     b.deleted)
               >= 0;

    // An empty server id must not reach the query, where it would match a row stored with an empty
    // serverId and overwrite another business. Such a record counts as new.
    const QList<QVariantMap> copies =
        b.serverId.isEmpty()
            ? QList<QVariantMap>()
            : SqlExec::maps(QStringLiteral("SELECT * FROM Business WHERE serverId = ? LIMIT 1"),
                            {b.serverId}, Q_FUNC_INFO);
    // A business marked deleted is inserted as well, with isDeleted = 1; the delete state is no
    // reason to leave it out.
    if (copies.isEmpty())
        return SQLHelper::insertBusinessFromAPI(userId, b.name, b.phone, b.address, b.type,
                                                b.category, b.currency, b.storagePath, b.fbId,
                                                b.createdAt, b.updatedAt, b.city, b.gender,
                                                b.ownerName, b.email, b.serverId, b.offlineId,
                                                b.deleted)
               >= 0;

    const QVariantMap &copy = copies.first();
    // Judged before anything is written, so a kept edit keeps the whole row, its delete state
    // included. The record then counts as not applied.
    if (MergeSupport::keepsWaitingEdit(record, context, copy.value(QStringLiteral("isSynced"))))
        return false;
    // The local id, so that the following writes by id hit exactly the row that was read and
    // compared.
    const QString id = SqlExec::text(copy, QStringLiteral("id"));
    if (road == Road::ChangeEvent) {
        // The delete state first, by the copy's id (its record path may differ
        // from the one the record implies); then the content, by server id.
        const QString flags = b.deleted
            ? QStringLiteral("UPDATE Business SET isSynced = 1, isDeleted = 1, isEdited = 0 "
                             "WHERE id = ?")
            : QStringLiteral("UPDATE Business SET isDeleted = 0 WHERE id = ?");
        // A negative result is a failure and ends the merge here, so new content is not put on a
        // row whose delete state could not be written.
        if (MergeSupport::changeRows(flags, {id}, Q_FUNC_INFO) < 0)
            return false;
        // The copy was read before the flags were written, yet it still serves for the compare, as
        // sameBusiness does not look at the columns they change.
        if (sameBusiness(copy, b, false))
            return true;
        // An update in spite of its name. It leaves isDeleted as the statement above has just set
        // it.
        return SQLHelper::insertBusinessDeleteFromAPI(userId, b.name, b.phone, b.address, b.type,
                                                      b.category, b.currency, b.storagePath,
                                                      b.fbId, b.createdAt, b.updatedAt, b.city,
                                                      b.gender, b.ownerName, b.offlineId,
                                                      b.serverId)
               >= 0;
    }
    // With the same content only the delete state is written, without asking whether it changed.
    // The email takes part on the book download and the feed, but not on the re-download, which
    // does not read it.
    if (sameBusiness(copy, b, secondKeySet(road)))
        return MergeSupport::changeRows(QStringLiteral("UPDATE Business SET isDeleted = ? WHERE id = ?"),
                               {b.deleted ? 1 : 0, id}, Q_FUNC_INFO)
               >= 0;
    // Content and delete state go into one statement, so the row cannot end up with one of them
    // new and the other old. fb_id, offlineId, user_id and isSynced keep their stored values.
    return MergeSupport::changeRows(
               QStringLiteral("UPDATE Business SET name = ?, phone = ?, address = ?, type = ?, "
                              "category = ?, currency = ?, created_at = ?, updated_at = ?, "
                              "city = ?, gender = ?, owner_name = ?, storage_path = ?, email = ?, "
                              "isDeleted = ? WHERE id = ?"),
               {b.name, b.phone, b.address, b.type, b.category, b.currency, b.createdAt,
                b.updatedAt, b.city, b.gender, b.ownerName, b.storagePath, b.email,
                b.deleted ? 1 : 0, id},
               Q_FUNC_INFO)
           >= 0;
}

// ---- Look-up records ------------------------------------------------------

// "Retail-Shop" is shown as "Retail"; a text of any other shape is kept whole.
QString beforeDash(const QString &text)
{
    // The text is split at every dash and shortened only when that gives exactly two parts.
    // "Retail" gives one and "A-B-C" three, so both stay whole; "Retail-" gives "Retail" and an
    // empty part, and so becomes "Retail".
    const QStringList parts = text.split(u'-');
    return parts.size() == 2 ? parts.first() : text;
}

// Gives a list of one model or an empty one. Empty stands for an unknown server id as well as for
// a failed query, so a caller cannot tell the two apart.
QList<CommonModel> businessByServerId(const QString &serverId)
{
    auto query = SqlExec::run(QStringLiteral("SELECT * FROM Business WHERE serverId = ? LIMIT 1"),
                              {serverId}, Q_FUNC_INFO);
    // A fresh query stands before its first row; next() has to succeed before a column can be
    // read.
    if (!query || !query->next())
        return {};
    CommonModel m;
    m.id = SqlExec::text(*query, QStringLiteral("id"));
    m.name = SqlExec::text(*query, QStringLiteral("name"));
    m.phone = SqlExec::text(*query, QStringLiteral("phone"));
    m.city = SqlExec::text(*query, QStringLiteral("city"));
    m.address = SqlExec::text(*query, QStringLiteral("address"));
    m.email = SqlExec::text(*query, QStringLiteral("email"));
    m.createdAt = SqlExec::text(*query, QStringLiteral("created_at"));
    m.updatedAt = SqlExec::text(*query, QStringLiteral("updated_at"));
    m.storagePath = SqlExec::text(*query, QStringLiteral("storage_path"));
    // The type and category in the model are the shortened texts for showing. Written back to the
    // table they would lose the part after the dash.
    m.businessType = beforeDash(MergeSupport::stored(*query, QStringLiteral("type")));
    m.category = beforeDash(MergeSupport::stored(*query, QStringLiteral("category")));
    m.gender = MergeSupport::stored(*query, QStringLiteral("gender"));
    m.owner = MergeSupport::stored(*query, QStringLiteral("owner_name"));
    return {m};
}

} // namespace

MergeSupport::PageResult SQLHelper::mergeBusinesses(const QJsonArray &records,
                                                    const MergeSupport::Context &context)
{
    // Taken once for the page, so that all its records without a time of their own get the same
    // one.
    const QString now = ParentClass::current_date_time();
    // The callback holds context and now by reference and may run only while this call lasts.
    return SqlExec::mergePage(
        MergeSupport::Table::Business, records, [&](const QJsonObject &record) { return mergeBusiness(record, context, now); },
        "business");
}

// Adds a business from the server as already synced. On a clash with a unique key SQLite removes
// the old row and adds a new one: columns not named here fall back to their defaults, and the
// local id may change. mergeBusiness therefore comes here only after finding no copy by server id.
qint64 SQLHelper::insertBusinessFromAPI(qint64 userId, const QString &name, const QString &phone,
                                        const QString &address, const QString &type,
                                        const QString &category, const QString &currency,
                                        const QString &storagePath, const QString &fbId,
                                        const QString &createdAt, const QString &updatedAt,
                                        const QString &city, const QString &gender,
                                        const QString &ownerName, const QString &email,
                                        const QString &serverId, const QString &offlineId,
                                        bool isDeleted)
{
    // The values are bound by position, so a new column needs its place in the column list, the
    // marks and the value list alike. isSynced is the fixed 1 at the end and has no value.
    return MergeSupport::insertRow(
        QStringLiteral("INSERT OR REPLACE INTO Business (user_id, name, phone, address, type, "
                       "category, currency, storage_path, fb_id, created_at, updated_at, city, "
                       "gender, owner_name, email, serverId, offlineId, isDeleted, isSynced) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        {userId, name, phone, address, type, category, currency, storagePath, fbId, createdAt,
         updatedAt, city, gender, ownerName, email, serverId, offlineId, isDeleted ? 1 : 0},
        Q_FUNC_INFO);
}

// Differs from insertBusinessFromAPI in two ways: it takes no email and stores an empty one, and
// it sets the five Done columns to 0 instead of leaving them to their defaults.
qint64 SQLHelper::insertBusinessFromAPILogin(qint64 userId, const QString &name,
                                             const QString &phone, const QString &address,
                                             const QString &type, const QString &category,
                                             const QString &currency, const QString &storagePath,
                                             const QString &fbId, const QString &createdAt,
                                             const QString &updatedAt, const QString &city,
                                             const QString &gender, const QString &ownerName,
                                             const QString &serverId, const QString &offlineId,
                                             bool isDeleted)
{
    // No book of a downloaded business has its rows on the device yet.
    return MergeSupport::insertRow(
        QStringLiteral("INSERT OR REPLACE INTO Business (user_id, name, phone, address, type, "
                       "category, currency, storage_path, fb_id, created_at, updated_at, city, "
                       "gender, owner_name, email, serverId, offlineId, isDeleted, isSynced, "
                       "trxDone, cashDone, billDone, itemDone, staffDone) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, 1, "
                       "0, 0, 0, 0, 0)"),
        {userId, name, phone, address, type, category, currency, storagePath, fbId, createdAt,
         updatedAt, city, gender, ownerName, serverId, offlineId, isDeleted ? 1 : 0},
        Q_FUNC_INFO);
}

// businessId is the local id, not the server's. The statement sets the same columns as the last
// one in mergeBusiness, so a column added to one belongs in the other. The result is dropped: a
// caller does not learn of a failure.
void SQLHelper::updateBusinessFromAPI(const QString &businessId, const QString &name,
                                      const QString &phone, const QString &address,
                                      const QString &type, const QString &category,
                                      const QString &currency, const QString &createdAt,
                                      const QString &updatedAt, const QString &city,
                                      const QString &gender, const QString &ownerName,
                                      const QString &storagePath, const QString &email,
                                      bool isDeleted)
{
    MergeSupport::changeRows(
        QStringLiteral("UPDATE Business SET name = ?, phone = ?, address = ?, type = ?, "
                       "category = ?, currency = ?, created_at = ?, updated_at = ?, city = ?, "
                       "gender = ?, owner_name = ?, storage_path = ?, email = ?, isDeleted = ? "
                       "WHERE id = ?"),
        {name, phone, address, type, category, currency, createdAt, updatedAt, city, gender,
         ownerName, storagePath, email, isDeleted ? 1 : 0, businessId},
        Q_FUNC_INFO);
}

// Sets or clears isDeleted by the local id and leaves isSynced and isEdited alone, unlike
// updateDeletedBusiness.
void SQLHelper::updateDeletedBusinessFromAPI(const QString &businessId, bool isDeleted)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Business SET isDeleted = ? WHERE id = ?"),
                    {isDeleted ? 1 : 0, businessId}, Q_FUNC_INFO);
}

// Neither inserts nor deletes: it rewrites the content of the row with this serverId, marks it
// synced and empties its email. An unknown server id creates no row. isDeleted is not touched, so
// the caller has to write the delete state itself, as mergeBusiness does beforehand.
int SQLHelper::insertBusinessDeleteFromAPI(qint64 userId, const QString &name,
                                           const QString &phone, const QString &address,
                                           const QString &type, const QString &category,
                                           const QString &currency, const QString &storagePath,
                                           const QString &fbId, const QString &createdAt,
                                           const QString &updatedAt, const QString &city,
                                           const QString &gender, const QString &ownerName,
                                           const QString &offlineId, const QString &serverId)
{
    // serverId is bound twice, first for the column and then for the WHERE, and has to stay last
    // in the list.
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE Business SET user_id = ?, name = ?, phone = ?, address = ?, "
                       "type = ?, category = ?, currency = ?, storage_path = ?, fb_id = ?, "
                       "isSynced = 1, created_at = ?, updated_at = ?, city = ?, gender = ?, "
                       "owner_name = ?, email = '', offlineId = ?, serverId = ? "
                       "WHERE serverId = ?"),
        {userId, name, phone, address, type, category, currency, storagePath, fbId, createdAt,
         updatedAt, city, gender, ownerName, offlineId, serverId, serverId},
        Q_FUNC_INFO);
}

// Finds the business by its record path and marks it deleted and settled in one statement. The
// change event writes the same three columns by local id.
void SQLHelper::updateDeletedBusiness(const QString &fbId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Business SET isSynced = 1, isDeleted = 1, isEdited = 0 "
                                   "WHERE fb_id = ?"),
                    {fbId}, Q_FUNC_INFO);
}

// Clears the delete mark only. isSynced and isEdited stay, so a local edit keeps its marks.
void SQLHelper::changeDeleteStatusOfBusiness(const QString &fbId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Business SET isDeleted = 0 WHERE fb_id = ?"), {fbId},
                    Q_FUNC_INFO);
}

// Same look-up as businessDataWithServerID below; the two names differ only in the case of the
// last letter.
QList<CommonModel> SQLHelper::businessDataWithServerId(const QString &serverId)
{
    return businessByServerId(serverId);
}

QList<CommonModel> SQLHelper::businessDataWithServerID(const QString &serverId)
{
    return businessByServerId(serverId);
}

// Without a LIMIT, so several rows sharing a server id are all returned, each with its local id
// and record path.
QList<QVariantMap> SQLHelper::getBusinessIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fb_id FROM Business WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

// Gives the local id of the business, not its fb_id, for a server id.
QString SQLHelper::getBusinessFbIdwithBusinesId(const QString &serverId)
{
    return MergeSupport::firstText(SqlExec::maps(QStringLiteral("SELECT id FROM Business WHERE serverId = ? "
                                                  "LIMIT 1"),
                                   {serverId}, Q_FUNC_INFO),
                     QStringLiteral("id"));
}

// One letter apart in name from the method above, but this one gives the fb_id.
QString SQLHelper::getBusinessFbIdwithBusinesuId(const QString &serverId)
{
    return MergeSupport::firstText(SqlExec::maps(QStringLiteral("SELECT fb_id FROM Business WHERE serverId = ? "
                                                  "LIMIT 1"),
                                   {serverId}, Q_FUNC_INFO),
                     QStringLiteral("fb_id"));
}
