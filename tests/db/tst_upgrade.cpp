// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dbfixture.h"

#include <sqlhelper.h>
#include <testenv.h>

#include <parentclass.h>

#include <QHash>
#include <QSqlQuery>
#include <QtTest>

// Checks that ParentClass::updateTable() brings databases of older layouts to the layout a new
// file has after its first start. initTestCase() upgrades a new file once and keeps its columns
// and index names as the reference. The legacy tests then write a fixture file, run the upgrade
// and compare the result with that reference, with an exact list of added columns or with expected
// values. init() closes the connection and renews the environment before each test function and
// data row, so tests share just the reference, which they never change.
class tst_Upgrade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        // Closing comes first, so that no open connection carries over from the environment being
        // replaced.
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void freshFileGetsOnlyTheImageCounts();
    void legacyFileReachesTheCurrentLayout_data();
    void legacyFileReachesTheCurrentLayout();
    void columnsAddedPerLayout_data();
    void columnsAddedPerLayout();
    void oldRowsTakeTheDefaults();
    void missingTablesAreCreatedComplete();
    void aFailedAddDoesNotStopTheRest();

private:
    TestEnv m_env;
    // Columns of every table of a new file after its first start.
    QHash<QString, QStringList> m_current;
    // Our own indexes on a new file.
    QStringList m_indexes;
};

namespace {
// Skipped when the reference is built, so an upgraded file may lack them;
// missingTablesAreCreatedComplete() even requires that the upgrade does not create them.
const QStringList kLegacyTables = {"ZUDARUDUZIACCOUNT", "USERS", "BCARDS"};
// Never read or written; a Business table made by the upgrade has no such columns.
const QStringList kUnusedBusinessColumns = {"customer_gave",    "customer_got", "supplier_purchase",
                                            "supplier_payment", "bank_in",      "back_out"};

QStringList indexNames()
{
    QSqlQuery query(SQLHelper::db());
    QStringList names;
    // In LIKE a bare underscore matches any one character, so it is escaped to match only names
    // that begin with "idx_"; this leaves out the indexes SQLite makes itself. The fixed order
    // lets two lists be compared directly. A failed query gives an empty list.
    if (query.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx\\_%' "
                   "ESCAPE '\\' ORDER BY name")) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    return names;
}
} // namespace

void tst_Upgrade::initTestCase()
{
    // Qt Test calls initTestCase() before the first init(), so the clean start has to be made here
    // too.
    SQLHelper::closeForTesting();
    m_env.renew();
    ParentClass::updateTable();
    for (const QString &table : DbFixture::tables()) {
        if (kLegacyTables.contains(table))
            continue;
        QStringList columns = DbFixture::columns(table);
        if (table == "Business") {
            for (const QString &unused : kUnusedBusinessColumns)
                columns.removeAll(unused);
        }
        // Made by the upgrade, UserUpdate carries sync ids the creation layout lacks.
        m_current.insert(table, columns);
    }
    // The sixteen tables of the books and the kept change-feed answers.
    QCOMPARE(m_current.size(), 17);
    m_indexes = indexNames();
    // Without this, a failed index query would let the later comparison pass as empty against
    // empty. A failure here also makes Qt Test skip the test functions, so they can rely on both
    // members being filled.
    QVERIFY(!m_indexes.isEmpty());
}

void tst_Upgrade::freshFileGetsOnlyTheImageCounts()
{
    // Opens the new file before the upgrade runs, so that the snapshots below hold the layout as
    // created.
    SQLHelper::db();
    const QStringList before = DbFixture::schema();
    const QStringList cashBefore = DbFixture::columns("CashRegister");
    ParentClass::updateTable();
    const QStringList cashAdded = {"ImageCount", "ImagesCount"};
    QCOMPARE(DbFixture::columns("CashRegister"), cashBefore + cashAdded);
    QCOMPARE(DbFixture::columns("ItemsDetail").last(), QString("ImagesCount"));
    QCOMPARE(DbFixture::columns("Invoice").last(), QString("ImagesCount"));
    // Every other table is untouched; only the kept change-feed answers' is created.
    QStringList after = DbFixture::schema();
    // removeIf() returns how many entries it dropped, so this both proves that one FeedAnswers
    // table was created and takes it out, letting the two lists line up by index.
    QCOMPARE(after.removeIf([](const QString &table) { return table.startsWith("FeedAnswers:"); }), 1);
    // Must hold before the loop, which reads both lists at the same index; QCOMPARE leaves the
    // function on a mismatch.
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (!after.at(i).startsWith("CashRegister:") && !after.at(i).startsWith("ItemsDetail:")
            && !after.at(i).startsWith("Invoice:"))
            QCOMPARE(after.at(i), before.at(i));
    }
}

