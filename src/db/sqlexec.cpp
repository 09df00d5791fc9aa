// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlexec.h"
#include "dblog.h"

#include "databasehealth.h"

#include "sqlhelper.h"
#include "transactionguard.h"

#include <textform.h>

#include <QDebug>
#include <QSqlError>
#include <QSqlRecord>

#include <cmath>

namespace {

// Statements that failed for the database's sake, not for the values they
// carried; a page merge compares the count around each record.
quint64 s_storageFailures = 0;
// Of those, the ones another connection's lock refused.
quint64 s_lockFailures = 0;
// Of those, the ones a full disk refused.
quint64 s_fullFailures = 0;

} // namespace

quint64 SqlExec::fullFailures()
{
    return s_fullFailures;
}

namespace {

// Whether `next` binds as `bound` does: the same type, nullness and value, a
// null text apart from the empty one (the driver binds both nulls as NULL).
// Other types are bound again.
bool bindsAlike(const QVariant &bound, const QVariant &next)
{
    if (bound.metaType() != next.metaType() || bound.isNull() != next.isNull())
        return false;
    switch (next.metaType().id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString: {
        const QString *a = static_cast<const QString *>(bound.constData());
        const QString *b = static_cast<const QString *>(next.constData());
        return a->isNull() == b->isNull() && *a == *b;
    }
    case QMetaType::Int:
        return bound.toInt() == next.toInt();
    case QMetaType::LongLong:
        return bound.toLongLong() == next.toLongLong();
    default:
        return false;
    }
}

} // namespace

// SQLite's primary result codes of a database that cannot take the statement
// now: busy, locked, out of memory, read-only, interrupted, I/O error,
// corrupt, full, cannot open, lock protocol, not a database.
void SqlExec::noteFailure(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return;
    if (code == 13)
        ++s_fullFailures;
    DatabaseHealth::instance().noteResult(code);
    switch (code) {
    case 5: case 6:
        ++s_lockFailures;
        ++s_storageFailures;
        break;
    case 7: case 8: case 9: case 10: case 11: case 13: case 14: case 15: case 26:
        ++s_storageFailures;
        break;
    default:
        break;
    }
}

quint64 SqlExec::storageFailures()
{
    return s_storageFailures;
}

quint64 SqlExec::lockFailures()
{
    return s_lockFailures;
}

std::optional<QSqlQuery> SqlExec::run(const QString &sql, const QVariantList &values,
                                      const char *where)
{
    return run(SQLHelper::db(), sql, values, where);
}

std::optional<QSqlQuery> SqlExec::run(QSqlDatabase db, const QString &sql,
                                      const QVariantList &values, const char *where)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qCWarning(lcDb) << (where ? where : "sql") << "prepare failed:" << query.lastError().text();
        noteFailure(query.lastError());
        return std::nullopt;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qCWarning(lcDb) << (where ? where : "sql") << "failed:" << query.lastError().text();
        noteFailure(query.lastError());
        return std::nullopt;
    }
    return query;
}

QList<QVariantMap> SqlExec::maps(const QString &sql, const QVariantList &values, const char *where)
{
    return checkedMaps(sql, values, where).value_or(QList<QVariantMap>());
}

std::optional<QList<QVariantMap>> SqlExec::checkedMaps(const QString &sql, const QVariantList &values,
                                                       const char *where)
{
    QList<QVariantMap> rows;
    auto query = run(sql, values, where);
    if (!query)
        return std::nullopt;
    // The names once: a record per row copies every field of it.
    const QSqlRecord record = query->record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    while (query->next()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names.at(i), query->value(i));
        rows.append(std::move(row));
    }
    return rows;
}

qint64 SqlExec::insert(const QString &sql, const QVariantList &values, const char *where)
{
    auto query = run(sql, values, where);
    if (!query)
        return -1;
    const QVariant id = query->lastInsertId();
    return id.isValid() ? id.toLongLong() : -1;
}

int SqlExec::change(const QString &sql, const QVariantList &values, const char *where)
{
    auto query = run(sql, values, where);
    return query ? query->numRowsAffected() : -1;
}

QString SqlExec::text(const QSqlQuery &query, const QString &column)
{
    return TextForm::ofSql(query.value(column));
}

QString SqlExec::text(const QVariantMap &row, const QString &column)
{
    const auto it = row.constFind(column);
    return TextForm::ofSql(it == row.cend() ? QVariant() : it.value());
}

