// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Another program holding a lock on a database file: opens the file given,
// takes a read or a write lock, says "held" (or "failed") on its output and
// keeps the lock until its input ends.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    bool held = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(args.at(1));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery query(db);
            if (args.at(2) == QLatin1String("write")) {
                held = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            } else {
                held = query.exec(QStringLiteral("BEGIN"))
                       && query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
                query.finish();
            }
        }
        std::fputs(held ? "held\n" : "failed\n", stdout);
        std::fflush(stdout);
        char line[16];
        while (std::fgets(line, sizeof line, stdin)) {
        }
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return held ? 0 : 1;
}
