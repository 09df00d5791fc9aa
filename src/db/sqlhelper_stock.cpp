// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "numbertexts.h"
#include "dblog.h"
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "sqlexec.h"
#include "transactionguard.h"

#include <appsharedpref.h>
#include <initials.h>
#include <parentclass.h>
#include <session.h>
#include <textform.h>

#include <QDebug>
#include <QHash>
#include <QSqlRecord>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

constexpr double kLowStock = 6.0;

const QString kNull = QStringLiteral("null");

// Float sums of moves that cancel out can leave 1e-15 instead of 0; dividing by
// that would blow the average up, so figures within noise of 0 are 0, and a
// non-finite figure never survives.
double settled(double value)
{
    if (!std::isfinite(value) || std::fabs(value) < 1e-9)
        return 0.0;
    return value;
}

// A column read as a decimal through its text form; nothing when it does not read.
std::optional<double> decimal(const QVariant &value)
{
    bool ok = false;
    const double number = TextForm::ofSql(value).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString text(const QVariantMap &row, const QString &column)
{
    return SqlExec::text(row, column);
}

bool isEmptyLink(const QString &link)
{
    return link.isEmpty() || link == kNull;
}

// A null QString binds as SQL NULL; the text columns want the empty text.
QString orEmpty(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Details carry the bill number after the bill suffix; NULL and "null" are none.
LedgerRows::Notes splitDetails(const QVariant &value)
{
    return LedgerRows::splitNotes(TextForm::nullToEmpty(TextForm::ofSql(value)));
}

// Live rows: isDeleted NULL or 0.
QString live(const QString &table)
{
    return QStringLiteral("IFNULL(%1.isDeleted, 0) = 0").arg(table);
}

// Every live item of the business with the sums of its live moves, made by the
// database in one grouped sub-query.
const QString &itemListQuery()
{
    static const QString sql = QStringLiteral(
        "SELECT i.*, IFNULL(s.sumOut, 0) AS totalOut, IFNULL(s.sumIn, 0) AS totalIn, "
        "IFNULL(s.sumAmount, 0) AS totalAmount, IFNULL(s.sumSubamount, 0) AS totalSubamount "
        "FROM Items i LEFT JOIN ("
        "  SELECT itemId, SUM(stockOUT) AS sumOut, SUM(stockIN) AS sumIn, "
        "  SUM(amount) AS sumAmount, SUM(subamount) AS sumSubamount "
        "  FROM ItemsDetail d WHERE %1 "
        "  AND itemId IN (SELECT id FROM Items WHERE bId = ?) GROUP BY itemId"
        ") s ON s.itemId = i.id "
        "WHERE i.bId = ? AND %2")
                                  .arg(live(QStringLiteral("d")), live(QStringLiteral("i")));
    return sql;
}

// A price as the lists hand it on: its text form, "0.0" for NULL, "" or "null".
std::optional<QString> priceText(const QVariantMap &row, const QString &column)
{
    QString price = text(row, column);
    if (price.isEmpty() || price == kNull)
        price = QStringLiteral("0.0");
    if (!decimal(price))
        return std::nullopt;
    return price;
}

// The fields every item list shares; nothing when a price does not read.
std::optional<ItemModel> itemRow(const QVariantMap &row)
{
    ItemModel item;
    item.id = text(row, QStringLiteral("id"));
    item.name = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("name")));
    item.unit = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("unit")));
    const auto cost = priceText(row, QStringLiteral("costPrice"));
    const auto selling = priceText(row, QStringLiteral("sellingPrice"));
    const auto in = decimal(row.value(QStringLiteral("totalIn")));
    const auto out = decimal(row.value(QStringLiteral("totalOut")));
    if (!cost || !selling || !in || !out)
        return std::nullopt;
    item.costPrice = *cost;
    item.sellingPrice = *selling;
    item.fbId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fbId")));
    item.updatedAt = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("updated_at")));
    item.initials = Initials::ofItem(row.value(QStringLiteral("name")));
    const double qty = settled(*in - *out);
    item.qty = qty;
    item.qtyText = TextForm::decimalPattern(std::fabs(qty));
    return item;
}

