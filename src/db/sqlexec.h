// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "mergesupport.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

// The few moves every query makes: prepare, bind every value, execute, read
// values through their text form. Failures are logged with the place and the
// driver's message, never with row data.
class SqlExec
{
public:
    SqlExec() = delete;

    // The executed query, or nothing when preparing or executing failed.
    static std::optional<QSqlQuery> run(const QString &sql, const QVariantList &values = {},
                                        const char *where = nullptr);
    static std::optional<QSqlQuery> run(QSqlDatabase db, const QString &sql,
                                        const QVariantList &values, const char *where);
    // Rows as column maps of raw values; empty on failure.
    static QList<QVariantMap> maps(const QString &sql, const QVariantList &values = {},
                                   const char *where = nullptr);
    // The same, nothing on failure, for a caller that tells none from a failure.
    static std::optional<QList<QVariantMap>> checkedMaps(const QString &sql,
                                                         const QVariantList &values = {},
                                                         const char *where = nullptr);
    // The new row's id, or -1.
    static qint64 insert(const QString &sql, const QVariantList &values, const char *where = nullptr);
    // Rows changed, or -1.
    static int change(const QString &sql, const QVariantList &values, const char *where = nullptr);

    // Every failed statement passes here: it counts a statement that failed
    // for the database's sake rather than for the values it carried (busy,
    // locked, full, I/O, damaged...), a full disk, and a damaged file
    // (DatabaseHealth).
    static void noteFailure(const QSqlError &error);
    // How many statements failed so; compare the counts around a piece of
    // work to tell a failed read from an empty one.
    static quint64 storageFailures();
    // Of those, the ones another connection's lock refused (busy, locked).
    static quint64 lockFailures();
    // Of those, the ones refused because the disk or the file was full.
    static quint64 fullFailures();

    // Unset texts become the empty text: the driver binds a null QString as NULL,
    // and the columns hold "".
    static QVariantList withEmptyTexts(QVariantList values);
    // "?,?,..." for an IN list of these ids, each bound by appending it to `values`.
    static QString idMarks(const QList<qint64> &ids, QVariantList &values);

    // A column's value through its text form ("null" for NULL, "150.0" for a REAL).
    static QString text(const QSqlQuery &query, const QString &column);
    static QString text(const QVariantMap &row, const QString &column);
    // A column's value read as a decimal through its text form (TextForm::ofSql,
    // then QString::toDouble): nothing for NULL or a text that does not read.
    // Numbers and plain decimal texts skip making and reading the text, which
    // long lists do once per value; the result is the same.
    static std::optional<double> decimal(const QVariant &value);
    // A text of the plain form [-]digits[.digits] with at most 15 digits, read
    // exactly as QString::toDouble reads it; nothing for any other text, which
    // the caller then reads the slow way.
    static std::optional<double> plainDecimal(QStringView text);

    // The end of the range of texts that start with `prefix`: such a text t has
    // prefix <= t < prefixEnd(prefix) and nothing else lies between, so an index
    // on the column can find them. Empty when there is no such end (an empty
    // prefix, or one ending in a surrogate, U+D7FF or U+FFFF); callers then match
    // by substr alone.
    static QString prefixEnd(const QString &prefix);

    // How a page merge undoes a record it refuses. `Savepoint`: the record
    // merges in a savepoint of its own, rolled back when it fails. `LastWrite`:
    // the caller's merge of one record writes at most one statement, as its
    // last step, so a record that fails has written nothing (SQLite undoes a
    // failing statement by itself) and needs no savepoint. A savepoint per
    // record costs more than the record's insert: SQLite copies every page the
    // record touches into the savepoint's journal.
    enum class RecordUndo { Savepoint, LastWrite };

    // Merges a page of server records: one transaction for the page. A record
    // the gate of `table` refuses (MergeSupport::refusal) is not merged, and
    // one whose merge fails (returns false) is undone alone (see RecordUndo);
    // both are logged by id and counted as skipped, the rest of the page
    // commits. A statement that fails for the database's sake rather than the
    // record's (see PageResult) rolls the whole page back.
    static MergeSupport::PageResult mergePage(
        MergeSupport::Table table, const QJsonArray &records,
        const std::function<bool(const QJsonObject &)> &mergeOne, const char *what,
        RecordUndo undo = RecordUndo::Savepoint);

    // Statements prepared once and run many times: a long page of merged
    // records re-preparing its insert per record spends more time preparing
    // than inserting. Keep one for a page (no longer: it holds the handle's
    // statements open). run() resets the earlier result of the same statement.
    class Prepared
    {
    public:
        std::optional<QSqlQuery> run(const QString &sql, const QVariantList &values,
                                     const char *where);
        qint64 insert(const QString &sql, const QVariantList &values, const char *where);
        int change(const QString &sql, const QVariantList &values, const char *where);
        // The first row as a column map (empty when there is none), with the
        // statement reset so no read stays open; nothing on failure.
        std::optional<QVariantMap> first(const QString &sql, const QVariantList &values,
                                         const char *where);

    private:
        QHash<QString, QSqlQuery> m_queries;
    };
};
