// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "ledgerrows.h"
#include "partysumscache.h"
#include "refusedrows.h"
#include "pagereader.h"
#include "sqlexec.h"
#include "transactionguard.h"

#include <datepattern.h>
#include <initials.h>
#include <parentclass.h>
#include <session.h>
#include <textform.h>

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace {

const QString kLiveEntry = QStringLiteral("(t.isDeleted IS NULL OR t.isDeleted = 0)");

// The party list of a business in one grouped statement. The sums are grouped
// over the party ids alone and joined to the party rows afterwards: grouping
// with every party column in the select would copy those columns for each of
// the entries. The entries are read from the customer_id index, which carries
// the summed columns, so no table row of Transactions is touched; they are
// grouped as an inner read of the business's party ids, and a party without a
// live entry gets its zero sums in the outer join (an outer join inside the
// grouping costs a tenth more on a large book). The entry time is a plain (not
// aggregated) column, so SQLite hands over one live entry's time without
// comparing them all; the party's own updated_at, which every local save
// refreshes with the balance cache, carries the latest change.
// %1: the party columns to hand out; %2: the grouped sums (a table or a
// bracketed select); %3: further
// conditions on the parties outside it (`c.id`). The caller adds the order.
// An entry whose amounts the ledger refuses (LedgerRows::unreadableAmountsSql)
// adds nothing to the sums, so the list and the ledger agree.
const QString kPartyList = QStringLiteral(
    "SELECT %1, IFNULL(s.total_amount, 0.0) AS total_amount, "
    "IFNULL(s.total_subamount, 0.0) AS total_subamount, "
    "IFNULL(s.entryTime, c.updated_at) AS tUpdate, IFNULL(s.entries, 0) AS entries "
    "FROM Clients c LEFT JOIN %2 s ON s.partyId = c.id "
    "WHERE c.business_id = ?%3 AND (c.isDeleted IS NULL OR c.isDeleted = 0)");

// The same list over the sums the cache keeps, for the parties in an id range.
const QString kCachedSums = QStringLiteral("PartySumsCache");
const QString kRange = QStringLiteral(" AND c.id BETWEEN ? AND ?");

const QString kPartyListOrder = QStringLiteral(" ORDER BY c.name, c.id");

const QString kPartyListColumns = QStringLiteral(
    "c.id, c.type, c.name, c.phone, c.status, c.paydate, "
    "c.updated_at, c.local_path, c.storage_path, c.fb_id");

int s_partyListSumsReads = 0;

// The test of the entries the party list's sums leave out, for the business:
// whether its entries' amounts are tested one by one is decided here.
QString refusedTestOf(const QString &businessId)
{
    // Entries whose amounts do not read are rare and have a partial index of
    // their own: the amounts are tested one by one only when the business has
    // some, as that test costs several times the sums themselves.
    const QString unreadable = LedgerRows::unreadableAmountsSql();
    auto left = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions "
                                            "INDEXED BY idx_Transactions_refused "
                                            "WHERE customer_id IN (SELECT id FROM Clients WHERE business_id = ?) "
                                            "AND (isDeleted IS NULL OR isDeleted = 0) AND ")
                                 + unreadable,
                             {businessId}, Q_FUNC_INFO);
    const bool allRead = left && left->next() && left->value(0).toLongLong() == 0;
    return allRead ? QStringLiteral("0") : unreadable;
}

// The same, counted as a read of the whole list's sums.
QString partyListRefusedTest(const QString &businessId)
{
    ++s_partyListSumsReads;
    return refusedTestOf(businessId);
}

// The party list's rows of the parties in [from, to]: over the cache, its
// missing parties summed first; summed whole when the cache cannot be written.
std::optional<QSqlQuery> partyListRange(const QString &columns, const QString &businessId,
                                        const QString &refusedTest, qint64 from, qint64 to,
                                        const QString &order = QString())
{
    if (PartySumsCache::fill(businessId, from, to, refusedTest))
        return SqlExec::run(kPartyList.arg(columns, kCachedSums, kRange) + order,
                            {businessId, from, to}, Q_FUNC_INFO);
    const QString sums = PartySumsCache::sumsSql(
        refusedTest, QStringLiteral("SELECT id FROM Clients WHERE business_id = ? AND id BETWEEN ? AND ?"));
    return SqlExec::run(kPartyList.arg(columns, u'(' + sums + u')', kRange) + order,
                        {businessId, from, to, businessId, from, to}, Q_FUNC_INFO);
}

