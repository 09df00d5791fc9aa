// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dbfixture.h"
#include "mergetestrows.h"

#include <ledgerrows.h>
#include <parentclass.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace MergeTestRows;

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");
const QString kLater = QStringLiteral("2024-05-02 10:00:00");
// Parties 1 and 2 of business 1 (server ids 77 and 78), party 3 of business 2.
const QString kPathA = QStringLiteral("B1/Clients/PA");
// Goes with the path above: addEntry puts the path of party 1 or 2 in front of each entry's own
// path.
const QString kPathB = QStringLiteral("B1/Clients/PB");

// The ids are written out, so calling this again after a wipe gives the new account the very ids
// the old one had. The roads that wipe and refill depend on that.
void addParties()
{
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, fb_id, serverId) VALUES "
                                   "(1, 'Shop', 'B1', 11), (2, 'Other', 'B2', 12)"),
                    {});
    // The five bound values fill the marks from left to right: path and time of party 1, path and
    // time of party 2, then the time of party 3, whose path stands in the statement itself.
    SqlExec::insert(QStringLiteral("INSERT INTO Clients (id, business_id, name, fb_id, serverId, updated_at) "
                                   "VALUES (1, 1, 'Ali', ?, 77, ?), (2, 1, 'Bano', ?, 78, ?), "
                                   "(3, 2, 'Chand', 'B2/Clients/PC', 79, ?)"),
                    {kPathA, kTime, kPathB, kTime, kTime});
}

// Returns what insertTransaction returns; the tests take a value above 0 as stored. The text
// `offline` ends the path and is also the offline id, so give each entry of a test its own.
qint64 addEntry(const QString &party, const QString &gave, const QString &got,
                const QString &offline)
{
    // Only the exact text 1 selects path A. Any other party gets the path of party 2, so this
    // helper suits parties 1 and 2 alone.
    const QString path = (party == u'1' ? kPathA : kPathB) + QStringLiteral("/Transactions/") + offline;
    return SQLHelper::insertTransaction(party, gave, got, QString(), kTime, path, QString(), kTime, offline);
}

// A server record of party `serverId` (77: Ali, 78: Bano).
QJsonObject serverEntry(qint64 id, qint64 serverId, const QString &gave, const QString &got,
                        const QJsonObject &changes = {})
{
    // The offline id is derived from `id`, so id 1 always becomes 171000000000000001. Two calls
    // with the same id therefore describe one entry, and the second can serve as its edit.
    return record(QJsonObject{{"id", id},
                              {"offline_id", QString::number(171000000000000000 + id)},
                              {"client_id", serverId},
                              {"amount", gave},
                              {"subamount", got},
                              {"notes", "tea"},
                              {"bill", ""},
                              {"date", kTime},
                              {"created_at", kTime},
                              {"updated_at", kLater},
                              {"sms", 1}},
                  changes);
}

// One party's totals: `gave` adds up the amount column, `got` the subamount column, and `entries`
// counts the rows that went into them.
struct Sums
{
    double gave = 0;
    double got = 0;
    qint64 entries = 0;
    // The comparison is exact, also for the doubles. Amounts such as 12.5, 40.25 and 7.75 have
    // exact binary forms, so adding them in another order gives the same total.
    bool operator==(const Sums &) const = default;
};

