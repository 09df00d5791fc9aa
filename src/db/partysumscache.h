// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QSqlDatabase>
#include <QString>

// The party list's sums of each party's live entries, kept in the file so that
// a list read after a write sums again only the parties the write touched.
//
// A party's row holds exactly what the list's grouped read gives it (the two
// TOTAL()s, the count and an entry time), made by that same grouping over its
// entries. Triggers on Transactions delete the rows of every party an insert,
// an update of a summed column or a delete touches, in the statement's own
// transaction, whichever road writes (a save, a merge, a wipe, another
// program; only another program's INSERT OR REPLACE over an existing id,
// which runs no delete trigger there, passes unseen): a party with a row has
// its sums, one without has them summed at the next read (fill()).
class PartySumsCache
{
public:
    PartySumsCache() = delete;

    enum class State {
        Absent,  // the file has no cache: the first fill() makes it
        Trusted, // its rows and triggers hold
        Broken,  // not made or not checked: the reads sum every entry
    };

    // At every opening: a file with a cache whose triggers are missing or
    // differ (one an older build or another program changed) or whose rows
    // were made by another rule loses every stored row, and gets the
    // triggers again. False when the cache cannot be trusted this session.
    static bool prepare(QSqlDatabase db);
    static bool trusted();

    // Sums and stores the business's parties in the id range [from, to] that
    // have no row. `refusedTest` is the test of an entry left out of the sums
    // ("0" when the business has none). False on a failed write: the caller
    // then reads the sums without the cache.
    static bool fill(const QString &businessId, qint64 from, qint64 to, const QString &refusedTest);

    // Rows the fills wrote since the opening: no change of the data, so
    // SQLHelper::writeMark leaves them out.
    static qint64 ownChanges();

    // Deletes every entry and every stored sum without running the triggers
    // per entry (a wipe of a large book would otherwise visit every row);
    // inside the caller's transaction. False when the triggers could not be
    // made again (the cache is then not trusted).
    static bool deleteAllEntries(QSqlDatabase db);

    // The statement the sums of the parties `parties` (a list of ids, or a
    // select of them) are grouped by; `refusedTest` as for fill().
    static QString sumsSql(const QString &refusedTest, const QString &parties);
};