// As TextForm::ofSql, sharing the text already read when there is one.
QString storedText(const QVariant &value, const QString &orEmpty)
{
    return value.isNull() ? TextForm::ofSql(value) : orEmpty;
}

// The "Rs.12.5" form of the balance cache.
QString cacheText(double magnitude)
{
    return Session::currencyPrefix.trimmed() + u'.' + TextForm::amount(magnitude);
}

// A well-formed storage time gets the list pattern; a looser one (one-digit
// hour) the pattern with a one-digit hour; one that does not read stays as it is.
QString ledgerDateLabel(const QString &stored)
{
    static const QRegularExpression wellFormed(
        QStringLiteral("\\A\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\z"));
    static const QString looseTime = QStringLiteral("EEE, dd MMM yy • h:mm aa");
    return ParentClass::dateFormat_month_eng(TextForm::kStorage,
                                             wellFormed.match(stored).hasMatch()
                                                 ? TextForm::kListDate
                                                 : looseTime,
                                             stored);
}

// Rows as column maps. The column names are read once and put in key order,
// so each row's map is filled from its end without searching.
QList<QVariantMap> rowMaps(QSqlQuery &query)
{
    QList<QVariantMap> rows;
    const QSqlRecord record = query.record();
    QList<std::pair<QString, int>> columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append({record.fieldName(i), i});
    std::sort(columns.begin(), columns.end());
    // A name that comes twice keeps its last column, as a plain insert would.
    for (qsizetype i = columns.size() - 1; i > 0; --i) {
        if (columns.at(i - 1).first == columns.at(i).first)
            columns.removeAt(i - 1);
    }
    while (query.next()) {
        QVariantMap row;
        for (const auto &[name, index] : std::as_const(columns))
            row.insert(row.cend(), name, query.value(index));
        rows.append(row);
    }
    return rows;
}

// A row of the party list's statement over kPartyListColumns.
void fillPartyListRow(const QSqlQuery &query, SQLHelper::PartyListRow &row)
{
    row.id = query.value(0);
    row.type = query.value(1);
    row.name = TextForm::ofSqlOrEmpty(query.value(2));
    row.phone = TextForm::ofSqlOrEmpty(query.value(3));
    row.status = TextForm::ofSqlOrEmpty(query.value(4));
    row.paydate = TextForm::ofSqlOrEmpty(query.value(5));
    row.updatedAt = TextForm::ofSqlOrEmpty(query.value(6));
    row.localPath = TextForm::ofSqlOrEmpty(query.value(7));
    row.storagePath = TextForm::ofSqlOrEmpty(query.value(8));
    row.fbId = TextForm::ofSql(query.value(9));
    row.gave = query.value(10);
    row.got = query.value(11);
    row.tUpdate = TextForm::ofSqlOrEmpty(query.value(12));
    row.updatedAtText = storedText(query.value(6), row.updatedAt);
    row.tUpdateText = storedText(query.value(12), row.tUpdate);
    row.entries = query.value(13).toLongLong();
}

} // namespace

std::optional<double> SQLHelper::getTotalBalance(const QString &clientId)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT t.id, t.amount, t.subamount FROM Transactions t "
                       "WHERE t.customer_id = ? AND ")
            + kLiveEntry,
        {clientId}, Q_FUNC_INFO);
    if (!query)
        return std::nullopt;
    double gave = 0.0;
    double got = 0.0;
    while (query->next()) {
        const auto amount = LedgerRows::decimal(query->value(1));
        const auto subamount = LedgerRows::decimal(query->value(2));
        if (!amount || !subamount) {
            // Leaving the entry out keeps the cache equal to what the ledger shows.
            if (RefusedRows::first("Transactions", query->value(0).toLongLong()))
                qCWarning(lcDb) << Q_FUNC_INFO << "entry with an unreadable amount left out, id"
                                << query->value(0).toLongLong();
            continue;
        }
        gave += *amount;
        got += *subamount;
    }
    return gave - got;
}

