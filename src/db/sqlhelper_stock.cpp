// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dblog.h"
#include "sqlhelper.h"

#include "sqlexec.h"
#include "stockrows.h"
#include "stockvalue.h"
#include "transactionguard.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <textform.h>

#include <QDebug>

#include <cmath>

namespace {

// A null QString binds as SQL NULL; the text columns want the empty text.
QString orEmpty(const QString &value)
{
    // isNull() is true for a null QString but not for an empty one, so a text that is empty
    // already passes through unchanged.
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

qint64 SQLHelper::insertItem(qint64 businessId, const QString &name, const QString &unit,
                             double costPrice, double sellingPrice, const QString &fbId,
                             const QString &createdAt, const QString &offlineId)
{
    // A new item starts with quantity 0 whatever the caller has in mind; stock comes in as moves
    // in ItemsDetail, and recountItem() brings the total back here.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Items (bId, name, unit, qty, created_at, updated_at, "
                       "costPrice, sellingPrice, serverTime, offlineId, fbId) "
                       "VALUES (?, ?, ?, 0, ?, ?, ?, ?, '', ?, ?)"),
        {businessId, name, unit, createdAt, createdAt, costPrice, sellingPrice, offlineId, fbId},
        Q_FUNC_INFO);
}

int SQLHelper::updateItem(const QString &itemId, const QString &name, const QString &unit,
                          double costPrice, double sellingPrice, const QString &updatedAt)
{
    // The editor has no quantity of its own; storing one from it would zero the
    // cached quantity until the next move. The moves give the true one.
    const auto qty = calculateStock(itemId);
    // Without a count nothing is written, so the name and prices stay unchanged too. The -1 is the
    // same failure sign that updateStockValueWithTime() gives.
    if (!qty)
        return -1;
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Items SET name = ?, unit = ?, qty = ?, updated_at = ?, "
                       "costPrice = ?, sellingPrice = ?, isEdited = 1, isSynced = 0 WHERE id = ?"),
        {name, unit, *qty, updatedAt, costPrice, sellingPrice, itemId}, Q_FUNC_INFO);
}

int SQLHelper::updateItemImage(const QString &itemId, const QString &photoPath)
{
    // Emptying storage_path drops the reference that belonged to the previous picture, so it
    // cannot stay paired with the new local path. updated_at is not changed.
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET local_path = ?, storage_path = '', isSynced = 0, "
                       "isEdited = 1 WHERE id = ?"),
        {photoPath, itemId}, Q_FUNC_INFO);
}

int SQLHelper::deleteItem(const QString &itemId, const QString &updatedAt)
{
    // The row stays in the table with isDeleted = 1 and isSynced = 0, so the deletion itself can
    // still be synced. The item's moves in ItemsDetail are not touched.
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "updated_at = ? WHERE id = ?"),
        {updatedAt, itemId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getSingleItem(const QString &itemId)
{
    // Deleted items are returned as well, because the query does not look at isDeleted.
    return SqlExec::maps(QStringLiteral("SELECT * FROM Items WHERE id = ?"), {itemId},
                         Q_FUNC_INFO);
}

namespace {

// One column of the item: "" for NULL, nothing without the item. The column
// names are fixed literals of the callers below.
std::optional<QString> itemColumn(const QString &itemId, const QString &column,
                                  const char *where)
{
    // SQL cannot bind a column name as a value, so it is put into the text, while the id is bound.
    auto query = SqlExec::run(QStringLiteral("SELECT %1 FROM Items WHERE id = ?").arg(column),
                              {itemId}, where);
    if (!query || !query->next())
        return std::nullopt;
    const QVariant value = query->value(0);
    // Both branches give a QString, so the optional holds a value even for NULL. That keeps an
    // item with an empty column apart from nullopt, which means no such item or a failed query.
    return value.isNull() ? QString() : TextForm::ofSql(value);
}

} // namespace

std::optional<QString> SQLHelper::getItemName(const QString &itemId)
{
    return itemColumn(itemId, QStringLiteral("name"), Q_FUNC_INFO);
}

std::optional<QString> SQLHelper::getItemUnit(const QString &itemId)
{
    return itemColumn(itemId, QStringLiteral("unit"), Q_FUNC_INFO);
}

std::optional<QString> SQLHelper::getItemFbId(const QString &itemId)
{
    return itemColumn(itemId, QStringLiteral("fbId"), Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getItemImagePath(const QString &itemId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT fbId, local_path, storage_path FROM Items WHERE id = ?"), {itemId},
        Q_FUNC_INFO);
}

// Stores both figures and marks the item for upload even if they are the same as before.
// updateStockValue() is the variant that leaves the sync flags alone unless the quantity changed.
int SQLHelper::updateStockValueWithTime(const QString &itemId, double stockValue, double qty,
                                        const QString &updatedAt)
{
    // SQLite stores a NaN as NULL, which would wipe a good figure, so both numbers are checked
    // before either is written. recountItem() relies on the -1 to log the failure.
    if (!std::isfinite(stockValue) || !std::isfinite(qty)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "non-finite figure refused";
        return -1;
    }
    // Both figures go through settled(), as in updateStockValue(), so its comparison with the
    // stored values meets numbers prepared in the same way.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Items SET stockValue = ?, qty = ?, updated_at = ?, "
                       "isEdited = 1, isSynced = 0 WHERE id = ?"),
        {StockRows::settled(stockValue), StockRows::settled(qty), updatedAt, itemId}, Q_FUNC_INFO);
}

