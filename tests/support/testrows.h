// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlexec.h>

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// Rows written and read as a test sets them up, column by column. Only for
// tests that link the database library.
class TestRows
{
public:
    TestRows() = delete;

    // A row of `table` with these columns; the new row id.
    static qint64 insert(const QString &table, const QVariantMap &columns)
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names.append(it.key());
            marks.append(QStringLiteral("?"));
            values.append(it.value());
        }
        return SqlExec::insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                               values);
    }

    static QVariantMap row(const QString &table, qint64 id)
    {
        return SqlExec::maps(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id}).value(0);
    }
};