void SQLHelper::updateCustomerBalance(const QString &clientId, double balance,
                                      const QString &updatedAt)
{
    QString amount;
    QString subamount;
    if (balance > 0)
        amount = cacheText(balance);
    else if (balance < 0)
        subamount = cacheText(-balance);

    TransactionGuard guard;
    // A party that owes nothing has no collection date to keep.
    if (!(balance > 0))
        updatePayDAte(clientId, updatedAt);
    SqlExec::change(QStringLiteral("UPDATE Clients SET amount = IFNULL(?, ''), subamount = IFNULL(?, ''), "
                                   "updated_at = ?, "
                                   "isSynced = 0, isEdited = 1 WHERE id = ?"),
                    {amount, subamount, updatedAt, clientId}, Q_FUNC_INFO);
    guard.commit();
}

std::optional<double> SQLHelper::recacheCustomerBalance(const QString &clientId,
                                                        const QString &updatedAt)
{
    const std::optional<double> balance = getTotalBalance(clientId);
    if (balance)
        updateCustomerBalance(clientId, *balance, updatedAt);
    return balance;
}

bool SQLHelper::recacheCustomerBalances(QStringList clientIds, const QString &updatedAt)
{
    clientIds.removeDuplicates();
    bool all = true;
    for (const QString &clientId : std::as_const(clientIds)) {
        if (clientId.isEmpty() || clientId == QLatin1String("null"))
            continue;
        if (!recacheCustomerBalance(clientId, updatedAt)) {
            qCWarning(lcDb) << "balance of party" << clientId << "not recomputed";
            all = false;
        }
    }
    return all;
}

int SQLHelper::permanentDeleteTrxWithBalances(const QString &link, const QString &partyId,
                                              const QString &updatedAt)
{
    if (link.isEmpty())
        return 0;
    QStringList parties{partyId};
    for (const QVariantMap &entry : getClientDataFromLocalPath(link))
        parties.append(TextForm::ofSqlOrEmpty(entry.value(QStringLiteral("clientId"))));
    const int changed = permanentDeleteTrx(link, updatedAt);
    if (changed < 0 || !recacheCustomerBalances(parties, updatedAt))
        return -1;
    return changed;
}

double SQLHelper::getBalanceTillEntry(const QString &clientId, const QString &date)
{
    // Entries whose amounts the ledger refuses are left out, as there.
    auto query = SqlExec::run(
        QStringLiteral("SELECT TOTAL(t.amount), TOTAL(t.subamount) FROM Transactions t "
                       "WHERE t.customer_id = ? AND t.date <= ? AND ")
            + kLiveEntry + QStringLiteral(" AND NOT ") + LedgerRows::unreadableAmountsSql()
            + QStringLiteral(" GROUP BY t.customer_id"),
        {clientId, date}, Q_FUNC_INFO);
    if (!query || !query->next())
        return 0.0;
    return query->value(0).toDouble() - query->value(1).toDouble();
}

qint64 SQLHelper::insertTransaction(const QString &clientId, const QString &amount,
                                    const QString &subamount, const QString &notes,
                                    const QString &date, const QString &fbId,
                                    const QString &localPath, const QString &createdAt,
                                    const QString &offlineId)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Transactions (customer_id, amount, subamount, notes, "
                       "date, sms, fb_id, local_path, offlineId, serverTime, created_at, updated_at) "
                       "VALUES (?, IFNULL(?, ''), IFNULL(?, ''), IFNULL(?, ''), ?, 0, ?, "
                       "IFNULL(?, ''), ?, '', ?, ?)"),
        {clientId, amount, subamount, notes, date, fbId, localPath, offlineId, createdAt, createdAt},
        Q_FUNC_INFO);
}

