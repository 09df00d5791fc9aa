// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "mergesupport.h"
#include "sqlexec.h"

#include <parentclass.h>
#include <textform.h>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

const QString kPermanent = QStringLiteral("pDel");

const QString kInsertEntry = QStringLiteral(
    "INSERT OR REPLACE INTO Transactions (customer_id, amount, subamount, notes, date, sms, "
    "fb_id, local_path, storage_path, updated_at, created_at, serverId, offlineId, isDeleted, "
    "ImageCount, isSynced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
const QString kUpdateEntryFromApi = QStringLiteral(
    "UPDATE Transactions SET amount = ?, subamount = ?, notes = ?, date = ?, sms = ?, "
    "local_path = ?, updated_at = ?, isDeleted = ?, storage_path = ?, created_at = ?, "
    "ImageCount = ? WHERE id = ?");
const QString kUpdateEntryFlags = QStringLiteral(
    "UPDATE Transactions SET isDeleted = ?, storage_path = ? WHERE id = ?");
const QString kUpdateEntryContent = QStringLiteral(
    "UPDATE Transactions SET amount = ?, subamount = ?, notes = ?, date = ?, sms = ?, "
    "local_path = ?, updated_at = ?, created_at = ? WHERE id = ?");
// What the merges compare and rewrite of a local entry.
const QString kEntryColumns = QStringLiteral(
    "SELECT id, amount, subamount, notes, date, sms, local_path, storage_path, created_at, "
    "updated_at, ImageCount, isDeleted, isSynced FROM Transactions ");
const QString kPartyOfServerId =
    QStringLiteral("SELECT id, fb_id, business_id FROM Clients WHERE serverId = ?");
const QString kInsertImage = QStringLiteral(
    "INSERT OR REPLACE INTO TransactionImages (trxId, serverId, offlineId, storage_path, fb_id, "
    "isSynced, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 1, ?, ?)");

qint64 storedNumber(const QVariant &value, qint64 fallback)
{
    return value.isNull() ? fallback : MergeSupport::wholeNumber(TextForm::ofSql(value), fallback);
}

// One server ledger entry read as the columns it becomes.
struct Entry
{
    QString amount, subamount, notes, date, localPath, createdAt, updatedAt;
    QString serverId, offlineId;
    qint64 sms = -1;
    qint64 imageCount = -1;
    bool deleted = false;
    bool insertDeleted = false; // a new row of a change road: only the text "1" counts
    bool permanent = false; // deleted for good
    bool hasAmounts = false;
    bool readable = true;   // the counts it gives read as whole numbers
};

// A count the record gives: absent reads `missing`; a value that is no whole
// number makes the record unreadable. `asText` asks for a JSON text.
qint64 countOf(const Record &record, const QString &key, qint64 missing, bool asText, bool &readable)
{
    if (!record.has(key))
        return missing;
    const QJsonValue value = record.json().value(key);
    bool ok = !asText || value.isString();
    const qint64 count = ok ? record.text(key, QStringLiteral("-")).toLongLong(&ok) : 0;
    readable = readable && ok;
    return ok ? count : missing;
}

Entry readEntry(const Record &record, Road road, const QString &now)
{
    Entry entry;
    entry.hasAmounts = record.has(QStringLiteral("amount")) && record.has(QStringLiteral("subamount"));
    entry.amount = record.text(QStringLiteral("amount"));
    entry.subamount = record.text(QStringLiteral("subamount"));
    entry.notes = LedgerRows::joinNotes(record.text(QStringLiteral("notes")), record.text(QStringLiteral("bill")));
    entry.date = record.nonEmpty(QStringLiteral("date"), now);
    const bool changeRoad = MergeSupport::isChangeRoad(road);
    // The downloads of the login and the ledger read a count they cannot read as -1.
    if (road == Road::LoginDownload || road == Road::BookDownload)
        entry.sms = MergeSupport::wholeNumber(record.text(QStringLiteral("sms")), -1);
    else
        entry.sms = countOf(record, QStringLiteral("sms"), -1, false, entry.readable);
    entry.localPath = record.text(QStringLiteral("ref"));
    // A change without a date is dated and created at the batch's time.
    entry.createdAt = changeRoad && !record.has(QStringLiteral("date"))
        ? now
        : record.nonEmpty(QStringLiteral("created_at"), now);
    entry.updatedAt = record.nonEmpty(QStringLiteral("updated_at"), now);
    entry.serverId = record.text(QStringLiteral("id"));
    entry.offlineId = record.text(QStringLiteral("offline_id"));
    // Change events announce a delete for good by the key alone; the
    // downloads send p_del "1" beside is_deleted.
    // The login download takes the key alone, whatever its value.
    entry.permanent = (road == Road::LoginDownload ? record.has(QStringLiteral("p_del"))
                                                   : record.flag(QStringLiteral("p_del")))
                      || (changeRoad && record.has(QStringLiteral("pDel")));
    entry.deleted = record.flag(QStringLiteral("is_deleted"))
                    || (changeRoad && record.has(QStringLiteral("pDel")));
    entry.insertDeleted = changeRoad
        ? record.json().value(QLatin1String("is_deleted")) == QJsonValue(QStringLiteral("1"))
        : entry.deleted;
    if (road == Road::FullRedownload) {
        entry.imageCount = countOf(record, QStringLiteral("transaction_images_count"), -1, true,
                                   entry.readable);
    } else if (!changeRoad) {
        const QString count = record.text(QStringLiteral("transaction_images_count"));
        entry.imageCount = MergeSupport::wholeNumber(count, road == Road::LoginDownload && count.isEmpty() ? 0 : -1);
    } else if (road == Road::ChangeFeed) {
        // The feed's entry of another device may have photos on the service:
        // its count gives the details their slots and the list request. A
        // count that does not read stays unknown (-1) and never refuses the
        // record. A live event's count is not read.
        entry.imageCount = MergeSupport::wholeNumber(record.text(QStringLiteral("transaction_images_count")), -1);
    }
    return entry;
}

struct Party
{
    qint64 id = -1;
    QString fbId;
    QString businessPath;
};

class LedgerPage
{
public:
    LedgerPage(const QJsonArray &records, const MergeSupport::Context &context)
        : m_records(records)
        , m_context(context)
        , m_now(ParentClass::current_date_time())
    {
    }

    // On every road a record's merge writes one row at most, as its last
    // step: a record that fails has written nothing and needs no savepoint.
    bool merge(const QJsonObject &json);

private:
    bool mergeDownloaded(const Record &record, const Entry &entry);
    bool mergeChange(const Record &record, const Entry &entry);
    bool insert(const Entry &entry, const Party &party, const QString &fbId);
    const Party &party(const QString &serverId);
    bool mayHaveCopy(const QString &offlineId);
    bool mayHavePath(const QString &fbId);

    const QJsonArray &m_records;
    const MergeSupport::Context &m_context;
    const QString m_now;
    SqlExec::Prepared m_sql;
    // Entries of one party come together: its row is read once per page.
    QHash<QString, Party> m_parties;
    // The page's offline ids that had a stored entry when the page began, read
    // at the first look-up (nothing when that read failed), and those the page
    // has written since.
    bool m_offlineIdsRead = false;
    std::optional<QSet<QString>> m_storedOfflineIds;
    QSet<QString> m_writtenOfflineIds;
    // The same for the record paths the change roads find their copy by.
    bool m_pathsRead = false;
    std::optional<QSet<QString>> m_storedPaths;
    QSet<QString> m_writtenPaths;
};

// An offline id the page's one read can carry: printable ASCII, which goes
// through the JSON list unchanged. Others are looked up alone.
bool listable(const QString &offlineId)
{
    return std::all_of(offlineId.cbegin(), offlineId.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// Of these keys, those a stored entry has in the column that `sql` reads;
// nothing when the read fails.
std::optional<QSet<QString>> storedKeys(SqlExec::Prepared &prepared, const QString &sql,
                                        const QStringList &ids)
{
    // One bound JSON list: a statement of a thousand placeholders costs more
    // to prepare than to run.
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
    auto query = prepared.run(sql, {list}, Q_FUNC_INFO);
    if (!query)
        return std::nullopt;
    QSet<QString> stored;
    while (query->next())
        stored.insert(query->value(0).toString());
    query->finish();
    return stored;
}

// Whether an entry with this offline id may be stored: a new page's records
// mostly have none, and one query for the page costs less than one per record.
bool LedgerPage::mayHaveCopy(const QString &offlineId)
{
    if (!m_offlineIdsRead) {
        m_offlineIdsRead = true;
        QStringList ids;
        for (const QJsonValue &value : m_records) {
            const QString id = Record(value.toObject()).text(QStringLiteral("offline_id"));
            if (!id.isEmpty() && listable(id))
                ids.append(id);
        }
        m_storedOfflineIds = storedKeys(m_sql, QStringLiteral("SELECT offlineId FROM Transactions WHERE offlineId IN "
                                                              "(SELECT value FROM json_each(?))"),
                                        ids);
    }
    return !m_storedOfflineIds || !listable(offlineId) || m_storedOfflineIds->contains(offlineId)
           || m_writtenOfflineIds.contains(offlineId);
}

// Whether an entry with this record path may be stored: the change roads'
// copy has the record's path, and a page of new entries has none stored.
bool LedgerPage::mayHavePath(const QString &fbId)
{
    if (!m_pathsRead) {
        m_pathsRead = true;
        QStringList paths;
        for (const QJsonValue &value : m_records) {
            if (!value.isObject())
                continue;
            const Record record(value.toObject());
            const Party &owner = party(record.text(QStringLiteral("client_id")));
            const QString path = owner.fbId + QStringLiteral("/Transactions/") + record.pathKey();
            if (owner.id >= 0 && !owner.fbId.isEmpty() && listable(path))
                paths.append(path);
        }
        m_storedPaths = storedKeys(m_sql, QStringLiteral("SELECT fb_id FROM Transactions WHERE fb_id IN "
                                                         "(SELECT value FROM json_each(?))"),
                                   paths);
    }
    return !m_storedPaths || !listable(fbId) || m_storedPaths->contains(fbId) || m_writtenPaths.contains(fbId);
}

const Party &LedgerPage::party(const QString &serverId)
{
    auto it = m_parties.find(serverId);
    if (it != m_parties.end())
        return it.value();
    Party party;
    const auto row = serverId.isEmpty() ? std::nullopt
                                        : m_sql.first(kPartyOfServerId, {serverId}, Q_FUNC_INFO);
    if (row && !row->isEmpty()) {
        party.id = row->value(QStringLiteral("id")).toLongLong();
        party.fbId = MergeSupport::stored(*row, QStringLiteral("fb_id"));
        // A party's record path is its business's path, "/Clients/" and its key.
        const qsizetype cut = party.fbId.lastIndexOf(QStringLiteral("/Clients/"));
        party.businessPath = cut < 0 ? QString() : party.fbId.left(cut);
    }
    return m_parties.insert(serverId, party).value();
}

bool LedgerPage::insert(const Entry &entry, const Party &party, const QString &fbId)
{
    QString localPath = entry.localPath;
    if (m_context.road == Road::LoginDownload)
        localPath = MergeSupport::reRoot(localPath, party.businessPath);
    const QString storagePath = entry.insertDeleted && entry.permanent ? kPermanent : QString();
    m_writtenOfflineIds.insert(entry.offlineId);
    m_writtenPaths.insert(fbId);
    return m_sql.insert(kInsertEntry,
                        SqlExec::withEmptyTexts({party.id, entry.amount, entry.subamount, entry.notes, entry.date,
                               entry.sms, fbId, localPath, storagePath, entry.updatedAt,
                               entry.createdAt, entry.serverId, entry.offlineId,
                               entry.insertDeleted ? 1 : 0, entry.imageCount}),
                        Q_FUNC_INFO)
           >= 0;
}

bool LedgerPage::merge(const QJsonObject &json)
{
    const Record record(json);
    if (MergeSupport::skipsByDevice(record, m_context, MergeSupport::kLedgerDevices))
        return false;
    const Entry entry = readEntry(record, m_context.road, m_now);
    if (json.isEmpty() || record.isBroken() || !entry.readable)
        return false;
    if (MergeSupport::isChangeRoad(m_context.road))
        return mergeChange(record, entry);
    return mergeDownloaded(record, entry);
}

// The entry's content as the record has it and as the copy stores it.
bool sameContent(const QVariantMap &copy, const Entry &entry)
{
    const auto same = [&copy](const QString &incoming, const QString &column) {
        return MergeSupport::sameValue(incoming, MergeSupport::stored(copy, column));
    };
    return same(entry.amount, QStringLiteral("amount"))
           && same(entry.subamount, QStringLiteral("subamount"))
           && same(entry.notes, QStringLiteral("notes")) && same(entry.date, QStringLiteral("date"))
           && entry.sms == storedNumber(copy.value(QStringLiteral("sms")), -1)
           && same(entry.localPath, QStringLiteral("local_path"))
           && same(entry.createdAt, QStringLiteral("created_at"))
           && same(entry.updatedAt, QStringLiteral("updated_at"));
}

// Login download, the ledger's own download and the full re-download: the copy
// is the entry with the record's offline id (none after the login's wipe).
bool LedgerPage::mergeDownloaded(const Record &record, const Entry &entry)
{
    if (!entry.hasAmounts)
        return false;
    const QString storagePath = entry.deleted && entry.permanent ? kPermanent : QString();
    if (m_context.road != Road::LoginDownload && !entry.offlineId.isEmpty()
        && mayHaveCopy(entry.offlineId)) {
        const auto copy = m_sql.first(kEntryColumns + QStringLiteral("WHERE offlineId = ? LIMIT 1"),
                                      {entry.offlineId}, Q_FUNC_INFO);
        if (!copy)
            return false;
        if (!copy->isEmpty()) {
            const QVariant id = copy->value(QStringLiteral("id"));
            if (sameContent(*copy, entry)
                && entry.imageCount == storedNumber(copy->value(QStringLiteral("ImageCount")), -1))
                return m_sql.change(kUpdateEntryFlags, SqlExec::withEmptyTexts({entry.deleted ? 1 : 0, storagePath, id}),
                                    Q_FUNC_INFO)
                       >= 0;
            return m_sql.change(kUpdateEntryFromApi,
                                SqlExec::withEmptyTexts({entry.amount, entry.subamount, entry.notes, entry.date,
                                       entry.sms, entry.localPath, entry.updatedAt,
                                       entry.deleted ? 1 : 0, storagePath, entry.createdAt,
                                       entry.imageCount, id}),
                                Q_FUNC_INFO)
                   >= 0;
        }
    }
    const Party &owner = party(record.text(QStringLiteral("client_id")));
    if (owner.id < 0 || owner.fbId.isEmpty()) {
        // Its party is not on this device (never sent, or refused): no orphan.
        MergeSupport::logRefusal("ledger entry", record.json(), QStringLiteral("its party is not stored"));
        return false;
    }
    return insert(entry, owner,
                  owner.fbId + QStringLiteral("/Transactions/") + record.pathKey());
}

// Change events and the change feed: the copy is the party's entry with the
// record's path (the feed also asks for the record's offline id). Its delete
// state is written first, then its content when that differs.
bool LedgerPage::mergeChange(const Record &record, const Entry &entry)
{
    const Party &owner = party(record.text(QStringLiteral("client_id")));
    if (owner.id < 0 || owner.fbId.isEmpty()) {
        MergeSupport::logRefusal("ledger entry", record.json(), QStringLiteral("its party is not stored"));
        return false;
    }
    const QString fbId = owner.fbId + QStringLiteral("/Transactions/") + record.pathKey();
    std::optional<QVariantMap> copy = QVariantMap();
    if (mayHavePath(fbId)) {
        copy = m_context.road == Road::ChangeEvent
            ? m_sql.first(kEntryColumns + QStringLiteral("WHERE customer_id = ? AND fb_id = ? LIMIT 1"),
                          {owner.id, fbId}, Q_FUNC_INFO)
            : m_sql.first(kEntryColumns + QStringLiteral("WHERE offlineId = ? AND fb_id = ? LIMIT 1"),
                          {entry.offlineId, fbId}, Q_FUNC_INFO);
    }
    if (!copy)
        return false;
    if (copy->isEmpty()) {
        // A delete for good of an entry this device never had creates nothing.
        if (!entry.hasAmounts || entry.permanent)
            return false;
        return insert(entry, owner, fbId);
    }

    if (MergeSupport::keepsWaitingEdit(record, m_context, copy->value(QStringLiteral("isSynced"))))
        return false;
    // The delete state, the photo count and the content in one statement, by
    // the copy's own id (a row made here may not have its server id yet).
    QString sql;
    if (entry.permanent)
        sql = QStringLiteral("UPDATE Transactions SET isEdited = 0, isSynced = 1, isDeleted = 1, "
                             "storage_path = 'pDel'");
    else if (entry.deleted)
        sql = QStringLiteral("UPDATE Transactions SET isSynced = 1, isDeleted = 1, isEdited = 0");
    else
        sql = QStringLiteral("UPDATE Transactions SET isDeleted = 0");
    QVariantList values;
    // A count the feed gives replaces the stored one; none keeps it.
    if (entry.imageCount >= 0 && entry.imageCount != storedNumber(copy->value(QStringLiteral("ImageCount")), -1)) {
        sql += QStringLiteral(", ImageCount = ?");
        values.append(entry.imageCount);
    }
    if (entry.hasAmounts && !sameContent(*copy, entry)) {
        sql += QStringLiteral(", amount = ?, subamount = ?, notes = ?, date = ?, sms = ?, local_path = ?, "
                              "updated_at = ?, created_at = ?");
        values << entry.amount << entry.subamount << entry.notes << entry.date << entry.sms << entry.localPath
               << entry.updatedAt << entry.createdAt;
    }
    values.append(copy->value(QStringLiteral("id")));
    return m_sql.change(sql + QStringLiteral(" WHERE id = ?"), SqlExec::withEmptyTexts(values), Q_FUNC_INFO) >= 0;
}

// The owner kinds of an attachment: the book, the record's key naming the
// owner's server id, and the owner's table and record-path column.
struct OwnerKind
{
    MergeSupport::PhotoOwner owner;
    QString key;
    QString lookup;
};

const QList<OwnerKind> &ownerKinds()
{
    using Owner = MergeSupport::PhotoOwner;
    static const QList<OwnerKind> kinds = {
        {Owner::LedgerEntry, QStringLiteral("transaction_id"),
         QStringLiteral("SELECT id, fb_id AS path FROM Transactions WHERE serverId = ? LIMIT 1")},
        {Owner::CashEntry, QStringLiteral("cash_register_id"),
         QStringLiteral("SELECT id, fb_id AS path FROM CashRegister WHERE serverId = ? LIMIT 1")},
        {Owner::Bill, QStringLiteral("invoice_id"),
         QStringLiteral("SELECT id, fbId AS path FROM Invoice WHERE serverId = ? LIMIT 1")},
        {Owner::StockMove, QStringLiteral("stock_id"),
         QStringLiteral("SELECT id, fbId AS path FROM ItemsDetail WHERE serverId = ? LIMIT 1")},
    };
    return kinds;
}

const QString kImageByServerId =
    QStringLiteral("SELECT id, isSynced FROM TransactionImages WHERE serverId = ? LIMIT 1");
const QString kImageByOfflineOrPath = QStringLiteral(
    "SELECT id, isSynced FROM TransactionImages WHERE offlineId = ? OR fb_id = ? LIMIT 1");

// The stored copy (empty when there is none), or nothing on a database error.
std::optional<QVariantMap> storedImage(SqlExec::Prepared &sql, const QString &serverId,
                                       const QString &offlineId, const QString &fbId)
{
    if (!serverId.isEmpty()) {
        const auto row = sql.first(kImageByServerId, {serverId}, Q_FUNC_INFO);
        if (!row || !row->isEmpty())
            return row;
    }
    if (offlineId.isEmpty() && fbId.isEmpty())
        return QVariantMap();
    // An empty key is bound as NULL, which equals nothing.
    return sql.first(kImageByOfflineOrPath,
                     {offlineId.isEmpty() ? QVariant() : QVariant(offlineId),
                      fbId.isEmpty() ? QVariant() : QVariant(fbId)},
                     Q_FUNC_INFO);
}

bool mergeImage(SqlExec::Prepared &sql, const QJsonObject &json,
                const MergeSupport::Context &context, MergeSupport::PhotoOwner kind,
                const QString &now)
{
    const Record record(json);
    if (MergeSupport::skipsByDevice(record, context, MergeSupport::photoDevices(kind))
        || !record.has(QStringLiteral("sPath")))
        return false;
    const QString storagePath = record.text(QStringLiteral("sPath"));
    const QString serverId = record.text(QStringLiteral("id"));
    const QString offlineId = record.text(QStringLiteral("offline_id"));
    const bool deleted = record.flag(QStringLiteral("is_deleted"));

    qint64 ownerId = -1;
    QString ownerPath;
    for (const OwnerKind &owner : ownerKinds()) {
        // A photo of a known book is looked up under that book's key only.
        if (kind != MergeSupport::PhotoOwner::Any ? owner.owner != kind : !record.has(owner.key))
            continue;
        const QString ownerServerId = record.text(owner.key);
        if (ownerServerId.isEmpty()) {
            if (kind != MergeSupport::PhotoOwner::Any)
                break;
            continue;
        }
        const auto row = sql.first(owner.lookup, {ownerServerId}, Q_FUNC_INFO);
        if (!row)
            return false;
        if (!row->isEmpty()) {
            ownerId = row->value(QStringLiteral("id")).toLongLong();
            ownerPath = MergeSupport::stored(*row, QStringLiteral("path"));
        }
        break;
    }
    if (record.isBroken())
        return false;
    const QString fbId = ownerPath.isEmpty()
        ? QString()
        : ownerPath + QStringLiteral("/Images/") + record.pathKey();

    const auto copy = storedImage(sql, serverId, offlineId, fbId);
    if (!copy)
        return false;
    if (!copy->isEmpty()) {
        if (!deleted)
            return true; // already stored
        if (MergeSupport::keepsWaitingEdit(record, context, copy->value(QStringLiteral("isSynced"))))
            return false;
        return sql.change(QStringLiteral("UPDATE TransactionImages SET local_path = 'deleted', "
                                         "isSynced = 0 WHERE id = ?"),
                          {copy->value(QStringLiteral("id"))}, Q_FUNC_INFO)
               >= 0;
    }
    if (deleted || storagePath.isEmpty() || ownerId < 0 || ownerPath.isEmpty())
        return false;
    return sql.insert(kInsertImage,
                      SqlExec::withEmptyTexts({ownerId, serverId, offlineId, storagePath, fbId, now, now}),
                      Q_FUNC_INFO)
           >= 0;
}

} // namespace

MergeSupport::PageResult SQLHelper::mergeTransactions(const QJsonArray &records,
                                                      const MergeSupport::Context &context)
{
    LedgerPage page(records, context);
    return SqlExec::mergePage(
        MergeSupport::Table::LedgerEntry, records, [&page](const QJsonObject &record) { return page.merge(record); },
        "ledger entry", SqlExec::RecordUndo::LastWrite);
}

MergeSupport::PageResult SQLHelper::mergeTransactionImages(const QJsonArray &records,
                                                           const MergeSupport::Context &context,
                                                           MergeSupport::PhotoOwner owner)
{
    SqlExec::Prepared sql;
    const QString now = ParentClass::current_date_time();
    return SqlExec::mergePage(
        MergeSupport::Table::Photo, records,
        [&](const QJsonObject &record) { return mergeImage(sql, record, context, owner, now); },
        "attachment");
}

qint64 SQLHelper::insertTransactionFromAPI(qint64 clientId, const QString &amount,
                                           const QString &subamount, const QString &notes,
                                           const QString &date, qint64 sms, const QString &fbId,
                                           const QString &localPath, const QString &storagePath,
                                           const QString &createdAt, const QString &updatedAt,
                                           const QString &serverId, const QString &offlineId,
                                           bool isDeleted, qint64 imageCount)
{
    return MergeSupport::insertRow(kInsertEntry,
                           {clientId, amount, subamount, notes, date, sms, fbId, localPath,
                            storagePath, updatedAt, createdAt, serverId, offlineId,
                            isDeleted ? 1 : 0, imageCount},
                           Q_FUNC_INFO);
}

int SQLHelper::updateTransactionFromAPI(const QString &trxId, const QString &amount,
                                        const QString &subamount, const QString &storagePath,
                                        const QString &localPath, const QString &notes,
                                        const QString &date, qint64 sms, const QString &createdAt,
                                        const QString &updatedAt, bool isDeleted,
                                        qint64 imageCount)
{
    return MergeSupport::changeRows(kUpdateEntryFromApi,
                           {amount, subamount, notes, date, sms, localPath, updatedAt,
                            isDeleted ? 1 : 0, storagePath, createdAt, imageCount, trxId},
                           Q_FUNC_INFO);
}

void SQLHelper::updateDeletedTransactionFromAPI(const QString &trxId, bool isDeleted,
                                                const QString &storagePath)
{
    MergeSupport::changeRows(kUpdateEntryFlags, {isDeleted ? 1 : 0, storagePath, trxId}, Q_FUNC_INFO);
}

namespace {

CommonModel entryModel(const QSqlQuery &query, bool withImageCount)
{
    CommonModel model;
    model.id = SqlExec::text(query, QStringLiteral("id"));
    model.amount = SqlExec::text(query, QStringLiteral("amount"));
    model.subamount = SqlExec::text(query, QStringLiteral("subamount"));
    model.fbKey = SqlExec::text(query, QStringLiteral("fb_id"));
    model.date = SqlExec::text(query, QStringLiteral("date"));
    model.notes = SqlExec::text(query, QStringLiteral("notes"));
    model.createdAt = SqlExec::text(query, QStringLiteral("created_at"));
    model.updatedAt = SqlExec::text(query, QStringLiteral("updated_at"));
    model.storagePath = MergeSupport::stored(query, QStringLiteral("storage_path"));
    model.sms = storedNumber(query.value(QStringLiteral("sms")), -1);
    if (withImageCount)
        model.imageCount = storedNumber(query.value(QStringLiteral("ImageCount")), -1);
    return model;
}

} // namespace

QList<CommonModel> SQLHelper::selectClientsTransactionAPI(const QString &offlineId)
{
    QList<CommonModel> models;
    auto query = SqlExec::run(QStringLiteral("SELECT * FROM Transactions WHERE offlineId = ?"),
                              {offlineId}, Q_FUNC_INFO);
    while (query && query->next())
        models.append(entryModel(*query, true));
    return models;
}

QList<CommonModel> SQLHelper::selectClientsTransaction(qint64 clientId)
{
    QList<CommonModel> models;
    auto query = SqlExec::run(QStringLiteral("SELECT * FROM Transactions WHERE customer_id = ? "
                                             "AND fb_id IS NOT NULL AND fb_id != ''"),
                              {clientId}, Q_FUNC_INFO);
    while (query && query->next())
        models.append(entryModel(*query, false));
    return models;
}

int SQLHelper::updateTransaction(const QString &trxId, const QString &amount,
                                 const QString &subamount, const QString &localPath,
                                 const QString &notes, const QString &date, qint64 sms,
                                 const QString &createdAt, const QString &updatedAt)
{
    return MergeSupport::changeRows(kUpdateEntryContent,
                           {amount, subamount, notes, date, sms, localPath, updatedAt, createdAt,
                            trxId},
                           Q_FUNC_INFO);
}

void SQLHelper::changeDeleteStatusOfTransaction(const QString &fbId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Transactions SET isDeleted = 0 WHERE fb_id = ?"), {fbId},
                    Q_FUNC_INFO);
}

void SQLHelper::updateDeletedTransactionServerId(const QString &serverId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Transactions SET isSynced = 1, isDeleted = 1, "
                                   "isEdited = 0 WHERE serverId = ?"),
                    {serverId}, Q_FUNC_INFO);
}

