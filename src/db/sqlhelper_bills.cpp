// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "sqlexec.h"
#include "transactionguard.h"

#include <appsharedpref.h>

#include <QDebug>
#include <QSqlQuery>

namespace {

// An invoice without a party keeps cId NULL.
QVariant partyOrNull(const QString &partyId)
{
    if (partyId.isEmpty() || partyId == QLatin1String("null"))
        return QVariant();
    return partyId;
}

} // namespace

/*!
    The number to offer for a new invoice: one more than the highest stored
    number of the business, deleted invoices included, so a number once given
    is never offered again. Typed numbers are stored as 0 and do not count.
*/
qint64 SQLHelper::getBillNumber(const QString &businessId)
{
    auto query = SqlExec::run(
        QStringLiteral("SELECT bill FROM Invoice WHERE bId = ? ORDER BY bill DESC LIMIT 1"),
        {businessId}, Q_FUNC_INFO);
    if (!query)
        return -1;
    if (!query->next())
        return 1;
    QString digits;
    for (const QChar c : SqlExec::text(*query, QStringLiteral("bill"))) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits.toLongLong() + 1;
}

qint64 SQLHelper::insertInvoice(const QString &businessId, const QString &partyId, qint64 bill,
                                double amount, const QString &details, const QString &entryDate,
                                const QString &fbId, const QString &createdAt,
                                const QString &localPath, const QString &offlineId)
{
    return SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO Invoice (bId, cId, offlineId, bill, details, "
                       "amount, entryDate, fbId, status, serverTime, created_at, updated_at, "
                       "local_path) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', '', ?, ?, ?)"),
        {businessId, partyOrNull(partyId), offlineId, bill, details, amount, entryDate, fbId,
         createdAt, createdAt, localPath},
        Q_FUNC_INFO);
}

/*!
    An edit keeps the stored bill number: writing 0 there would make the next
    new invoice be offered this invoice's number again.
*/
std::optional<int> SQLHelper::updateInvoice(const QString &invoiceId, const QString &partyId,
                                            double amount, const QString &details,
                                            const QString &entryDate, const QString &updatedAt,
                                            const QString &localPath)
{
    const int changed = SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE Invoice SET cId = ?, amount = ?, details = ?, "
                       "entryDate = ?, status = '', updated_at = ?, local_path = ?, "
                       "isSynced = 0, isEdited = 1 WHERE id = ?"),
        {partyOrNull(partyId), amount, details, entryDate, updatedAt, localPath, invoiceId},
        Q_FUNC_INFO);
    if (changed < 0)
        return std::nullopt;
    return changed;
}

int SQLHelper::deleteBill(const QString &invoiceId, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE OR REPLACE Invoice SET isSynced = 0, "
                                          "isEdited = 0, isDeleted = 1, updated_at = ? "
                                          "WHERE id = ?"),
                           {updatedAt, invoiceId}, Q_FUNC_INFO);
}

int SQLHelper::deleteBillFromTrans(const QString &fbId, const QString &updatedAt)
{
    return SqlExec::change(QStringLiteral("UPDATE OR REPLACE Invoice SET isSynced = 0, "
                                          "isEdited = 0, isDeleted = 1, updated_at = ?, "
                                          "storage_path = 'pDel' WHERE fbId = ?"),
                           {updatedAt, fbId}, Q_FUNC_INFO);
}

QList<QVariantMap> SQLHelper::getBillsBG(const QString &businessId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT * FROM Invoice WHERE bId = ? AND coalesce(isDeleted, 0) = 0"),
        {businessId}, Q_FUNC_INFO);
}

/*!
    One query for the whole list: the party name is the first live party by
    id with that record path (a deleted party names no bill), looked up per
    row inside SQLite over the fb_id index.
*/
QList<SQLHelper::BillListRow> SQLHelper::getBillsWithParty(const QString &businessId)
{
    auto query = SqlExec::run(
        QStringLiteral(
            "SELECT i.id, i.bill, i.details, i.amount, i.entryDate, i.updated_at, i.local_path, "
            "CASE WHEN coalesce(i.local_path, '') <> '' AND instr(i.local_path, ?) > 0 THEN "
            "(SELECT c.name FROM Clients c WHERE c.fb_id = "
            "CASE WHEN instr(i.local_path, ?) > 0 "
            "THEN substr(i.local_path, 1, instr(i.local_path, ?) - 1) ELSE i.local_path END "
            "AND coalesce(c.isDeleted, 0) = 0 ORDER BY c.id LIMIT 1) END AS partyName "
            "FROM Invoice i WHERE i.bId = ? AND coalesce(i.isDeleted, 0) = 0"),
        {QStringLiteral("Transactions"), QStringLiteral("/Transactions/"),
         QStringLiteral("/Transactions/"), businessId},
        Q_FUNC_INFO);
    QList<BillListRow> rows;
    if (!query)
        return rows;
    while (query->next()) {
        rows.append({query->value(0), query->value(1), query->value(2), query->value(3),
                     query->value(4), query->value(5), query->value(6), query->value(7)});
    }
    return rows;
}

QList<QVariantMap> SQLHelper::getInvoiceDetail(const QString &invoiceId)
{
    // An invoice without a link must not pair with a ledger row whose path is empty.
    return SqlExec::maps(
        QStringLiteral("SELECT i.*, t.id AS tId, t.customer_id AS customer_id "
                       "FROM Invoice i LEFT JOIN Transactions t "
                       "ON t.fb_id = i.local_path AND i.local_path <> '' "
                       "WHERE i.id = ? LIMIT 1"),
        {invoiceId}, Q_FUNC_INFO);
}

/*!
    Keeps one row per record path (the one with the most photos) and deletes
    the others for good. Runs only when the preference doubleEntries is set;
    any failure leaves the table as it was.
*/
void SQLHelper::deleteDuplicateBill()
{
    if (!AppSharedPref::getboll(QStringLiteral("doubleEntries")))
        return;

    // Rows of a record path shared by another row: those that are not the
    // highest id of their path together with those that are not the lowest.
    auto query = SqlExec::run(
        QStringLiteral("SELECT id, ImagesCount, fbId FROM Invoice WHERE id NOT IN "
                       "(SELECT max(id) FROM Invoice GROUP BY fbId) "
                       "UNION "
                       "SELECT id, ImagesCount, fbId FROM Invoice WHERE id NOT IN "
                       "(SELECT min(id) FROM Invoice GROUP BY fbId) "
                       "ORDER BY fbId, ImagesCount DESC"),
        {}, Q_FUNC_INFO);
    if (!query)
        return;

    QList<qint64> extra;
    int selected = 0;
    bool hasPrevious = false;
    QVariant previous;
    while (query->next()) {
        ++selected;
        const QVariant fbId = query->value(2);
        if (hasPrevious && fbId == previous)
            extra.append(query->value(0).toLongLong());
        previous = fbId;
        hasPrevious = true;
    }

    TransactionGuard guard;
    if (!guard.isActive())
        return;
    for (const qint64 id : extra) {
        if (SqlExec::change(QStringLiteral("DELETE FROM Invoice WHERE id = ?"), {id}, Q_FUNC_INFO)
            < 0)
            return;
    }
    if (guard.commit())
        qCDebug(lcDb).noquote() << "Bill" << QString::number(extra.size()) + u'/'
                                            + QString::number(selected);
}