// What the party sums are by their rule, read from the entries themselves.
QHash<qint64, Sums> sumsOfEntries(const QString &business)
{
    QHash<qint64, Sums> sums;
    // Every live party starts with zeros, so a party without entries is still expected in the
    // result, and one missing from the list shows up as a difference.
    for (const QVariantMap &party :
         SqlExec::maps(QStringLiteral("SELECT id FROM Clients WHERE business_id = ? AND "
                                      "(isDeleted IS NULL OR isDeleted = 0)"),
                       {business}))
        sums.insert(party.value("id").toLongLong(), Sums{});
    // This reads the entries of all businesses. Rows whose amounts the shared SQL condition calls
    // unreadable are left out here, and the lookup below narrows the rest to the wanted parties.
    for (const QVariantMap &row : SqlExec::maps(
             QStringLiteral("SELECT customer_id, amount, subamount FROM Transactions "
                            "WHERE (isDeleted IS NULL OR isDeleted = 0) AND NOT ")
             + LedgerRows::unreadableAmountsSql())) {
        // A lookup with find does not add a key. An entry of a deleted party or of another
        // business finds nothing and is passed over instead of creating a party.
        const auto at = sums.find(row.value("customer_id").toLongLong());
        if (at == sums.end())
            continue;
        // An empty or null amount converts to 0, so such a row adds nothing to the totals but
        // still counts as an entry.
        at->gave += row.value("amount").toDouble();
        at->got += row.value("subamount").toDouble();
        ++at->entries;
    }
    return sums;
}

// The same as the party list and the home's rows give them.
QHash<qint64, Sums> sumsOfList(const QString &business)
{
    // Calling this is not only a look: the read also stores the sums of the parties it lists in
    // PartySumsCache, which the tests use to fill the cache on purpose.
    QHash<qint64, Sums> sums;
    for (const SQLHelper::PartyListRow &row : SQLHelper::getPartyListRows(business))
        sums.insert(row.id.toLongLong(), Sums{row.gave.toDouble(), row.got.toDouble(), row.entries});
    return sums;
}

// Takes the same three values from the map rows of GetHomeData, so one expected hash can be held
// against both readers.
QHash<qint64, Sums> sumsOfHome(const QString &business)
{
    QHash<qint64, Sums> sums;
    for (const QVariantMap &row : SQLHelper::GetHomeData(business))
        sums.insert(row.value("id").toLongLong(),
                    Sums{row.value("total_amount").toDouble(), row.value("total_subamount").toDouble(),
                         row.value("entries").toLongLong()});
    return sums;
}

// Queries the cache table itself and not a reader that would fill it, so looking does not change
// what is seen. The fixed order lets the result be compared with a plain list.
QStringList cachedParties()
{
    QStringList ids;
    for (const QVariantMap &row : SqlExec::maps(QStringLiteral("SELECT partyId FROM PartySumsCache ORDER BY partyId")))
        ids.append(row.value("partyId").toString());
    return ids;
}

// A plain connection to the same file, as another program would hold it.
class RawFile
{
public:
    // m_name has its value before this body runs, because default member initialisers come first.
    // The name is fixed, so keep only one RawFile alive at a time: adding a connection under a
    // used name replaces the earlier one.
    RawFile()
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        raw.setDatabaseName(SQLHelper::databasePath());
        raw.open();
    }
    // Qt wants no handle or query on a connection when it is removed. That holds because the
    // constructor, exec and close each keep theirs in a local scope.
    ~RawFile() { QSqlDatabase::removeDatabase(m_name); }
    bool exec(const QString &sql)
    {
        // Looking up a connection by name opens it if it is closed, so an exec after close would
        // open the file again.
        QSqlQuery query(QSqlDatabase::database(m_name));
        if (query.exec(sql))
            return true;
        qWarning() << sql << query.lastError().text();
        return false;
    }
    void close() { QSqlDatabase::database(m_name).close(); }

private:
    QString m_name = QStringLiteral("rawfile");
};

using Road = std::function<void()>;

} // namespace

