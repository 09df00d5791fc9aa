// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlexec.h>
#include <textform.h>

#include <QStringList>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>

// Rows written and read as a test sets them up, column by column. Only for
// tests that link the database library.
namespace TestRows {

// A row of `table` with these columns; the new row id.
inline qint64 insert(const QString &table, const QVariantMap &columns)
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

inline int count(const QString &table)
{
    return SqlExec::maps(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(table))
        .value(0).value(QStringLiteral("n")).toInt();
}

inline QVariantMap row(const QString &table, qint64 id)
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id}).value(0);
}

// A statement the test needs to succeed.
inline void exec(const QString &sql, const QVariantList &values = {})
{
    QVERIFY2(SqlExec::run(sql, values).has_value(), qPrintable(sql));
}

// A column of row `id` as text: NULL reads "", a missing row "<none>".
inline QString column(const QString &table, qint64 id, const QString &name)
{
    const QVariantMap found = row(table, id);
    return found.isEmpty() ? QStringLiteral("<none>") : TextForm::ofSqlOrEmpty(found.value(name));
}

inline bool deleted(const QString &table, qint64 id)
{
    return column(table, id, QStringLiteral("isDeleted")) == QLatin1String("1");
}

// A column of a read row as text; NULL and a missing column read "".
inline QString col(const QVariantMap &row, const char *column)
{
    return TextForm::ofSqlOrEmpty(row.value(QString::fromLatin1(column)));
}

// The same as the storage layer reads it: NULL and a missing column read
// "null", so an empty column is told from an unset one.
inline QString sqlCol(const QVariantMap &row, const char *column)
{
    return SqlExec::text(row, QString::fromLatin1(column));
}

// Every row of `tables`, one line a row with all its columns: equal
// snapshots mean nothing in those tables changed.
inline QStringList snapshot(std::initializer_list<const char *> tables)
{
    QStringList out;
    for (const char *table : tables) {
        for (const QVariantMap &row :
             SqlExec::maps(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)))) {
            QStringList cells;
            for (auto it = row.cbegin(); it != row.cend(); ++it)
                cells << it.key() + u'=' + TextForm::ofSql(it.value());
            out << QLatin1String(table) + QStringLiteral(": ") + cells.join(QStringLiteral(", "));
        }
    }
    return out;
}

} // namespace TestRows
