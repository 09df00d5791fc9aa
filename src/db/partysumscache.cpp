// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partysumscache.h"

#include "dblog.h"
#include "ledgerrows.h"
#include "sqlexec.h"
#include "sqlhelper.h"
#include "transactionguard.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

using State = PartySumsCache::State;
State s_state = State::Absent;
qint64 s_ownChanges = 0;

// A party whose entries an insert, an update of a summed column or a delete
// touches loses its row. A row an INSERT OR REPLACE displaces runs the delete
// trigger on this connection, whose triggers are recursive (prepare()).
struct Trigger
{
    QString name;
    QString sql;
};

const QList<Trigger> &triggers()
{
    static const QList<Trigger> list = {
        {QStringLiteral("PartySumsCache_insert"),
         QStringLiteral("CREATE TRIGGER PartySumsCache_insert AFTER INSERT ON Transactions BEGIN "
                        "DELETE FROM PartySumsCache WHERE partyId = NEW.customer_id; END")},
        {QStringLiteral("PartySumsCache_update"),
         QStringLiteral("CREATE TRIGGER PartySumsCache_update AFTER UPDATE OF id, customer_id, "
                        "amount, subamount, isDeleted, updated_at ON Transactions BEGIN "
                        "DELETE FROM PartySumsCache WHERE partyId IN (OLD.customer_id, "
                        "NEW.customer_id); END")},
        {QStringLiteral("PartySumsCache_delete"),
         QStringLiteral("CREATE TRIGGER PartySumsCache_delete AFTER DELETE ON Transactions BEGIN "
                        "DELETE FROM PartySumsCache WHERE partyId = OLD.customer_id; END")},
    };
    return list;
}

// What the stored rows were made by: another rule makes them all stale.
QString rule()
{
    return PartySumsCache::sumsSql(LedgerRows::unreadableAmountsSql(), QStringLiteral("?"));
}

bool exec(QSqlDatabase db, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (query.prepare(statement)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    SqlExec::noteFailure(query.lastError());
    qCWarning(lcDb) << Q_FUNC_INFO << "party sums:" << query.lastError().text();
    return false;
}

qint64 totalChanges(QSqlDatabase db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT total_changes()")) && query.next() ? query.value(0).toLongLong() : 0;
}

bool dropTriggers(QSqlDatabase db)
{
    bool ok = true;
    for (const Trigger &trigger : triggers())
        ok = exec(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger.name) && ok;
    return ok;
}

bool makeTriggers(QSqlDatabase db)
{
    if (!dropTriggers(db))
        return false;
    for (const Trigger &trigger : triggers()) {
        if (!exec(db, trigger.sql))
            return false;
    }
    return true;
}

// Whether the file holds these triggers as written here and rows of this rule.
bool holdsCurrent(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                   "AND tbl_name = 'Transactions' AND name LIKE 'PartySumsCache%'")))
        return false;
    int matching = 0;
    int found = 0;
    while (query.next()) {
        ++found;
        for (const Trigger &trigger : triggers()) {
            if (query.value(0).toString() == trigger.name && query.value(1).toString() == trigger.sql)
                ++matching;
        }
    }
    if (found != triggers().size() || matching != found)
        return false;
    QSqlQuery stored(db);
    return stored.exec(QStringLiteral("SELECT rule FROM PartySumsRule")) && stored.next()
           && stored.value(0).toString() == rule() && !stored.next();
}

} // namespace

QString PartySumsCache::sumsSql(const QString &refusedTest, const QString &parties)
{
    return QStringLiteral("SELECT t.customer_id AS partyId, "
                          "TOTAL(CASE WHEN %1 THEN NULL ELSE t.amount END) AS total_amount, "
                          "TOTAL(CASE WHEN %1 THEN NULL ELSE t.subamount END) AS total_subamount, "
                          "COUNT(CASE WHEN %1 THEN NULL ELSE 1 END) AS entries, "
                          "t.updated_at AS entryTime "
                          "FROM Transactions t WHERE t.customer_id IN (%2) "
                          "AND (t.isDeleted IS NULL OR t.isDeleted = 0) GROUP BY t.customer_id")
        .arg(refusedTest, parties);
}

