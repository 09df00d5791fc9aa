// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "ledgerrows.h"
#include "refusedrows.h"
#include "sqlexec.h"

#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

#include <QDebug>
#include <QHash>

namespace {

// A NULL isDeleted counts as live. The column carries no table alias, so this text suits
// statements that read CashRegister alone; getCashRegisterEntries2 joins in another table's rows
// and writes the test out with its alias.
const QString kLive = QStringLiteral("coalesce(isDeleted, 0) = 0");
// Live entries whose amounts read by the one amount rule: an entry either of
// whose amounts is refused counts in no sum, as it shows in no list.
const QString &liveReadable()
{
    // NOT is put straight in front of the text from cashAmountsSql, so that text must stay a
    // single term; a bare "a OR b" there would have only its first half negated.
    static const QString sql = kLive + QStringLiteral(" AND NOT ") + RefusedRows::cashAmountsSql();
    return sql;
}

// The same condition for the entries of one business. Entries whose amounts
// are refused are rare and have a partial index of their own: the amounts are
// tested one by one only when the business has some, as that test costs
// several times the sums themselves.
QString liveReadableOf(const QString &businessId, const char *where)
{
    // SQLite fails a statement whose INDEXED BY index is missing or cannot serve it, instead of
    // scanning the table. A partial index serves only if the WHERE clause implies the index's own
    // condition, so rewording kLive or cashAmountsSql can make this count fail.
    auto refused = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM CashRegister INDEXED BY "
                                               "idx_CashRegister_refused WHERE businessId = ? AND ")
                                    + kLive + QStringLiteral(" AND ") + RefusedRows::cashAmountsSql(),
                                {businessId}, where);
    // The short condition is used only after a successful count of exactly 0. A failed count falls
    // back to the full test, so an error here costs time and does not change a sum.
    const bool none = refused && refused->next() && refused->value(0).toLongLong() == 0;
    return none ? kLive : liveReadable();
}

// The two amounts of a stored entry by the one amount rule; nothing, with a
// warning the first time the entry is met, when either is refused.
struct CashAmounts
{
    // Balances in this code are out minus in: with in = 30 and out = 100 the balance is 70.
    double in = 0;
    double out = 0;
};

// The id serves the warning only. Runs once per row in the list builders, so it has to stay cheap
// for readable entries.
std::optional<CashAmounts> amountsOf(const QVariant &id, const QVariant &cashIn,
                                     const QVariant &cashOut, const char *where)
{
    const auto in = LedgerRows::decimal(cashIn);
    const auto out = LedgerRows::decimal(cashOut);
    // Both amounts or neither: counting the readable half of an entry would move a balance by an
    // amount that the SQL sums leave out.
    if (in && out)
        return CashAmounts{*in, *out};
    if (RefusedRows::first("CashRegister", id.toLongLong()))
        qCWarning(lcDb).noquote() << where << "entry with an unreadable amount left out, id"
                                  << TextForm::ofSql(id);
    return std::nullopt;
}

// The condition "column starts with ?" with its values: a range the index can
// use, and the exact substr test that treats "_" and "%" as plain characters.
struct Prefix
{
    // The marks are positional, so the values must be bound at the place where the text stands in
    // the statement. There are four values with the range and two without, so callers append the
    // list as a whole.
    QString sql;
    QVariantList values;
};

// The column name goes into the text and must be a literal; the prefix is bound. With a range, the
// result is "entryDate >= ? AND entryDate < ? AND substr(entryDate, 1, length(?)) = ?" with the
// values prefix, end, prefix, prefix.
Prefix startsWith(const QString &column, const QString &prefix)
{
    Prefix p;
    const QString end = SqlExec::prefixEnd(prefix);
    // An empty end means there is no upper bound to give. The substr test then decides alone: the
    // same rows, found without the range.
    if (!end.isEmpty()) {
        p.sql = column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ? AND ");
        p.values = {prefix, end};
    }
    p.sql += QStringLiteral("substr(") + column + QStringLiteral(", 1, length(?)) = ?");
    p.values << prefix << prefix;
    return p;
}

