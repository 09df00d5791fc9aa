// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <mergesupport.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace MergeTestRows;

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// One book's records from the service: the amount key the text goes in, the
// page merge, and the stored column the text lands in.
struct Book
{
    // Also the key by which outcomesOf() picks the expected results, so the two must be spelled
    // alike.
    const char *name;
    const char *what; // as the merges name a record in the log
    const char *key;
    QString table;
    QString column;
    MergeSupport::PageResult (*merge)(const QJsonArray &, const MergeSupport::Context &);
    // Builds a whole record around the text; the other amounts in it are plain decimals, so only
    // the tested text can cause a refusal.
    QJsonObject (*record)(qint64 id, const QString &text);
};

// The fields shared by the records of all books. The id is worked into the other keys, so 7001
// gives offline_id 171000000007001 and fb_key K7001, and no two records collide. DEV2 differs from
// the DEV1 of roadContext(), so the records come from another device.
QJsonObject common(qint64 id)
{
    return {{"id", id},
            {"offline_id", QStringLiteral("17100000000%1").arg(id)},
            {"fb_key", QStringLiteral("K%1").arg(id)},
            {"device_id", "DEV2"},
            {"business_id", 11},
            {"created_at", kTime},
            {"updated_at", kTime}};
}

// Gives the page merge the exact two-argument signature that Book::merge points to; mergeMoves()
// does the same for stock.
MergeSupport::PageResult mergeItems(const QJsonArray &records, const MergeSupport::Context &context)
{
    return SQLHelper::mergeItemsPage(records, context);
}

MergeSupport::PageResult mergeMoves(const QJsonArray &records, const MergeSupport::Context &context)
{
    return SQLHelper::mergeStockPage(records, context);
}

// The data rows refer to a book by its index here. The parents named in the records, business 11,
// item 21 and client 77, are the server ids that initTestCase() stores.
const QList<Book> kBooks = {
    {"cash", "cash entry", "cash_in", "CashRegister", "cashIN", &SQLHelper::mergeCashEntries,
     [](qint64 id, const QString &text) {
         return record(common(id), {{"cash_in", text}, {"cash_out", "0"}, {"notes", "rent"},
                                    {"bill", ""}, {"entry_date", kTime}});
     }},
    {"bills", "bill", "amount", "Invoice", "amount", &SQLHelper::mergeInvoices,
     [](qint64 id, const QString &text) {
         return record(common(id), {{"amount", text}, {"bill", "12"}, {"notes", "chairs"}, {"date", kTime}});
     }},
    {"items", "Items", "qty", "Items", "qty", &mergeItems,
     [](qint64 id, const QString &text) {
         return record(common(id), {{"name", "Rice"}, {"unit", "kg"}, {"qty", text},
                                    {"cost_price", "100"}, {"selling_price", "120"}, {"sPath", ""}});
     }},
    {"stock moves", "ItemsDetail", "stock_in", "ItemsDetail", "stockIN", &mergeMoves,
     [](qint64 id, const QString &text) {
         return record(common(id), {{"inventory_id", 21}, {"stock_in", text}, {"stock_out", "0"},
                                    {"unit_price", "10"}, {"amount", "0"}, {"subamount", "50"},
                                    {"date", kTime}, {"notes", "rice"}, {"bill", ""}, {"ref", ""},
                                    {"source", "Stock"}});
     }},
    {"ledger", "ledger entry", "amount", "Transactions", "amount", &SQLHelper::mergeTransactions,
     [](qint64 id, const QString &text) {
         return record(common(id), {{"client_id", 77}, {"amount", text}, {"subamount", "0"},
                                    {"notes", "tea"}, {"bill", ""}, {"date", kTime}, {"sms", 1}});
     }},
};

struct Road
{
    const char *name;
    int road;
};
// The order is that of Outcomes::byRoad, since one index reads both lists; a road added or moved
// here needs the same change in every expected list.
const QList<Road> kRoads = {{"login", kLogin}, {"book download", kBook}, {"event", kEvent},
                            {"feed", kFeed}, {"re-download", kFull}};

// What becomes of a text: stored as the column reads back, not stored by the
// road's own rules ("-"), or refused by the gate with its reason ("! reason").
struct Outcomes
{
    const char *text;
    // Needs one entry for each road in kRoads, because the data function indexes it without a
    // check.
    QList<const char *> byRoad; // login, book download, event, feed, re-download
};