// Holds the stored party sums against a fresh addition of the entries. Each test fills
// PartySumsCache by reading the party list, changes entries by some route, and then expects the
// readers to agree with sumsOfEntries. The cache table is also read directly, to see which
// parties' rows a write dropped and which a read put back. Every test starts from the four entries
// that init adds to a new environment.
class tst_PartySums : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The connection is closed before the environment is renewed, so that no test goes on with
        // the connection of the one before.
        SQLHelper::closeForTesting();
        m_env.renew();
        addParties();
        // After these four, party 1 stands at 100 given and 12.5 got in two entries, and party 2
        // at 40.25 given in one.
        m_entryA = addEntry("1", "100", "0", "e1");
        addEntry("1", "0", "12.5", "e2");
        m_entryB = addEntry("2", "40.25", "0", "e3");
        addEntry("2", "abc", "0", "e4"); // refused: in no sum
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void sumsFollowEveryRoad_data();
    void sumsFollowEveryRoad();
    void aWriteDropsOnlyItsParties();
    void fillsLeaveTheWriteMark();
    void openingMendsACacheItCannotTrust_data();
    void openingMendsACacheItCannotTrust();
    void aLockedFileIsSummedWhole();
    void anUpgradedFileIsSummedFromItsEntries();

private:
    TestEnv m_env;
    // Both ids are set anew by init before each data row; -1 only marks them as not yet set.
    qint64 m_entryA = -1;
    qint64 m_entryB = -1;
};

void tst_PartySums::sumsFollowEveryRoad_data()
{
    QTest::addColumn<Road>("road");

    QTest::newRow("save") << Road([] { addEntry("1", "7.75", "0", "e9"); });
    // The road captures `this` and not the id. QtTest builds the data rows before it runs init, so
    // a copied id would still be -1.
    QTest::newRow("edit") << Road([this] {
        SQLHelper::updateTrx(QString::number(m_entryA), "60", "0", "", kTime, kLater, "");
    });
    QTest::newRow("edit to an amount the list refuses") << Road([this] {
        SQLHelper::updateTrx(QString::number(m_entryB), "1e5", "0", "", kTime, kLater, "");
    });
    QTest::newRow("delete") << Road([this] {
        SQLHelper::deleteTransactionStatus(QString::number(m_entryA), kLater);
    });
    // One update touches two parties, and the rows of both must go. Party 1 falls from 100 to 0
    // given, and party 2 rises from 40.25 to 140.25.
    QTest::newRow("entry moved to the other party") << Road([this] {
        SqlExec::change("UPDATE Transactions SET customer_id = 2 WHERE id = ?", {m_entryA});
    });
    // SQLite fires delete triggers for a row removed by REPLACE only when recursive triggers are
    // on, so the old owner is easily missed. Here party 1 loses its 100, and party 2 gains 5 for
    // 45.25.
    QTest::newRow("row replaced by an insert of its id") << Road([this] {
        SqlExec::insert("INSERT OR REPLACE INTO Transactions (id, customer_id, amount, subamount) "
                        "VALUES (?, 2, '5', '0')",
                        {m_entryA});
    });
    QTest::newRow("live merge: new entry") << Road([] {
        SQLHelper::mergeTransactions(QJsonArray{serverEntry(1, 77, "33", "0")}, context(kEvent, "DEV1"));
    });
    QTest::newRow("live merge: new entry, then its edit") << Road([] {
        SQLHelper::mergeTransactions(QJsonArray{serverEntry(1, 78, "33", "0")}, context(kEvent, "DEV1"));
        // Reading here stores sums that already hold the first merge. The second merge then has a
        // filled row to drop, which an empty cache would not show.
        SQLHelper::getPartyListRows("1");
        SQLHelper::mergeTransactions(QJsonArray{serverEntry(1, 78, "0", "8")}, context(kEvent, "DEV1"));
    });
    QTest::newRow("change-feed merge") << Road([] {
        SQLHelper::mergeTransactions(QJsonArray{serverEntry(2, 77, "0", "3.5"), serverEntry(3, 78, "9", "0")},
                                     context(kFeed));
    });
    // Twenty records in one merge, spread over both parties: the odd ids 11 to 29 give party 1 200
    // more, and the even ids 10 to 28 give party 2 190 more.
    QTest::newRow("re-download") << Road([] {
        QJsonArray page;
        for (int i = 10; i < 30; ++i)
            page.append(serverEntry(i, i % 2 ? 77 : 78, QString::number(i), "0"));
        SQLHelper::mergeTransactions(page, context(kFull));
    });
    QTest::newRow("login download") << Road([] {
        SQLHelper::mergeTransactions(QJsonArray{serverEntry(4, 77, "21", "0")}, context(kLogin));
    });
    // The same ids come back after a logout: no sum of the account before.
    QTest::newRow("logout wipe, then a new account") << Road([] {
        SQLHelper::deleteTables();
        addParties();
        addEntry("2", "5", "0", "n1");
    });
    QTest::newRow("data wipe, then a new account") << Road([] {
        SQLHelper::deleteData();
        addParties();
        addEntry("1", "0", "2", "n1");
    });
}

