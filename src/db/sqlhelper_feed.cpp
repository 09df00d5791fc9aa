// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"
#include "dblog.h"

#include "sqlexec.h"

#include <QDebug>
#include <QSqlQuery>

// Holds feed answers in a table that works as a queue: keepFeedAnswer appends, oldestFeedAnswer
// reads the lowest id without removing it, markFeedAnswer stores a position in it, and
// dropFeedAnswer takes it out. Until the drop, the same answer comes back with its last marked
// position, at first 0, 0, 0. AUTOINCREMENT does not reuse a deleted id, so a late mark or drop
// cannot hit a newer answer.
const QString SQLHelper::kFeedAnswersTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS FeedAnswers (id INTEGER PRIMARY KEY AUTOINCREMENT, answer BLOB NOT NULL, "
    "syncTime INTEGER NOT NULL, groupAt INTEGER NOT NULL DEFAULT 0, keyAt INTEGER NOT NULL DEFAULT 0, "
    "recordAt INTEGER NOT NULL DEFAULT 0, arrived TEXT NOT NULL DEFAULT (datetime('now')))");

qint64 SQLHelper::keepFeedAnswer(const QByteArray &answer, qint64 syncTime)
{
    // A file the start-up upgrade has not reached yet gets the table now.
    if (!SqlExec::run(kFeedAnswersTable, {}, Q_FUNC_INFO))
        return -1;
    return SqlExec::insert(QStringLiteral("INSERT INTO FeedAnswers (answer, syncTime) VALUES (?, ?)"),
                           {answer, syncTime}, Q_FUNC_INFO);
}

std::optional<SQLHelper::KeptFeedAnswer> SQLHelper::oldestFeedAnswer()
{
    // A file still without the table counts as an empty queue.
    if (getColumnNames(QStringLiteral("FeedAnswers")).isEmpty())
        return std::nullopt;
    auto query = SqlExec::run(
        QStringLiteral("SELECT id, answer, syncTime, groupAt, keyAt, recordAt FROM FeedAnswers ORDER BY id LIMIT 1"),
        {}, Q_FUNC_INFO);
    if (!query || !query->next())
        return std::nullopt;
    KeptFeedAnswer kept;
    // These indexes follow the SELECT's column order.
    kept.id = query->value(0).toLongLong();
    kept.answer = query->value(1).toByteArray();
    kept.syncTime = query->value(2).toLongLong();
    kept.position.group = query->value(3).toInt();
    kept.position.key = query->value(4).toInt();
    kept.position.record = query->value(5).toLongLong();
    return kept;
}

bool SQLHelper::markFeedAnswer(qint64 id, const FeedPosition &position)
{
    // An id already dropped matches 0 rows and gives false.
    return SqlExec::change(QStringLiteral("UPDATE FeedAnswers SET groupAt = ?, keyAt = ?, recordAt = ? WHERE id = ?"),
                           {position.group, position.key, position.record, id}, Q_FUNC_INFO)
           == 1;
}

bool SQLHelper::dropFeedAnswer(qint64 id)
{
    // Here 0 rows is success too: a repeated drop gives true.
    return SqlExec::change(QStringLiteral("DELETE FROM FeedAnswers WHERE id = ?"), {id}, Q_FUNC_INFO) >= 0;
}
