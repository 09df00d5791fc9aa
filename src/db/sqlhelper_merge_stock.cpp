// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "mergesupport.h"
#include "sqlexec.h"
#include "stockvalue.h"

#include <parentclass.h>
#include <textform.h>

#include <QHash>
#include <QSet>
#include <QJsonObject>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

// How one record of a page ended: written, nothing to write by the rules (a
// stored item without a name, an unknown business or item), or failed. The
// live road tells the stock screens of the first two.
enum class Outcome { Written, Nothing, Failed };

// A price: "0" when null, "0.0" when missing or empty.
QString priceOf(const Record &record, const QString &key)
{
    return record.isNull(key) ? QStringLiteral("0") : record.nonEmpty(key, QStringLiteral("0.0"));
}

// The result is incomplete on purpose: bId and fbId stay unset here, and mergeItem fills them only
// for a new item. mergeItem also calls this before it checks the record, so nothing read here may
// be used until those checks have passed.
SQLHelper::ServerItem readItem(const Record &record, Road road)
{
    SQLHelper::ServerItem item;
    item.name = record.text(QStringLiteral("name"));
    item.unit = record.text(QStringLiteral("unit"));
    item.storagePath = record.text(QStringLiteral("sPath"));
    item.costPrice = priceOf(record, QStringLiteral("cost_price"));
    item.sellingPrice = priceOf(record, QStringLiteral("selling_price"));
    // A null time reads as empty, a missing one as now.
    item.createdAt = record.loginText(QStringLiteral("created_at"), ParentClass::current_date_time(), {});
    // Reads after created_at because it falls back to it: a record with neither time gets the same
    // "now" in both, and one with a null created_at and no updated_at gets two empty times.
    item.updatedAt = record.loginText(QStringLiteral("updated_at"), item.createdAt, {});
    // The login download keeps an empty quantity as sent and a missing one as
    // 0; to the other roads a missing one is no value: never equal, written empty.
    item.qty = record.loginText(QStringLiteral("qty"),
                                road == Road::LoginDownload ? QStringLiteral("0") : QString(),
                                QStringLiteral("0"));
    item.deleted = record.flag(QStringLiteral("is_deleted"));
    item.serverId = record.text(QStringLiteral("id"));
    item.offlineId = record.text(QStringLiteral("offline_id"));
    return item;
}

// The stored quantity and rates are real numbers. The change roads compare the
// record's values as they come: a number by its value, a text never equals a
// stored real, a missing one equals nothing. The re-download compares text
// forms, so only a value written as the column reads back ("5.0") passes.
bool sameNumber(const Record &record, const QString &key, const QString &incoming,
                const QString &stored, Road road)
{
    // Here the JSON type does not matter, only the spelling: an incoming "5" against a stored
    // "5.0" counts as a change and leads to a full rewrite of the item.
    if (road == Road::FullRedownload)
        return incoming == stored;
    // The type has to be asked of the raw JSON, since `incoming` is already text by now. A
    // quantity sent as the number 5 can match a stored "5.0", while the same quantity sent as the
    // text "5" cannot.
    return record.json().value(key).isDouble() && MergeSupport::sameValue(incoming, stored);
}

// Chooses between the two updates in mergeItem. The deleted flag is left out of the comparison
// because the short update writes it anyway, so a record that differs only in that flag still
// takes the short way.
bool itemUnchanged(const ItemModel &copy, const SQLHelper::ServerItem &item, const Record &record,
                   Road road)
{
    // Unit and photo path need this presence check besides the comparison: a record that lacks
    // either key counts as changed, even when the stored text is empty.
    const auto has = [&record](const char *key) { return record.has(QLatin1String(key)); };
    return item.name == copy.name && has("unit") && item.unit == copy.unit
           && sameNumber(record, QStringLiteral("cost_price"), item.costPrice, copy.costPrice, road)
           && sameNumber(record, QStringLiteral("selling_price"), item.sellingPrice,
                         copy.sellingPrice, road)
           && sameNumber(record, QStringLiteral("qty"), item.qty, copy.qty.toString(), road)
           && item.createdAt == copy.createdAt && item.updatedAt == copy.updatedAt
           && has("sPath") && item.storagePath == copy.photo;
}

