// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// Merge of server ledger records into the generated account, beside a plain
// bulk insert of the same rows, in rows per second.

#include "benchaccount.h"

#include <mergesupport.h>
#include <sqlhelper.h>

#include <textform.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

using Road = MergeSupport::Road;

// Sets up a generated account, times plain inserts of a fixed set of server records, then sends
// the same records through SQLHelper::mergeTransactions under one Road value after another. main
// drives the order: fresh reinstalls the account before each measurement, mergeRecords feeds the
// pages and fills a RoadResult, and resultLine turns that into text. The steps share the database
// behind SQLHelper::db, so rows left by one measurement would distort the next if the reinstall
// were skipped.
constexpr int kRecordKind = 5;
const QString kServerDevice = QStringLiteral("server-device-1");

// main overwrites each of these fields from the command line, and the parser carries default
// strings of its own. A default changed only here therefore has no effect on a run.
struct Options
{
    int records = 100000;
    int page = 1000;
    double budget = 30;
    QString cache;
    bool withIndexRuns = true;
    QStringList roads;
    int repeat = 2;
    QString pragma;
};

bool fresh(BenchAccount &account, const Options &options)
{
    if (account.install(options.cache) < 0) {
        BenchAccount::say(QStringLiteral("could not install the bench account"));
        return false;
    }
    QSqlDatabase db = SQLHelper::db();
    if (!options.pragma.isEmpty()) {
        QSqlQuery pragma(db);
        if (!pragma.exec(options.pragma))
            BenchAccount::say(QStringLiteral("pragma failed: ") + pragma.lastError().text());
    }
    return db.isOpen();
}

// What one timed merge achieved. merged is the merge's own count, while added is the growth of the
// stored entry count, so comparing the two shows records that were reported as merged without
// adding a row.
struct RoadResult
{
    int merged = 0;
    int attempted = 0;
    double seconds = 0;
    qint64 added = 0;
    // Based on merged records, not attempted ones, so records that fail lower the rate. Zero
    // elapsed time gives 0 instead of a division by zero.
    double rate() const { return seconds > 0 ? merged / seconds : 0; }
};

// Merges records page by page until they run out or the time budget is used up, so attempted may
// end below the number of records. The page option must be at least 1, which main ensures: each
// round then takes at least one record, and the division by attempted is sound.
RoadResult mergeRecords(const QJsonArray &records, Road road, const Options &options)
{
    MergeSupport::Context context;
    context.road = road;
    context.parent.id = 1;
    context.parent.businessId = 1;
    context.parent.fbId = BenchAccount::businessPath(1);
    context.parent.serverId = QString::number(BenchAccount::businessServerId(1));
    context.ownDeviceId = QStringLiteral("bench-device");

    RoadResult result;
    // Counted before the timer starts, and again only after seconds is taken, so neither count
    // adds to the measured time.
    const qint64 before = BenchAccount::entryCount();
    QElapsedTimer timer;
    timer.start();
    // A short first page measures the pace, so a road that scans the table per
    // record stops near the budget instead of after a whole slow page.
    int start = 0;
    int size = qMin(options.page, 20);
    while (start < records.size()) {
        QJsonArray page;
        for (int n = start; n < qMin<int>(start + size, records.size()); ++n)
            page.append(records.at(n));
        // Advances by the records really copied, which may be fewer than size on the last page.
        start += page.size();
        result.attempted += page.size();
        // The one call into the merge under test.
        result.merged += SQLHelper::mergeTransactions(page, context).merged;
        const double spent = timer.nsecsElapsed() / 1e9;
        // The average over all pages so far, the short first one included; it predicts what the
        // next page will cost.
        const double perRecord = spent / result.attempted;
        size = options.page;
        // Shrinks the next page to fit the time left. With a budget of 30 and pages of 1000, 20
        // records in 10 s make 0.5 s each; a full page would need 500 s, so size becomes 20 / 0.5
        // = 40. If those take 20 s, nothing is left, size is 0 and the loop ends. The result
        // always stays below a full page, because the branch is taken only when a full page does
        // not fit.
        if (spent + perRecord * size > options.budget)
            size = int((options.budget - spent) / perRecord);
        // Also covers a page that ran over the budget, where the time left, and with it size, is
        // negative.
        if (size <= 0)
            break;
    }
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.added = BenchAccount::entryCount() - before;
    return result;
}