void SQLHelper::updateStockValue(const QString &itemId, double stockValue, double qty)
{
    if (!std::isfinite(stockValue) || !std::isfinite(qty)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "non-finite figure refused";
        return;
    }
    // Only a quantity that changed waits for an upload: the item ledger
    // stores its figures on every load, and the stock value does not travel.
    // Marking the item for a value alone left it unsynced after the upload
    // that followed its last save, which held the logout back.
    const double value = StockRows::settled(stockValue);
    const double count = StockRows::settled(qty);
    // SET expressions see the old row, so each CASE compares the old qty even though qty is set in
    // the same statement. IS NOT also works on NULL, where <> would give no match. With 5 and
    // value 100 stored, a call with 5 and 120 changes the value alone, one with 6 also sets
    // isEdited = 1 and isSynced = 0, and one with 5 and 100 touches no row.
    SqlExec::change(QStringLiteral("UPDATE OR REPLACE Items SET stockValue = ?, qty = ?, "
                                   "isEdited = CASE WHEN qty IS NOT ? THEN 1 ELSE isEdited END, "
                                   "isSynced = CASE WHEN qty IS NOT ? THEN 0 ELSE isSynced END "
                                   "WHERE id = ? AND (stockValue IS NOT ? OR qty IS NOT ?)"),
                    {value, count, count, count, itemId, value, count}, Q_FUNC_INFO);
}

qint64 SQLHelper::insertStock(const QString &itemId, const QString &stockIn,
                              const QString &stockOut, const QString &rate,
                              const QString &amount, const QString &subamount,
                              const QString &details, const QString &entryDate,
                              const QString &fbId, const QString &createdAt,
                              const QString &link, const QString &source,
                              const QString &offlineId)
{
    // Writes the move alone; the cached quantity and value in Items stay old until recountItem()
    // runs, as writeItemLines() does after each line. The link goes into local_path, where
    // getItemsCount() and getStockDetail() look for it.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO ItemsDetail (itemId, offlineId, stockIN, stockOUT, "
                       "unitPrice, amount, subamount, details, fbId, source, entryDate, "
                       "serverTime, created_at, updated_at, local_path) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"),
        {itemId, offlineId, stockIn, stockOut, rate, amount, subamount, orEmpty(details), fbId,
         source, entryDate, createdAt, createdAt, orEmpty(link)},
        Q_FUNC_INFO);
}

int SQLHelper::updateStock(const QString &moveId, const QString &stockIn, const QString &stockOut,
                           const QString &rate, const QString &amount, const QString &subamount,
                           const QString &details, const QString &entryDate,
                           const QString &updatedAt, const QString &link)
{
    // Replaces local_path as well, so a null link clears the move's tie to its document. Use
    // updateStockFromLedger() to keep the tie.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE ItemsDetail SET stockIN = ?, stockOUT = ?, "
                       "unitPrice = ?, amount = ?, subamount = ?, details = ?, isEdited = 1, "
                       "isSynced = 0, entryDate = ?, updated_at = ?, local_path = ? WHERE id = ?"),
        {stockIn, stockOut, rate, amount, subamount, orEmpty(details), entryDate, updatedAt,
         orEmpty(link), moveId},
        Q_FUNC_INFO);
}

int SQLHelper::updateStockFromLedger(const QString &moveId, const QString &stockIn,
                                     const QString &stockOut, const QString &rate,
                                     const QString &amount, const QString &subamount,
                                     const QString &details, const QString &entryDate,
                                     const QString &updatedAt)
{
    // local_path is left out on purpose of the column list's use here: writeItemLines() takes this
    // path when the lines keep their present link.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE ItemsDetail SET stockIN = ?, stockOUT = ?, "
                       "unitPrice = ?, amount = ?, subamount = ?, details = ?, entryDate = ?, "
                       "updated_at = ?, isEdited = 1, isSynced = 0 WHERE id = ?"),
        {stockIn, stockOut, rate, amount, subamount, orEmpty(details), entryDate, updatedAt,
         moveId},
        Q_FUNC_INFO);
}