enum class StockValueRule { ZeroWhenUnreadable, OnlyNullIsZero };

QList<ItemModel> itemList(const QString &businessId, StockValueRule rule, bool lowOnly,
                          const char *where)
{
    QList<ItemModel> items;
    const QList<QVariantMap> rows = SqlExec::maps(itemListQuery(), {businessId, businessId}, where);
    for (const QVariantMap &row : rows) {
        auto item = itemRow(row);
        const QVariant stored = row.value(QStringLiteral("stockValue"));
        std::optional<double> value = decimal(stored);
        if (!value && (rule == StockValueRule::ZeroWhenUnreadable || stored.isNull()))
            value = 0.0;
        if (!item || !value) {
            qCWarning(lcDb) << where << "an item's numbers do not read";
            return {};
        }
        if (lowOnly && item->qty.toDouble() >= kLowStock)
            continue;
        item->value = *value;
        items.append(*item);
    }
    return items;
}

// The current row of a move query, its columns found by name once: a long
// report reads each value by its index instead of building a map per row.
class MoveRow
{
public:
    explicit MoveRow(const QSqlQuery &query)
        : m_query(query)
    {
        const QSqlRecord record = query.record();
        // A name that comes twice reads its last column, as a column map would.
        QHash<QString, int> columns;
        for (int i = 0; i < record.count(); ++i)
            columns.insert(record.fieldName(i), i);
        const auto at = [&columns](const char *name) {
            return columns.value(QString::fromLatin1(name), -1);
        };
        id = at("id");
        bId = at("bId");
        name = at("name");
        unit = at("unit");
        qty = at("qty");
        entryDate = at("entryDate");
        details = at("details");
        localPath = at("local_path");
        storagePath = at("storage_path");
        fbId = at("fbId");
        amount = at("amount");
        subamount = at("subamount");
        stockOUT = at("stockOUT");
        stockIN = at("stockIN");
        unitPrice = at("unitPrice");
        imageCount = at("ImageCount");
        createdAt = at("created_at");
        updatedAt = at("updated_at");
        partyName = at("partyName");
    }

    // An absent column reads as no value, as a map without the key gives.
    QVariant value(int column) const { return column < 0 ? QVariant() : m_query.value(column); }
    QString text(int column) const { return TextForm::ofSql(value(column)); }
    QString textOrEmpty(int column) const { return TextForm::ofSqlOrEmpty(value(column)); }

    int id, bId, name, unit, qty, entryDate, details, localPath, storagePath, fbId;
    int amount, subamount, stockOUT, stockIN, unitPrice, imageCount, createdAt, updatedAt;
    int partyName;

private:
    const QSqlQuery &m_query;
};

// The texts of one long list's quantities and values, read as SQLite gives them.
class ValueTexts
{
public:
    QString text(const QVariant &value)
    {
        if (value.metaType().id() != QMetaType::Double)
            return TextForm::ofSql(value);
        return m_reals.text(value.toDouble());
    }

private:
    NumberTexts<&TextForm::ofReal> m_reals;
};