// Asks SQLite for the indexes of Transactions and their columns. seqno = 0 accepts offlineId only
// as the leading column, because an index that has it further back does not serve a look-up by
// offlineId alone. A query that fails counts as no index.
bool hasOfflineIdIndex()
{
    QSqlQuery query(SQLHelper::db());
    return query.exec(QStringLiteral(
               "SELECT count(*) FROM pragma_index_list('Transactions') l, "
               "pragma_index_info(l.name) i WHERE i.seqno = 0 AND i.name = 'offlineId'"))
           && query.next() && query.value(0).toInt() > 0;
}

QString roadName(Road road)
{
    // Without a default branch, a compiler that checks enum switches can point out a Road value
    // added later; until it has a case, its name is empty.
    switch (road) {
    case Road::LoginDownload: return QStringLiteral("login download");
    case Road::BookDownload: return QStringLiteral("book download");
    case Road::ChangeEvent: return QStringLiteral("change event");
    case Road::ChangeFeed: return QStringLiteral("change feed");
    case Road::FullRedownload: return QStringLiteral("full re-download");
    }
    return {};
}

// Formats one merge beside the plain rate it is judged against. 45,000 rows/s against 90,000 give
// a ratio of 0.5, shown as 50.0% and without the marker, as exactly half is enough. A plain rate
// of 0 makes the ratio 0 and so brings the marker out.
QString resultLine(const QString &label, const RoadResult &r, double plain)
{
    const double ratio = plain > 0 ? r.rate() / plain : 0;
    return QStringLiteral("  %1 %2 rows/s  %3 of plain  (%4 of %5 records in %6 s, %7 rows added; plain beside it %8 rows/s)%9")
        .arg(label, -34)
        .arg(r.rate(), 10, 'f', 0)
        .arg(QStringLiteral("%1%").arg(ratio * 100, 0, 'f', 1), 7)
        .arg(r.merged)
        .arg(r.attempted)
        .arg(r.seconds, 0, 'f', 2)
        .arg(r.added)
        .arg(plain, 0, 'f', 0)
        .arg(ratio >= 0.5 ? QString() : QStringLiteral("  BELOW TARGET"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Ledger merge against a plain bulk insert."));
    parser.addHelpOption();
    const QCommandLineOption recordsOption(QStringLiteral("records"), QStringLiteral("Server records to merge."), QStringLiteral("n"), QStringLiteral("100000"));
    const QCommandLineOption pageOption(QStringLiteral("page"), QStringLiteral("Records per merged page."), QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption budgetOption(QStringLiteral("budget"), QStringLiteral("Seconds a road may take before it stops and reports the part done."), QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."), QStringLiteral("folder"),
                                         QCoreApplication::applicationDirPath());
    const QCommandLineOption noIndexOption(QStringLiteral("no-index-runs"), QStringLiteral("Skip the re-runs with a bench-only offlineId index."));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Pairs of runs of each measurement (plain, then merge); the median of the pair ratios counts."), QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption pragmaOption(QStringLiteral("pragma"), QStringLiteral("A statement run on the handle before each measurement, to try a connection setting."), QStringLiteral("sql"));
    const QCommandLineOption roadsOption(QStringLiteral("roads"), QStringLiteral("Roads to run, comma-separated: login,book,full,feed,event."), QStringLiteral("list"), QStringLiteral("login,book,full,feed,event"));
    parser.addOptions({recordsOption, pageOption, budgetOption, cacheOption, noIndexOption, roadsOption, repeatOption, pragmaOption});
    parser.process(app);

    Options options;
    options.records = parser.value(recordsOption).toInt();
    // Text that is not a number reads as 0 and becomes 1 here, which keeps the paging loop in
    // mergeRecords moving forward.
    options.page = qMax(1, parser.value(pageOption).toInt());
    options.budget = parser.value(budgetOption).toDouble();
    options.withIndexRuns = !parser.isSet(noIndexOption);
    // At least one run is needed, since the medians and the choice of the middle run below work on
    // non-empty lists.
    options.repeat = qMax(1, parser.value(repeatOption).toInt());
    options.pragma = parser.value(pragmaOption);
    // Names are later compared whole, so a space after a comma makes a name match nothing, and an
    // unknown name is passed over silently.
    options.roads = parser.value(roadsOption).split(QLatin1Char(','), Qt::SkipEmptyParts);

    BenchAccount account;
    account.useTemporaryFolders();
    options.cache = BenchAccount::cacheFile(parser.value(cacheOption));
    // A negative result means failure, zero that the cached account was used, and a positive one
    // the seconds spent generating it.
    const double generated = account.install(options.cache);
    if (generated < 0) {
        BenchAccount::say(QStringLiteral("could not generate the bench account"));
        return 1;
    }
    const BenchAccount::Figures figures;
    BenchAccount::say(QStringLiteral("account: 3 businesses; the large one %1 parties, %2 ledger entries, %3 cash entries")
            .arg(figures.parties).arg(figures.entries).arg(figures.cashEntries));
    BenchAccount::say(generated > 0 ? QStringLiteral("  generated in %1 s, cached at %2").arg(generated, 0, 'f', 1).arg(options.cache)
                      : QStringLiteral("  from cache %1").arg(options.cache));

    // Built once, outside any timing, so that the plain inserts and all the roads work on
    // identical input.
    const QJsonArray records = BenchAccount::serverEntryRecords(options.records, BenchFigures().parties, kRecordKind, kServerDevice);
    BenchAccount::say(QStringLiteral("merging %1 server ledger records of stored parties, pages of %2; median of %3 pairs")
            .arg(records.size()).arg(options.page).arg(options.repeat));
    if (!options.pragma.isEmpty())
        BenchAccount::say(QStringLiteral("with ") + options.pragma);

    // Plain insert and merge are measured in pairs, one right after the other
    // (A B A B ...), so that a busy machine slows both alike; the median of
    // the pair ratios counts.
    QList<double> plains;
    QList<double> savepoints;
    for (int run = 0; run < options.repeat; ++run) {
        if (!fresh(account, options))
            return 1;
        // The last argument chooses the variant: false for the single transaction, true for a
        // savepoint around each row.
        plains.append(BenchAccount::plainEntryInsertRate(records, BenchFigures().parties, false));
        if (!fresh(account, options))
            return 1;
        savepoints.append(BenchAccount::plainEntryInsertRate(records, BenchFigures().parties, true));
    }
    const double plain = BenchAccount::median(plains);
    BenchAccount::say(QStringLiteral("  %1 %2 rows/s").arg(QStringLiteral("plain bulk insert (one transaction)"), -34).arg(plain, 10, 'f', 0));
    // What one bad record failing alone costs: a savepoint per record.
    BenchAccount::say(QStringLiteral("  %1 %2 rows/s  %3 of plain")
            .arg(QStringLiteral("  same, a savepoint per row"), -34)
            .arg(BenchAccount::median(savepoints), 10, 'f', 0)
            .arg(QStringLiteral("%1%").arg(BenchAccount::median(savepoints) / plain * 100, 0, 'f', 1), 7));

    bool allMet = true;
    // This list sets the order of the runs; the order given on the command line has no influence.
    const QList<std::pair<QString, Road>> roads = {
        {QStringLiteral("login"), Road::LoginDownload}, {QStringLiteral("book"), Road::BookDownload},
        {QStringLiteral("full"), Road::FullRedownload}, {QStringLiteral("feed"), Road::ChangeFeed},
        {QStringLiteral("event"), Road::ChangeEvent}};
    for (const auto &[key, road] : roads) {
        if (!options.roads.contains(key))
            continue;
        // These lists grow together, one entry per run, so an index found in one is valid in the
        // others. They may end shorter than the repeat count when a slow road breaks off early.
        QList<RoadResult> results;
        QList<double> pairedPlains;
        QList<double> pairedCApis;
        QList<double> ratios;
        QList<double> cApiRatios;
        for (int run = 0; run < options.repeat; ++run) {
            // The plain insert through QtSql, through the C interface, then
            // the merge, each on a fresh copy (A B C A B C ...).
            if (!fresh(account, options))
                return 1;
            const double plainNow = BenchAccount::plainEntryInsertRate(records, BenchFigures().parties, false);
            if (!fresh(account, options))
                return 1;
            const double cApiNow = BenchAccount::cApiEntryInsertRate(records, BenchFigures().parties);
            if (!fresh(account, options))
                return 1;
            const RoadResult one = mergeRecords(records, road, options);
            results.append(one);
            pairedPlains.append(plainNow);
            pairedCApis.append(cApiNow);
            // A plain rate of 0 gives a ratio of 0, which fails the target instead of dividing by
            // zero.
            ratios.append(plainNow > 0 ? one.rate() / plainNow : 0);
            cApiRatios.append(cApiNow > 0 ? one.rate() / cApiNow : 0);
            // A road far off the pace is not worth a second slow run.
            if (one.rate() < plainNow / 30)
                break;
        }
        // The run whose ratio is the median stands for the road.
        QList<qsizetype> order(results.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts run numbers and leaves the results in place. Ratios of 0.6, 0.4 and 0.5 give the
        // order 1, 2, 0, and the middle one is run 2.
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return ratios.at(a) < ratios.at(b); });
        // With two runs the index is 2 / 2 = 1, so the better of the two stands for the road.
        const qsizetype middle = order.at(order.size() / 2);
        const RoadResult &result = results.at(middle);
        const double pairedPlain = BenchAccount::median(pairedPlains);
        const double pairedCApi = BenchAccount::median(pairedCApis);
        const double ratio = BenchAccount::median(ratios);
        const double cApiRatio = BenchAccount::median(cApiRatios);
        // Takes the plain rate of the same run, not the median, so the percentage shown belongs to
        // one real pair.
        BenchAccount::say(resultLine(QStringLiteral("merge, ") + roadName(road), result, pairedPlains.at(middle)));
        BenchAccount::say(QStringLiteral("  %1 %2 rows/s  median ratios: %3 of QtSql's plain insert, %4 of the C API's (%5 rows/s)")
                .arg(QString(), -34)
                .arg(result.rate(), 10, 'f', 0)
                .arg(BenchAccount::ratioText(ratio), BenchAccount::ratioText(cApiRatio))
                .arg(pairedCApi, 0, 'f', 0));
        // Every record tried is merged; a road the budget stopped says how far it got.
        const bool everyRow = result.added == result.merged && result.merged == result.attempted;
        // A road stopped by the budget can still pass: 40,000 records attempted, merged and added
        // at a ratio of 0.6 are enough, even if more were waiting.
        const bool met = everyRow && ratio >= 0.5;
        const QString reached = result.attempted < records.size()
                                    ? QStringLiteral(" (the budget stopped it after %1)").arg(result.attempted)
                                    : QString();
        BenchAccount::record({QStringLiteral("merge, %1 of %2 records").arg(roadName(road)).arg(records.size()),
                              QStringLiteral("%1 rows/s").arg(result.rate(), 0, 'f', 0),
                              QStringLiteral("%1 rows/s (insert)").arg(pairedPlain, 0, 'f', 0),
                              QStringLiteral("%1 rows/s (insert)").arg(pairedCApi, 0, 'f', 0),
                              BenchAccount::ratioText(ratio) + QStringLiteral(" / ") + BenchAccount::ratioText(cApiRatio)
                                  + (everyRow ? QString() : QStringLiteral(" (%1 of %2 added)").arg(result.added).arg(result.attempted))
                                  + reached,
                              QStringLiteral(">= 0.5x plain insert"), met});
        if (met)
            continue;
        allMet = false;
        if (!options.withIndexRuns)
            continue;
        // What the road would do with its offline-id look-up indexed (bench only).
        if (!fresh(account, options))
            return 1;
        // With such an index in place the extra run would only repeat the measurement above.
        if (hasOfflineIdIndex()) {
            BenchAccount::say(QStringLiteral("    (Transactions.offlineId is indexed already)"));
            continue;
        }
        QSqlQuery index(SQLHelper::db());
        // Created before mergeRecords starts its timer, so the time counts keeping the index up to
        // date but not building it. The next fresh call installs the account anew, so later roads
        // do not inherit it.
        index.exec(QStringLiteral("CREATE INDEX bench_Transactions_offlineId ON Transactions(offlineId)"));
        // No plain insert is run beside this merge, so the median plain rate stands in. The result
        // is only printed: it is not recorded, and the road still counts as missed.
        BenchAccount::say(resultLine(QStringLiteral("  same, index on offlineId"), mergeRecords(records, road, options),
                       pairedPlain));
    }
    BenchAccount::say(allMet ? QStringLiteral("target (half of the plain insert, every record merged) met on every road")
               : QStringLiteral("target (half of the plain insert, every record merged) missed on a road above"));
    // A missed target still ends with 0; the status 1 is kept for an account that could not be set
    // up.
    return 0;
}
