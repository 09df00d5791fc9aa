// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "numbertexts.h"
#include "dblog.h"
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "pagereader.h"
#include "refusedrows.h"
#include "sqlexec.h"
#include "stockrows.h"
#include "stockvalue.h"

#include <initials.h>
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

// A stored figure by the one amount rule every book reads amounts by.
std::optional<double> decimal(const QVariant &value)
{
    return LedgerRows::decimal(value);
}

// Moves of `table` (an ItemsDetail alias) whose figures all read by the
// one amount rule: a move with a refused figure counts in no sum, as it
// shows in no list.
QString readableMove(const QString &table)
{
    QStringList columns;
    for (const char *column : {"stockIN", "stockOUT", "amount", "subamount", "unitPrice"})
        columns.append(table + u'.' + QLatin1String(column));
    return QStringLiteral("NOT ") + RefusedRows::anyOfSql(columns);
}

QString text(const QVariantMap &row, const QString &column)
{
    return SqlExec::text(row, column);
}

// Details carry the bill number after the bill suffix; NULL and "null" are none.
LedgerRows::Notes splitDetails(const QVariant &value)
{
    return LedgerRows::splitNotes(TextForm::nullToEmpty(TextForm::ofSql(value)));
}

// The condition of the all-items report's moves: the business's live moves of
// its live items (Items as i, ItemsDetail as d; the business id bound first).
QString ofLiveItems()
{
    return QStringLiteral("WHERE i.bId = ? AND %1 AND %2")
        .arg(StockRows::live(QStringLiteral("d")), StockRows::live(QStringLiteral("i")));
}

// Whether every live move of the business's live items holds its figures as
// plain numbers, which no amount rule refuses: the partial index of odd moves
// holds none of them. Nothing on a database error.
std::optional<bool> figuresPlainOf(const QString &businessId, const char *where)
{
    auto odd = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Items i CROSS JOIN ItemsDetail d INDEXED BY "
                                           "idx_ItemsDetail_odd_figures ON d.itemId = i.id ")
                                + ofLiveItems() + QStringLiteral(" AND NOT ")
                                + StockRows::plainFigures(QStringLiteral("d.")),
                            {businessId}, where);
    if (!odd || !odd->next())
        return std::nullopt;
    return odd->value(0).toLongLong() == 0;
}

// Every live item of the business with the sums of its live moves, made by the
// database in one grouped sub-query. Testing every move's figures costs
// several times the sums: when all are plain (figuresPlainOf), none is tested.
const QString &itemListQuery(bool figuresPlain)
{
    static const auto sqlOf = [](const QString &readable) { return QStringLiteral(
        "SELECT i.*, IFNULL(s.sumOut, 0) AS totalOut, IFNULL(s.sumIn, 0) AS totalIn, "
        "IFNULL(s.sumAmount, 0) AS totalAmount, IFNULL(s.sumSubamount, 0) AS totalSubamount "
        "FROM Items i LEFT JOIN ("
        "  SELECT itemId, SUM(stockOUT) AS sumOut, SUM(stockIN) AS sumIn, "
        "  SUM(amount) AS sumAmount, SUM(subamount) AS sumSubamount "
        "  FROM ItemsDetail d WHERE %1 AND %3 "
        "  AND itemId IN (SELECT id FROM Items WHERE bId = ?) GROUP BY itemId"
        ") s ON s.itemId = i.id "
        "WHERE i.bId = ? AND %2")
                                  .arg(StockRows::live(QStringLiteral("d")), StockRows::live(QStringLiteral("i")),
                                       readable); };
    static const QString tested = sqlOf(readableMove(QStringLiteral("d")));
    static const QString plain = sqlOf(QStringLiteral("1"));
    return figuresPlain ? plain : tested;
}

// That query for the business; the one that tests every move when the odd
// moves could not be counted.
const QString &itemListQueryFor(const QString &businessId, const char *where)
{
    return itemListQuery(figuresPlainOf(businessId, where).value_or(false));
}

// A price as the lists hand it on: its text form, "0.0" for NULL, "" or "null".
std::optional<QString> priceText(const QVariantMap &row, const QString &column)
{
    QString price = text(row, column);
    if (price.isEmpty() || price == StockRows::kNull)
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
    const double qty = StockRows::settled(*in - *out);
    item.qty = qty;
    item.qtyText = TextForm::decimalPattern(std::fabs(qty));
    return item;
}

