// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tablecompare.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace {

// A value as both devices mean it: no value and an empty text alike, and an
// unset flag (a column named is...) as 0.
QString canonical(const QString &column, const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString();
    if (text.isEmpty() && column.startsWith(QLatin1String("is")))
        return QStringLiteral("0");
    return text;
}

// Each row's kept columns as "name=value" joined, sorted; none when the
// file or the table does not read.
std::optional<QStringList> readRows(const QString &file, const QString &table, const QStringList &ignored,
                                    const QString &where, QString *why)
{
    const QString name = QStringLiteral("tableCompare-") + QUuid::createUuid().toString(QUuid::Id128);
    std::optional<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            *why = QStringLiteral("%1 does not open: %2").arg(file, db.lastError().text());
        } else {
            QSqlQuery q(db);
            // The table's name is the test's own, never outside input.
            const QString sql = QStringLiteral("SELECT * FROM \"%1\"%2")
                                    .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
            if (!q.exec(sql)) {
                *why = QStringLiteral("%1 in %2: %3").arg(table, file, q.lastError().text());
            } else {
                QStringList list;
                while (q.next()) {
                    const QSqlRecord record = q.record();
                    QStringList values;
                    for (int i = 0; i < record.count(); ++i) {
                        if (ignored.contains(record.fieldName(i), Qt::CaseInsensitive))
                            continue;
                        values << record.fieldName(i) + u'=' + canonical(record.fieldName(i), q.value(i));
                    }
                    list << values.join(QStringLiteral(", "));
                }
                std::sort(list.begin(), list.end());
                rows = list;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

QStringList TableCompare::differences(const QString &fileA, const QString &fileB, const QString &table,
                                      const QStringList &ignored, const QString &where)
{
    QString why;
    const std::optional<QStringList> a = readRows(fileA, table, ignored, where, &why);
    const std::optional<QStringList> b = a ? readRows(fileB, table, ignored, where, &why) : std::nullopt;
    if (!a || !b)
        return {why};
    QStringList out;
    // Both sorted: a merge walk finds what only one side holds, each row as
    // many times as it is doubled.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a->size() || j < b->size()) {
        if (j >= b->size() || (i < a->size() && a->at(i) < b->at(j)))
            out << QStringLiteral("%1 only in A: %2").arg(table, a->at(i++));
        else if (i >= a->size() || b->at(j) < a->at(i))
            out << QStringLiteral("%1 only in B: %2").arg(table, b->at(j++));
        else
            ++i, ++j;
    }
    return out;
}

int TableCompare::rowCount(const QString &file, const QString &table, const QString &where)
{
    QString why;
    const std::optional<QStringList> rows = readRows(file, table, {}, where, &why);
    return rows ? int(rows->size()) : -1;
}
