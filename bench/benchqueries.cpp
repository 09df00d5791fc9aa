// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The slow readers of the large business's books, each beside a plain SQLite
// scan of the rows it reads: the same columns of the same rows in the same
// order (for the party list, the plain sums of its entries), every value read
// and nothing built from it. The ratio is what the reader costs on top of what
// SQLite itself costs. The peak is how far one more run of the reader lifts
// the resident size above where it stood before, with the list it hands over.

#include "benchaccount.h"

#include <sqlhelper.h>

#include <session.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kBusiness = 1;
// NULL counts as live, so a row whose isDeleted was never written is kept. The column has no table
// prefix, so it binds to the innermost query around it: Transactions in partySums, but Clients
// inside the subquery of reportScan. Moving it across a bracket changes which table is filtered.
const QString kLive = QStringLiteral("(isDeleted IS NULL OR isDeleted = 0)");
const QString kLiveEntry = QStringLiteral("(t.isDeleted IS NULL OR t.isDeleted = 0)");

// The cash book month and the moments its screen reads balances at.
const QString kMonthFirst = QStringLiteral("2022-06-01");
// A bare date, passed to getCashDayList as the last day. The plain scan beside it ends at
// kMonthEnd instead, because a text value such as 2022-06-30 10:00:00 sorts after 2022-06-30 and
// would drop out of an upper bound made of the date alone.
const QString kMonthLast = QStringLiteral("2022-06-30");
const QString kMonthEnd = QStringLiteral("2022-06-30 23:59:59");
const QString kFirstDayEnd = QStringLiteral("2022-06-01 23:59:59");

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when not there.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon belongs to the match, so a field name cannot match a longer one that merely begins
    // with it.
    const QByteArray prefix = QByteArray(field) + ':';
    // Files in /proc report a size of 0, for which QFile's atEnd() is true at once, so the text is
    // read whole and then split. A line "VmRSS:   51200 kB" loses its prefix, is trimmed to "51200
    // kB", and its first word gives 51200.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The heap handed back and the high-water mark brought down to the present
// size, so the next reading shows the next run's own peak; false when the
// kernel cannot reset it.
bool startPeak()
{
    // Pages freed by earlier runs but still resident would be used again without lifting the
    // resident size, and the next run would look smaller than it is.
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    return reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
}

// A reader and its yardstick. Both functions return a row count; measure() times them and met()
// judges the outcome by limitMs and maxRatio.
struct Case
{
    // The name that the only option selects the case by, compared exactly.
    QString key;
    QString title;
    // A query that builds a list passes it through handOver, so that freeing it stays out of the
    // time and the list still stands while the peak is read.
    std::function<qint64()> query;
    std::function<qint64()> plain;
    double limitMs = 0;   // an absolute bound too, when above 0
    // The reader's median over the plain scan's median. The entries in cases() leave it at this
    // default.
    double maxRatio = 3;
};

struct Result
{
    // Overwritten by each timed call, so it holds the count of the last one; met() fails a case
    // that ends with 0 here.
    qint64 rows = 0;
    qint64 plainRows = 0;
    double ms = 0;
    double plainMs = 0;
    double peakMb = -1;   // the run's peak over its start, with the list held
    // With 30 ms against 12 ms this is 2.5. A plain time of 0 gives 0 instead of a division by
    // zero.
    double ratio() const { return plainMs > 0 ? ms / plainMs : 0; }
};

// Takes its own copy, so the caller's list keeps its order. It needs at least one value, which
// main ensures by raising runs to 1 or more. The values 9, 3, 7, 5 sort to 3, 5, 7, 9 and give (5
// + 7) / 2 = 6.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// The list the last query handed over. It is freed after its time is taken:
// the caller frees a list later, when it is done with it.
std::shared_ptr<void> handedOver;

// Parks a list of whatever type in handedOver and returns its length. The shared_ptr to void
// remembers how to destroy the real type, so one variable serves every reader.
template<typename List>
qint64 handOver(List list)
{
    // Counted before the move, which may leave the list empty.
    const qint64 rows = list.size();
    handedOver = std::make_shared<List>(std::move(list));
    return rows;
}

// The time runs from the call until the work returns. The clock is read before handedOver is
// reset, so destroying a long list is not charged to the reader, and the next call starts with
// nothing parked.
double timed(const std::function<qint64()> &work, qint64 &rows)
{
    QElapsedTimer timer;
    timer.start();
    rows = work();
    const double ms = timer.nsecsElapsed() / 1e6;
    handedOver.reset();
    return ms;
}