// Runs one road on a filled cache. The expected sums are read from the entries straight after the
// road and before any reader runs, so the readers cannot influence them.
void tst_PartySums::sumsFollowEveryRoad()
{
    QFETCH(Road, road);
    // The list has been read: every party's sums are stored.
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
    QCOMPARE(cachedParties(), QStringList({"1", "2"}));

    road();
    const QHash<qint64, Sums> expected = sumsOfEntries("1");
    QCOMPARE(sumsOfList("1"), expected);
    QCOMPARE(sumsOfHome("1"), expected);
    // And once more from the stored rows alone.
    QCOMPARE(sumsOfList("1"), expected);
    // Business 2 has no entries, so its one party must be listed with zeros whatever the road did
    // to business 1.
    QCOMPARE(sumsOfList("2"), sumsOfEntries("2"));
}

void tst_PartySums::aWriteDropsOnlyItsParties()
{
    SQLHelper::getPartyListRows("1");
    SQLHelper::getPartyListRows("2");
    QCOMPARE(cachedParties(), QStringList({"1", "2", "3"}));
    // The row of party 2 must be gone right after the write, before any read. Those of party 1 and
    // of party 3 in the other business stay.
    addEntry("2", "1", "0", "e5");
    QCOMPARE(cachedParties(), QStringList({"1", "3"}));
    // A write of a column outside the sums keeps them.
    SqlExec::change("UPDATE Transactions SET isSynced = 1, notes = 'x' WHERE id = ?", {m_entryA});
    QCOMPARE(cachedParties(), QStringList({"1", "3"}));
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
}

// Filling the cache writes to the database too, yet it must not count as a write of the user's
// data. The mark stays equal over the first read, which has rows to store, and differs after a new
// entry.
void tst_PartySums::fillsLeaveTheWriteMark()
{
    const SQLHelper::WriteMark before = SQLHelper::writeMark();
    SQLHelper::getPartyListRows("1");
    QCOMPARE(SQLHelper::writeMark(), before);
    addEntry("1", "1", "0", "e5");
    QVERIFY(SQLHelper::writeMark() != before);
}

void tst_PartySums::openingMendsACacheItCannotTrust_data()
{
    QTest::addColumn<QStringList>("meanwhile"); // run by another program, the app closed

    // With the triggers gone the stored rows stay as they were while the entries change. Party 1
    // gains 900, and both entries of party 2 become 1, so the refused one turns readable and the
    // party holds 2 in two entries.
    QTest::newRow("an older build wrote without the triggers")
        << QStringList{"DROP TRIGGER PartySumsCache_insert", "DROP TRIGGER PartySumsCache_update",
                       "INSERT INTO Transactions (customer_id, amount, subamount) VALUES (1, '900', '0')",
                       "UPDATE Transactions SET amount = '1' WHERE customer_id = 2"};
    // The trigger keeps its name but does nothing, so finding a trigger of that name is not
    // enough; its text matters. Party 1 loses all its entries while its stored row remains.
    QTest::newRow("a trigger changed")
        << QStringList{"DROP TRIGGER PartySumsCache_delete",
                       "CREATE TRIGGER PartySumsCache_delete AFTER DELETE ON Transactions BEGIN SELECT 1; END",
                       "DELETE FROM Transactions WHERE customer_id = 1"};
    // Triggers and entries are untouched here. The stored totals are 1 too high, and only the
    // changed rule text tells that they cannot be used.
    QTest::newRow("rows of another rule")
        << QStringList{"UPDATE PartySumsRule SET rule = 'older'",
                       "UPDATE PartySumsCache SET total_amount = total_amount + 1"};
    // The triggers sit on Transactions and outlive the dropped table. In SQLite a trigger
    // statement that names a missing table fails the write that fired it, so the first insert
    // after opening is the test.
    QTest::newRow("the cache dropped, its triggers kept")
        << QStringList{"DROP TABLE PartySumsCache"};
}