// Checks the record first, then looks for a stored copy by server id and updates it, and only
// without a copy resolves the business and inserts. The checks come before any database call, so a
// record refused by them leaves no trace in the table.
Outcome mergeItem(const QJsonObject &json, const MergeSupport::Context &context)
{
    const Record record(json);
    SQLHelper::ServerItem item = readItem(record, context.road);
    if (json.isEmpty() || record.isBroken())
        return Outcome::Failed;
    // The login download asks for texts under more keys than the other roads, which are held only
    // to the fb_key check below.
    if (context.road == Road::LoginDownload
        && !record.holdsTexts({"name", "sPath", "created_at", "updated_at", "fb_key", "pst"}))
        return Outcome::Failed;
    if (!record.holdsTexts({"fb_key"}))
        return Outcome::Failed;

    // The login download never looks for a copy: each of its records goes straight to the insert,
    // whose OR REPLACE deals with a row that is already there.
    if (context.road != Road::LoginDownload) {
        const QList<ItemModel> copies = SQLHelper::getItemDataAPI(item.serverId);
        if (!copies.isEmpty()) {
            // getItemDataAPI returns one row at most, so the first copy is the only one.
            const ItemModel &copy = copies.first();
            // A record without a name is partial: it must not blank the item.
            if (item.name.isEmpty())
                return Outcome::Nothing;
            // The short update touches just the sync marks and the deleted flag. Unlike the full
            // one it keeps local_path, so an unchanged record does not cost the item its local
            // photo path.
            if (itemUnchanged(copy, item, record, context.road))
                return SQLHelper::updateDeletedItemFromAPI(copy.id, item.deleted) >= 0
                           ? Outcome::Written
                           : Outcome::Failed;
            // The full update is keyed by the local id and leaves the business, the path and both
            // foreign ids of the row alone, which is why item.bId and item.fbId may still be unset
            // here.
            return SQLHelper::updateItemFromAPI(copy.id, item) >= 0 ? Outcome::Written
                                                                    : Outcome::Failed;
        }
    }
    // The re-download stores a new item only with its quantity and rates as texts.
    if (context.road == Road::FullRedownload
        && !record.holdsTexts({"qty", "cost_price", "selling_price"}))
        return Outcome::Failed;

    // A record of a business this device does not have is skipped.
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    // A negative id means no such business. The result is Nothing rather than Failed, so the
    // record is not kept but still counts among the announced ones.
    if (business.id < 0)
        return Outcome::Nothing;
    // The item's path is built on the business's path, so without the latter there is nothing
    // valid to store.
    if (business.fbId.isEmpty())
        return Outcome::Failed;
    item.bId = business.id;
    // Paths nest: a business "B" and a record key "K" give "B/Inventory/K", and mergeMove later
    // extends that same stored path for the item's moves.
    item.fbId = business.fbId + QStringLiteral("/Inventory/") + record.pathKey();
    return SQLHelper::insertItemsFromAPI(item) >= 0 ? Outcome::Written : Outcome::Failed;
}

// A page merge's step for one record: only a written record is kept, and
// `announced` counts those the live road tells the screens of.
bool keep(Outcome outcome, int &announced)
{
    // Nothing counts here as well as Written. For a page with three written records, one skipped
    // and one failed, `announced` ends at 4 while only three records are reported as kept.
    if (outcome != Outcome::Failed)
        ++announced;
    return outcome == Outcome::Written;
}

