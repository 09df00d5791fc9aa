// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "mergesupport.h"
#include "sqlexec.h"
#include "transactionguard.h"

#include <textform.h>

#include <QDebug>
#include <QJsonObject>
#include <QSet>

namespace {

const QString kRemoved = QStringLiteral("deleted");

// "fb_id starts with ?" as an index range plus the exact substr test, which
// treats "_" and "%" as plain characters.
QString startsWith(const QString &prefix, QVariantList &values)
{
    const QString end = SqlExec::prefixEnd(prefix);
    QString sql = QStringLiteral("(");
    if (!end.isEmpty()) {
        sql += QStringLiteral("fb_id >= ? AND fb_id < ? AND ");
        values << prefix << end;
    }
    sql += QStringLiteral("substr(fb_id, 1, length(?)) = ?)");
    values << prefix << prefix;
    return sql;
}


} // namespace

void SQLHelper::deleteAllImages()
{
    // A photo row still waiting for upload is the only record of that photo.
    SqlExec::change(QStringLiteral("DELETE FROM TransactionImages WHERE isSynced IS NOT ?"), {0},
                    Q_FUNC_INFO);
}

qint64 SQLHelper::insertTransactionImages(qint64 ownerId, const QString &localPath,
                                          const QString &fbId, const QString &createdAt,
                                          const QString &offlineId)
{
    const qint64 id = SqlExec::insert(
        QStringLiteral("INSERT OR REPLACE INTO TransactionImages (trxId, local_path, fb_id, "
                       "created_at, updated_at, offlineId) VALUES (?, ?, ?, ?, ?, ?)"),
        {ownerId, localPath, fbId, createdAt, createdAt, offlineId}, Q_FUNC_INFO);
    // The row id only: paths name the owner's records.
    if (id >= 0)
        qCDebug(lcDb).noquote() << "Images saved, id" << QString::number(id);
    else
        qCDebug(lcDb).noquote() << "Img not saved";
    return id;
}

/*!
    The photos of an entry and, when `secondPath` is not empty, of its companion
    entry. The first row of an uploaded photo stays; a later row with the same
    URL (up to ".jpg"), as a photo merged twice leaves, is deleted for good.
    Rows with neither a file nor a URL are left out but kept.
*/
QList<ImageModel> SQLHelper::getImages(const QString &ownerPath, const QString &secondPath)
{
    QList<ImageModel> records;
    // An empty path would match the photos of every book of every business.
    if (ownerPath.isEmpty())
        return records;

    QVariantList values{kRemoved};
    QString where = startsWith(ownerPath, values);
    if (!secondPath.isEmpty())
        where = u'(' + where + QStringLiteral(" OR ") + startsWith(secondPath, values) + u')';
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT * FROM TransactionImages WHERE local_path <> ? AND ") + where
            + QStringLiteral(" ORDER BY id"),
        values, Q_FUNC_INFO);

    QSet<QString> seen;
    QList<qint64> duplicates;
    for (const QVariantMap &row : rows) {
        const QString localPath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path")));
        const QString storagePath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("storage_path")));
        if (localPath.isEmpty() && storagePath.isEmpty())
            continue;
        if (!storagePath.isEmpty()) {
            const qsizetype jpg = storagePath.indexOf(QLatin1String(".jpg"));
            const QString upload = jpg < 0 ? storagePath : storagePath.left(jpg);
            if (seen.contains(upload)) {
                duplicates.append(row.value(QStringLiteral("id")).toLongLong());
                continue;
            }
            seen.insert(upload);
        }
        ImageModel record;
        record.id = SqlExec::text(row, QStringLiteral("id"));
        record.localPath = localPath;
        record.storagePath = storagePath;
        record.fbId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fb_id")));
        record.offlineId = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("offlineId")));
        records.append(record);
    }

    if (!duplicates.isEmpty()) {
        // A failed delete only leaves the extra row for the next showing.
        TransactionGuard guard;
        for (const qint64 id : duplicates)
            deleteTrxImage(QString::number(id));
        guard.commit();
    }
    return records;
}

std::optional<int> SQLHelper::updateTransactionImagesLocalPath(const QString &photoId,
                                                               const QString &localPath)
{
    if (localPath.isEmpty())
        return std::nullopt;
    return SqlExec::change(
        QStringLiteral("UPDATE OR REPLACE TransactionImages SET local_path = ? WHERE id = ?"),
        {localPath, photoId}, Q_FUNC_INFO);
}

/*!
    A photo that never reached the service has nothing to report: its row goes.
    An uploaded one keeps its row, marked "deleted" and unsynced, so the upload
    tells the service.
*/
int SQLHelper::deleteTransactionImagesPath(const QString &photoId, const QString &storagePath)
{
    if (storagePath.isEmpty())
        return SqlExec::change(QStringLiteral("DELETE FROM TransactionImages WHERE id = ?"),
                               {photoId}, Q_FUNC_INFO);
    return SqlExec::change(QStringLiteral("UPDATE OR REPLACE TransactionImages SET "
                                          "local_path = ?, isSynced = 0 WHERE id = ?"),
                           {kRemoved, photoId}, Q_FUNC_INFO);
}

void SQLHelper::deleteTrxImage(const QString &photoId)
{
    SqlExec::change(QStringLiteral("DELETE FROM TransactionImages WHERE id = ?"), {photoId},
                    Q_FUNC_INFO);
}

bool SQLHelper::mergeServerPhotos(const QJsonArray &records, qint64 ownerId,
                                  const QString &ownerPath, const QString &now)
{
    TransactionGuard guard;
    bool stored = true;
    for (const QJsonValue &value : records) {
        const QJsonObject json = value.toObject();
        if (!json.contains(QLatin1String("sPath")))
            continue;
        const MergeSupport::Record record(json);
        const QString storagePath = record.text(QStringLiteral("sPath"));
        const QString offlineId = record.text(QStringLiteral("offline_id"));
        const QString serverId = record.text(QStringLiteral("id"));
        const QString recordPath = ownerPath + QStringLiteral("/Images/")
                                   + record.nonEmpty(QStringLiteral("fb_key"), offlineId);
        const bool deleted = record.flag(QStringLiteral("is_deleted"));
        const QList<ImageModel> known = getTrxImagesAPI(serverId, offlineId, recordPath);
        if (!known.isEmpty()) {
            if (deleted)
                updateTransactionImagesDelete(known.first().id.toString());
            continue;
        }
        if (deleted || storagePath.isEmpty())
            continue;
        const qint64 id = insertImagesFromAPI(ownerId, storagePath, recordPath, now, offlineId,
                                              serverId);
        qCDebug(lcDb) << (id < 0 ? "image-trx fail" : "image-trx success") << serverId;
        if (id < 0)
            stored = false;
    }
    guard.commit();
    return stored;
}
