// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A database file that does not read is kept aside, never taken for a new,
// empty one: the account's books would show as a shop with nothing in it.
#include "sqlhelper.h"
#include "dblog.h"

#include "databasehealth.h"
#include "sqlexec.h"

#include <apputil.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kHeaderSize = 100;

// Only a file that is not a database or is corrupt counts: a lock another
// program holds (busy) is no damage, and the file must never be moved for it.
bool isDamageCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == 11 || code == 26);
}

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    return (quint32(quint8(bytes.at(at))) << 24) | (quint32(quint8(bytes.at(at + 1))) << 16)
           | (quint32(quint8(bytes.at(at + 2))) << 8) | quint32(quint8(bytes.at(at + 3)));
}

// The file's own header against its size: a file cut short (a copy that
// stopped, a disk that filled) has fewer bytes than its pages.
QString headerDamage(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("not readable");
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("not a database");
    const quint32 sizeField = (quint32(quint8(header.at(16))) << 8) | quint32(quint8(header.at(17)));
    const qint64 pageSize = sizeField == 1 ? 65536 : sizeField;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("not a database");
    const quint32 pages = bigEndian32(header, 28);
    const bool pagesValid = pages != 0 && bigEndian32(header, 24) == bigEndian32(header, 92);
    if (size % pageSize != 0 || (pagesValid && size < qint64(pages) * pageSize))
        return QStringLiteral("cut short");
    return QString();
}

} // namespace

QString SQLHelper::fileDamage(bool mustExist)
{
    const QString path = databasePath();
    const QFileInfo info(path);
    // No file at all is a first start (or one removed by hand): nothing to keep.
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (info.isFile() && info.size() == 0)
        return mustExist ? QStringLiteral("empty") : QString();
    if (!info.isFile())
        return QStringLiteral("not a file");
    // A journal beside it may still complete or undo a write the file shows
    // half done; SQLite reads it at the open, so only the open can tell.
    const auto journalled = [&path] {
        for (const char *companion : {"-journal", "-wal"})
            if (QFileInfo(path + QLatin1String(companion)).size() > 0)
                return true;
        return false;
    };
    const QString header = journalled() ? QString() : headerDamage(path, info.size());
    if (!header.isEmpty())
        return header;
    // On a connection of its own that cannot write: the file stays as found.
    const QString name = QStringLiteral("tolvarane-check");
    QString damage;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(path);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!check.open()) {
            if (isDamageCode(check.lastError()))
                damage = QStringLiteral("not opened: ") + check.lastError().text();
            else
                qCWarning(lcDb) << "the database file could not be checked:" << check.lastError().text();
        } else {
            QSqlQuery schema(check);
            if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !schema.next()) {
                if (isDamageCode(schema.lastError()))
                    damage = QStringLiteral("unreadable: ") + schema.lastError().text();
                else
                    qCWarning(lcDb) << "the database file could not be checked:" << schema.lastError().text();
            } else {
                schema.finish();
                const QStringList missing = missingReadColumns(check);
                if (!missing.isEmpty())
                    damage = QStringLiteral("columns missing: ") + missing.join(QStringLiteral(", "));
            }
        }
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    return damage;
}

QString SQLHelper::keepDamagedFileAside()
{
    closeForTesting();
    const QString path = databasePath();
    const QString kept = AppUtil::keepAside(path);
    if (kept.isEmpty())
        return kept;
    // Its journals go with it, under the names SQLite looks for beside it.
    for (const char *companion : {"-journal", "-wal", "-shm"}) {
        const QString from = path + QLatin1String(companion);
        if (QFileInfo::exists(from) && !QFile::rename(from, kept + QLatin1String(companion)))
            qCWarning(lcDb) << "a journal of the damaged file stayed:" << companion;
    }
    DatabaseHealth::instance().forget();
    qCWarning(lcDb) << "the damaged database file was kept aside";
    return kept;
}

QString SQLHelper::keepCopyAside()
{
    const QString copy = AppUtil::keptAsidePath(databasePath());
    QSqlQuery query(db());
    if (!query.prepare(QStringLiteral("VACUUM INTO ?"))) {
        qCWarning(lcDb) << Q_FUNC_INFO << query.lastError().text();
        return QString();
    }
    query.addBindValue(copy);
    if (!query.exec()) {
        qCWarning(lcDb) << Q_FUNC_INFO << "no copy kept:" << query.lastError().text();
        SqlExec::noteFailure(query.lastError());
        QFile::remove(copy);
        return QString();
    }
    AppUtil::makeOwnerOnlyFile(copy);
    return copy;
}