// Leaves itemId, fbId and storagePath for mergeMove, since they depend on the stored item or on
// whether a copy exists. Like readItem, it runs before the record has been checked.
SQLHelper::ServerStockMove readMove(const Record &record, Road road)
{
    SQLHelper::ServerStockMove move;
    const QString zero = QStringLiteral("0");
    // The login download keeps an empty text as sent; the other roads read it as absent.
    const auto value = [&record, road](const QString &key, const QString &missing) {
        // Passing `missing` twice gives a null value the same default as an absent one, so on the
        // login road only an empty text is kept apart.
        return road == Road::LoginDownload ? record.loginText(key, missing, missing)
                                           : record.nonEmpty(key, missing);
    };
    move.stockIn = value(QStringLiteral("stock_in"), zero);
    move.stockOut = value(QStringLiteral("stock_out"), zero);
    move.unitPrice = value(QStringLiteral("unit_price"), zero);
    move.amount = value(QStringLiteral("amount"), zero);
    move.subamount = value(QStringLiteral("subamount"), zero);
    // The three times form a chain and must be read in this order: the entry date falls back to
    // now, created_at to the entry date, and updated_at to created_at. A record with only a date
    // "D" therefore gets "D" in all three.
    move.entryDate = value(QStringLiteral("date"), ParentClass::current_date_time());
    // Notes and bill share one column, so moveUnchanged compares the joined text, and a change in
    // either of them shows up as a change of details.
    move.details = LedgerRows::joinNotes(record.text(QStringLiteral("notes")),
                                   record.text(QStringLiteral("bill")));
    move.source = record.text(QStringLiteral("source"));
    move.localPath = record.text(QStringLiteral("ref"));
    move.createdAt = value(QStringLiteral("created_at"), move.entryDate);
    move.updatedAt = value(QStringLiteral("updated_at"), move.createdAt);
    move.deleted = record.flag(QStringLiteral("is_deleted"));
    move.serverId = record.text(QStringLiteral("id"));
    move.offlineId = record.text(QStringLiteral("offline_id"));
    // The change roads carry no photo count of the server's.
    if (!MergeSupport::isChangeRoad(road)) {
        bool ok = false;
        const qint64 count = record.text(QStringLiteral("stock_images_count")).toLongLong(&ok);
        // -1 stands for an unknown count and keeps it apart from a real 0. getStockOfItemAPI uses
        // the same mark, so an unknown count on both sides compares as equal.
        move.imageCount = ok ? count : -1;
    }
    return move;
}

// The stored move's values are text forms ("5.0" for a real), so "5" or 5
// is a change.
bool moveUnchanged(const CommonModel &copy, const SQLHelper::ServerStockMove &move,
                   const Record &record, Road road)
{
    // The road is handed on because it decides how strictly two texts are compared; every text
    // comparison below must go through this helper to follow the same rule.
    const auto same = [road](const QString &incoming, const QString &stored) {
        return MergeSupport::sameText(incoming, stored, road);
    };
    // An absent link equals nothing, so such a record always rewrites the move.
    if (!record.has(QStringLiteral("ref")))
        return false;
    // Only roads for which readMove fills the count may compare it; on a change road the field
    // says nothing about the server's photos.
    if (!MergeSupport::isChangeRoad(road) && move.imageCount != copy.imageCount)
        return false;
    // Neither the source nor the deleted flag is compared. The update never writes the source, and
    // both updates write the deleted flag, so a difference in either needs no full rewrite.
    return same(move.stockIn, copy.stockIN.toString())
           && same(move.stockOut, copy.stockOUT.toString())
           && same(move.amount, copy.amount.toString())
           && same(move.subamount, copy.subamount.toString())
           && same(move.details, copy.details) && same(move.entryDate, copy.date)
           && same(move.createdAt, copy.createdAt)
           && same(move.updatedAt, copy.updatedAt.toString())
           && same(move.localPath, copy.localPath)
           && same(move.unitPrice, copy.unitPrice.toString());
}

// Items of a page by server id, looked up once per page.
using ItemCache = QHash<QString, QVariantMap>;