// The part after "! " is matched against the end of the log line, so these texts must follow the
// wording of the merges.
const char *const kNoDigit = "! holds no digit";
const char *const kCleaned = "! would be cleaned into another number";
const char *const kNotDecimal = "! is not a finite decimal";

// The ten texts tried on a book and what each road makes of them. Items, stock moves and ledger
// share the last table, which any other name would reach as well. The last text joins an ASCII 5
// and a Persian zero: cash and bills can read it as 50, the other books refuse it.
QList<Outcomes> outcomesOf(const QString &book)
{
    const QList<const char *> noDigit(5, kNoDigit);
    const QList<const char *> cleaned(5, kCleaned);
    const QList<const char *> notDecimal(5, kNotDecimal);
    if (book == QLatin1String("cash")) {
        // Only the re-download takes a new entry's amounts as sent; the login
        // download's own reading is the login service's (tst_downloadfirst).
        return {
            {"1e309", cleaned},
            {"-500", cleaned},
            {"12abc3", cleaned},
            {"", {"0.0", "0.0", "-", "-", "-"}},
            // Without digits: nothing stored, and a copy on the change roads
            // still takes the record's delete state (tst_intakecash).
            {"abc", {kNoDigit, kNoDigit, "-", "-", "-"}},
            {"Rs 500", {"500.0", "500.0", "500.0", "500.0", "-"}},
            {"1,250.00", {"1250.0", "1250.0", "1250.0", "1250.0", "-"}},
            {"inf", {kNoDigit, kNoDigit, "-", "-", "-"}},
            {"nan", {kNoDigit, kNoDigit, "-", "-", "-"}},
            {"5۰", {"50.0", "50.0", "50.0", "50.0", "-"}},
        };
    }
    // Cleaning may drop decoration but not change the number: "Rs 500" is stored as 500.0, while
    // "-500" is refused because it would lose its sign. Unlike cash, the result is the same on
    // every road, and an empty amount is skipped.
    if (book == QLatin1String("bills")) {
        return {
            {"1e309", cleaned},
            {"-500", cleaned},
            {"12abc3", cleaned},
            {"", {"-", "-", "-", "-", "-"}},
            {"abc", noDigit},
            {"Rs 500", QList<const char *>(5, "500.0")},
            {"1,250.00", QList<const char *>(5, "1250.0")},
            {"inf", noDigit},
            {"nan", noDigit},
            {"5۰", QList<const char *>(5, "50.0")},
        };
    }
    // The books that store their figures as sent admit only plain decimals;
    // a sign is the number it states.
    const char *minus = book == QLatin1String("ledger") ? "-500" : "-500.0";
    // An empty text stays empty for items and the ledger. A stock move keeps it only on the login
    // road and reads 0.0 on the others.
    QList<const char *> empty = book == QLatin1String("items")
                                    ? QList<const char *>{"", "", "", "", ""}
                                    : book == QLatin1String("stock moves")
                                          ? QList<const char *>{"", "0.0", "0.0", "0.0", "0.0"}
                                          : QList<const char *>{"", "", "", "", ""};
    // The two refusals differ by whether a digit is present: "abc", "inf" and "nan" have none,
    // while "Rs 500" and "1e309" have some but are no finite decimal.
    return {
        {"1e309", notDecimal},
        {"-500", QList<const char *>(5, minus)},
        {"12abc3", notDecimal},
        {"", empty},
        {"abc", noDigit},
        {"Rs 500", notDecimal},
        {"1,250.00", notDecimal},
        {"inf", noDigit},
        {"nan", noDigit},
        {"5۰", notDecimal},
    };
}

MergeSupport::Context roadContext(int road)
{
    MergeSupport::Context c = context(road, QStringLiteral("DEV1"));
    // The parent repeats the Business row of initTestCase(): local id 1, fb_id B1, server id 11.
    // Change and feed contexts go without it, as their records carry business_id 11 themselves.
    if (road != kEvent && road != kFeed)
        c.parent = {1, QStringLiteral("B1"), 1, QStringLiteral("11")};
    return c;
}

} // namespace