namespace {

// The tables, the rule and the triggers made anew, every stored row dropped.
bool build(QSqlDatabase db)
{
    const qint64 before = totalChanges(db);
    TransactionGuard guard(db);
    const bool made = guard.isActive()
                      && exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS PartySumsCache (partyId INTEGER "
                                                 "PRIMARY KEY, total_amount REAL NOT NULL, total_subamount "
                                                 "REAL NOT NULL, entries INTEGER NOT NULL, entryTime) "
                                                 "WITHOUT ROWID"))
                      && exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS PartySumsRule (rule TEXT NOT NULL)"))
                      && exec(db, QStringLiteral("DELETE FROM PartySumsCache"))
                      && exec(db, QStringLiteral("DELETE FROM PartySumsRule"))
                      && exec(db, QStringLiteral("INSERT INTO PartySumsRule (rule) VALUES (?)"), {rule()})
                      && makeTriggers(db) && guard.commit();
    if (!made)
        qCWarning(lcDb) << Q_FUNC_INFO << "party sums are read without their cache";
    s_ownChanges += totalChanges(db) - before;
    s_state = made ? State::Trusted : State::Broken;
    return made;
}

// The state of the open file's cache, made good where it can be.
bool check(QSqlDatabase db)
{
    // A file whose list was never read has no cache yet: the first read makes it.
    QSqlQuery table(db);
    if (!table.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                   "AND name = 'PartySumsCache'"))) {
        s_state = State::Broken;
        return false;
    }
    if (!table.next()) {
        // Triggers left over from a dropped table would refuse every write.
        const bool ok = dropTriggers(db);
        s_state = ok ? State::Absent : State::Broken;
        return ok;
    }
    table.finish();
    if (holdsCurrent(db)) {
        s_state = State::Trusted;
        return true;
    }
    return build(db);
}

} // namespace

bool PartySumsCache::prepare(QSqlDatabase db)
{
    // The connection's count of changes starts again with the opening.
    s_ownChanges = 0;
    // REPLACE deletes a row it displaces without the delete triggers unless
    // they are recursive; no trigger here writes a table with triggers.
    if (!exec(db, QStringLiteral("PRAGMA recursive_triggers = ON"))) {
        s_state = State::Broken;
        return false;
    }
    return check(db);
}

bool PartySumsCache::trusted()
{
    return s_state == State::Trusted;
}

qint64 PartySumsCache::ownChanges()
{
    return s_ownChanges;
}

bool PartySumsCache::fill(const QString &businessId, qint64 from, qint64 to,
                          const QString &refusedTest)
{
    QSqlDatabase db = SQLHelper::db();
    if (s_state == State::Absent)
        build(db);
    if (s_state != State::Trusted)
        return false;
    const QString missing = QStringLiteral(
        "SELECT c.id FROM Clients c WHERE c.business_id = ? AND c.id BETWEEN ? AND ? "
        "AND NOT EXISTS (SELECT 1 FROM PartySumsCache s WHERE s.partyId = c.id)");
    const QString insert = QStringLiteral("INSERT INTO PartySumsCache (partyId, total_amount, "
                                          "total_subamount, entries, entryTime) ");
    const qint64 before = totalChanges(db);
    TransactionGuard guard(db);
    if (!guard.isActive())
        return false;
    // The parties with live entries get their sums; the others, whose entries
    // the grouping did not see, the zeros the list gives them.
    const QVariantList range{businessId, from, to};
    if (!exec(db, insert + sumsSql(refusedTest, missing), range)
        || !exec(db, insert + QStringLiteral("SELECT id, 0.0, 0.0, 0, NULL FROM (") + missing + u')', range)
        || !guard.commit()) {
        // Looked at again: a table gone with an undone transaction is made anew.
        guard.rollback();
        s_ownChanges += totalChanges(db) - before;
        check(db);
        return false;
    }
    s_ownChanges += totalChanges(db) - before;
    return true;
}

bool PartySumsCache::deleteAllEntries(QSqlDatabase db)
{
    if (s_state == State::Absent)
        return exec(db, QStringLiteral("DELETE FROM Transactions"));
    bool ok = dropTriggers(db);
    const bool deleted = exec(db, QStringLiteral("DELETE FROM Transactions"));
    ok = exec(db, QStringLiteral("DELETE FROM PartySumsCache")) && ok;
    ok = makeTriggers(db) && ok;
    if (!ok)
        s_state = State::Broken;
    return deleted;
}
