// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "refusedrows.h"

#include "ledgerrows.h"

#include <QMutex>
#include <QSet>

#include <utility>

namespace {

// Held across both the lookup and the insert in first(), so two threads meeting the same row
// cannot both get true.
QMutex g_lock;
QSet<std::pair<QString, qint64>> g_met;

} // namespace

QString RefusedRows::anyOfSql(const QStringList &columns)
{
    QStringList refused;
    refused.reserve(columns.size());
    for (const QString &column : columns)
        refused.append(LedgerRows::refusedAmountSql(column));
    // The parentheses keep the ORs together beside a caller's AND; an empty `columns` would give a
    // bare `()`.
    return u'(' + refused.join(QStringLiteral(" OR ")) + u')';
}

QString RefusedRows::cashAmountsSql()
{
    return anyOfSql({QStringLiteral("cashIN"), QStringLiteral("cashOUT")});
}

bool RefusedRows::first(const char *table, qint64 id)
{
    const QMutexLocker lock(&g_lock);
    // The same id can occur in two tables, so the table is part of the key.
    const std::pair<QString, qint64> key{QString::fromLatin1(table), id};
    if (g_met.contains(key))
        return false;
    g_met.insert(key);
    return true;
}

void RefusedRows::forget()
{
    const QMutexLocker lock(&g_lock);
    g_met.clear();
}