enum class StockValueRule { ZeroWhenUnreadable, OnlyNullIsZero };

// Nothing when the query fails or a number does not read.
std::optional<QList<ItemModel>> itemList(const QString &businessId, StockValueRule rule,
                                         bool lowOnly, const char *where)
{
    QList<ItemModel> items;
    const auto rows = SqlExec::checkedMaps(itemListQueryFor(businessId, where), {businessId, businessId},
                                           where);
    if (!rows)
        return std::nullopt;
    for (const QVariantMap &row : *rows) {
        auto item = itemRow(row);
        const QVariant stored = row.value(QStringLiteral("stockValue"));
        std::optional<double> value = decimal(stored);
        if (!value && (rule == StockValueRule::ZeroWhenUnreadable || stored.isNull()))
            value = 0.0;
        if (!item || !value) {
            if (RefusedRows::first("Items", row.value(QStringLiteral("id")).toLongLong()))
                qCWarning(lcDb) << where << "an item's numbers do not read, id"
                                << row.value(QStringLiteral("id")).toLongLong();
            return std::nullopt;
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

// A stored figure of a move by the one amount rule.
std::optional<double> decimalOf(const QVariant &value)
{
    return LedgerRows::decimal(value);
}

// Whether the move's warning is still to be logged: once per move.
bool firstRefusal(const MoveRow &row)
{
    return RefusedRows::first("ItemsDetail", row.value(row.id).toLongLong());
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
    if (StockRows::isEmptyLink(link))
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

struct ReadMove
{
    MoveNumbers numbers;
    double cachedQty = 0; // the item's, read only for the low-stock report
};

// A move's figures; nothing (logged once) when they do not read.
std::optional<ReadMove> readMove(const MoveRow &row, bool lowOnly, const char *where)
{
    const auto numbers = moveNumbers(row);
    std::optional<double> cachedQty = 0.0;
    if (lowOnly)
        cachedQty = decimalOf(row.value(row.qty));
    if (!numbers || !cachedQty) {
        if (firstRefusal(row))
            qCWarning(lcDb) << where << "move" << row.text(row.id) << "skipped: its numbers do not read";
        return std::nullopt;
    }
    return ReadMove{*numbers, *cachedQty};
}

// A report row's own fields, all but its running figures and its party.
void fillReportRow(CommonModel &model, const MoveRow &row, const MoveNumbers &numbers,
                   ValueTexts &numberTexts)
{
    fillMoveBasics(model, row);
    model.fbKey = row.text(row.fbId);
    model.amount = numberTexts.text(row.value(row.amount));
    model.subamount = numberTexts.text(row.value(row.subamount));
    model.stockOUT = numberTexts.text(row.value(row.stockOUT));
    model.stockIN = numberTexts.text(row.value(row.stockIN));
    model.imageCount = numbers.imageCount;
    model.amountValue = numbers.out;
    model.subamountValue = numbers.in;
    model.runningGave = numbers.amount;
    model.runningGot = numbers.subamount;
    model.unitPrice = numbers.unitPrice;
    model.createdAt = row.text(row.createdAt);
    model.updatedAt = row.text(row.updatedAt);
    model.value = numbers.out > 0 ? numbers.amount : numbers.subamount;
}

// The report rows of getAllItemsData and getItemsReport: OUT moves valued at
// their stored amount, running quantity and value over the rows of the query
// (empty when it failed; a move whose numbers do not read is left out).
// `expected` sizes the list when given.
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
        // One bad move costs its own row, not the whole report; it counts in
        // neither running figure.
        const auto read = readMove(row, lowOnly, where);
        if (!read)
            continue;
        const MoveNumbers *numbers = &read->numbers;
        if (numbers->out > 0)
            value = StockRows::settled(value - numbers->amount);
        else
            value = StockRows::settled(value + numbers->subamount);
        quantity = StockRows::settled(quantity - numbers->out + numbers->in);

        const QString localPath = row.text(row.localPath);
        bool isListed = true;
        if (ledgerListing)
            isListed = listedAfter(localPath, previous);
        else if (lowOnly)
            isListed = read->cachedQty < kLowStock;
        if (!isListed)
            continue;

        // Filled in place: a row is large, and a business has many moves.
        CommonModel &model = listed.emplaceBack();
        fillReportRow(model, row, *numbers, numberTexts);
        model.runningBalance = quantity;
        model.balance = value;
        if (ledgerListing && model.localPath.contains(QLatin1String("Transactions")))
            model.owner = row.textOrEmpty(row.partyName);
    }
    return listed;
}

bool isLowStock(const QString &stockFilter)
{
    return stockFilter == QLatin1String("low");
}

// A move whose figures (and, for the low-stock report, its item's cached qty)
// all read as SQLite holds them: the aggregate sums these from the figures
// index alone, and tests the rest (texts, blanks, NULLs: a few, if any) one by
// one by the readers' own rules.
QString plainMove(bool lowOnly)
{
    const QString figures = StockRows::plainFigures(QStringLiteral("d."));
    if (!lowOnly)
        return figures;
    return u'(' + figures + QStringLiteral(" AND (") + StockRows::plainFigure(QStringLiteral("i.qty"))
           + QStringLiteral("))");
}

// The photo count the readers also read, which is not in the figures index:
// the moves whose count is not a whole number have an index of their own.
const QString kOddPhotoCount = QStringLiteral("typeof(d.ImageCount) <> 'integer'");

// Whether a move of readable figures passes the report's in / out filter.
bool passesMoveFilter(const QString &moveFilter, double in, double out)
{
    if (moveFilter == QLatin1String("in"))
        return in > 0;
    if (moveFilter == QLatin1String("out"))
        return out > 0;
    return true;
}

// A move's figures and whether the report lists it at all: nothing for one
// whose numbers do not read (logged once) or, in the low-stock report, whose
// item holds 6 or more.
std::optional<MoveNumbers> listedMove(const MoveRow &row, bool lowOnly, const char *where)
{
    const auto read = readMove(row, lowOnly, where);
    if (!read || (lowOnly && read->cachedQty >= kLowStock))
        return std::nullopt;
    return read->numbers;
}

} // namespace

QList<ItemModel> SQLHelper::getItems(const QString &businessId)
{
    return readItems(businessId).value_or(QList<ItemModel>());
}

std::optional<QList<ItemModel>> SQLHelper::readItems(const QString &businessId)
{
    return itemList(businessId, StockValueRule::ZeroWhenUnreadable, false, Q_FUNC_INFO);
}

QList<ItemModel> SQLHelper::getlowStockItems(const QString &businessId)
{
    return itemList(businessId, StockValueRule::OnlyNullIsZero, true, Q_FUNC_INFO)
        .value_or(QList<ItemModel>());
}

QList<ItemModel> SQLHelper::getItemsWithSelected(const QString &businessId,
                                                 const QString &direction,
                                                 const QString &addBackMode,
                                                 const QString &entryMode,
                                                 const QList<ItemModel> &lines)
{
    const bool out = direction == QLatin1String("out");
    const bool editing = entryMode == QLatin1String("edit") && !lines.isEmpty();
    const QList<QVariantMap> rows = SqlExec::maps(itemListQueryFor(businessId, Q_FUNC_INFO),
                                                  {businessId, businessId}, Q_FUNC_INFO);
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
            const auto line = std::find_if(lines.cbegin(), lines.cend(),
                                           [&](const ItemModel &picked) {
                                               return picked.id == item->id;
                                           });
            if (line != lines.cend()) {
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
                        item->qty = StockRows::settled(item->qty.toDouble() + *line->pickedQty);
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
            + StockRows::live(QStringLiteral("d")),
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
            + StockRows::live(QStringLiteral("d")) + QStringLiteral(" AND ")
            + readableMove(QStringLiteral("d")),
        {itemId}, Q_FUNC_INFO);
    if (!query || !query->next())
        return std::nullopt;
    const auto in = decimal(query->value(0));
    const auto out = decimal(query->value(1));
    if (!in || !out)
        return std::nullopt;
    return StockRows::settled(*in - *out);
}

double SQLHelper::remainingQty(const QString &itemId)
{
    return calculateStock(itemId).value_or(0.0);
}

double SQLHelper::calculateStockValue()
{
    return 0.0;
}

QList<CommonModel> SQLHelper::getSingleItemData(const QString &itemId)
{
    return getItemLedger(itemId).rows;
}

SQLHelper::ItemLedger SQLHelper::getItemLedger(const QString &itemId)
{
    ItemLedger ledger;
    auto query = SqlExec::run(
        QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit, %1 "
                       "FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                       "WHERE d.itemId = ? AND %2 ORDER BY %3")
            .arg(partyNameColumn(), StockRows::live(QStringLiteral("d")), StockValue::order()),
        {itemId}, Q_FUNC_INFO);
    if (!query)
        return ledger;
    if (!query->next()) {
        ledger.ok = true;
        return ledger;
    }
    const MoveRow row(*query);

    QStringList photos;
    const QString businessFbId = getBusinessFbId(Session::businessId);
    // An empty prefix would match every business's photos.
    if (!StockRows::isEmptyLink(businessFbId))
        photos = getBusinessImages(businessFbId);

    StockValue::AverageCost cost;
    double totalIn = 0;
    double totalOut = 0;
    QString previous;
    QList<CommonModel> listed;
    do {
        const auto numbers = moveNumbers(row);
        // One bad move costs its own row, as in the reports and the sums.
        if (!numbers) {
            if (firstRefusal(row))
                qCWarning(lcDb) << Q_FUNC_INFO << "move" << row.text(row.id) << "skipped: its numbers do not read";
            continue;
        }
        const double out = numbers->out;
        const double in = numbers->in;
        totalOut = StockRows::settled(totalOut + out);
        totalIn = StockRows::settled(totalIn + in);

        CommonModel model;
        fillMoveBasics(model, row);
        model.currency = row.text(row.unit);
        model.amount = row.text(row.stockOUT);
        model.subamount = row.text(row.stockIN);
        model.amountValue = out;
        model.subamountValue = in;
        const auto [moved, rate] = cost.take(out, in, numbers->subamount, numbers->unitPrice);
        model.value = moved;
        model.unitPrice = rate;
        model.runningGave = totalOut;
        model.runningGot = totalIn;
        model.runningBalance = cost.quantity;
        model.balance = cost.value;

        model.imageCount = numbers->imageCount;
        const QString moveFbId = row.text(row.fbId);
        const bool hasLink = !StockRows::isEmptyLink(model.localPath);
        for (const QString &photo : std::as_const(photos)) {
            if ((!StockRows::isEmptyLink(moveFbId) && photo.contains(moveFbId))
                || (hasLink && photo.contains(model.localPath))) {
                model.imageCount = 1;
                break;
            }
        }

        if (!listedAfter(model.localPath, previous))
            continue;
        if (model.localPath.contains(QLatin1String("Transactions")))
            model.owner = row.textOrEmpty(row.partyName);
        listed.append(std::move(model));
    } while (query->next());
    ledger.rows = std::move(listed);
    // After the last move, whether it is listed or not.
    ledger.stockInHand = StockRows::settled(totalIn - totalOut);
    ledger.stockValue = cost.value;
    ledger.ok = true;
    return ledger;
}

QList<CommonModel> SQLHelper::getAllItemsData(const QString &businessId,
                                              const QString &stockFilter)
{
    const QString moves = QStringLiteral("FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId ")
                          + ofLiveItems();
    const bool lowOnly = isLowStock(stockFilter);
    // A report row is large: size the whole list once (the count reads the
    // indexes alone). The low-stock list is far shorter and grows as it goes.
    qint64 expected = 0;
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) ") + moves, {businessId},
                                  Q_FUNC_INFO);
        !lowOnly && count && count->next())
        expected = count->value(0).toLongLong();
    return reportRows(SqlExec::run(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, "
                                                  "i.unit AS unit, i.qty AS qty ")
                                       + moves + QStringLiteral(" ORDER BY d.entryDate ASC, d.id ASC"),
                                   {businessId}, Q_FUNC_INFO),
                      expected, lowOnly, false, Q_FUNC_INFO);
}