// Running totals over the entries `from` (a FROM and WHERE clause) selects, in
// date order. An entry whose amount is refused is left out, as the SQL sums of
// the balance leave it out.
QList<CashModel> runningTotals(const QString &from, const QVariantList &values, const char *where)
{
    QList<CashModel> records;
    // A record is large: size the list once (the count reads the index alone).
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) ") + from, values, where);
        count && count->next())
        records.reserve(count->value(0).toLongLong());
    // The count above and this statement share `from` and its values. ORDER BY is added here, so
    // `from` must bring no ordering or grouping of its own.
    auto query = SqlExec::run(QStringLiteral("SELECT id, cashIN, cashOUT ") + from
                                  + QStringLiteral(" ORDER BY entryDate"),
                              values, where);
    if (!query)
        return {};
    double in = 0;
    double out = 0;
    while (query->next()) {
        const auto amounts = amountsOf(query->value(0), query->value(1), query->value(2), where);
        // A skipped entry adds no record, so the list may end up shorter than the count; reserve()
        // set only the capacity.
        if (!amounts)
            continue;
        in += amounts->in;
        out += amounts->out;
        // With an entry of out 100 followed by one of in 30, the records hold (in 0, out 100,
        // difference 100) and (in 30, out 100, difference 70). The last record therefore carries
        // the totals of the whole selection.
        CashModel &record = records.emplaceBack();
        record.runningIn = in;
        record.runningOut = out;
        record.runningDifference = out - in;
    }
    return records;
}

// Zero and negative amounts give a null string, so the side of an entry that was not used shows as
// blank rather than as 0.
QString amountText(double value)
{
    return value > 0 ? TextForm::amount(value) : QString();
}

} // namespace

// ---- Single entries --------------------------------------------------------

qint64 SQLHelper::insertCashEntry(const QString &businessId, const QString &entryDate,
                                  double cashIn, double cashOut, const QString &details,
                                  const QString &fbId, const QString &createdAt,
                                  const QString &localPath, const QString &offlineId)
{
    // A stored row that collides on a unique column is deleted and this one takes its place.
    // isSynced, isEdited and isDeleted are not named, so they get the table's defaults; createdAt
    // also serves as the first updated_at.
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO CashRegister (businessId, entryDate, cashIN, "
                       "cashOUT, details, fb_id, created_at, updated_at, local_path, "
                       "serverTime, offlineId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
        {businessId, entryDate, cashIn, cashOut, details, fbId, createdAt, createdAt, localPath,
         offlineId},
        Q_FUNC_INFO);
}

// Finds the entry by row id and rewrites its link in local_path. Setting isDeleted to 0 means that
// editing a deleted entry brings it back into the lists.
int SQLHelper::updateCashEntryWithUser(const QString &entryId, double cashIn, double cashOut,
                                       const QString &entryDate, const QString &details,
                                       const QString &updatedAt, const QString &localPath)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET cashIN = ?, cashOUT = ?, details = ?, "
                       "entryDate = ?, updated_at = ?, local_path = ?, isSynced = 0, "
                       "isEdited = 1, isDeleted = 0 WHERE id = ?"),
        {cashIn, cashOut, details, entryDate, updatedAt, localPath, entryId}, Q_FUNC_INFO);
}

// Finds the entry by record path, for callers that hold no row id, and leaves local_path alone so
// the link to the other book survives the edit. It too revives a deleted entry.
int SQLHelper::updateCashEntry(const QString &fbId, double cashIn, double cashOut,
                               const QString &details, const QString &entryDate,
                               const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET cashIN = ?, cashOUT = ?, details = ?, "
                       "entryDate = ?, updated_at = ?, isSynced = 0, isEdited = 1, "
                       "isDeleted = 0 WHERE fb_id = ?"),
        {cashIn, cashOut, details, entryDate, updatedAt, fbId}, Q_FUNC_INFO);
}

// Changes the link and the edit marks alone; amounts, date and deletion state stay. A null path is
// stored as '', the form that getSingleCashEntries treats as no link. The result of the change is
// not passed on.
void SQLHelper::updateCashLocalPath(const QString &entryId, const QString &localPath,
                                    const QString &updatedAt)
{
    SqlExec::change(QStringLiteral("UPDATE OR REPLACE CashRegister SET local_path = ?, "
                                   "updated_at = ?, isSynced = 0, isEdited = 1 WHERE id = ?"),
                    {TextForm::nullToEmpty(localPath), updatedAt, entryId}, Q_FUNC_INFO);
}

// The row stays in the table with isDeleted = 1, which takes it out of whatever tests kLive.
// storage_path is kept, unlike in the permanent forms below, which write 'pDel' there.
int SQLHelper::deleteCashEntry(const QString &entryId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET isSynced = 0, isEdited = 0, "
                       "isDeleted = 1, updated_at = ? WHERE id = ?"),
        {updatedAt, entryId}, Q_FUNC_INFO);
}

