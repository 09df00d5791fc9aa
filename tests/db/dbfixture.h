// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>

// Helpers of the database tests: legacy files built from the SQL text under
// tests/db/fixtures, and plain looks at a file's tables and rows.
class DbFixture
{
public:
    // Each helper is static and keeps no state of its own, so there is nothing to construct.
    DbFixture() = delete;

    static QString fixturePath(const QString &name)
    {
        // With the variable unset the path starts at "/tests/db/fixtures/", the file does not open
        // there, and writeLegacyFile() returns false.
        return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + QStringLiteral("/tests/db/fixtures/")
               + name;
    }

    // Writes the fixture's layout and rows into the file SQLHelper::db() opens.
    // Files of every layout carry user_version 1, so db() opens them as they are.
    static bool writeLegacyFile(const QString &fixture)
    {
        QFile file(fixturePath(fixture));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning() << "fixture missing:" << file.fileName();
            return false;
        }
        QStringList lines;
        // Lines that begin with "--" go before the text is cut at semicolons, so a semicolon in
        // such a comment cannot split a statement. The cut knows no SQL: a fixture must keep
        // semicolons out of its string literals and trigger bodies.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("--")))
                lines.append(line);
        }
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(QFileInfo(SQLHelper::databasePath()).path());
        const QString connection = QStringLiteral("fixture");
        bool ok = true;
        {
            // The connection and its queries live in this inner block, because removeDatabase()
            // needs them destroyed first; otherwise Qt warns that the connection is still in use.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            raw.setDatabaseName(SQLHelper::databasePath());
            ok = raw.open();
            const QStringList statements = lines.join(QLatin1Char('\n')).split(QLatin1Char(';'));
            for (QString statement : statements) {
                statement = statement.trimmed();
                // The first failure makes the loop pass over the remaining statements. The empty
                // text after the last semicolon is passed over too.
                if (!ok || statement.isEmpty())
                    continue;
                QSqlQuery query(raw);
                if (!query.exec(statement)) {
                    qWarning() << "fixture statement failed:" << query.lastError().text();
                    ok = false;
                }
            }
            QSqlQuery version(raw);
            // Comes last and runs only if every statement worked, so a half-built file does not
            // get its version from here.
            ok = ok && version.exec(QStringLiteral("PRAGMA user_version = 1"));
            raw.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return ok;
    }

    // In rowid order, which follows creation in a fresh file. SQLite makes sqlite_sequence itself
    // for AUTOINCREMENT tables, so it is left out.
    static QStringList tables()
    {
        return strings(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                      "name <> 'sqlite_sequence' ORDER BY rowid"));
    }

    // In declared order; a table that does not exist gives an empty list, not an error.
    static QStringList columns(const QString &table)
    {
        return strings(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    }

    // Every table's statement as the file keeps it: equal snapshots, equal layout.
    static QStringList schema()
    {
        return strings(QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master "
                                      "WHERE type = 'table' ORDER BY name"));
    }

    // The first column of the first row. A failed query and one without rows both log a warning
    // and return an invalid variant.
    static QVariant value(const QString &sql)
    {
        QSqlQuery query(SQLHelper::db());
        if (!query.exec(sql) || !query.next()) {
            qWarning() << "test query failed:" << sql << query.lastError().text();
            return {};
        }
        return query.value(0);
    }

    // Values bind by position, one for each "?" in the statement.
    static bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(SQLHelper::db());
        query.prepare(sql);
        for (const QVariant &v : values)
            query.addBindValue(v);
        if (query.exec())
            return true;
        qWarning() << "test statement failed:" << sql << query.lastError().text();
        return false;
    }

    // A failed count, as for a missing table, logs a warning and reads as 0.
    static int rowCount(const QString &table)
    {
        return value(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    }

    // One row in the table, with a value for each column that must have one.
    static bool insertRow(const QString &table)
    {
        QStringList names;
        QStringList marks;
        QSqlQuery info(SQLHelper::db());
        // An INTEGER PRIMARY KEY not declared NOT NULL is not listed here, so SQLite numbers the
        // row itself.
        info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1') "
                                 "WHERE \"notnull\" = 1 AND dflt_value IS NULL")
                      .arg(table));
        while (info.next()) {
            names.append(info.value(0).toString());
            marks.append(QStringLiteral("'1'"));
        }
        // Two required columns a and b give "INSERT INTO T (a,b) VALUES ('1','1')"; a numeric
        // column turns the text into 1. With the same values each time, a second row fails if one
        // of these columns is unique.
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, names.join(QLatin1Char(',')),
                                           marks.join(QLatin1Char(',')));
        return exec(sql);
    }

private:
    static QStringList strings(const QString &sql)
    {
        QStringList out;
        QSqlQuery query(SQLHelper::db());
        // After a failure next() returns false, so the caller gets an empty list and the log has
        // the reason.
        if (!query.exec(sql))
            qWarning() << "test query failed:" << sql << query.lastError().text();
        while (query.next())
            out.append(query.value(0).toString());
        return out;
    }
};