// One warm-up of each, then runs in pairs so a busy machine slows both alike.
Result measure(const Case &c, int runs)
{
    Result result;
    // The times of these two calls are thrown away; they only let caches fill before the runs that
    // count. With 5 runs, each function is called six times here, and the query once more for its
    // memory.
    timed(c.plain, result.plainRows);
    timed(c.query, result.rows);
    QList<double> plain;
    QList<double> query;
    for (int run = 0; run < runs; ++run) {
        plain.append(timed(c.plain, result.plainRows));
        query.append(timed(c.query, result.rows));
    }
    result.plainMs = median(plain);
    result.ms = median(query);

    // One more run, for its memory alone.
    if (startPeak()) {
        // Read straight after startPeak, when the high-water mark has just been lowered to this
        // same size, so that the difference below belongs to this one run.
        const qint64 before = statusKb("VmRSS");
        qint64 rows = 0;
        // Called directly and not through timed(), which would free the list before the peak is
        // read.
        rows = c.query();
        // The high-water mark also catches working memory that the reader gave back before it
        // returned, which the present size would miss.
        const qint64 peak = statusKb("VmHWM");
        handedOver.reset();
        // A field that could not be read is -1 and leaves peakMb at -1, printed as a dash.
        // Otherwise kB become MB: 51200 before and 61440 at the peak give 10240 / 1024 = 10.
        if (before >= 0 && peak >= 0 && rows >= 0)
            result.peakMb = (peak - before) / 1024.0;
    }
    return result;
}

constexpr int kPage = 2000;

// Every page of a paged reader joined into one list, as a list model grows.
template<typename Page>
auto allPages(std::optional<Page> (*read)(const QString &, const SQLHelper::PageKey &, int),
              const QString &owner)
{
    // The list type comes from the page type, so the same loop joins ledger lines and report
    // lines.
    decltype(Page::lines) lines;
    // A default key asks for the first page, just as the empty braces do in the first-page cases.
    SQLHelper::PageKey key;
    for (;;) {
        // No value ends the loop with the lines gathered so far. If that happens on the first page
        // the list is empty, and met() fails the case for having no rows.
        std::optional<Page> page = read(owner, key, kPage);
        if (!page)
            break;
        lines.append(std::move(page->lines));
        if (page->atEnd)
            break;
        // The page is dropped after this turn, so its key can be moved out. The loop ends only
        // through atEnd or a missing page, so it relies on the reader giving a key that leads
        // further on.
        key = std::move(page->next);
    }
    return lines;
}