void SQLHelper::updateStockLocalPath(const QString &moveId, const QString &link,
                                     const QString &updatedAt)
{
    // An empty link in whatever form isEmptyLink() knows is stored as "", so cleared links all
    // look the same in the column. source becomes 'Invoice' in either case.
    SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET local_path = ?, source = 'Invoice', updated_at = ?, "
                       "isEdited = 1, isSynced = 0 WHERE id = ?"),
        {StockRows::isEmptyLink(link) ? QStringLiteral("") : link, updatedAt, moveId}, Q_FUNC_INFO);
}

int SQLHelper::deleteStockStatus(const QString &moveId, const QString &updatedAt)
{
    // Marks the move and keeps its row, but does not recount the item; the caller has to do that,
    // as writeItemLines() does.
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "updated_at = ? WHERE id = ?"),
        {updatedAt, moveId}, Q_FUNC_INFO);
}

int SQLHelper::permanentDeleteStockStatus(const QString &moveId, const QString &updatedAt)
{
    // Differs from deleteStockStatus() by the 'pDel' mark in storage_path. Here too the row stays
    // in the table and the recount is left to the caller.
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "storage_path = 'pDel', updated_at = ? WHERE id = ?"),
        {updatedAt, moveId}, Q_FUNC_INFO);
}

bool SQLHelper::permanentDeleteItemLines(const QList<ItemModel> &lines, const QString &updatedAt)
{
    // Opens no transaction of its own: if a line fails, the lines before it stay deleted unless
    // the caller holds a transaction around the call.
    for (const ItemModel &line : lines) {
        // A line without a stockId was never stored as a move, so there is nothing to delete.
        if (line.stockId.isEmpty())
            continue;
        const int moved = permanentDeleteStockStatus(line.stockId, updatedAt);
        if (moved < 0)
            return false;
        // The recount follows the delete so that it works on the moves as they now stand. With 0
        // rows changed the item's figures have not moved and the recount is skipped.
        if (moved > 0)
            recountItem(line.id, updatedAt);
    }
    return true;
}

// Brings the stored moves in line with the edited lines. A line with a stockId is deleted,
// relinked or updated in place; one without is inserted, unless it was removed again before
// saving. The first failure ends the loop with false, and earlier lines stay written unless the
// caller holds a transaction.
bool SQLHelper::writeItemLines(const QList<ItemModel> &lines, bool goodsIn, const QString &moveKey,
                               const QString &link, bool relink, const QString &source,
                               const QString &details, const QString &date, const QString &stamp)
{
    for (const ItemModel &line : lines) {
        const StockRows::LineTexts t = StockRows::lineTexts(line, goodsIn);
        // Stays 0 for a line that was added and removed before it was ever stored, so neither the
        // error test nor the recount below applies to it.
        int changed = 0;
        if (TextForm::isSet(line.stockId)) {
            if (line.isRemoved)
                changed = deleteStockStatus(line.stockId, stamp);
            else if (relink)
                changed = updateStockFromCash(line.stockId, t.stockIn, t.stockOut, t.rate, t.amount,
                                              t.subamount, details, date, stamp, link);
            else
                changed = updateStockFromLedger(line.stockId, t.stockIn, t.stockOut, t.rate,
                                                t.amount, t.subamount, details, date, stamp);
        } else if (!line.isRemoved) {
            // The move's fbId is built from the line's: "X" with moveKey "k1" gives "X/Stock/k1".
            // The offline id is made anew for each insert.
            const qint64 id = insertStock(line.id, t.stockIn, t.stockOut, t.rate, t.amount,
                                          t.subamount, details, date,
                                          line.fbId + QStringLiteral("/Stock/") + moveKey, stamp,
                                          link, source, ParentClass::newOfflineId());
            // insertStock() returns a row id, not a count of changed rows, so it is reduced to -1
            // or 1 for the tests that follow.
            changed = id < 0 ? -1 : 1;
        }
        if (changed < 0) {
            qCWarning(lcDb) << "stock line of item" << line.id << "not written";
            return false;
        }
        // An item that stands on two lines is recounted twice; the second time covers both moves,
        // so the last figures stored are the full ones.
        if (changed > 0)
            recountItem(line.id, stamp);
    }
    return true;
}