int SQLHelper::permanentDeleteCashEntry(const QString &entryId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET isSynced = 0, isEdited = 0, "
                       "isDeleted = 1, storage_path = 'pDel', updated_at = ? WHERE id = ?"),
        {updatedAt, entryId}, Q_FUNC_INFO);
}

// Does the same as permanentDeleteCashEntry but finds the entry by record path instead of row id.
int SQLHelper::deleteCashEntryFromTrans(const QString &fbId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET isSynced = 0, isEdited = 0, "
                       "isDeleted = 1, storage_path = 'pDel', updated_at = ? WHERE fb_id = ?"),
        {updatedAt, fbId}, Q_FUNC_INFO);
}

// Differs from the two deletions above in setting isEdited to 1 and in overwriting local_path,
// which cuts the entry's link to its ledger row.
int SQLHelper::deleteCashEntryFromInvoice(const QString &fbId, const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE CashRegister SET isSynced = 0, isEdited = 1, "
                       "isDeleted = 1, storage_path = 'pDel', local_path = 'pDel', "
                       "updated_at = ? WHERE fb_id = ?"),
        {updatedAt, fbId}, Q_FUNC_INFO);
}

// The left join keeps an entry without a ledger row, with tId and coustmer_id NULL. The key is
// spelled "coustmer_id" in the result, so readers must use that spelling; tId has its own name so
// that it does not clash with the id from c.*.
QList<QVariantMap> SQLHelper::getSingleCashEntries(const QString &entryId)
{
    // An entry without a link must not pair with a ledger row whose path is empty.
    return SqlExec::maps(
        QStringLiteral("SELECT c.*, t.customer_id AS coustmer_id, t.id AS tId "
                       "FROM CashRegister c LEFT JOIN Transactions t "
                       "ON t.fb_id = c.local_path AND c.local_path <> '' "
                       "WHERE c.id = ?"),
        {entryId}, Q_FUNC_INFO);
}

QString SQLHelper::getCashId(const QString &fbId)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT id FROM CashRegister WHERE fb_id = ? ORDER BY id LIMIT 1"), {fbId},
        Q_FUNC_INFO);
    // A missing entry and a failed read both give the text "null", not a null QString. Callers
    // have to compare with that text, as a test for an empty string lets it through. With several
    // rows on one path, the lowest id is returned.
    if (!query || !query->next())
        return QStringLiteral("null");
    return query->value(0).isNull() ? QString() : SqlExec::text(*query, QStringLiteral("id"));
}

// ---- Rows of other books that hang on a cash entry -------------------------

int SQLHelper::updateTrxCash(const QString &trxFbId, const QString &amount,
                             const QString &subamount, const QString &notes, const QString &date,
                             const QString &updatedAt)
{
    // The ledger row is found by its own record path. Its local_path is not written, so an
    // existing link stays, while isDeleted = 0 revives a row that was marked as deleted.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Transactions SET amount = ?, subamount = ?, notes = ?, "
                       "date = ?, updated_at = ?, isSynced = 0, isEdited = 1, isDeleted = 0 "
                       "WHERE fb_id = ?"),
        {amount, subamount, notes, date, updatedAt, trxFbId}, Q_FUNC_INFO);
}

// Here the ledger row is named by its own fb_id and marked with isEdited = 1. The method below
// goes by the link in local_path and writes isEdited = 0. Both empty local_path, so a later search
// by that link no longer finds the row.
int SQLHelper::permanentDeleteTransactionStatusFromCah(const QString &trxFbId,
                                                       const QString &updatedAt)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Transactions SET isSynced = 0, isEdited = 1, "
                       "isDeleted = 1, storage_path = 'pDel', local_path = '', updated_at = ? "
                       "WHERE fb_id = ?"),
        {updatedAt, trxFbId}, Q_FUNC_INFO);
}

/*!
    Marks every ledger entry linked to the cash entry as permanently deleted.
    The callers give no time, so the current storage time is written: an empty
    updated_at would sort the entries first and tell the service nothing.
*/
int SQLHelper::permanentDeleteBothTransactionStatusFromCash(const QString &cashFbId)
{
    // One statement may change several rows; it is atomic on its own.
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Transactions SET isSynced = 0, isEdited = 0, "
                       "isDeleted = 1, storage_path = 'pDel', local_path = '', updated_at = ? "
                       "WHERE local_path = ?"),
        {ParentClass::current_date_time(), cashFbId}, Q_FUNC_INFO);
}