void tst_Upgrade::legacyFileReachesTheCurrentLayout_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("oldest") << "layout_oldest.sql";
    QTest::newRow("middle") << "layout_middle.sql";
    QTest::newRow("late") << "layout_late.sql";
    QTest::newRow("staff only") << "layout_staff_only.sql";
}

void tst_Upgrade::legacyFileReachesTheCurrentLayout()
{
    QFETCH(QString, fixture);
    // Written while the connection is still closed by init(), so the upgrade opens the legacy file
    // and not a newly created one.
    QVERIFY(DbFixture::writeLegacyFile(fixture));
    ParentClass::updateTable();

    for (auto it = m_current.cbegin(); it != m_current.cend(); ++it) {
        const QStringList have = DbFixture::columns(it.key());
        QStringList missing;
        for (const QString &column : it.value()) {
            if (!have.contains(column))
                missing.append(column);
        }
        // The table name is in both strings so that a failure shows what is lacking: Staff without
        // serverId compares "Staff: serverId" with "Staff: ". Extra columns and a different order
        // pass here; columnsAddedPerLayout() is the strict check.
        QCOMPARE(it.key() + ": " + missing.join(','), it.key() + ": ");
    }
    // Indexes on columns the upgrade added exist at once, not only from the next start.
    QCOMPARE(indexNames(), m_indexes);

    // A second run on an upgraded file must change nothing.
    const QStringList once = DbFixture::schema();
    ParentClass::updateTable();
    QCOMPARE(DbFixture::schema(), once);
}

// Each list gives the added columns in the order they are appended, hence accounts before ids for
// Staff. The number in a row name plus the additions reaches one total per table: Staff 19 + 5, 21
// + 3, 22 + 2 and 23 + 1 all make 24.
void tst_Upgrade::columnsAddedPerLayout_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("added");

    const QStringList ids = {"offlineId", "serverId"};
    const QStringList flags = {"trxDone", "cashDone", "billDone", "itemDone", "staffDone"};
    const QStringList accounts = {"accId", "bankName", "accNumber"};
    const QStringList images = {"ImageCount", "ImagesCount"};
    const QString oldest = "layout_oldest.sql";
    QTest::newRow("Business 22") << oldest << "Business" << ids + flags;
    QTest::newRow("Clients 21") << oldest << "Clients" << ids;
    QTest::newRow("Transactions 17") << oldest << "Transactions" << ids + QStringList{"ImageCount"};
    QTest::newRow("CashRegister 16") << oldest << "CashRegister" << ids + images;
    QTest::newRow("TransactionImages 8") << oldest << "TransactionImages" << ids;
    QTest::newRow("Items empty, no ids") << oldest << "Items" << ids;
    QTest::newRow("ItemsDetail 22") << oldest << "ItemsDetail" << images;
    QTest::newRow("Invoice 20") << oldest << "Invoice" << images;
    QTest::newRow("Staff 19") << oldest << "Staff" << accounts + ids;
    QTest::newRow("Attendance 22") << oldest << "Attendance" << ids;
    QTest::newRow("Salary 15") << oldest << "Salary" << ids;
    // An empty list means the upgrade must leave the table's columns as they are.
    QTest::newRow("UserUpdate kept") << oldest << "UserUpdate" << QStringList();

    const QString middle = "layout_middle.sql";
    QTest::newRow("Business 23") << middle << "Business" << QStringList{"serverId"} + flags;
    QTest::newRow("Transactions 18") << middle << "Transactions" << QStringList{"serverId", "ImageCount"};
    QTest::newRow("CashRegister 17") << middle << "CashRegister" << QStringList{"serverId"} + images;
    QTest::newRow("TransactionImages 9") << middle << "TransactionImages" << QStringList{"serverId"};
    QTest::newRow("Staff 21") << middle << "Staff" << accounts;
    QTest::newRow("Attendance 23") << middle << "Attendance" << QStringList{"serverId"};
    QTest::newRow("Salary 16") << middle << "Salary" << QStringList{"serverId"};
    QTest::newRow("Clients current") << middle << "Clients" << QStringList();

    const QString late = "layout_late.sql";
    QTest::newRow("Transactions 19") << late << "Transactions" << QStringList{"ImageCount"};
    QTest::newRow("Staff 22") << late << "Staff" << ids;
    QTest::newRow("CashRegister 18") << late << "CashRegister" << images;
    QTest::newRow("Invoice current") << late << "Invoice" << QStringList{"ImagesCount"};
    QTest::newRow("Staff 23") << "layout_staff_only.sql" << "Staff" << QStringList{"serverId"};
}