// `touched` gets the local id of each item whose moves this record changed.
Outcome mergeMove(const QJsonObject &json, const MergeSupport::Context &context, ItemCache &items,
                  QSet<QString> &touched)
{
    // Works like mergeItem, with two additions: the parent item is resolved through the page's
    // cache, and the local id of the affected item goes into `touched` once a write has succeeded,
    // so that mergeStockPage can bring its value up to date.
    const Record record(json);
    SQLHelper::ServerStockMove move = readMove(record, context.road);
    if (json.isEmpty() || record.isBroken())
        return Outcome::Failed;
    // This mark ends up in storage_path as "pDel", so for such a move that column holds a marker
    // instead of a path.
    const bool forGood = record.flag(QStringLiteral("p_del"));

    // As with items, the login download skips the search and relies on the insert to replace a row
    // that is already there.
    if (context.road != Road::LoginDownload) {
        const QList<CommonModel> copies = SQLHelper::getStockOfItemAPI(move.serverId);
        if (!copies.isEmpty()) {
            const CommonModel &copy = copies.first();
            // A record without its quantities is partial: the move stays as it is.
            if (record.isNull(QStringLiteral("stock_in")))
                return Outcome::Nothing;
            // Set before the choice below because both updates write it: whatever storage_path
            // held is replaced even when the move is otherwise unchanged.
            move.storagePath = forGood ? QStringLiteral("pDel") : QStringLiteral("");
            const int changed =
                moveUnchanged(copy, move, record, context.road)
                    ? SQLHelper::updateDeletedStockFromAPI(copy.id, move.storagePath, move.deleted)
                    : SQLHelper::updateStockFromAPI(copy.id, move);
            // Only a negative result is a failure; an update that reports 0 changed rows still
            // passes as written.
            if (changed < 0)
                return Outcome::Failed;
            // The item is read from the stored row and not from the record's inventory_id, because
            // the updates never move a stock move to another item. value(0) gives an empty map
            // instead of failing when the read returns no row.
            touched.insert(SqlExec::text(
                SqlExec::maps(QStringLiteral("SELECT itemId FROM ItemsDetail WHERE id = ?"), {copy.id}, Q_FUNC_INFO)
                    .value(0),
                QStringLiteral("itemId")));
            return Outcome::Written;
        }
    }

    const QString itemServerId = record.text(QStringLiteral("inventory_id"));
    // Misses are cached too, as an empty map. A page with 200 moves of one unknown item therefore
    // asks the database once and skips all 200.
    if (!items.contains(itemServerId)) {
        // getItemIdFbId does not guard against an empty id itself, and an empty one could match
        // items that have no server id yet, so it is stopped here.
        const QList<QVariantMap> rows = itemServerId.isEmpty()
                                            ? QList<QVariantMap>()
                                            : SQLHelper::getItemIdFbId(itemServerId);
        items.insert(itemServerId, rows.isEmpty() ? QVariantMap() : rows.first());
    }
    const QVariantMap item = items.value(itemServerId);
    if (item.isEmpty())
        return Outcome::Nothing; // its item is not on this device: skipped
    // A known item without a path fails, unlike an unknown item, which is merely skipped: the
    // move's own path cannot be built without it.
    const QString itemPath = MergeSupport::stored(item, QStringLiteral("fbId"));
    if (itemPath.isEmpty())
        return Outcome::Failed;

    move.itemId = item.value(QStringLiteral("id")).toLongLong();
    // For an item stored at "B/Inventory/K" and a record key "M", the move's path becomes
    // "B/Inventory/K/Stock/M".
    move.fbId = itemPath + QStringLiteral("/Stock/") + record.pathKey();
    // Only a deleted move can be gone for good.
    move.storagePath = move.deleted && forGood ? QStringLiteral("pDel") : QStringLiteral("");
    // This has to wait until the item is known, because the business whose path is used comes from
    // the item's bId. The other roads store the link as it was read.
    if (context.road == Road::LoginDownload)
        move.localPath = MergeSupport::reRoot(
            move.localPath, TextForm::nullToEmpty(SQLHelper::getBusinessFbId(SqlExec::text(item, QStringLiteral("bId")))));
    if (SQLHelper::insertStockFromAPI(move) < 0)
        return Outcome::Failed;
    // Comes after the insert has succeeded, so a failed record does not cause a refresh of its
    // item.
    touched.insert(QString::number(move.itemId));
    return Outcome::Written;
}

} // namespace

// Stores the row as already synced. When it collides with a unique key, SQLite's OR REPLACE
// removes the old row first, so columns not listed here, such as local_path and isEdited, start
// again from their defaults. The 13 bound values fill 14 columns because isSynced is a literal;
// keep both lists in the same order.
qint64 SQLHelper::insertItemsFromAPI(const ServerItem &item)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Items (bId, name, unit, qty, created_at, updated_at, "
                       "costPrice, isSynced, storage_path, isDeleted, sellingPrice, serverId, "
                       "offlineId, fbId) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
        {item.bId, item.name, item.unit, item.qty, item.createdAt, item.updatedAt, item.costPrice,
         item.storagePath, item.deleted ? 1 : 0, item.sellingPrice, item.serverId, item.offlineId,
         item.fbId},
        Q_FUNC_INFO);
}

// The server's version wins completely: a pending local edit loses its mark and local_path is
// blanked, so what was changed here and not yet uploaded is overwritten.
int SQLHelper::updateItemFromAPI(const QString &id, const ServerItem &item)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET name = ?, unit = ?, qty = ?, costPrice = ?, "
                       "sellingPrice = ?, created_at = ?, updated_at = ?, isDeleted = ?, "
                       "local_path = '', isEdited = 0, isSynced = 1, storage_path = ? WHERE id = ?"),
        {item.name, item.unit, item.qty, item.costPrice, item.sellingPrice, item.createdAt,
         item.updatedAt, item.deleted ? 1 : 0, item.storagePath, id},
        Q_FUNC_INFO);
}