// Ten values fill ten marks in order, with moveId last for the WHERE clause. isDeleted is not
// written, so unlike updateCashEntry this does not revive a deleted row.
int SQLHelper::updateStockFromCash(const QString &moveId, const QString &stockIn,
                                   const QString &stockOut, const QString &rate,
                                   const QString &amount, const QString &subamount,
                                   const QString &details, const QString &entryDate,
                                   const QString &updatedAt, const QString &localPath)
{
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE ItemsDetail SET stockIN = ?, stockOUT = ?, "
                       "unitPrice = ?, amount = ?, subamount = ?, details = ?, entryDate = ?, "
                       "updated_at = ?, local_path = ?, isSynced = 0, isEdited = 1 WHERE id = ?"),
        {stockIn, stockOut, rate, amount, subamount, details, entryDate, updatedAt, localPath,
         moveId},
        Q_FUNC_INFO);
}

// ---- Balances and day lists ------------------------------------------------

double SQLHelper::getBalanceTillDate(const QString &businessId, const QString &moment)
{
    // total() gives 0.0 over no rows, where sum() would give NULL, so an empty book has the
    // balance 0. Dates compare as text: a moment of "2024-03-05" leaves out "2024-03-05 10:00:00",
    // which is longer and sorts after it, so pass the time as well to include that day.
    auto query = SqlExec::run(QStringLiteral("SELECT total(cashOUT) - total(cashIN) "
                                             "FROM CashRegister WHERE businessId = ? AND ")
                                  + liveReadableOf(businessId, Q_FUNC_INFO)
                                  + QStringLiteral(" AND entryDate <= ?"),
                              {businessId, moment}, Q_FUNC_INFO);
    // A failed read also ends as 0 and cannot be told from a balance of zero.
    if (!query || !query->next())
        return 0;
    return query->value(0).toDouble();
}

// The totals start at 0 for the day and carry nothing over from earlier days. kLive is enough here
// because runningTotals drops refused amounts itself, with a warning that the SQL condition could
// not give.
QList<CashModel> SQLHelper::getCashReport(const QString &businessId, const QString &day)
{
    const Prefix onDay = startsWith(QStringLiteral("entryDate"), day);
    // The business id is bound first because its mark stands before those of the date condition.
    return runningTotals(QStringLiteral("FROM CashRegister WHERE businessId = ? AND ") + kLive
                             + QStringLiteral(" AND ") + onDay.sql,
                         QVariantList{businessId} + onDay.values, Q_FUNC_INFO);
}

// The balance is in the last record and the count is the size of the list. An empty list means no
// readable entry up to the moment, or a failed statement.
QList<CashModel> SQLHelper::getBalanceAndCount(const QString &businessId, const QString &moment)
{
    return runningTotals(QStringLiteral("FROM CashRegister WHERE businessId = ? AND ") + kLive
                             + QStringLiteral(" AND entryDate <= ?"),
                         {businessId, moment}, Q_FUNC_INFO);
}

namespace {

// `columns` of the live entries whose date starts with `day`, one row per
// record path, oldest first; a row whose amounts are refused is left out.
QList<QVariantMap> liveEntries(const QString &columns, const QString &businessId, const QString &day,
                               const char *where)
{
    const Prefix onDay = startsWith(QStringLiteral("entryDate"), day);
    // With GROUP BY fb_id, SQLite takes the other columns of a group from one of its rows, so the
    // id and both amounts belong together. Which row that is remains open when a path occurs more
    // than once.
    QList<QVariantMap> rows =
        SqlExec::maps(QStringLiteral("SELECT ") + columns
                          + QStringLiteral(" FROM CashRegister WHERE businessId = ? AND ") + kLive
                          + QStringLiteral(" AND ") + onDay.sql
                          + QStringLiteral(" GROUP BY fb_id ORDER BY entryDate"),
                      QVariantList{businessId} + onDay.values, where);
    // The filter reads id, cashIN and cashOUT by name, so `columns` must include all three. It
    // runs after the grouping and therefore judges the one row kept for a path.
    rows.removeIf([where](const QVariantMap &row) {
        return !amountsOf(row.value(QStringLiteral("id")), row.value(QStringLiteral("cashIN")),
                          row.value(QStringLiteral("cashOUT")), where);
    });
    return rows;
}

} // namespace