void tst_PartySums::openingMendsACacheItCannotTrust()
{
    QFETCH(QStringList, meanwhile);
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
    // The app's connection is closed before the other program starts, so the statements run
    // between two openings of the file.
    SQLHelper::closeForTesting();
    {
        RawFile raw;
        for (const QString &statement : std::as_const(meanwhile))
            QVERIFY(raw.exec(statement));
        raw.close();
    }
    // Writes go on after the opening, whatever the file held.
    QVERIFY(addEntry("1", "3", "0", "e7") > 0);
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
    // A second write, after the cache was filled again, shows that the triggers work from here on.
    addEntry("2", "4", "0", "e8");
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
}

// Another program holds the write lock: the sums cannot be stored, so they are
// summed over every entry, and the cache picks up at the next read.
void tst_PartySums::aLockedFileIsSummedWhole()
{
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
    // This write drops the stored row of party 1 only, so the locked read finds one party to sum
    // and one already stored.
    addEntry("1", "11", "0", "e7");
    const QHash<qint64, Sums> expected = sumsOfEntries("1");
    {
        RawFile raw;
        // An immediate transaction takes SQLite's write lock at once while other connections can
        // still read. The list can therefore be read but not stored.
        QVERIFY(raw.exec("BEGIN IMMEDIATE"));
        QCOMPARE(sumsOfList("1"), expected);
        QVERIFY(raw.exec("ROLLBACK"));
        raw.close();
    }
    // Party 1 is still missing from the cache: the locked read gave its right sums, 111 given and
    // 12.5 got, without storing them.
    QCOMPARE(cachedParties(), QStringList({"2"}));
    QCOMPARE(sumsOfList("1"), expected);
    QCOMPARE(cachedParties(), QStringList({"1", "2"}));
}

// A file of an older layout, with its entries, as the start-up upgrade meets it.
void tst_PartySums::anUpgradedFileIsSummedFromItsEntries()
{
    SQLHelper::closeForTesting();
    // The environment is renewed again because init has already put its own parties and entries
    // into the first one.
    m_env.renew();
    QVERIFY(DbFixture::writeLegacyFile("layout_oldest.sql"));
    ParentClass::updateTable();
    const QHash<qint64, Sums> sums = sumsOfList("1");
    QCOMPARE(sums, sumsOfEntries("1"));
    // The fixed figure is needed beside the comparison above, which two equally empty results
    // would also pass.
    QCOMPARE(sums.value(1).gave, 150.0);
    // Inserted directly and not through addEntry, whose paths belong to the parties of addParties.
    // This party comes from the older file.
    QVERIFY(SQLHelper::insertTransaction("1", "0", "20", QString(), kTime, "b1/Clients/c1/Transactions/t2",
                                         QString(), kTime, "t2")
            > 0);
    QCOMPARE(sumsOfList("1"), sumsOfEntries("1"));
    QCOMPARE(sumsOfList("1").value(1).got, 20.0);
}

QTEST_GUILESS_MAIN(tst_PartySums)
#include "tst_partysums.moc"