// A column read as a decimal through its text form, as decimal() reads it,
// without making the text of a number.
std::optional<double> decimalOf(const QVariant &value)
{
    const auto number = SqlExec::decimal(value);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// The running figures of a ledger or report row that every builder shares.
void fillMoveBasics(CommonModel &model, const MoveRow &row)
{
    model.id = row.text(row.id);
    model.businessId = row.text(row.bId);
    model.name = row.text(row.name);
    model.date = row.text(row.entryDate);
    const LedgerRows::Notes split = splitDetails(row.value(row.details));
    model.details = split.details;
    model.bill = split.bill;
    model.localPath = row.text(row.localPath);
    model.storagePath = row.text(row.storagePath);
}

// The party of a ledger-entry link: the Clients row whose record path is the
// link's part before "/Transactions/" (deleted parties included), looked up by
// the database in the same query rather than once per row.
const QString &partyNameColumn()
{
    static const QString sql = QStringLiteral(
        "CASE WHEN instr(d.local_path, 'Transactions') > 0 THEN IFNULL(("
        "  SELECT c.name FROM Clients c WHERE c.fb_id = CASE"
        "    WHEN instr(d.local_path, '/Transactions/') > 0"
        "    THEN substr(d.local_path, 1, instr(d.local_path, '/Transactions/') - 1)"
        "    ELSE d.local_path END LIMIT 1), '') END AS partyName");
    return sql;
}

// Listing rule of the item ledger and the one-item report: of consecutive moves
// on the same entry only the first is listed; unlinked moves always are.
bool listedAfter(const QString &link, QString &previous)
{
    if (isEmptyLink(link))
        return true;
    if (link == previous)
        return false;
    previous = link;
    return true;
}

struct MoveNumbers
{
    double out = 0;
    double in = 0;
    double amount = 0;
    double subamount = 0;
    double unitPrice = 0;
    qint64 imageCount = -1;
};

std::optional<MoveNumbers> moveNumbers(const MoveRow &row)
{
    const auto out = decimalOf(row.value(row.stockOUT));
    const auto in = decimalOf(row.value(row.stockIN));
    const auto amount = decimalOf(row.value(row.amount));
    const auto subamount = decimalOf(row.value(row.subamount));
    const auto unitPrice = decimalOf(row.value(row.unitPrice));
    // The digits of a whole number read back as that number.
    const QVariant count = row.value(row.imageCount);
    bool countOk = false;
    qint64 imageCount = 0;
    if (count.metaType().id() == QMetaType::LongLong || count.metaType().id() == QMetaType::Int) {
        imageCount = count.toLongLong();
        countOk = true;
    } else {
        imageCount = TextForm::ofSql(count).toLongLong(&countOk);
    }
    if (!out || !in || !amount || !subamount || !unitPrice || !countOk)
        return std::nullopt;
    return MoveNumbers{*out, *in, *amount, *subamount, *unitPrice, imageCount};
}

// The report rows of getAllItemsData and getItemsReport: OUT moves valued at
// their stored amount, running quantity and value over the rows of the query
// (empty when it failed). `expected` sizes the list when given.
QList<CommonModel> reportRows(std::optional<QSqlQuery> query, qint64 expected, bool lowOnly,
                              bool ledgerListing, const char *where)
{
    if (!query)
        return {};
    QList<CommonModel> listed;
    if (expected > 0)
        listed.reserve(expected);
    const MoveRow row(*query);
    ValueTexts numberTexts;
    double quantity = 0;
    double value = 0;
    QString previous;
    while (query->next()) {
        const auto numbers = moveNumbers(row);
        std::optional<double> cachedQty = 0.0;
        if (lowOnly)
            cachedQty = decimalOf(row.value(row.qty));
        if (!numbers || !cachedQty) {
            qCWarning(lcDb) << where << "a move's numbers do not read";
            return {};
        }
        if (numbers->out > 0)
            value = settled(value - numbers->amount);
        else
            value = settled(value + numbers->subamount);
        quantity = settled(quantity - numbers->out + numbers->in);

        const QString localPath = row.text(row.localPath);
        bool isListed = true;
        if (ledgerListing)
            isListed = listedAfter(localPath, previous);
        else if (lowOnly)
            isListed = *cachedQty < kLowStock;
        if (!isListed)
            continue;

        // Filled in place: a row is large, and a business has many moves.
        CommonModel &model = listed.emplaceBack();
        fillMoveBasics(model, row);
        model.fbKey = row.text(row.fbId);
        model.amount = numberTexts.text(row.value(row.amount));
        model.subamount = numberTexts.text(row.value(row.subamount));
        model.stockOUT = numberTexts.text(row.value(row.stockOUT));
        model.stockIN = numberTexts.text(row.value(row.stockIN));
        model.imageCount = numbers->imageCount;
        model.amountValue = numbers->out;
        model.subamountValue = numbers->in;
        model.runningGave = numbers->amount;
        model.runningGot = numbers->subamount;
        model.unitPrice = numbers->unitPrice;
        model.createdAt = row.text(row.createdAt);
        model.updatedAt = row.text(row.updatedAt);
        model.value = numbers->out > 0 ? numbers->amount : numbers->subamount;
        model.runningBalance = quantity;
        model.balance = value;
        if (ledgerListing && model.localPath.contains(QLatin1String("Transactions")))
            model.owner = row.textOrEmpty(row.partyName);
    }
    return listed;
}

} // namespace