int SQLHelper::updateTrx(const QString &trxId, const QString &amount, const QString &subamount,
                         const QString &notes, const QString &date, const QString &updatedAt,
                         const QString &localPath)
{
    return SqlExec::change(
        QStringLiteral("UPDATE Transactions SET amount = IFNULL(?, ''), subamount = IFNULL(?, ''), "
                       "notes = IFNULL(?, ''), date = ?, local_path = IFNULL(?, ''), "
                       "updated_at = ?, isSynced = 0, isEdited = 1, isDeleted = 0 "
                       "WHERE id = ?"),
        {amount, subamount, notes, date, localPath, updatedAt, trxId}, Q_FUNC_INFO);
}

void SQLHelper::updateTransactionLocalPath(const QString &trxId, const QString &localPath,
                                           const QString &updatedAt)
{
    const QString link = TextForm::nullToEmpty(localPath);
    SqlExec::change(QStringLiteral("UPDATE Transactions SET local_path = IFNULL(?, ''), updated_at = ?, "
                                   "isEdited = 1, isSynced = 0 WHERE id = ?"),
                    {link, updatedAt, trxId}, Q_FUNC_INFO);
}

int SQLHelper::deleteTransactionStatus(const QString &trxId, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE Transactions SET isDeleted = 1, isSynced = 0, "
                                          "isEdited = 0, updated_at = ? WHERE id = ?"),
                           {updatedAt, trxId}, Q_FUNC_INFO);
}

int SQLHelper::deleteCashDoubleEntry(const QString &trxId, const QString &link,
                                     const QString &updatedAt)
{
    // Plain entries all carry the empty link: an empty one must delete nothing.
    if (link.isEmpty())
        return 0;
    TransactionGuard guard;
    const int sharing = SqlExec::change(
        QStringLiteral("UPDATE Transactions SET isDeleted = 1, isSynced = 0, isEdited = 0, "
                       "updated_at = ?, storage_path = 'pDel' WHERE local_path = ? AND id <> ?"),
        {updatedAt, link, trxId}, Q_FUNC_INFO);
    const int named = sharing < 0 ? -1
                                  : SqlExec::change(
                                        QStringLiteral("UPDATE Transactions SET isDeleted = 1, "
                                                       "isSynced = 0, isEdited = 0, updated_at = ?, "
                                                       "storage_path = 'pDel' "
                                                       "WHERE fb_id = ? AND id <> ?"),
                                        {updatedAt, link, trxId}, Q_FUNC_INFO);
    if (named < 0 || !guard.commit())
        return -1;
    return named;
}

int SQLHelper::permanentDeleteTrx(const QString &link, const QString &updatedAt)
{
    // Plain entries all carry the empty link: an empty one must delete nothing.
    if (link.isEmpty())
        return 0;
    return SqlExec::change(QStringLiteral("UPDATE Transactions SET storage_path = 'pDel', "
                                          "isDeleted = 1, isSynced = 0, isEdited = 0, "
                                          "updated_at = ? WHERE local_path = ?"),
                           {updatedAt, link}, Q_FUNC_INFO);
}

int SQLHelper::deleteBankTrxFromTrans(const QString &link, const QString &updatedAt)
{
    Q_UNUSED(link);
    Q_UNUSED(updatedAt);
    return 0;
}

QList<QVariantMap> SQLHelper::GetHomeData(const QString &businessId)
{
    auto query = partyListRange(QStringLiteral("c.*"), businessId, partyListRefusedTest(businessId),
                                std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max(), kPartyListOrder);
    return query ? rowMaps(*query) : QList<QVariantMap>();
}

// The whole list in one ordered statement: no separate read of the order.
QList<SQLHelper::PartyListRow> SQLHelper::getPartyListRows(const QString &businessId)
{
    QList<PartyListRow> rows;
    auto query = partyListRange(kPartyListColumns, businessId, partyListRefusedTest(businessId),
                                std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max(), kPartyListOrder);
    if (!query)
        return rows;
    while (query->next()) {
        PartyListRow &row = rows.emplace_back();
        fillPartyListRow(*query, row);
    }
    return rows;
}