// For a record whose values already match the stored ones: confirms the row as synced and takes
// over the deleted flag, with every other column left as it is.
int SQLHelper::updateDeletedItemFromAPI(const QString &id, bool deleted)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET isSynced = 1, isEdited = 0, isDeleted = ? WHERE id = ?"),
        {deleted ? 1 : 0, id}, Q_FUNC_INFO);
}

// Returns one item or an empty list; a failed read may look the same to the caller as an item that
// is not there. Deleted rows are found too, which lets a later record restore one by clearing its
// flag.
QList<ItemModel> SQLHelper::getItemDataAPI(const QString &serverId)
{
    // An empty key would match the rows still waiting for their first upload.
    if (serverId.isEmpty())
        return {};
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Items WHERE serverId = ? LIMIT 1"),
                                    {serverId}, Q_FUNC_INFO);
    if (rows.isEmpty())
        return {};
    const QVariantMap &row = rows.first();
    // The deleted flag is not copied into the model, so callers cannot compare it. The photo field
    // takes storage_path, the column the server's sPath is written to, and not local_path.
    ItemModel item;
    item.id = MergeSupport::stored(row, QStringLiteral("id"));
    item.name = MergeSupport::stored(row, QStringLiteral("name"));
    item.costPrice = MergeSupport::stored(row, QStringLiteral("costPrice"));
    item.sellingPrice = MergeSupport::stored(row, QStringLiteral("sellingPrice"));
    item.fbId = MergeSupport::stored(row, QStringLiteral("fbId"));
    item.updatedAt = MergeSupport::stored(row, QStringLiteral("updated_at"));
    item.createdAt = MergeSupport::stored(row, QStringLiteral("created_at"));
    item.qty = MergeSupport::stored(row, QStringLiteral("qty"));
    item.value = MergeSupport::stored(row, QStringLiteral("stockValue"));
    item.unit = MergeSupport::stored(row, QStringLiteral("unit"));
    item.photo = MergeSupport::stored(row, QStringLiteral("storage_path"));
    return {item};
}

// Does not filter out deleted items, so moves can still be attached to one. The caller must not
// pass an empty id.
QList<QVariantMap> SQLHelper::getItemIdFbId(const QString &serverId)
{
    return SqlExec::maps(QStringLiteral("SELECT id, fbId, bId FROM Items WHERE serverId = ?"),
                         {serverId}, Q_FUNC_INFO);
}

// Gives the server ids of a business's items, the deleted ones included.
QList<qint64> SQLHelper::getItemsServerIdList(qint64 businessId)
{
    QList<qint64> ids;
    const auto rows = SqlExec::maps(QStringLiteral("SELECT serverId FROM Items WHERE bId = ?"),
                                    {businessId}, Q_FUNC_INFO);
    for (const QVariantMap &row : rows) {
        bool ok = false;
        const qint64 id = SqlExec::text(row, QStringLiteral("serverId")).toLongLong(&ok);
        // Items without a server id yet hold no number there and are left out: "12" is added,
        // while an empty text fails the conversion.
        if (ok)
            ids.append(id);
    }
    return ids;
}

// Replaces a colliding row in the same way as insertItemsFromAPI. The 18 bound values fill 19
// columns, with isSynced as the literal 1 between source and storage_path; a new column must go
// into both lists at the same position.
qint64 SQLHelper::insertStockFromAPI(const ServerStockMove &move)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO ItemsDetail (itemId, stockIN, stockOUT, unitPrice, "
                       "amount, subamount, entryDate, details, source, isSynced, storage_path, "
                       "local_path, isDeleted, serverId, offlineId, fbId, created_at, updated_at, "
                       "ImageCount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {move.itemId, move.stockIn, move.stockOut, move.unitPrice, move.amount, move.subamount,
         move.entryDate, move.details, move.source, move.storagePath, move.localPath,
         move.deleted ? 1 : 0, move.serverId, move.offlineId, move.fbId, move.createdAt,
         move.updatedAt, move.imageCount},
        Q_FUNC_INFO);
}