qint64 SQLHelper::insertItem(qint64 businessId, const QString &name, const QString &unit,
                             double costPrice, double sellingPrice, const QString &fbId,
                             const QString &createdAt, const QString &offlineId)
{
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
    if (!qty)
        return -1;
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Items SET name = ?, unit = ?, qty = ?, updated_at = ?, "
                       "costPrice = ?, sellingPrice = ?, isEdited = 1, isSynced = 0 WHERE id = ?"),
        {name, unit, *qty, updatedAt, costPrice, sellingPrice, itemId}, Q_FUNC_INFO);
}

int SQLHelper::updateItemImage(const QString &itemId, const QString &photoPath)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET local_path = ?, storage_path = '', isSynced = 0, "
                       "isEdited = 1 WHERE id = ?"),
        {photoPath, itemId}, Q_FUNC_INFO);
}

int SQLHelper::deleteItem(const QString &itemId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Items SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "updated_at = ? WHERE id = ?"),
        {updatedAt, itemId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getSingleItem(const QString &itemId)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM Items WHERE id = ?"), {itemId},
                         Q_FUNC_INFO);
}

namespace {

// One column of the item: "" for NULL, nothing without the item. The column
// names are fixed literals of the callers below.
std::optional<QString> itemColumn(const QString &itemId, const QString &column,
                                  const char *where)
{
    auto query = SqlExec::run(QStringLiteral("SELECT %1 FROM Items WHERE id = ?").arg(column),
                              {itemId}, where);
    if (!query || !query->next())
        return std::nullopt;
    const QVariant value = query->value(0);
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

int SQLHelper::updateStockValueWithTime(const QString &itemId, double stockValue, double qty,
                                        const QString &updatedAt)
{
    if (!std::isfinite(stockValue) || !std::isfinite(qty)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "non-finite figure refused";
        return -1;
    }
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Items SET stockValue = ?, qty = ?, updated_at = ?, "
                       "isEdited = 1, isSynced = 0 WHERE id = ?"),
        {settled(stockValue), settled(qty), updatedAt, itemId}, Q_FUNC_INFO);
}

qint64 SQLHelper::insertStock(const QString &itemId, const QString &stockIn,
                              const QString &stockOut, const QString &rate,
                              const QString &amount, const QString &subamount,
                              const QString &details, const QString &entryDate,
                              const QString &fbId, const QString &createdAt,
                              const QString &link, const QString &source,
                              const QString &offlineId)
{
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
    SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET local_path = ?, source = 'Invoice', updated_at = ?, "
                       "isEdited = 1, isSynced = 0 WHERE id = ?"),
        {isEmptyLink(link) ? QStringLiteral("") : link, updatedAt, moveId}, Q_FUNC_INFO);
}

int SQLHelper::deleteStockStatus(const QString &moveId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "updated_at = ? WHERE id = ?"),
        {updatedAt, moveId}, Q_FUNC_INFO);
}