std::optional<SQLHelper::PartyListRow> SQLHelper::getPartyListRow(const QString &businessId,
                                                                  const QString &partyId)
{
    bool numeric = false;
    const qint64 id = partyId.toLongLong(&numeric);
    if (!numeric)
        return std::nullopt;
    auto query = partyListRange(kPartyListColumns, businessId, refusedTestOf(businessId), id, id);
    if (!query || !query->next())
        return std::nullopt;
    PartyListRow row;
    fillPartyListRow(*query, row);
    return row;
}

// The order is read first, then the sums by slices of parties in id order:
// each slice's statement is the whole list's restricted to an id range, so
// every party's sums are grouped over the same entries in the same order.
SQLHelper::PartyListRead::PartyListRead(const QString &businessId)
    : m_businessId(businessId)
    , m_refusedTest(partyListRefusedTest(businessId))
{
    auto order = SqlExec::run(QStringLiteral("SELECT c.id FROM Clients c WHERE c.business_id = ? AND "
                                             "(c.isDeleted IS NULL OR c.isDeleted = 0)")
                                  + kPartyListOrder,
                              {businessId}, Q_FUNC_INFO);
    if (!order) {
        m_failed = true;
        return;
    }
    while (order->next()) {
        const qint64 id = order->value(0).toLongLong();
        m_at.insert(id, m_ids.size());
        m_ids.push_back(id);
    }
    m_rows.resize(m_ids.size());
    m_filled.assign(m_ids.size(), false);
    std::sort(m_ids.begin(), m_ids.end());
}

bool SQLHelper::PartyListRead::readSlice(int parties)
{
    if (m_failed || atEnd())
        return !m_failed;
    const std::size_t last = m_next + std::size_t(qBound(1, parties, int(m_ids.size() - m_next))) - 1;
    const qint64 from = m_ids[m_next];
    const qint64 to = m_ids[last];
    auto query = partyListRange(kPartyListColumns, m_businessId, m_refusedTest, from, to);
    if (!query) {
        m_failed = true;
        return false;
    }
    while (query->next()) {
        const auto at = m_at.constFind(query->value(0).toLongLong());
        // A party the order did not list came after it: the caller's mark tells.
        if (at == m_at.cend())
            continue;
        fillPartyListRow(*query, m_rows[*at]);
        m_filled[*at] = true;
    }
    m_next = last + 1;
    return true;
}

QList<SQLHelper::PartyListRow> SQLHelper::PartyListRead::takeRows()
{
    QList<PartyListRow> rows;
    if (m_failed)
        return rows;
    rows.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_filled[std::size_t(i)])
            rows.append(std::move(m_rows[i]));
    }
    m_rows = {};
    return rows;
}

int SQLHelper::partyListSumsReads()
{
    return s_partyListSumsReads;
}

SQLHelper::ReportSummary SQLHelper::reportSummaryOf(const QList<PartyListRow> &rows)
{
    ReportSummary summary;
    for (const PartyListRow &row : rows) {
        summary.entries += row.entries;
        summary.gave += row.gave.toDouble();
        summary.got += row.got.toDouble();
    }
    return summary;
}

QList<ContactsModels> SQLHelper::getAllPartiesAndBanks(const QString &businessId)
{
    return partiesAndBanksOf(getPartyListRows(businessId));
}

QList<ContactsModels> SQLHelper::partiesAndBanksOf(const QList<PartyListRow> &rows)
{
    QList<ContactsModels> entries;
    entries.reserve(rows.size());
    const QString today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
    for (const PartyListRow &row : rows) {
        ContactsModels entry;
        entry.type = row.type.toLongLong();
        entry.id = TextForm::ofSql(row.id);
        entry.name = row.name;
        entry.fbId = row.fbId;
        entry.initials = Initials::ofParty(entry.name);

        const double balance = row.gave.toDouble() - row.got.toDouble();
        if (balance > 0) {
            entry.balanceText = Session::currencyPrefix + TextForm::amount(balance);
            entry.balanceColour = 0xFFF00000;
        } else if (balance < 0) {
            entry.balanceText = Session::currencyPrefix + TextForm::amount(-balance);
            entry.balanceColour = 0xFF44AB54;
        } else {
            entry.balanceText = Session::currencyPrefix + u'0';
            entry.balanceColour = 0xFF9494B8;
        }

        entry.lastActivity = LedgerRows::lastActivity(row.updatedAtText, row.tUpdateText, today).label;
        if (entry.type == 2) {
            entry.bankIcon = LedgerRows::bankIcon(entry.name);
            entry.phone = row.phone;
        } else {
            entry.phone = LedgerRows::pickListPhone(row.phone);
        }
        entries.append(std::move(entry));
    }
    return entries;
}

