// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariantList>

// The account's file read straight through SQLite's own C interface, with the
// settings the application's connection sets: what a list costs below QtSql.
class BenchCApi
{
public:
    BenchCApi() = delete;

    // Steps through the statement's rows reading every column by its type.
    // Answers the rows, -1 on failure. The handle stays open between calls,
    // as the application's does; close() drops it (the file is replaced).
    static qint64 scan(const QString &sql, const QVariantList &values);
    // Runs the insert once per row, prepared once, in one transaction, on the
    // application's own connection (so with its settings): what a bulk
    // insert costs below QtSql. Rows per second, 0 on failure.
    static double insertRate(const QString &sql, const QList<QVariantList> &rows);
    static void close();
};
