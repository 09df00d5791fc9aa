// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "booklinks.h"
#include "sqlexec.h"
#include "sqlhelper.h"
#include "transactionguard.h"

#include <QVariantMap>

namespace {

// Entries one piece of the pass walks: the next so many of the whole table
// by id, not so many linked ones, so that a piece reads the same few hundred
// rows however few of them carry a link or belong to the business.
constexpr int kLinkPiece = 400;

// The linked entries among the next kLinkPiece after `afterId`, their rows
// pointed back at them; the id to go on from, or nullopt when no entry is
// left. The caller holds the transaction.
std::optional<qint64> repairLinks(const QString &businessId, qint64 afterId, SqlExec::Prepared &prepared)
{
    const std::optional<QVariantMap> walked = prepared.first(
        QStringLiteral("SELECT MAX(id) AS upper, COUNT(*) AS walked FROM "
                       "(SELECT id FROM Transactions WHERE id > ? ORDER BY id LIMIT ?)"),
        {afterId, kLinkPiece}, Q_FUNC_INFO);
    if (!walked || walked->value(QStringLiteral("walked")).toInt() == 0)
        return std::nullopt;
    const qint64 last = walked->value(QStringLiteral("upper")).toLongLong();
    QVariantList values{afterId, last};
    if (!businessId.isEmpty())
        values.append(businessId);
    const QList<QVariantMap> entries =
        SqlExec::maps(BookLinks::pieceSql(!businessId.isEmpty()), values, Q_FUNC_INFO);
    for (const QVariantMap &entry : entries) {
        const QString link = SqlExec::text(entry, QStringLiteral("local_path"));
        const QString fbId = SqlExec::text(entry, QStringLiteral("fb_id"));
        if (link.isEmpty() || link == QLatin1String("null"))
            continue;
        QString update;
        if (link.contains(QLatin1String("CashRegister")))
            update = QStringLiteral("UPDATE CashRegister SET local_path = ? WHERE fb_id = ?");
        else if (link.contains(QLatin1String("Invoice")))
            update = QStringLiteral("UPDATE Invoice SET local_path = ? WHERE fbId = ?");
        else if (link.contains(QLatin1String("Stock")))
            update = QStringLiteral("UPDATE ItemsDetail SET local_path = ? WHERE fbId = ?");
        if (!update.isEmpty())
            prepared.change(update, {fbId, link}, Q_FUNC_INFO);
    }
    if (walked->value(QStringLiteral("walked")).toInt() < kLinkPiece)
        return std::nullopt;
    return last;
}

} // namespace

QString BookLinks::pieceSql(bool ofOneBusiness)
{
    // CROSS JOIN keeps the entries' id range the outer loop: left to the
    // planner, the business's id leads, and each piece then reads every entry
    // of the business (half a second per piece on a million entries).
    QString sql = QStringLiteral("SELECT t.fb_id, t.local_path FROM Transactions t "
                                 "CROSS JOIN Clients c ON c.id = t.customer_id "
                                 "CROSS JOIN Business b ON b.id = c.business_id "
                                 "WHERE t.id > ? AND t.id <= ? AND (t.isDeleted IS NULL OR t.isDeleted = 0) "
                                 // Entries without a link change nothing; not reading
                                 // them keeps the pass short on a large ledger.
                                 "AND t.local_path IS NOT NULL AND t.local_path <> '' "
                                 "AND t.local_path <> 'null'");
    if (ofOneBusiness)
        sql += QStringLiteral(" AND c.business_id = ?");
    return sql + QStringLiteral(" ORDER BY t.id");
}

void SQLHelper::repairBookLinks()
{
    repairBookLinks(QString());
}

void SQLHelper::repairBookLinks(const QString &businessId)
{
    TransactionGuard guard;
    // Statements prepared once for a pass that can touch every entry of a large book.
    SqlExec::Prepared prepared;
    std::optional<qint64> next = 0;
    while (next)
        next = repairLinks(businessId, *next, prepared);
    guard.commit();
}

std::optional<qint64> BookLinks::repairPiece(const QString &businessId, qint64 afterId)
{
    TransactionGuard guard;
    SqlExec::Prepared prepared;
    const std::optional<qint64> next = repairLinks(businessId, afterId, prepared);
    guard.commit();
    return next;
}
