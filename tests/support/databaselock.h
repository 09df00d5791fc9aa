// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <sqlhelper.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// A second connection to the application's database file holding an exclusive
// lock, as another process would, until it goes out of scope: the statements
// of the application's connection fail as "database is locked" meanwhile.
class DatabaseLock
{
public:
    DatabaseLock()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(SQLHelper::databasePath());
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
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

private:
    static QString name() { return QStringLiteral("databaselock"); }
    bool m_held = false;
};