QList<QVariantMap> SQLHelper::getCashRegisterEntriesBG(const QString &businessId,
                                                       const QString &day)
{
    return liveEntries(QStringLiteral("*"), businessId, day, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getCashStatementEntries(const QString &businessId,
                                                      const QString &day)
{
    // cashIN, cashOUT and id must stay in this list even if a caller stops showing them, because
    // liveEntries tests them.
    return liveEntries(QStringLiteral("id, entryDate, details, cashIN, cashOUT, local_path"),
                       businessId, day, Q_FUNC_INFO);
}

QString SQLHelper::getFirstAndLastEntry(const QString &businessId)
{
    // This text is used in both subqueries, which is why the business id is bound twice below.
    const QString live = QStringLiteral("FROM CashRegister WHERE businessId = ? AND ") + kLive;
    auto query = SqlExec::run(QStringLiteral("SELECT (SELECT entryDate ") + live
                                  + QStringLiteral(" ORDER BY entryDate LIMIT 1), "
                                                   "(SELECT entryDate ")
                                  + live + QStringLiteral(" ORDER BY entryDate DESC LIMIT 1)"),
                              {businessId, businessId}, Q_FUNC_INFO);
    // Subqueries without a matching row give NULL, so a book with no live entries still returns
    // one row; the null test turns it into an empty string.
    if (!query || !query->next() || query->value(0).isNull())
        return QString();
    // The first ten characters are the day. Entries from "2024-01-03 09:15:00" to "2024-03-05
    // 18:00:00" give "2024-01-03,2024-03-05"; a book with a single entry gives the same day twice.
    const QString first = query->value(0).toString().trimmed().left(10);
    const QString last = query->value(1).toString().trimmed().left(10);
    return first + u',' + last;
}

/*!
    The detailed report's rows, with the linked party's name looked up in the
    same query (a bank party gives its account number): the report of a large
    book costs one statement, not one per entry.
*/
QList<CashModel> SQLHelper::getCashRegisterEntries2(const QString &businessId)
{
    // Cuts the party's path out of the link. In "P7/Transactions/T3" the marker starts at position
    // 3, so substr takes 2 characters and gives "P7". A link without the marker is used whole.
    static const QString partyPath = QStringLiteral(
        "CASE WHEN instr(c.local_path, '/Transactions/') > 0 "
        "THEN substr(c.local_path, 1, instr(c.local_path, '/Transactions/') - 1) "
        "ELSE c.local_path END");
    // The lookup runs only for links that contain "Transactions"; other entries get a NULL
    // partyName. When several parties share a path, the one with the highest id gives the name.
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT c.id, c.entryDate, c.details, c.cashIN, c.cashOUT, "
                       "CASE WHEN instr(c.local_path, 'Transactions') > 0 THEN "
                       "(SELECT CASE WHEN p.type = 2 THEN p.phone ELSE p.name END "
                       "FROM Clients p WHERE p.fb_id = ")
            + partyPath
            + QStringLiteral(" ORDER BY p.id DESC LIMIT 1) END AS partyName "
                             "FROM CashRegister c WHERE c.businessId = ? AND coalesce(c.isDeleted, 0) = 0 "
                             "GROUP BY c.fb_id ORDER BY c.entryDate"),
        {businessId}, Q_FUNC_INFO);

    QList<CashModel> records;
    records.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        const auto amounts = amountsOf(row.value(QStringLiteral("id")), row.value(QStringLiteral("cashIN")),
                                       row.value(QStringLiteral("cashOUT")), Q_FUNC_INFO);
        if (!amounts)
            continue;
        CashModel record;
        const QString entryDate = row.value(QStringLiteral("entryDate")).toString();
        record.entryDate = entryDate;
        record.dateText =
            ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListTime, entryDate);
        // Only the text forms of the amounts are set; the numeric cashIn and cashOut of these
        // records keep their defaults, so sums must not be taken from them.
        record.cashInText = amountText(amounts->in);
        record.cashOutText = amountText(amounts->out);
        // The stored details text also carries the bill, so it is split before display; writing it
        // to the record unsplit would leave record.bill empty.
        const LedgerRows::Notes notes =
            LedgerRows::splitNotes(row.value(QStringLiteral("details")).toString());
        record.details = notes.details;
        record.bill = notes.bill;
        const QVariant name = row.value(QStringLiteral("partyName"));
        // An entry with no linked party, or whose party is not found, gets a null name and still
        // appears in the report.
        record.setName(name.isNull() ? QString() : name.toString());
        records.append(record);
    }
    return records;
}