// itemId, fbId and source are not among the columns, so a move keeps its item, its path and its
// source from the time it was inserted. The local edit mark is cleared along with the other
// values.
int SQLHelper::updateStockFromAPI(const QString &id, const ServerStockMove &move)
{
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET stockIN = ?, stockOUT = ?, unitPrice = ?, "
                       "amount = ?, subamount = ?, entryDate = ?, details = ?, isSynced = 1, "
                       "isEdited = 0, local_path = ?, isDeleted = ?, serverId = ?, offlineId = ?, "
                       "created_at = ?, storage_path = ?, updated_at = ?, ImageCount = ? "
                       "WHERE id = ?"),
        {move.stockIn, move.stockOut, move.unitPrice, move.amount, move.subamount, move.entryDate,
         move.details, move.localPath, move.deleted ? 1 : 0, move.serverId, move.offlineId,
         move.createdAt, move.storagePath, move.updatedAt, move.imageCount, id},
        Q_FUNC_INFO);
}

// Besides the deleted flag this also writes storage_path, since the "pDel" mark can arrive with a
// record whose other values are unchanged.
int SQLHelper::updateDeletedStockFromAPI(const QString &id, const QString &storagePath,
                                         bool deleted)
{
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET isSynced = 1, isEdited = 0, isDeleted = ?, "
                       "storage_path = ? WHERE id = ?"),
        {deleted ? 1 : 0, storagePath, id}, Q_FUNC_INFO);
}

QList<CommonModel> SQLHelper::getStockOfItemAPI(const QString &serverId)
{
    // An empty id would match moves that have not been uploaded yet, and a foreign record would
    // then overwrite one of them.
    if (serverId.isEmpty())
        return {};
    // A row without a path is treated as not stored, so mergeMove goes on to its insert for such a
    // record.
    const auto rows = SqlExec::maps(
        QStringLiteral("SELECT * FROM ItemsDetail WHERE serverId = ? AND fbId IS NOT NULL LIMIT 1"),
        {serverId}, Q_FUNC_INFO);
    if (rows.isEmpty())
        return {};
    const QVariantMap &row = rows.first();
    // Everything is read as text because moveUnchanged compares text forms; a real 5 in the table
    // comes out as "5.0".
    auto text = [&row](const char *column) { return SqlExec::text(row, QLatin1String(column)); };
    CommonModel move;
    move.id = text("id");
    move.date = text("entryDate");
    move.stockOUT = text("stockOUT");
    move.stockIN = text("stockIN");
    move.localPath = text("local_path");
    move.storagePath = text("storage_path");
    move.amount = text("amount");
    move.subamount = text("subamount");
    move.unitPrice = text("unitPrice");
    move.createdAt = text("created_at");
    move.updatedAt = text("updated_at");
    move.fbId = text("fbId");
    move.details = text("details");
    bool ok = false;
    const qint64 count = text("ImageCount").toLongLong(&ok);
    move.imageCount = ok ? count : -1;
    return {move};
}

MergeSupport::PageResult SQLHelper::mergeItemsPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   int *announced)
{
    // Counted while the records are merged, before it is known whether the page will be committed.
    int told = 0;
    const MergeSupport::PageResult result = SqlExec::mergePage(
        MergeSupport::Table::Item, MergeSupport::withoutOwnRecords(records, context),
        [&context, &told](const QJsonObject &record) {
            return keep(mergeItem(record, context), told);
        },
        "Items");
    // A page that was not committed changed nothing, so it reports 0 whatever was counted on the
    // way. Callers that do not need the number may pass null.
    if (announced)
        *announced = result.committed ? told : 0;
    return result;
}

MergeSupport::PageResult SQLHelper::mergeStockPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   int *announced)
{
    // The cache and the set of touched items live for one page only, so an item stored between two
    // pages is found by the next one. Items have to be merged before their moves: a move whose
    // item is not stored yet is skipped, not kept for later.
    ItemCache items;
    // Being a set, it holds each item once: fifty moves of one item lead to a single refresh after
    // the commit.
    QSet<QString> touched;
    int told = 0;
    const MergeSupport::PageResult result = SqlExec::mergePage(
        MergeSupport::Table::StockMove, MergeSupport::withoutOwnRecords(records, context),
        [&context, &items, &told, &touched](const QJsonObject &record) {
            return keep(mergeMove(record, context, items, touched), told);
        },
        "ItemsDetail");
    // The items' values follow the moves that came, as after a save here.
    if (result.committed)
        for (const QString &item : std::as_const(touched))
            StockValue::refresh(item);
    if (announced)
        *announced = result.committed ? told : 0;
    return result;
}