// Returns nothing: a failed recount is logged, and the move that led to it still counts as written
// for the caller.
void SQLHelper::recountItem(const QString &itemId, const QString &stamp)
{
    // The value as the item's ledger gives it, so that every device holding
    // the same moves holds the same value.
    const std::optional<double> onHand = calculateStock(itemId);
    const std::optional<double> value = StockValue::ofItem(itemId);
    // The order of the tests matters: both optionals are checked before they are dereferenced, so
    // a failed count writes nothing.
    if (!onHand || !value || updateStockValueWithTime(itemId, *value, *onHand, stamp) < 0)
        qCWarning(lcDb) << Q_FUNC_INFO << "item" << itemId << "not recounted";
}

QList<QVariantMap> SQLHelper::getItemDetail(const QString &moveId)
{
    // Both joins are inner, so a move whose item or business row is gone gives an empty list. The
    // aliases bName and bPhone keep the business apart from the item's name.
    return SqlExec::maps(
        QStringLiteral("SELECT d.*, i.name AS name, i.unit AS unit, b.name AS bName, "
                       "b.phone AS bPhone FROM ItemsDetail d "
                       "INNER JOIN Items i ON d.itemId = i.id "
                       "INNER JOIN Business b ON i.bId = b.id WHERE d.id = ?"),
        {moveId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockDetail(const QString &moveId)
{
    // local_path holds the fb_id of the transaction the move belongs to. The LEFT JOIN still
    // returns a move without one, with tId and customer_id NULL.
    return SqlExec::maps(
        QStringLiteral("SELECT d.*, t.id AS tId, t.customer_id AS customer_id FROM ItemsDetail d "
                       "LEFT JOIN Transactions t ON t.fb_id = d.local_path WHERE d.id = ?"),
        {moveId}, Q_FUNC_INFO);
}

qint64 SQLHelper::getItemsCount(const QString &link)
{
    // The alias d is needed because live() is given that name to build its condition on.
    auto query = SqlExec::run(
        QStringLiteral("SELECT COUNT(*) FROM ItemsDetail d WHERE d.local_path = ? AND ")
            + StockRows::live(QStringLiteral("d")),
        {link}, Q_FUNC_INFO);
    // -1 means the count failed; a link that no live move carries gives 0.
    if (!query || !query->next())
        return -1;
    return query->value(0).toLongLong();
}

bool SQLHelper::deleteDuplicateStock()
{
    // With the setting off nothing is read or deleted, and the result is true, as skipping is not
    // a failure.
    if (!AppSharedPref::getboll(QStringLiteral("doubleEntries")))
        return true;
    // Every row of an fbId group that has more than one row (NULL fbIds form
    // one group), deleted rows included.
    auto query = SqlExec::run(
        QStringLiteral("SELECT id, ImagesCount, fbId FROM ItemsDetail WHERE id NOT IN "
                       "(SELECT MAX(id) FROM ItemsDetail GROUP BY fbId) "
                       "UNION SELECT id, ImagesCount, fbId FROM ItemsDetail WHERE id NOT IN "
                       "(SELECT MIN(id) FROM ItemsDetail GROUP BY fbId) "
                       "ORDER BY fbId, ImagesCount DESC, id"),
        {}, Q_FUNC_INFO);
    if (!query)
        return false;
    QList<qint64> extra;
    int selected = 0;
    // group starts out null, so without this flag a first row with a NULL fbId would seem to
    // continue a group and be deleted, though it is the one to keep.
    bool first = true;
    QVariant group;
    while (query->next()) {
        ++selected;
        const QVariant fbId = query->value(2);
        // Rows of a group stand together thanks to ORDER BY fbId, so comparing with the row before
        // is enough. The isNull() test keeps NULL apart from an empty fbId, since both give an
        // empty text.
        const bool sameGroup = !first && fbId.isNull() == group.isNull()
                               && (fbId.isNull() || fbId.toString() == group.toString());
        // The first row of each group stays: the one with the highest ImagesCount, or the lowest
        // id if they tie. If rows 3, 7 and 9 share an fbId with counts 1, 2 and 1, they arrive as
        // 7, 3, 9; 7 is kept, 3 and 9 go.
        if (sameGroup)
            extra.append(query->value(0).toLongLong());
        group = fbId;
        first = false;
    }
    // All deletes share one transaction, and commit() is reached only after the last of them has
    // succeeded.
    TransactionGuard guard;
    if (!guard.isActive())
        return false;
    for (const qint64 id : extra) {
        if (SqlExec::change(QStringLiteral("DELETE FROM ItemsDetail WHERE id = ?"), {id},
                            Q_FUNC_INFO)
            < 0)
            return false;
    }
    if (!guard.commit())
        return false;
    // Logs rows deleted over rows selected, 2/3 for a single group of three.
    qCDebug(lcDb).noquote() << QStringLiteral("ItemsDetail %1/%2").arg(extra.size()).arg(selected);
    return true;
}