/*!
    The cash book's day list of a period, from one statement: the sums of the
    live entries before the first day, then one row per day that has entries.
    Days without entries are filled in here, so a month costs one query however
    many entries the book holds.
*/
QList<CashModel> SQLHelper::getCashDayList(const QString &businessId, const QString &firstDay,
                                           const QString &lastDay)
{
    QList<CashModel> records;
    const DatePattern dayPattern(TextForm::kStorageDay);
    const auto first = dayPattern.parse(firstDay);
    const auto last = dayPattern.parse(lastDay);
    // A day that cannot be parsed gives an empty list, the same answer as a reversed period and a
    // failed query below.
    if (!first || !last)
        return records;
    const QDate firstDate = first->date();
    const QDate lastDate = last->date();
    if (lastDate < firstDate)
        return records;
    // The bounds are formatted again from the parsed dates, so they have the same form as the day
    // keys used in the loop below.
    const QString from = dayPattern.format(firstDate);
    // An exclusive bound past all texts that begin with the last day. Comparing with "<=" and the
    // bare day would lose the entries that carry a time, since they sort after it.
    const QString afterLast = SqlExec::prefixEnd(dayPattern.format(lastDate));

    // Determined once and used in both halves of the statement, so the opening sums and the day
    // rows follow the same rule on refused amounts.
    const QString readable = liveReadableOf(businessId, Q_FUNC_INFO);
    // The first half has no GROUP BY, so it gives one row even when nothing precedes the period,
    // with both totals 0. The five values follow the marks: business and first day, then business,
    // first day and the end bound.
    auto query = SqlExec::run(
        QStringLiteral("SELECT NULL AS day, 0 AS n, total(cashIN) AS cin, total(cashOUT) AS cout "
                       "FROM CashRegister WHERE businessId = ? AND ")
            + readable
            + QStringLiteral(" AND entryDate < ? "
                             "UNION ALL "
                             "SELECT substr(entryDate, 1, 10), count(*), total(cashIN), "
                             "total(cashOUT) FROM CashRegister WHERE businessId = ? AND ")
            + readable
            + QStringLiteral(" AND entryDate >= ? AND entryDate < ? "
                             "GROUP BY substr(entryDate, 1, 10)"),
        {businessId, from, businessId, from, afterLast}, Q_FUNC_INFO);
    if (!query)
        return records;

    double balance = 0;
    struct Day
    {
        // The order of these fields must match the braces in days.insert below, which fill them by
        // position: count, in, out.
        qint64 count = 0;
        double in = 0;
        double out = 0;
    };
    QHash<QString, Day> days;
    while (query->next()) {
        // A NULL day marks the opening row. A day row cannot have one, because entryDate >= ?
        // rejects NULL dates. The test does not rely on row order, which UNION ALL does not
        // promise.
        if (query->value(0).isNull()) {
            balance = query->value(3).toDouble() - query->value(2).toDouble();
            continue;
        }
        days.insert(query->value(0).toString(), {query->value(1).toLongLong(),
                                                 query->value(2).toDouble(),
                                                 query->value(3).toDouble()});
    }

    // These two cover the period alone and start at 0, while balance already holds out minus in of
    // everything before the first day.
    double runningIn = 0;
    double runningOut = 0;
    // Both ends belong to the period, hence the 1: from 1 to 31 March daysTo gives 30 and the list
    // gets 31 records.
    records.reserve(firstDate.daysTo(lastDate) + 1);
    for (QDate date = firstDate; date <= lastDate; date = date.addDays(1)) {
        const QString key = dayPattern.format(date);
        CashModel record;
        record.entryDate = key;
        record.dateText =
            ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kReportDate, key);
        // The key has to equal the first ten characters of entryDate as the statement cut them;
        // any other day format would make each day look empty.
        const auto it = days.constFind(key);
        if (it == days.cend()) {
            // qint64(0) keeps the type the same as the count stored for a day with entries.
            record.value = qint64(0);
            record.runningDifference = 0.0;
        } else {
            record.value = it->count;
            record.cashIn = it->in;
            record.cashOut = it->out;
            // This is the difference of the day itself, although the same field accumulates in
            // runningTotals; here the accumulated figure is in balance.
            record.runningDifference = it->out - it->in;
            runningIn += it->in;
            runningOut += it->out;
            balance += it->out - it->in;
        }
        record.runningIn = runningIn;
        record.runningOut = runningOut;
        // With an opening balance of 50, a day of out 100 and in 30 ends at 120, and an empty day
        // after it repeats 120 with running totals of 30 in and 100 out.
        record.balance = balance;
        records.append(record);
    }
    return records;
}