int SQLHelper::permanentDeleteStockStatus(const QString &moveId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE ItemsDetail SET isSynced = 0, isEdited = 0, isDeleted = 1, "
                       "storage_path = 'pDel', updated_at = ? WHERE id = ?"),
        {updatedAt, moveId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getItemDetail(const QString &moveId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT d.*, i.name AS name, i.unit AS unit, b.name AS bName, "
                       "b.phone AS bPhone FROM ItemsDetail d "
                       "INNER JOIN Items i ON d.itemId = i.id "
                       "INNER JOIN Business b ON i.bId = b.id WHERE d.id = ?"),
        {moveId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getStockDetail(const QString &moveId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT d.*, t.id AS tId, t.customer_id AS customer_id FROM ItemsDetail d "
                       "LEFT JOIN Transactions t ON t.fb_id = d.local_path WHERE d.id = ?"),
        {moveId}, Q_FUNC_INFO);
}

qint64 SQLHelper::getItemsCount(const QString &link)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT COUNT(*) FROM ItemsDetail d WHERE d.local_path = ? AND ")
            + live(QStringLiteral("d")),
        {link}, Q_FUNC_INFO);
    if (!query || !query->next())
        return -1;
    return query->value(0).toLongLong();
}

void SQLHelper::deleteDuplicateStock()
{
    if (!AppSharedPref::getboll(QStringLiteral("doubleEntries")))
        return;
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
        return;
    QList<qint64> extra;
    int selected = 0;
    bool first = true;
    QVariant group;
    while (query->next()) {
        ++selected;
        const QVariant fbId = query->value(2);
        const bool sameGroup = !first && fbId.isNull() == group.isNull()
                               && (fbId.isNull() || fbId.toString() == group.toString());
        if (sameGroup)
            extra.append(query->value(0).toLongLong());
        group = fbId;
        first = false;
    }
    TransactionGuard guard;
    if (!guard.isActive())
        return;
    for (const qint64 id : extra) {
        if (SqlExec::change(QStringLiteral("DELETE FROM ItemsDetail WHERE id = ?"), {id},
                            Q_FUNC_INFO)
            < 0)
            return;
    }
    if (guard.commit())
        qCDebug(lcDb).noquote() << QStringLiteral("ItemsDetail %1/%2").arg(extra.size()).arg(selected);
}

QList<ItemModel> SQLHelper::getItems(const QString &businessId)
{
    return itemList(businessId, StockValueRule::ZeroWhenUnreadable, false, Q_FUNC_INFO);
}

QList<ItemModel> SQLHelper::getlowStockItems(const QString &businessId)
{
    return itemList(businessId, StockValueRule::OnlyNullIsZero, true, Q_FUNC_INFO);
}

QList<ItemModel> SQLHelper::getItemsWithSelected(const QString &businessId,
                                                 const QString &direction,
                                                 const QString &addBackMode,
                                                 const QString &entryMode)
{
    const bool out = direction == QLatin1String("out");
    const bool editing = entryMode == QLatin1String("edit")
                         && !ParentClass::selectedItems.isEmpty();
    const QList<QVariantMap> rows = SqlExec::maps(itemListQuery(), {businessId, businessId},
                                                  Q_FUNC_INFO);
    QList<ItemModel> items;
    for (const QVariantMap &row : rows) {
        auto item = itemRow(row);
        const QVariant price = row.value(out ? QStringLiteral("sellingPrice")
                                             : QStringLiteral("costPrice"));
        const auto rate = decimal(price);
        if (!item || !rate) {
            qCWarning(lcDb) << Q_FUNC_INFO << "an item's numbers do not read";
            return {};
        }
        item->unitPrice = *rate;
        if (editing) {
            const auto line = std::find_if(ParentClass::selectedItems.cbegin(),
                                           ParentClass::selectedItems.cend(),
                                           [&](const ItemModel &picked) {
                                               return picked.id == item->id;
                                           });
            if (line != ParentClass::selectedItems.cend()) {
                item->isSelected = true;
                item->stockId = line->stockId;
                item->stockFbId = line->stockFbId;
                const auto lineRate = decimal(line->unitPrice);
                const auto lineValue = decimal(line->value);
                if (!line->pickedQty || !lineRate || !lineValue) {
                    qCWarning(lcDb) << Q_FUNC_INFO << "a picked line's numbers do not read";
                } else {
                    item->pickedQty = *line->pickedQty;
                    item->unitPrice = *lineRate;
                    item->value = *lineValue;
                    // The edited entry's own OUT move still counts in the sums;
                    // give its quantity back to the entry that holds it.
                    if (out && addBackMode == QLatin1String("edit"))
                        item->qty = settled(item->qty.toDouble() + *line->pickedQty);
                }
            }
        }
        items.append(*item);
    }
    return items;
}