MergeSupport::PageResult SqlExec::mergePage(
    MergeSupport::Table table, const QJsonArray &records,
    const std::function<bool(const QJsonObject &)> &mergeOne, const char *what, RecordUndo undo)
{
    TransactionGuard page;
    if (!page.isActive()) {
        qCWarning(lcDb) << what << "page not stored: its transaction did not begin";
        return {};
    }
    MergeSupport::PageResult result;
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        // Read only for a log line: most records write none.
        const auto id = [&record] {
            // A hostile id may be any length: a long one is not written out.
            const QString text = record.value(QLatin1String("id")).toVariant().toString();
            return text.size() > 40 ? QStringLiteral("unreadable") : text;
        };
        const QString refused = MergeSupport::refusal(table, value);
        if (!refused.isEmpty()) {
            MergeSupport::logRefusal(what, value, refused);
            ++result.skipped;
            qCWarning(lcDb).noquote() << what << "record skipped, id" << id();
            continue;
        }
        const quint64 failuresBefore = s_storageFailures;
        std::optional<TransactionGuard> one;
        if (undo == RecordUndo::Savepoint)
            one.emplace();
        bool databaseFailed = one && !one->isActive();
        if (!databaseFailed) {
            if (mergeOne(record)) {
                if (!one || one->commit()) {
                    ++result.merged;
                    continue;
                }
                databaseFailed = true;
            } else {
                if (one)
                    one->rollback();
                databaseFailed = s_storageFailures != failuresBefore;
            }
        }
        if (databaseFailed) {
            // The next records would meet the same database: the page goes whole.
            qCWarning(lcDb).noquote() << what << "page not stored: the database failed at id" << id();
            return {};
        }
        ++result.skipped;
        qCWarning(lcDb).noquote() << what << "record skipped, id" << id();
    }
    if (!page.commit()) {
        qCWarning(lcDb) << what << "page not committed";
        return {};
    }
    result.committed = true;
    return result;
}

QString SqlExec::prefixEnd(const QString &prefix)
{
    if (prefix.isEmpty())
        return {};
    const char16_t last = prefix.back().unicode();
    // SQLite compares UTF-8 bytes, which order as code points; the next code
    // point after `last` must be a plain BMP character to be written here.
    if (QChar::isSurrogate(last) || last == 0xD7FF || last == 0xFFFF)
        return {};
    return prefix.chopped(1) + QChar(char16_t(last + 1));
}

std::optional<QSqlQuery> SqlExec::Prepared::run(const QString &sql, const QVariantList &values,
                                                const char *where)
{
    auto it = m_queries.find(sql);
    if (it == m_queries.end()) {
        QSqlQuery query(SQLHelper::db());
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            qCWarning(lcDb) << (where ? where : "sql") << "prepare failed:" << query.lastError().text();
            noteFailure(query.lastError());
            return std::nullopt;
        }
        it = m_queries.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    // Values stay bound between runs; binding one costs more than comparing
    // it, and a page's records share many (empty texts, flags, counts).
    const QVariantList bound = query.boundValues();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i >= bound.size() || !bindsAlike(bound.at(i), values.at(i)))
            query.bindValue(int(i), values.at(i));
    }
    if (!query.exec()) {
        qCWarning(lcDb) << (where ? where : "sql") << "failed:" << query.lastError().text();
        noteFailure(query.lastError());
        return std::nullopt;
    }
    return query;
}

qint64 SqlExec::Prepared::insert(const QString &sql, const QVariantList &values, const char *where)
{
    auto query = run(sql, values, where);
    if (!query)
        return -1;
    const QVariant id = query->lastInsertId();
    return id.isValid() ? id.toLongLong() : -1;
}

int SqlExec::Prepared::change(const QString &sql, const QVariantList &values, const char *where)
{
    auto query = run(sql, values, where);
    return query ? query->numRowsAffected() : -1;
}

std::optional<QVariantMap> SqlExec::Prepared::first(const QString &sql, const QVariantList &values,
                                                    const char *where)
{
    auto query = run(sql, values, where);
    if (!query)
        return std::nullopt;
    QVariantMap row;
    if (query->next()) {
        const QSqlRecord record = query->record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
    }
    query->finish();
    return row;
}

QString SqlExec::idMarks(const QList<qint64> &ids, QVariantList &values)
{
    QString marks;
    marks.reserve(ids.size() * 2);
    values.reserve(values.size() + ids.size());
    for (const qint64 id : ids) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        values << id;
    }
    return marks;
}

QVariantList SqlExec::withEmptyTexts(QVariantList values)
{
    for (QVariant &value : values) {
        if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
            value = QStringLiteral("");
    }
    return values;
}

std::optional<double> SqlExec::plainDecimal(QStringView text)
{
    // With at most 15 digits the digits are an exact double, and so is the
    // power of ten: one division then rounds as a full decimal reading does.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const qsizetype size = text.size();
    const bool negative = size > 0 && text.front() == u'-';
    quint64 digits = 0;
    int count = 0;
    int decimals = -1;   // digits after the point; -1 before it
    for (qsizetype i = negative ? 1 : 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return std::nullopt;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0 && count > 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || decimals == 0)
        return std::nullopt;
    double value = double(digits);
    if (decimals > 0)
        value /= kPowersOfTen[decimals];
    return negative ? -value : value;
}

std::optional<double> SqlExec::decimal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text of a finite double reads back as that double.
        const double number = value.toDouble();
        if (std::isfinite(number))
            return number;
        break;
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Both round the integer to the nearest double.
        return double(value.toLongLong());
    case QMetaType::QString: {
        const QString text = value.toString();
        if (const auto plain = plainDecimal(text))
            return plain;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    default:
        break;
    }
    bool ok = false;
    const double number = TextForm::ofSql(value).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}