QList<CommonModel> SQLHelper::getItemsReport(const QString &itemId)
{
    return reportRows(
        SqlExec::run(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit, %1 "
                                    "FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                                    "WHERE d.itemId = ? AND %2 ORDER BY d.entryDate ASC")
                         .arg(partyNameColumn(), StockRows::live(QStringLiteral("d"))),
                     {itemId}, Q_FUNC_INFO),
        0, false, true, Q_FUNC_INFO);
}

/*!
    The count and totals of the all-items report in one aggregate: the moves
    SQLite holds as plain numbers are summed there; the others (if any) are
    read again and taken by the readers' own rules, so the sums are those of
    the rows getAllItemsData lists through the same filter.
*/
std::optional<SQLHelper::StockReportSummary>
SQLHelper::getStockReportSummary(const QString &businessId, const QString &stockFilter,
                                 const QString &moveFilter)
{
    const bool lowOnly = isLowStock(stockFilter);
    QString pass = QStringLiteral("1");
    if (moveFilter == QLatin1String("in"))
        pass = QStringLiteral("d.stockIN > 0");
    else if (moveFilter == QLatin1String("out"))
        pass = QStringLiteral("d.stockOUT > 0");
    if (lowOnly)
        pass += QStringLiteral(" AND i.qty < 6");
    const QString plain = plainMove(lowOnly);
    // Item by item, their moves' figures from the index that holds them.
    const QString moves = QStringLiteral(" FROM Items i CROSS JOIN ItemsDetail d INDEXED BY "
                                         "idx_ItemsDetail_item_figures ON d.itemId = i.id ")
                          + ofLiveItems();
    // Testing every move's figures costs several times the sums: when the
    // partial index of odd moves holds none of the business's, all are plain.
    bool figuresPlain = false;
    if (!lowOnly) {
        const std::optional<bool> plainOnly = figuresPlainOf(businessId, Q_FUNC_INFO);
        if (!plainOnly)
            return std::nullopt;
        figuresPlain = *plainOnly;
    }
    auto sums = SqlExec::run(
        QStringLiteral("SELECT SUM(k), TOTAL(k * s_in), TOTAL(k * s_out), TOTAL(k * s_sub), "
                       "TOTAL(k * s_amount), SUM(1 - c) FROM (SELECT (%1 AND %2) AS k, %1 AS c, "
                       "d.stockIN AS s_in, d.stockOUT AS s_out, d.subamount AS s_sub, "
                       "d.amount AS s_amount")
                .arg(figuresPlain ? QStringLiteral("1") : plain, pass)
            + moves + u')',
        {businessId}, Q_FUNC_INFO);
    if (!sums || !sums->next())
        return std::nullopt;
    StockReportSummary summary;
    summary.moves = sums->value(0).toLongLong();
    summary.in = sums->value(1).toDouble();
    summary.out = sums->value(2).toDouble();
    summary.inValue = sums->value(3).toDouble();
    summary.outValue = sums->value(4).toDouble();
    const bool allPlain = sums->value(5).toLongLong() <= 0;
    const auto take = [&](const MoveNumbers &numbers, int sign) {
        summary.moves += sign;
        summary.in += sign * numbers.in;
        summary.out += sign * numbers.out;
        summary.inValue += sign * numbers.subamount;
        summary.outValue += sign * numbers.amount;
    };
    const QString columns = QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.qty AS qty, "
                                           "%1 AS plain, %2 AS passes")
                                .arg(plain, pass);
    // Plain figures beside a photo count that does not read: summed above,
    // though the readers leave the move out.
    auto odd = SqlExec::run(columns
                                + QStringLiteral(" FROM Items i CROSS JOIN ItemsDetail d INDEXED BY "
                                                 "idx_ItemsDetail_odd_count ON d.itemId = i.id ")
                                + ofLiveItems() + QStringLiteral(" AND ") + kOddPhotoCount,
                            {businessId}, Q_FUNC_INFO);
    if (!odd)
        return std::nullopt;
    const MoveRow oddRow(*odd);
    while (odd->next()) {
        if (!odd->value(QStringLiteral("plain")).toBool() || !odd->value(QStringLiteral("passes")).toBool())
            continue;
        const auto numbers = moveNumbers(oddRow);
        if (!numbers) {
            MoveNumbers summed;
            summed.in = odd->value(QStringLiteral("stockIN")).toDouble();
            summed.out = odd->value(QStringLiteral("stockOUT")).toDouble();
            summed.amount = odd->value(QStringLiteral("amount")).toDouble();
            summed.subamount = odd->value(QStringLiteral("subamount")).toDouble();
            take(summed, -1);
        }
    }
    if (allPlain)
        return summary;
    auto others = SqlExec::run(columns + moves + QStringLiteral(" AND NOT ") + plain, {businessId},
                               Q_FUNC_INFO);
    if (!others)
        return std::nullopt;
    const MoveRow row(*others);
    while (others->next()) {
        const auto numbers = listedMove(row, lowOnly, Q_FUNC_INFO);
        if (numbers && passesMoveFilter(moveFilter, numbers->in, numbers->out))
            take(*numbers, 1);
    }
    return summary;
}