// Crosses five books, ten texts and five roads into 250 rows, each merging a page of two records
// into one shared database.
class tst_AmountTexts : public QObject
{
    Q_OBJECT

private slots:
    // One database for the table: each row's records have ids of their own.
    void initTestCase()
    {
        // Closed before the environment is renewed, so that the statements below open the database
        // anew.
        SQLHelper::closeForTesting();
        m_env.renew();
        // The first row of an empty table gets id 1, which the client, the item and roadContext()
        // rely on; it must stay the first insert into Business.
        SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                       "('Shop', 'B1', 11)"),
                        {});
        SqlExec::insert(QStringLiteral("INSERT INTO Clients (business_id, name, fb_id, serverId) "
                                       "VALUES (1, 'Ali', 'B1/Clients/P1', 77)"),
                        {});
        SqlExec::insert(QStringLiteral("INSERT INTO Items (bId, name, fbId, serverId, created_at, "
                                       "updated_at) VALUES (1, 'Tea', 'B1/Inventory/I1', 21, ?, ?)"),
                        {kTime, kTime});
        // Done once here because SQLite refuses to add the same column twice and the database
        // serves every data row.
        SqlExec::change(QStringLiteral("ALTER TABLE CashRegister ADD COLUMN ImageCount INTEGER "
                                       "DEFAULT -1"),
                        {});
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void everyRoadOfEveryBook_data();
    void everyRoadOfEveryBook();

private:
    TestEnv m_env;
    // Each row takes two ids: 7001 and 7002, then 7003 and 7004. They stay well clear of the
    // seeded 11, 21 and 77.
    qint64 m_nextId = 7001;
};

void tst_AmountTexts::everyRoadOfEveryBook_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("outcome");

    for (qsizetype b = 0; b < kBooks.size(); ++b) {
        for (const Outcomes &outcomes : outcomesOf(QString::fromLatin1(kBooks[b].name))) {
            for (qsizetype r = 0; r < kRoads.size(); ++r) {
                const QString text = QString::fromUtf8(outcomes.text);
                // Book and road travel as plain integers, which QFETCH can read without a
                // registered type. The row name keeps the UTF-8 bytes, as in: cash, login, "Rs
                // 500".
                QTest::addRow("%s, %s, \"%s\"", kBooks[b].name, kRoads[r].name, outcomes.text)
                    << int(b) << kRoads[r].road << text << QString::fromUtf8(outcomes.byRoad[r]);
            }
        }
    }
}

// The text as the first record of a page: stored as the road reads it, or
// refused and logged with the reason; the next record of the page lands.
void tst_AmountTexts::everyRoadOfEveryBook()
{
    QFETCH(int, book);
    QFETCH(int, road);
    QFETCH(QString, text);
    QFETCH(QString, outcome);
    const Book &b = kBooks.at(book);
    const qint64 id = m_nextId;
    // Moved on before the first check, since a failing check leaves the function and the next row
    // must still get unused ids.
    m_nextId += 2;

    if (outcome.startsWith(u'!')) {
        // Has to be set before the merge. It is a check as well: the test fails if the warning
        // does not come. For cash with "1e309" and id 7001 the line must end in "cash_in would be
        // cleaned into another number"; mid(2) has cut the leading "! ".
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("%1 record refused, id %2: %3 %4$")
                                                    .arg(QLatin1String(b.what)).arg(id).arg(QLatin1String(b.key),
                                                         QRegularExpression::escape(outcome.mid(2)))));
    } else if (outcome == QLatin1String("-")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("%1 record skipped, id %2$")
                                                                  .arg(QLatin1String(b.what)).arg(id)));
    }
    // The second record holds a plain "40", which every book accepts, to show that a refused first
    // record does not stop the page.
    const MergeSupport::PageResult result =
        b.merge(QJsonArray{b.record(id, text), b.record(id + 1, QStringLiteral("40"))},
                roadContext(road));
    QVERIFY(result.committed);

    const auto stored = [&b](qint64 serverId) {
        const QList<QVariantMap> found = SqlExec::maps(
            QStringLiteral("SELECT %1 AS v FROM %2 WHERE serverId = ?").arg(b.column, b.table), {serverId});
        // "(none)" sets a missing row apart from a stored empty text, which is the expected
        // outcome for some books.
        return found.isEmpty() ? QStringLiteral("(none)") : SqlExec::text(found.first(), QStringLiteral("v"));
    };
    const bool kept = !outcome.startsWith(u'!') && outcome != QLatin1String("-");
    QCOMPARE(stored(id), kept ? outcome : QStringLiteral("(none)"));
    QCOMPARE(result.skipped, kept ? 0 : 1);
    // A kept text gives 2 merged and 0 skipped; a refused or skipped one gives 1 and 1.
    QCOMPARE(result.merged, 1 + (kept ? 1 : 0));
    // Only the presence of the row counts here, not how its figure reads back.
    QVERIFY(stored(id + 1) != QLatin1String("(none)"));
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_AmountTexts)
#include "tst_amounttexts.moc"