void SQLHelper::permanentUpdateDeletedTransactionServeRid(const QString &serverId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE Transactions SET isEdited = 0, isSynced = 1, "
                                   "isDeleted = 1, storage_path = 'pDel' WHERE serverId = ?"),
                    {serverId}, Q_FUNC_INFO);
}

qint64 SQLHelper::insertImagesFromAPI(qint64 trxId, const QString &storagePath,
                                      const QString &fbId, const QString &time,
                                      const QString &offlineId, const QString &serverId)
{
    return MergeSupport::insertRow(kInsertImage,
                           {trxId, serverId, offlineId, storagePath, fbId, time, time},
                           Q_FUNC_INFO);
}

int SQLHelper::updateTransactionImagesDelete(const QString &imageId)
{
    return MergeSupport::changeRows(QStringLiteral("UPDATE TransactionImages SET local_path = 'deleted', "
                                          "isSynced = 0 WHERE id = ?"),
                           {imageId}, Q_FUNC_INFO);
}

/*!
    Finds the stored copy of one incoming attachment: first by its server id,
    then by its offline id or its record path. Keys that are empty match
    nothing, so a record without keys finds no copy (and is then stored).
*/
QList<ImageModel> SQLHelper::getTrxImagesAPI(const QString &serverId, const QString &offlineId,
                                             const QString &fbId)
{
    SqlExec::Prepared sql;
    const auto copy = storedImage(sql, serverId, offlineId, fbId);
    if (!copy || copy->isEmpty())
        return {};
    ImageModel model;
    model.id = SqlExec::text(*copy, QStringLiteral("id"));
    return {model};
}

QList<QVariantMap> SQLHelper::getTransactionIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fb_id FROM Transactions WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashRegisterIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fb_id FROM CashRegister WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getInvoiceIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fbId FROM Invoice WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fbId FROM ItemsDetail WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}