namespace {

// The ledger's entries of one party (bound first), each with the number of
// stock moves linked to it; the caller adds any page condition and the order.
const QString kLedgerEntries = QStringLiteral(
    "SELECT t.id, t.date, t.amount, t.subamount, t.notes, t.fb_id, t.local_path, "
    "t.storage_path, t.ImageCount, "
    "CASE WHEN t.local_path IS NULL OR t.local_path = '' THEN 0 "
    "ELSE (SELECT COUNT(*) FROM ItemsDetail d WHERE d.isDeleted = 0 AND d.local_path = "
    "CASE WHEN instr(t.local_path, 'Stock') > 0 THEN t.fb_id ELSE t.local_path END) "
    "END AS linkedMoves "
    "FROM Transactions t WHERE t.customer_id = ? AND (t.isDeleted IS NULL OR t.isDeleted = 0)");
const QString kLedgerOrder = QStringLiteral(" ORDER BY t.date, t.id");

// The record paths of the current business's live photos, read when a list
// meets its first entry.
class BusinessPhotos
{
public:
    // 0 when the business has no photo, 1 when one belongs to the entry (by
    // its record path or its link), else the count the entry came with.
    qint32 mark(const QString &fbId, const QString &link, const QVariant &imageCount)
    {
        if (!m_read) {
            m_photos = SQLHelper::getBusinessImages(SQLHelper::getBusinessFbId(Session::businessId));
            m_read = true;
        }
        if (m_photos.isEmpty())
            return 0;
        for (const QString &photo : std::as_const(m_photos)) {
            if ((!fbId.isEmpty() && photo.contains(fbId))
                || (!link.isEmpty() && photo.contains(link)))
                return 1;
        }
        return imageCount.isNull() ? -1 : qint32(imageCount.toLongLong());
    }

private:
    QStringList m_photos;
    bool m_read = false;
};

// The line of the entry at the query's row, a kLedgerEntries row; false for
// an entry left out.
bool ledgerLine(const QSqlQuery &query, LedgerRows::LineBuilder &builder, BusinessPhotos &photos,
                SQLHelper::LedgerLine &line)
{
    const QVariant id = query.value(0);
    if (!builder.take(id, query.value(2), query.value(3)))
        return false;
    line.id = id.toLongLong();
    line.gave = builder.gave();
    line.got = builder.got();
    line.runningGave = builder.sums().gave;
    line.runningGot = builder.sums().got;
    line.runningBalance = builder.sums().balance;
    const QVariant link = query.value(6);
    // A NULL link tests as no link at all.
    line.photoMark = photos.mark(TextForm::ofSqlOrEmpty(query.value(5)), TextForm::ofSqlOrEmpty(link), query.value(8));
    line.stockMoves = qint32(query.value(9).toLongLong());
    const QString date = TextForm::ofSql(query.value(1));
    if (auto label = builder.listDate(date))
        line.dateLabel = std::move(*label);
    else
        line.dateLabel = ledgerDateLabel(date);
    builder.putNotesAndLink(line, query.value(4), link);
    line.amountText = builder.shared(TextForm::ofSql(query.value(2)));
    line.subamountText = builder.shared(TextForm::ofSql(query.value(3)));
    line.link = builder.shared(TextForm::ofSqlOrEmpty(link));
    return true;
}

} // namespace

