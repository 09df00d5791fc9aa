// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <mergesupport.h>
#include <sqlexec.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

// Small helpers of the merge tests: records written as a base plus changes,
// and stored rows read back as one text per row.
namespace MergeTestRows {

// A change value that removes the key (a JSON object cannot hold an undefined one).
inline const QJsonValue removed = QJsonValue(QStringLiteral("\u0001removed"));

// `base` with `changes` applied.
inline QJsonObject record(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == removed)
            base.remove(it.key());
        else
            base.insert(it.key(), it.value());
    }
    return base;
}

// The named columns of every row that `where` selects, "|" between columns and
// ";" between rows, in id order; a NULL reads "null".
inline QString rows(const QString &table, const QString &columns, const QString &where = {},
                    const QVariantList &values = {})
{
    QStringList lines;
    const auto found = SqlExec::maps(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ")
                                         + table
                                         + (where.isEmpty() ? QString()
                                                            : QStringLiteral(" WHERE ") + where)
                                         + QStringLiteral(" ORDER BY id"),
                                     values);
    const QStringList names = columns.split(u',', Qt::SkipEmptyParts);
    for (const QVariantMap &row : found) {
        QStringList cells;
        for (const QString &name : names)
            cells.append(SqlExec::text(row, name.trimmed()));
        lines.append(cells.join(u'|'));
    }
    return lines.join(u';');
}

inline qint64 count(const QString &table)
{
    const auto found = SqlExec::maps(QStringLiteral("SELECT count(*) AS n FROM ") + table);
    return found.isEmpty() ? -1 : found.first().value(QStringLiteral("n")).toLongLong();
}

inline bool isStorageTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return pattern.match(text).hasMatch();
}

inline MergeSupport::Context context(int road, const QString &ownDeviceId = {})
{
    MergeSupport::Context c;
    c.road = MergeSupport::Road(road);
    c.ownDeviceId = ownDeviceId;
    return c;
}

constexpr int kLogin = int(MergeSupport::Road::LoginDownload);
constexpr int kBook = int(MergeSupport::Road::BookDownload);
constexpr int kEvent = int(MergeSupport::Road::ChangeEvent);
constexpr int kFeed = int(MergeSupport::Road::ChangeFeed);
constexpr int kFull = int(MergeSupport::Road::FullRedownload);

} // namespace MergeTestRows