void tst_Upgrade::columnsAddedPerLayout()
{
    QFETCH(QString, fixture);
    QFETCH(QString, table);
    QFETCH(QStringList, added);

    QVERIFY(DbFixture::writeLegacyFile(fixture));
    const QStringList before = DbFixture::columns(table);
    // Ensures the fixture really has the table; otherwise a table created by the upgrade would be
    // mistaken for one that was extended.
    QVERIFY(!before.isEmpty());
    ParentClass::updateTable();
    // SQLite appends an added column at the end, so old columns followed by new ones is the exact
    // result; a surplus, missing or misplaced column fails.
    QCOMPARE(DbFixture::columns(table), before + added);
}

void tst_Upgrade::oldRowsTakeTheDefaults()
{
    QVERIFY(DbFixture::writeLegacyFile("layout_oldest.sql"));
    ParentClass::updateTable();
    // No book downloads again because of the upgrade.
    QCOMPARE(DbFixture::value("SELECT trxDone || cashDone || billDone || itemDone || staffDone "
                              "FROM Business").toString(),
             QString("11111"));
    QCOMPARE(DbFixture::value("SELECT ImageCount FROM Transactions").toInt(), -1);
    // Rows from before the upgrade get no invented ids: both columns stay NULL, and the expression
    // then yields 1.
    QCOMPARE(DbFixture::value("SELECT offlineId IS NULL AND serverId IS NULL FROM Transactions").toInt(), 1);
    QCOMPARE(DbFixture::value("SELECT amount FROM Transactions").toString(), QString("150"));
    QCOMPARE(DbFixture::value("SELECT ImageCount || '/' || ImagesCount FROM CashRegister").toString(),
             QString("-1/-1"));
    QCOMPARE(DbFixture::value("SELECT count(*) FROM Staff WHERE accId IS NULL").toInt(), 1);
}

void tst_Upgrade::missingTablesAreCreatedComplete()
{
    QVERIFY(DbFixture::writeLegacyFile("layout_staff_only.sql"));
    ParentClass::updateTable();
    QStringList tables = DbFixture::tables();
    tables.sort();
    QStringList expected = m_current.keys();
    // QHash returns its keys in no fixed order, so both lists are sorted before they are compared.
    expected.sort();
    QCOMPARE(tables, expected);
    // Made in their older layout, completed in the same start.
    QCOMPARE(DbFixture::columns("ItemsDetail").size(), 24);
    // The totals match the additions listed in columnsAddedPerLayout_data(): Invoice 20 + 2 = 22,
    // CashRegister 16 + 4 = 20, Business 22 + 7 = 29.
    QCOMPARE(DbFixture::columns("Invoice").size(), 22);
    QCOMPARE(DbFixture::columns("CashRegister").size(), 20);
    QCOMPARE(DbFixture::columns("Business").size(), 29);
    QCOMPARE(DbFixture::rowCount("Staff"), 1);
    // The made tables take rows as the books write them.
    QVERIFY(DbFixture::exec("INSERT INTO Invoice (bId, bill, entryDate, created_at, updated_at) "
                            "VALUES (1, 1, 'd', 'c', 'u')"));
    // The insert names no ImageCount, so the value read back is the column's default.
    QCOMPARE(DbFixture::value("SELECT ImageCount FROM Invoice").toInt(), -1);
}

// A layout no step foresees: a count step asks for a column the table has.
void tst_Upgrade::aFailedAddDoesNotStopTheRest()
{
    SQLHelper::db();
    QVERIFY(DbFixture::exec("DROP TABLE Transactions"));
    // Seventeen columns, as many as the oldest Transactions layout, but ImageCount is already
    // among them. Adding it again fails, since SQLite refuses a duplicate column name.
    QVERIFY(DbFixture::exec("CREATE TABLE Transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "customer_id integer, amount VARCHAR, subamount VARCHAR, image BLOB, "
                            "notes VARCHAR, date dateTime, sms INTEGER DEFAULT -1, ImageCount "
                            "INTEGER DEFAULT -1, fb_id VARCHAR, isSynced BOOLEAN, isDeleted BOOLEAN, "
                            "isEdited BOOLEAN, local_path VARCHAR, storage_path VARCHAR, "
                            "serverTime TEXT, created_at)"));
    // Confirms that the table is taken for the 17-column layout; with another count the failing
    // step might not be reached.
    QCOMPARE(SQLHelper::columnCountOfTransactions(), 17);
    ParentClass::updateTable();
    const QStringList columns = DbFixture::columns("Transactions");
    QVERIFY(columns.contains("offlineId"));
    QVERIFY(columns.contains("serverId"));
    QCOMPARE(columns.count("ImageCount"), 1);
    // The steps after it still ran, and they committed.
    SQLHelper::closeForTesting();
    // Read after the connection was closed, so changes left uncommitted would be gone by now.
    QVERIFY(DbFixture::columns("CashRegister").contains("ImageCount"));
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_Upgrade)
#include "tst_upgrade.moc"