// Builds the whole table of cases in the order they are printed. The lambdas capture by value
// because they run after this function has returned and its strings are gone.
QList<Case> cases()
{
    const BenchAccount::Figures figures;
    const QString business = QString::number(kBusiness);
    const QString bigParty = QString::number(BenchAccount::partyId(kBusiness, 0));
    // Gives one row per party with live entries, though SQLite has to visit every one of those
    // entries to add it up. TOTAL yields 0.0 where SUM would yield NULL.
    const QString partySums = QStringLiteral(
        "SELECT customer_id, TOTAL(amount), TOTAL(subamount) FROM Transactions "
        "WHERE customer_id IN (SELECT id FROM Clients WHERE business_id = ?) AND ")
        + kLive + QStringLiteral(" GROUP BY customer_id");

    // The rows the ledger and the report read, full or paged.
    const QString ledgerScan = QStringLiteral("SELECT t.id, t.date, t.amount, t.subamount, t.notes, "
                                              "t.fb_id, t.local_path, t.storage_path, t.ImageCount "
                                              "FROM Transactions t WHERE t.customer_id = ? AND ")
                               + kLiveEntry + QStringLiteral(" ORDER BY t.date, t.id");
    // Two filters apply: the one inside the subquery drops deleted parties, the one with the t
    // prefix drops deleted entries.
    const QString reportScan = QStringLiteral("SELECT t.id, t.date, t.local_path, t.notes, t.amount, "
                                              "t.subamount, t.customer_id FROM Transactions t "
                                              "WHERE t.customer_id IN (SELECT id FROM Clients "
                                              "WHERE business_id = ? AND ")
                               + kLive + QStringLiteral(") AND ") + kLiveEntry
                               + QStringLiteral(" ORDER BY t.date, t.id");
    // The first page of the report read as the paged reader reads it, along the date index.
    const QString reportPageScan = QStringLiteral("SELECT t.id, t.date, t.local_path, t.notes, t.amount, "
                                                  "t.subamount, t.customer_id, c.name, c.phone, c.type "
                                                  "FROM Transactions t CROSS JOIN Clients c "
                                                  "ON c.id = t.customer_id WHERE c.business_id = ? AND ")
                                   + QStringLiteral("(c.isDeleted IS NULL OR c.isDeleted = 0) AND ")
                                   + kLiveEntry
                                   + QStringLiteral(" ORDER BY t.date, t.id LIMIT %1").arg(kPage);
    QList<Case> list;
    // Both bounds must hold. A reader at 150 ms beside plain sums of 40 ms is under 200 ms but
    // stands at 3.75x, and so fails.
    list.append({QStringLiteral("home"), QStringLiteral("party list (GetHomeData)"),
                 [=] { return handOver(SQLHelper::GetHomeData(business)); },
                 [=] { return BenchAccount::plainScan(partySums, {business}); }, 200});
    list.append({QStringLiteral("picklist"), QStringLiteral("party list (getAllPartiesAndBanks)"),
                 [=] { return handOver(SQLHelper::getAllPartiesAndBanks(business)); },
                 [=] { return BenchAccount::plainScan(partySums, {business}); }, 200});
    list.append({QStringLiteral("ledger"),
                 QStringLiteral("ledger of %1 entries (getSingleCustomerData)").arg(figures.bigPartyEntries),
                 [=] { return handOver(SQLHelper::getSingleCustomerData(bigParty)); },
                 [=] { return BenchAccount::plainScan(ledgerScan, {bigParty}); }});
    list.append({QStringLiteral("report"), QStringLiteral("all transactions (GetAllTransactionsForAll)"),
                 [=] { return handOver(SQLHelper::GetAllTransactionsForAll(business)); },
                 [=] { return BenchAccount::plainScan(reportScan, {business}); }});
    // The paged readers read every page into the one list a list model holds.
    list.append({QStringLiteral("ledgerpaged"),
                 QStringLiteral("ledger in pages of %1 (getLedgerPage)").arg(kPage),
                 [=] { return handOver(allPages(&SQLHelper::getLedgerPage, bigParty)); },
                 [=] { return BenchAccount::plainScan(ledgerScan, {bigParty}); }});
    // A failed read becomes an empty page, which shows as 0 rows and a FAIL. The plain side gets
    // the same LIMIT, so the ratio compares one page with one page.
    list.append({QStringLiteral("ledgerfirst"),
                 QStringLiteral("ledger, first page of %1 (getLedgerPage)").arg(kPage),
                 [=] { return handOver(SQLHelper::getLedgerPage(bigParty, {}, kPage).value_or(SQLHelper::Page<SQLHelper::LedgerLine>()).lines); },
                 [=] { return BenchAccount::plainScan(ledgerScan + QStringLiteral(" LIMIT %1").arg(kPage), {bigParty}); }, 50});
    // Measured against the full reportScan, so the ratio includes what it costs to start a new
    // query for each page.
    list.append({QStringLiteral("reportpaged"),
                 QStringLiteral("all transactions in pages of %1 (getReportPage)").arg(kPage),
                 [=] { return handOver(allPages(&SQLHelper::getReportPage, business)); },
                 [=] { return BenchAccount::plainScan(reportScan, {business}); }});
    // SQLite keeps the table order of a CROSS JOIN, so reportPageScan walks Transactions on the
    // outside and can stop at its LIMIT once entries come in date order.
    list.append({QStringLiteral("reportfirst"),
                 QStringLiteral("all transactions, first page of %1 (getReportPage)").arg(kPage),
                 [=] { return handOver(SQLHelper::getReportPage(business, {}, kPage).value_or(SQLHelper::Page<SQLHelper::ReportLine>()).lines); },
                 [=] { return BenchAccount::plainScan(reportPageScan, {business}); }, 50});
    list.append({QStringLiteral("cash"),
                 QStringLiteral("cash month (getCashDayList + getBalanceTillDate)"),
                 [=] {
                     // The count shown for this case is that of the day list, while the plain side
                     // returns the number of entries in the month; the two need not agree.
                     const qint64 days = handOver(SQLHelper::getCashDayList(business, kMonthFirst, kMonthLast));
                     // The result is not used. The call is here so that its time counts, and it
                     // runs while the day list is still held.
                     SQLHelper::getBalanceTillDate(business, kMonthEnd);
                     return days;
                 },
                 [=] {
                     // The shared tail of the three statements below. Together they cover the same
                     // ground as the two readers: the sums before the month, the entries within
                     // it, and the balance up to its end.
                     const QString of = QStringLiteral("FROM CashRegister WHERE businessId = ? AND ")
                                        + kLive;
                     BenchAccount::plainScan(QStringLiteral("SELECT total(cashIN), total(cashOUT) ") + of
                              + QStringLiteral(" AND entryDate < ?"),
                          {business, kMonthFirst});
                     const qint64 rows = BenchAccount::plainScan(QStringLiteral("SELECT entryDate, cashIN, cashOUT ") + of
                                                  + QStringLiteral(" AND entryDate >= ? AND entryDate <= ?"),
                                              {business, kMonthFirst, kMonthEnd});
                     BenchAccount::plainScan(QStringLiteral("SELECT total(cashOUT) - total(cashIN) ") + of
                              + QStringLiteral(" AND entryDate <= ?"),
                          {business, kMonthEnd});
                     return rows;
                 }});
    // The plain side reads every live entry up to the end of the first day, not just that day's,
    // since an opening balance rests on all that came before.
    list.append({QStringLiteral("opening"), QStringLiteral("cash opening balance (getBalanceAndCount)"),
                 [=] { return handOver(SQLHelper::getBalanceAndCount(business, kFirstDayEnd)); },
                 [=] {
                     return BenchAccount::plainScan(QStringLiteral("SELECT id, cashIN, cashOUT FROM CashRegister "
                                                "WHERE businessId = ? AND ")
                                     + kLive + QStringLiteral(" AND entryDate <= ? ORDER BY entryDate"),
                                 {business, kFirstDayEnd});
                 }});
    list.append({QStringLiteral("stock"), QStringLiteral("all-items stock report (getAllItemsData)"),
                 [=] { return handOver(SQLHelper::getAllItemsData(business, QStringLiteral("all"))); },
                 [=] {
                     return BenchAccount::plainScan(QStringLiteral("SELECT d.*, i.bId AS bId, i.name AS name, i.unit AS unit, "
                                                "i.qty AS qty FROM ItemsDetail d "
                                                "INNER JOIN Items i ON i.id = d.itemId WHERE i.bId = ? "
                                                "AND IFNULL(d.isDeleted, 0) = 0 AND IFNULL(i.isDeleted, 0) = 0 "
                                                "ORDER BY d.entryDate ASC"),
                                 {business});
                 }});
    // The Backup pane's status refresh runs on the event loop every 10 s:
    // the rows still to upload and the uploaded share, beside the whole-table
    // counts the share needs anyway.
    list.append({QStringLiteral("backup"), QStringLiteral("backup status (getCountOfNotSynced + getDataCount)"),
                 [=] {
                     // There is no list to hand over, so the row count serves as a flag: 1 when
                     // both calls gave an answer, 0 when the count was negative or the data empty,
                     // which met() then fails.
                     const int pending = SQLHelper::getCountOfNotSynced();
                     return SQLHelper::getDataCount().isEmpty() || pending < 0 ? qint64(0) : qint64(1);
                 },
                 [=] {
                     return BenchAccount::plainScan(QStringLiteral("SELECT (SELECT count(*) FROM Business) + "
                                                "(SELECT count(*) FROM Clients) + "
                                                "(SELECT count(*) FROM Transactions) + "
                                                "(SELECT count(*) FROM CashRegister)"),
                                 {});
                 }, 50});
    return list;
}

