// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"
#include "partysumscache.h"
#include "refusedrows.h"

#include <apputil.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString kConnection = QStringLiteral("tolvarane");
int s_openings = 0;
// Below an event-loop turn's 50 ms.
constexpr int kBusyWaitMs = 25;
}

QString SQLHelper::databasePath()
{
    return AppUtil::applicationSupportFolder() + QStringLiteral("/databases/myDb.db");
}

QSqlDatabase SQLHelper::db()
{
    if (QSqlDatabase::contains(kConnection)) {
        QSqlDatabase open = QSqlDatabase::database(kConnection, false);
        if (open.isOpen())
            return open;
    }
    // The whole account is in this file: the user's alone, as its folders.
    AppUtil::makeOwnerOnlyFolder(AppUtil::applicationSupportFolder());
    AppUtil::makeOwnerOnlyFolder(AppUtil::applicationSupportFolder() + QStringLiteral("/databases"));
    if (!QFileInfo::exists(databasePath())) {
        QFile created(databasePath());
        if (created.open(QIODevice::WriteOnly))
            created.close();
    }
    AppUtil::makeOwnerOnlyFile(databasePath());
    QSqlDatabase handle = QSqlDatabase::contains(kConnection)
                              ? QSqlDatabase::database(kConnection, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    handle.setDatabaseName(databasePath());
    // Another program that holds the file's lock (a backup tool, a viewer)
    // makes a statement wait this long at most, not the driver's 5 s: the
    // wait holds the interface thread. A save that meets the lock tries again
    // between event-loop turns instead (SaveProtocol).
    handle.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyWaitMs));
    if (!handle.open()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "database not opened:" << handle.lastError().text();
        return handle;
    }
    RefusedRows::forget();
    ++s_openings;
    // Write-ahead logging: a program that only reads the file no longer keeps
    // the app from writing, and the app's reads go on while another holds a
    // write. The mode stays with the file; a file another program holds
    // locked just now keeps its journal until the next opening.
    QSqlQuery journal(handle);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !journal.next()
        || journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        qCWarning(lcDb) << Q_FUNC_INFO << "write-ahead log not set:" << journal.lastError().text();
    journal.finish();
    // Savepoint journals (one per merged record) stay in memory, not in a temp file.
    QSqlQuery(handle).exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // A page cache of up to 64 MiB (the default is 2 MiB) keeps the indexes the
    // party list and the books sum over in memory between reads: a large
    // shop's entry index alone is some 40 MiB. Pages are only held once read.
    QSqlQuery(handle).exec(QStringLiteral("PRAGMA cache_size = -65536"));
    QSqlQuery version(handle);
    if (version.exec(QStringLiteral("PRAGMA user_version")) && version.next()
        && version.value(0).toInt() == 0 && !createTables(handle)) {
        qCWarning(lcDb) << Q_FUNC_INFO << "new database file could not be created";
        handle.close();
    }
    if (handle.isOpen()) {
        createIndexes(handle);
        PartySumsCache::prepare(handle);
    }
    return handle;
}

SQLHelper::WriteMark SQLHelper::writeMark()
{
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("SELECT total_changes()")) || !query.next())
        return {};
    // The party sums' cache fills change no data.
    return {s_openings, query.value(0).toLongLong() - PartySumsCache::ownChanges()};
}

void SQLHelper::closeForTesting()
{
    if (!QSqlDatabase::contains(kConnection))
        return;
    {
        QSqlDatabase handle = QSqlDatabase::database(kConnection, false);
        handle.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}
