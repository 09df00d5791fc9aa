// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QCoreApplication;
class QSqlDatabase;
class QTemporaryDir;

// One line of the closing table `bench/run all` prints: texts as shown.
struct BenchRow
{
    QString name;          // the screen and what the user did
    QString app;           // what the screen took
    QString qtSql;         // the same SQL through QtSql, plainly
    QString cApi;          // the same SQL through SQLite's C interface
    QString ratios;        // app over each, medians of the pair ratios
    QString target;
    std::optional<bool> met; // none: no target
};

// How large the generated account is.
struct BenchFigures
{
    int parties = 10000;       // of the large business
    int entries = 1000000;     // ledger entries of the large business
    int cashEntries = 100000;  // cash entries of the large business
    // Of the large business's entries, the share of its first party: one long
    // ledger. The others share the rest evenly.
    int bigPartyEntries = 100000;
    int items = 2000;          // of the large business
    int stockMoves = 100000;   // stock moves of the large business
    // One more item of the large business with a long ledger of its own: some
    // moves linked to ledger entries, some links repeated on the next move.
    int ledgerItemMoves = 10000;
    int smallParties = 100;    // of each of the two small businesses
    int smallEntries = 2000;
    int smallCashEntries = 500;
    int smallItems = 20;
    int smallStockMoves = 200;
    // The large business's staff book: members, each with a mark on every day
    // of the year up to BenchAccount::staffLastDay() and a payment each month.
    int staff = 200;
    int staffDays = 365;
};

// The one generated account every benchmark runs on: three businesses, the
// first a large shop. Written with plain bulk inserts in one transaction, then
// kept as a cache file so later runs only copy it.
class BenchAccount
{
public:
    using Figures = BenchFigures;

    BenchAccount();
    ~BenchAccount();

    // Points the application's folders at a fresh temporary folder, so the
    // benchmark never touches the user's database.
    void useTemporaryFolders();
    // Puts a fresh copy of the account at SQLHelper::databasePath(), generating
    // the cache file first when it does not exist. Returns the seconds spent
    // generating (0 when the cache was there), or a negative number on failure.
    double install(const QString &cacheFile, const Figures &figures = {});

    // The cache file in `folder` for this layout (tables, indexes, upgrade) and
    // these figures; a change of either gives another name, so a stale cache is
    // never used. Uses the database place, so call it after useTemporaryFolders().
    static QString cacheFile(const QString &folder, const Figures &figures = {});
    // Fills the (new, empty) database SQLHelper::db() opens.
    static bool generate(const Figures &figures);

    // Keys of the generated rows, for benchmarks that build server records
    // against them. `business` is 1..3; parties count from 0.
    static qint64 businessServerId(int business) { return 5000 + business; }
    static QString businessPath(int business);
    static qint64 partyId(int business, int party, const Figures &figures = {});
    static qint64 partyServerId(int business, int party, const Figures &figures = {});
    static QString partyPath(int business, int party, const Figures &figures = {});
    // Items count from 0, as parties do.
    static qint64 itemId(int business, int item, const Figures &figures = {});
    // The large business's item with the long ledger, after every other item.
    static qint64 ledgerItemId(const Figures &figures = {});
    // The large business's staff members count from 0, ordered by name as
    // the board lists them; staff books of the other businesses are empty.
    static qint64 staffId(int member);
    static QString staffPath(int member);
    // The last day with attendance; staff benchmarks hold the clock on it.
    static QDate staffLastDay();
    // An 18-digit offline id, unique per (kind, number); kinds 0..9.
    static QString offlineId(int kind, qint64 number);

    // `count` new server ledger entries of another device (`deviceId`) for the
    // large business's first `parties` parties, ten after ten per party as
    // the service pages them; offline ids of `kind`.
    static QJsonArray serverEntryRecords(int count, int parties, int kind, const QString &deviceId);
    // The same rows as plain prepared inserts in one transaction: what SQLite
    // itself costs, with the schema and indexes a merge meets. Rows per second.
    static double plainEntryInsertRate(const QJsonArray &records, int parties, bool savepointPerRow);
    // The same insert through SQLite's C interface on the same connection.
    static double cApiEntryInsertRate(const QJsonArray &records, int parties);

    // The party list's sums of a business read plainly (every party's two
    // TOTAL()s over its live entries), the statement and a run through QtSql
    // answering the rows.
    static QString partySumsSql();
    static qint64 plainPartySums(const QString &business);

    // Steps through the statement's rows reading every value: what SQLite
    // itself costs to hand the rows over. Answers the rows, -1 on failure.
    static qint64 plainScan(const QString &sql, const QVariantList &values);

    // A benchmark's start: its options --runs (default `defaultRuns`) and
    // --cache-dir read from `app`'s command line, and a fresh copy of the
    // account installed and open. The runs, or nothing after saying why not.
    std::optional<int> start(const QCoreApplication &app, const QString &description,
                             int defaultRuns);
    // Whether --only (comma-separated cases; a benchmark that names its
    // cases reads it) leaves case `key` in: run alone, a case's process peak
    // is its own.
    bool wants(const QString &key) const { return m_only.isEmpty() || m_only.contains(key); }
    // Whether start() generated the account in this process: its heap then
    // holds what the generation freed, and a growth figure reads low.
    bool generatedHere() const { return m_generatedHere; }

    // Sides timed in turn, run by run (A B C, A B C, ...) after one warm-up
    // each, so a busy moment slows all alike: each side's median, and the
    // median of the pair ratios of the first side over each other side
    // (ratios[0] is 1).
    struct Paired
    {
        QList<double> medians;
        QList<double> ratios;
    };
    static Paired paired(int runs, const QList<std::function<double()>> &sides);
    // The same for sides that take no time of their own: each run is timed whole.
    static Paired pairedMs(int runs, const QList<std::function<void()>> &sides);
    static double median(QList<double> values);

    // The process's resident size and its high-water mark in MB, read from
    // /proc/self/status; the mark is never reset. -1 when not there.
    static double residentMb();
    static double peakMb();

    // A line of the closing table, kept in the file $BENCH_TABLE names (when
    // set) with the process's peak so far; also said on stdout.
    static void record(const BenchRow &row);
    static QString msText(double ms);
    static QString ratioText(double ratio);
    static QString ratiosText(const Paired &paired);

    // Milliseconds `run` takes.
    static double timedMs(const std::function<void()> &run);
    // The event loop turned until `done`: the longest time between two of
    // its turns, in ms; with `counted`, only of the gaps at whose end it holds.
    static double longestHold(const std::function<bool()> &done,
                              const std::function<bool()> &counted = {});

    // Median milliseconds of `runs` runs of `run` after one warm-up.
    static double medianMs(int runs, const std::function<void()> &run);
    // The same for runs that time only part of themselves: each returns its
    // own milliseconds.
    static double medianOfTimed(int runs, const std::function<double()> &run);

    // One line of the benchmark's report on stdout, flushed at once.
    static void say(const QString &line);
    // Rows of Transactions; -1 when the count fails.
    static qint64 entryCount();

    // Offline-id kinds used by the generator; benchmarks take kinds 5 to 8.
    enum Kind { BusinessKind = 0, PartyKind = 1, EntryKind = 2, CashKind = 3, ItemKind = 4,
                StockMoveKind = 9 };

private:
    static bool generateStaff(QSqlDatabase db, const Figures &figures);

    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_only;
    bool m_generatedHere = false;
};