// A limit of 200 with a ratio of 3 reads "<200 ms, <=3x"; without a limit only "<=3x" is left.
QString target(const Case &c)
{
    const QString ratio = QStringLiteral("<=%1x").arg(c.maxRatio, 0, 'g', 3);
    return c.limitMs > 0 ? QStringLiteral("<%1 ms, %2").arg(c.limitMs, 0, 'f', 0).arg(ratio) : ratio;
}

// Rows are required first, since a reader that returns nothing would otherwise pass by being
// quick. A ratio of exactly 3 still passes, while a time of exactly the limit does not.
bool met(const Case &c, const Result &r)
{
    return r.rows > 0 && r.ratio() <= c.maxRatio && (c.limitMs <= 0 || r.ms < c.limitMs);
}

} // namespace

// Exits with 0 when the targets are met, 2 when one is missed, and 1 when the account could not be
// installed or its database is not open.
int main(int argc, char **argv)
{
    // Must exist before the options are built, because the default of cache-dir asks it for the
    // program's folder.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Readers of the large business beside plain scans."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs of each, after one warm-up; the median counts."), QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption cacheOption(QStringLiteral("cache-dir"), QStringLiteral("Folder of the cached account."), QStringLiteral("folder"),
                                         QCoreApplication::applicationDirPath());
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Cases to run, comma-separated: home,picklist,ledger,report,ledgerpaged,ledgerfirst,reportpaged,reportfirst,cash,opening,stock,backup."), QStringLiteral("list"));
    const QCommandLineOption pragmaOption(QStringLiteral("pragma"), QStringLiteral("A statement run on the handle before the runs, to try a connection setting."), QStringLiteral("sql"));
    parser.addOptions({runsOption, cacheOption, onlyOption, pragmaOption});
    parser.process(app);
    // Text that is not a number converts to 0 and is raised to 1, which keeps the lists given to
    // median() from being empty.
    const int runs = qMax(1, parser.value(runsOption).toInt());
    // Without the option the value is empty and so is this list, which the loop below takes as
    // every case. Keeping empty parts would give one blank key that matches none. Blanks around a
    // key are not trimmed.
    const QStringList only = parser.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);

    BenchAccount account;
    account.useTemporaryFolders();
    const QString cache = BenchAccount::cacheFile(parser.value(cacheOption));
    // Below 0 means failure, above 0 the seconds spent generating the account, and 0 that the
    // cached copy was used.
    const double generated = account.install(cache);
    if (generated < 0) {
        BenchAccount::say(QStringLiteral("could not install the bench account"));
        return 1;
    }
    const BenchAccount::Figures figures;
    BenchAccount::say(QStringLiteral("account: 3 businesses; the large one %1 parties, %2 ledger entries (%3 of one party), "
                       "%4 cash entries, %5 items, %6 stock moves")
            .arg(figures.parties).arg(figures.entries).arg(figures.bigPartyEntries)
            .arg(figures.cashEntries).arg(figures.items).arg(figures.stockMoves));
    BenchAccount::say(generated > 0 ? QStringLiteral("  generated in %1 s, cached at %2").arg(generated, 0, 'f', 1).arg(cache)
                      : QStringLiteral("  from cache %1").arg(cache));
    if (!SQLHelper::db().isOpen())
        return 1;
    // Runs before the first warm-up, so every measurement sees the setting. A statement that fails
    // is reported and the runs still go ahead.
    if (parser.isSet(pragmaOption)) {
        QSqlQuery pragma(SQLHelper::db());
        if (!pragma.exec(parser.value(pragmaOption)))
            BenchAccount::say(QStringLiteral("pragma failed: ") + pragma.lastError().text());
        BenchAccount::say(QStringLiteral("with ") + parser.value(pragmaOption));
    }
    Session::businessId = QString::number(kBusiness);
    BenchAccount::say(QStringLiteral("median of %1 runs after one warm-up, each until the list is handed over; "
                       "plain scan: the rows read, values only (party list: the plain sums); "
                       "peak: one more run's resident-size peak over its start")
            .arg(runs));
    BenchAccount::say(QString());
    // The widths must match those of the row format in the loop below, or the columns drift apart.
    // A negative width aligns to the left.
    BenchAccount::say(QStringLiteral("%1 %2 %3 %4 %5 %6  %7 %8")
            .arg(QStringLiteral("query"), -52)
            .arg(QStringLiteral("rows"), 8)
            .arg(QStringLiteral("time"), 11)
            .arg(QStringLiteral("plain scan"), 11)
            .arg(QStringLiteral("ratio"), 6)
            .arg(QStringLiteral("peak"), 10)
            .arg(QStringLiteral("target"), -16)
            .arg(QStringLiteral("result")));

    bool allMet = true;
    for (const Case &c : cases()) {
        if (!only.isEmpty() && !only.contains(c.key))
            continue;
        const Result r = measure(c, runs);
        const bool ok = met(c, r);
        // One miss keeps this false to the end, but the remaining cases still run and print.
        allMet = allMet && ok;
        // Each arg call fills the lowest marker left, even one inside text already inserted, so a
        // case title must not contain a percent sign followed by a digit.
        BenchAccount::say(QStringLiteral("%1 %2 %3 %4 %5 %6  %7 %8")
                .arg(c.title, -52)
                .arg(r.rows, 8)
                .arg(QStringLiteral("%1 ms").arg(r.ms, 0, 'f', 1), 11)
                .arg(QStringLiteral("%1 ms").arg(r.plainMs, 0, 'f', 1), 11)
                .arg(QStringLiteral("%1x").arg(r.ratio(), 0, 'f', 2), 6)
                .arg(r.peakMb < 0 ? QStringLiteral("-")
                                  : QStringLiteral("%1 MB").arg(r.peakMb, 0, 'f', 1), 10)
                .arg(target(c), -16)
                .arg(ok ? QStringLiteral("PASS") : QStringLiteral("FAIL")));
    }
    BenchAccount::say(allMet ? QStringLiteral("every target met") : QStringLiteral("a target missed above"));
    return allMet ? 0 : 2;
}