std::optional<SQLHelper::Page<SQLHelper::StockReportKey>>
SQLHelper::getStockReportKeysNewest(const QString &businessId, const QString &stockFilter,
                                    const PageKey &before, int size)
{
    size = qMax(1, size);
    const bool lowOnly = isLowStock(stockFilter);
    Page<StockReportKey> page;
    page.next.date = before.date;
    page.next.id = before.id;
    page.lines.reserve(size);
    int read = 0;
    // Moves of one item share its name.
    QHash<qint64, QString> names;
    // The moves walk the date index backwards, each joined to its item by
    // the item's key.
    const auto readPart = [&](const QString &from, QVariantList values) {
        values.prepend(businessId);
        values << size - read;
        auto query = SqlExec::run(
            QStringLiteral("SELECT d.id, d.entryDate, d.itemId, d.stockIN, d.stockOUT, d.amount, "
                           "d.subamount, d.unitPrice, d.ImageCount, d.details, i.name AS name, "
                           "i.qty AS qty FROM ItemsDetail d INDEXED BY idx_ItemsDetail_entryDate "
                           "CROSS JOIN Items i ON i.id = d.itemId ")
                + ofLiveItems() + from
                + QStringLiteral(" ORDER BY d.entryDate DESC, d.id DESC LIMIT ?"),
            values, Q_FUNC_INFO);
        if (!query)
            return false;
        const MoveRow row(*query);
        while (query->next()) {
            ++read;
            page.next.id = query->value(0).toLongLong();
            page.next.date = query->value(1);
            const auto numbers = listedMove(row, lowOnly, Q_FUNC_INFO);
            if (!numbers)
                continue;
            StockReportKey &key = page.lines.emplaceBack();
            key.id = page.next.id;
            key.date = page.next.date;
            key.itemId = query->value(2).toLongLong();
            auto name = names.constFind(key.itemId);
            if (name == names.cend())
                name = names.insert(key.itemId, row.text(row.name));
            key.name = *name;
            key.details = splitDetails(row.value(row.details)).details;
            key.in = numbers->in;
            key.out = numbers->out;
            key.amount = numbers->amount;
            key.subamount = numbers->subamount;
        }
        return true;
    };
    if (!PageReader::readNewest(before.date, before.id, size, read, readPart,
                                QStringLiteral("d.entryDate"), QStringLiteral("d.id")))
        return std::nullopt;
    page.atEnd = read < size;
    return page;
}

QHash<qint64, CommonModel> SQLHelper::getStockReportRows(const QList<qint64> &ids)
{
    QHash<qint64, CommonModel> rows;
    if (ids.isEmpty())
        return rows;
    QVariantList values;
    const QString marks = SqlExec::idMarks(ids, values);
    auto query = SqlExec::run(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit "
                                             "FROM ItemsDetail d INNER JOIN Items i ON i.id = d.itemId "
                                             "WHERE d.id IN (")
                                  + marks + u')',
                              values, Q_FUNC_INFO);
    if (!query)
        return rows;
    const MoveRow row(*query);
    ValueTexts numberTexts;
    while (query->next()) {
        const auto numbers = moveNumbers(row);
        if (!numbers)
            continue;
        CommonModel model;
        fillReportRow(model, row, *numbers, numberTexts);
        rows.insert(query->value(0).toLongLong(), std::move(model));
    }
    return rows;
}
