// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// A second connection to the application's database file holding a lock, as
// another program would, until it goes out of scope. `Write` (the default)
// holds the write lock: the application's writes fail as "database is
// locked" meanwhile (and, on a file without write-ahead log, its reads too).
// `Read` holds a read transaction open, as a backup tool reading the file.
class DatabaseLock
{
public:
    enum class Kind { Read, Write };

    explicit DatabaseLock(Kind kind = Kind::Write)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(SQLHelper::databasePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (!db.open())
            return;
        QSqlQuery query(db);
        if (kind == Kind::Write) {
            m_held = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        } else {
            // The read transaction begins with the first read and lasts until the end.
            m_held = query.exec(QStringLiteral("BEGIN"))
                     && query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
            query.finish();
        }
    }
    ~DatabaseLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name(), false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
    }
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    bool isHeld() const { return m_held; }

    // Leaves the application's file without its write-ahead log, as a file
    // another program held locked when the application opened it: the
    // application's handle is closed (the next use opens it again) and the
    // file gets the rollback journal back. Under a write lock then even the
    // application's reads fail.
    static bool dropWriteAheadLog()
    {
        SQLHelper::closeForTesting();
        bool dropped = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
            db.setDatabaseName(SQLHelper::databasePath());
            QSqlQuery query(db);
            dropped = db.open() && query.exec(QStringLiteral("PRAGMA journal_mode = DELETE"))
                      && query.next() && query.value(0).toString() == QLatin1String("delete");
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name());
        return dropped;
    }

private:
    static QString name() { return QStringLiteral("databaselock"); }
    bool m_held = false;
};
