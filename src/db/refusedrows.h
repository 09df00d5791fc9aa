// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

// Stored rows whose figures the one amount rule (LedgerRows::decimal) refuses:
// the condition that leaves them out of a sum, and the memory that warns of
// each of them once.
class RefusedRows
{
public:
    RefusedRows() = delete;

    // The SQL condition of a row any of whose `columns` the rule refuses.
    static QString anyOfSql(const QStringList &columns);
    // That condition for a cash register entry's two amounts.
    static QString cashAmountsSql();

    // True the first time the stored row `id` of `table` is met refused since
    // the database was opened: its warning is logged once, not on every read
    // of every list that meets it.
    static bool first(const char *table, qint64 id);
    // Forgets the rows met: a database opened anew logs its own refusals.
    static void forget();
};