/*!
    One party's ledger, oldest first. Each row carries the running balance, the
    running "You Gave" and "You Got" totals, the photo flag, the number of stock
    moves linked to it and, for an entry linked to another party's entry, that
    party's name (or a bank's account number and logo). An entry whose amount
    or subamount does not read as a number is left out and logged by id; the
    running totals go on with the next entry.
*/
QList<CommonModel> SQLHelper::getSingleCustomerData(const QString &clientId)
{
    QList<CommonModel> rows;
    // The party's own columns are the same on every line: read once, and the
    // lines share their texts.
    QString businessId;
    QString name;
    qint64 type = 0;
    QString phone;
    QString paydate;
    {
        auto party = SqlExec::run(QStringLiteral("SELECT business_id, name, type, phone, paydate "
                                                 "FROM Clients WHERE id = ?"),
                                  {clientId}, Q_FUNC_INFO);
        if (!party || !party->next())
            return rows;
        businessId = TextForm::ofSql(party->value(0));
        name = TextForm::ofSqlOrEmpty(party->value(1));
        bool typeRead = false;
        const qint64 stored = party->value(2).toLongLong(&typeRead);
        type = typeRead ? stored : 0;
        // A party without a phone still has a ledger.
        phone = TextForm::ofSqlOrEmpty(party->value(3));
        paydate = TextForm::ofSqlOrEmpty(party->value(4));
    }
    const QString initials = Initials::ofBank(name);

    // A ledger line is large: size the list once.
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions t "
                                                 "WHERE t.customer_id = ? AND ")
                                      + kLiveEntry,
                                  {clientId}, Q_FUNC_INFO);
        count && count->next())
        rows.reserve(count->value(0).toLongLong());
    auto query = SqlExec::run(kLedgerEntries + kLedgerOrder, {clientId}, Q_FUNC_INFO);
    if (!query)
        return rows;

    LedgerRows::LineBuilder builder(Q_FUNC_INFO);
    BusinessPhotos photos;
    LedgerLine line;
    while (query->next()) {
        line = LedgerLine();
        if (!ledgerLine(*query, builder, photos, line))
            continue;
        // Filled in place: a row is large, and a long ledger has many.
        CommonModel &row = rows.emplaceBack();
        row.id = TextForm::ofSql(query->value(0));
        row.businessId = businessId;
        row.date = TextForm::ofSql(query->value(1));
        row.amount = TextForm::ofSql(query->value(2));
        row.subamount = TextForm::ofSql(query->value(3));
        row.type = type;
        row.name = name;
        row.phone = phone;
        row.paydate = paydate;
        row.localPath = TextForm::ofSql(query->value(6));
        row.storagePath = TextForm::ofSqlOrEmpty(query->value(7));
        row.initials = initials;
        row.imageCount = line.photoMark;
        row.amountValue = line.gave;
        row.subamountValue = line.got;
        row.runningGave = line.runningGave;
        row.runningGot = line.runningGot;
        row.runningBalance = line.runningBalance;
        row.dateLabel = std::move(line.dateLabel);
        row.count = line.stockMoves;
        row.details = std::move(line.notes);
        row.notes = std::move(line.bill);
        row.isBank = line.linkedIsBank;
        row.bankIcon = std::move(line.bankIcon);
        row.linkedName = std::move(line.linkedName);
    }
    return rows;
}

std::optional<SQLHelper::Page<SQLHelper::LedgerLine>> SQLHelper::getLedgerPage(const QString &clientId,
                                                              const PageKey &after, int size)
{
    BusinessPhotos photos;
    return PageReader::read<LedgerLine>(
        kLedgerEntries + QStringLiteral("%1") + kLedgerOrder, {clientId}, after, size, Q_FUNC_INFO,
        [&photos](const QSqlQuery &query, LedgerRows::LineBuilder &builder, LedgerLine &line) {
            return ledgerLine(query, builder, photos, line);
        });
}

