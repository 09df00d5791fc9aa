// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlexec.h"
#include "sqlhelper.h"
#include "transactionguard.h"

#include <QVariantMap>

void SQLHelper::repairBookLinks()
{
    repairBookLinks(QString());
}

void SQLHelper::repairBookLinks(const QString &businessId)
{
    QString sql = QStringLiteral("SELECT t.fb_id, t.local_path FROM Transactions t "
                                 "JOIN Clients c ON c.id = t.customer_id "
                                 "JOIN Business b ON b.id = c.business_id "
                                 "WHERE (t.isDeleted IS NULL OR t.isDeleted = 0) "
                                 // Entries without a link change nothing; not reading
                                 // them keeps the pass short on a large ledger.
                                 "AND t.local_path IS NOT NULL AND t.local_path <> '' "
                                 "AND t.local_path <> 'null'");
    QVariantList values;
    if (!businessId.isEmpty()) {
        sql += QStringLiteral(" AND c.business_id = ?");
        values.append(businessId);
    }
    const QList<QVariantMap> entries = SqlExec::maps(sql, values, Q_FUNC_INFO);
    TransactionGuard guard;
    // Three statements for a pass that can touch every entry of a large book.
    SqlExec::Prepared prepared;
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
    guard.commit();
}