QList<ItemModel> SQLHelper::getSelectedItems(const QString &link)
{
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.costPrice AS costPrice, "
                       "i.sellingPrice AS sellingPrice, i.unit AS unit, i.fbId AS itemFbId "
                       "FROM ItemsDetail d LEFT JOIN Items i ON i.id = d.itemId "
                       "WHERE d.local_path = ? AND ")
            + live(QStringLiteral("d")),
        {link}, Q_FUNC_INFO);
    QList<ItemModel> lines;
    for (const QVariantMap &row : rows) {
        const auto rate = decimal(row.value(QStringLiteral("unitPrice")));
        const auto amount = decimal(row.value(QStringLiteral("amount")));
        const auto subamount = decimal(row.value(QStringLiteral("subamount")));
        const auto in = decimal(row.value(QStringLiteral("stockIN")));
        const auto out = decimal(row.value(QStringLiteral("stockOUT")));
        if (!rate || !amount || !subamount || !in || !out) {
            qCDebug(lcDb) << "Stock Exception " << "move" << text(row, QStringLiteral("id"))
                     << "numbers do not read";
            continue;
        }
        ItemModel line;
        line.id = text(row, QStringLiteral("itemId"));
        line.name = text(row, QStringLiteral("name"));
        line.unit = text(row, QStringLiteral("unit"));
        line.costPrice = text(row, QStringLiteral("costPrice"));
        line.sellingPrice = text(row, QStringLiteral("sellingPrice"));
        line.fbId = text(row, QStringLiteral("itemFbId"));
        line.stockFbId = text(row, QStringLiteral("fbId"));
        line.stockId = text(row, QStringLiteral("id"));
        line.unitPrice = *rate;
        line.initials = Initials::ofItem(row.value(QStringLiteral("name")));
        line.value = *amount > 0 ? *amount : *subamount;
        const double qty = *in + *out;
        line.qty = qty;
        line.pickedQty = qty;
        line.qtyText = TextForm::decimalPattern(std::fabs(qty));
        line.isSelected = true;
        lines.append(line);
    }
    return lines;
}

std::optional<double> SQLHelper::calculateStock(const QString &itemId)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT IFNULL(SUM(stockIN), 0), IFNULL(SUM(stockOUT), 0) "
                       "FROM ItemsDetail d WHERE d.itemId = ? AND ")
            + live(QStringLiteral("d")),
        {itemId}, Q_FUNC_INFO);
    if (!query || !query->next())
        return std::nullopt;
    const auto in = decimal(query->value(0));
    const auto out = decimal(query->value(1));
    if (!in || !out)
        return std::nullopt;
    return settled(*in - *out);
}

double SQLHelper::remainingQty(const QString &itemId)
{
    return calculateStock(itemId).value_or(0.0);
}

double SQLHelper::calculateStockValue()
{
    return 0.0;
}

void SQLHelper::updateStockValue(const QString &itemId, double stockValue, double qty)
{
    if (!std::isfinite(stockValue) || !std::isfinite(qty)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "non-finite figure refused";
        return;
    }
    SqlExec::change(QStringLiteral("UPDATE OR REPLACE Items SET stockValue = ?, qty = ?, "
                                   "isEdited = 1, isSynced = 0 WHERE id = ?"),
                    {settled(stockValue), settled(qty), itemId}, Q_FUNC_INFO);
}