std::optional<SQLHelper::LedgerSummary> SQLHelper::getLedgerSummary(const QString &clientId)
{
    auto party = SqlExec::run(QStringLiteral("SELECT name, type, phone, paydate FROM Clients "
                                             "WHERE id = ?"),
                              {clientId}, Q_FUNC_INFO);
    if (!party || !party->next())
        return std::nullopt;
    LedgerSummary summary;
    summary.name = TextForm::ofSqlOrEmpty(party->value(0));
    bool typeRead = false;
    const qint64 stored = party->value(1).toLongLong(&typeRead);
    summary.type = typeRead ? stored : 0;
    summary.phone = TextForm::ofSqlOrEmpty(party->value(2));
    summary.paydate = TextForm::ofSqlOrEmpty(party->value(3));

    // The sums come from the customer_id index, which carries both amounts.
    // The lines leave out an entry whose amount does not read, and so must
    // the sums; such entries are rare and have a partial index of their own,
    // so the amounts are tested one by one only for a party that has some.
    const QString unreadable = LedgerRows::unreadableAmountsSql();
    auto left = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions "
                                            "INDEXED BY idx_Transactions_refused "
                                            "WHERE customer_id = ? AND (isDeleted IS NULL OR isDeleted = 0) AND ")
                                 + unreadable,
                             {clientId}, Q_FUNC_INFO);
    const bool allRead = left && left->next() && left->value(0).toLongLong() == 0;
    QString sql = QStringLiteral("SELECT COUNT(*), TOTAL(amount), TOTAL(subamount) FROM Transactions t "
                                 "WHERE t.customer_id = ? AND ")
                  + kLiveEntry;
    if (!allRead)
        sql += QStringLiteral(" AND NOT ") + unreadable;
    auto sums = SqlExec::run(sql, {clientId}, Q_FUNC_INFO);
    if (!sums || !sums->next())
        return std::nullopt;
    summary.entries = sums->value(0).toLongLong();
    summary.gave = sums->value(1).toDouble();
    summary.got = sums->value(2).toDouble();
    return summary;
}

std::optional<SQLHelper::Page<SQLHelper::LedgerLine>>
SQLHelper::getLedgerPageNewest(const QString &clientId, const PageKey &before, int size)
{
    size = qMax(1, size);
    Page<LedgerLine> page;
    page.next = before;
    if (!page.next.builder)
        page.next.builder = std::make_shared<LedgerRows::LineBuilder>(Q_FUNC_INFO);
    LedgerRows::LineBuilder &builder = *page.next.builder;
    LedgerRows::LineBuilder::Sums sums = before.sums;
    BusinessPhotos photos;
    page.lines.reserve(size);
    int read = 0;

    // Descending, entries without a date come last: the dated ones first, by
    // a condition the (customer_id, date) index starts at, then the others.
    const auto readPart = [&](const QString &from, QVariantList values) {
        values.prepend(clientId);
        values << size - read;
        auto query = SqlExec::run(kLedgerEntries + from
                                      + QStringLiteral(" ORDER BY t.date DESC, t.id DESC LIMIT ?"),
                                  values, Q_FUNC_INFO);
        if (!query)
            return false;
        while (query->next()) {
            ++read;
            page.next.id = query->value(0).toLongLong();
            page.next.date = query->value(1);
            LedgerLine line;
            if (!ledgerLine(*query, builder, photos, line))
                continue;
            line.runningGave = sums.gave;
            line.runningGot = sums.got;
            line.runningBalance = sums.balance;
            sums.gave -= line.gave;
            sums.got -= line.got;
            sums.balance -= line.gave - line.got;
            page.lines.append(std::move(line));
        }
        return true;
    };
    if (!PageReader::readNewest(before.date, before.id, size, read, readPart))
        return std::nullopt;
    page.next.sums = sums;
    page.atEnd = read < size;
    return page;
}

QList<QVariantMap> SQLHelper::singleTradeNew(const QString &trxId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT t.*, c.notification, c.name, c.phone, c.type, c.status, "
                       "b.name AS bName, b.phone AS bPhone FROM Transactions t "
                       "JOIN Clients c ON c.id = t.customer_id "
                       "JOIN Business b ON b.id = c.business_id WHERE t.id = ?"),
        {trxId}, Q_FUNC_INFO);
}