QList<CommonModel> SQLHelper::getSingleItemData(const QString &itemId)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit, %1 "
                       "FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                       "WHERE d.itemId = ? AND %2 ORDER BY d.entryDate ASC")
            .arg(partyNameColumn(), live(QStringLiteral("d"))),
        {itemId}, Q_FUNC_INFO);
    if (!query || !query->next())
        return {};
    const MoveRow row(*query);

    QStringList photos;
    const QString businessFbId = getBusinessFbId(Session::businessId);
    // An empty prefix would match every business's photos.
    if (!isEmptyLink(businessFbId))
        photos = getBusinessImages(businessFbId);

    double average = 0;
    double value = 0;
    double quantity = 0;
    double totalIn = 0;
    double totalOut = 0;
    QString previous;
    QList<CommonModel> listed;
    do {
        const auto numbers = moveNumbers(row);
        if (!numbers) {
            qCWarning(lcDb) << Q_FUNC_INFO << "a move's numbers do not read";
            return {};
        }
        const double out = numbers->out;
        const double in = numbers->in;
        totalOut = settled(totalOut + out);
        totalIn = settled(totalIn + in);

        CommonModel model;
        fillMoveBasics(model, row);
        model.currency = row.text(row.unit);
        model.amount = row.text(row.stockOUT);
        model.subamount = row.text(row.stockIN);
        model.amountValue = out;
        model.subamountValue = in;
        // Sales leave at the average cost of the stock they take from.
        if (out > 0) {
            model.value = average * out;
            model.unitPrice = average;
            value = settled(value - average * out);
        } else {
            model.value = numbers->subamount;
            model.unitPrice = numbers->unitPrice;
            value = settled(value + numbers->subamount);
        }
        quantity = settled(quantity - out + in);
        average = quantity == 0 ? 0.0 : settled(value / quantity);
        model.runningGave = totalOut;
        model.runningGot = totalIn;
        model.runningBalance = quantity;
        model.balance = value;

        model.imageCount = numbers->imageCount;
        const QString moveFbId = row.text(row.fbId);
        const bool hasLink = !isEmptyLink(model.localPath);
        for (const QString &photo : std::as_const(photos)) {
            if ((!isEmptyLink(moveFbId) && photo.contains(moveFbId))
                || (hasLink && photo.contains(model.localPath))) {
                model.imageCount = 1;
                break;
            }
        }

        if (!listedAfter(model.localPath, previous))
            continue;
        if (model.localPath.contains(QLatin1String("Transactions")))
            model.owner = row.textOrEmpty(row.partyName);
        listed.append(model);
    } while (query->next());
    return listed;
}

QList<CommonModel> SQLHelper::getAllItemsData(const QString &businessId,
                                              const QString &stockFilter)
{
    const QString moves = QStringLiteral("FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                                         "WHERE i.bId = ? AND %1 AND %2")
                              .arg(live(QStringLiteral("d")), live(QStringLiteral("i")));
    const bool lowOnly = stockFilter == QLatin1String("low");
    // A report row is large: size the whole list once (the count reads the
    // indexes alone). The low-stock list is far shorter and grows as it goes.
    qint64 expected = 0;
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) ") + moves, {businessId},
                                  Q_FUNC_INFO);
        !lowOnly && count && count->next())
        expected = count->value(0).toLongLong();
    return reportRows(SqlExec::run(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, "
                                                  "i.unit AS unit, i.qty AS qty ")
                                       + moves + QStringLiteral(" ORDER BY d.entryDate ASC"),
                                   {businessId}, Q_FUNC_INFO),
                      expected, lowOnly, false, Q_FUNC_INFO);
}

QList<CommonModel> SQLHelper::getItemsReport(const QString &itemId)
{
    return reportRows(
        SqlExec::run(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit, %1 "
                                    "FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                                    "WHERE d.itemId = ? AND %2 ORDER BY d.entryDate ASC")
                         .arg(partyNameColumn(), live(QStringLiteral("d"))),
                     {itemId}, Q_FUNC_INFO),
        0, false, true, Q_FUNC_INFO);
}
