// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dbfixture.h"

#include <sqlhelper.h>
#include <sqlidentifiers.h>
#include <testenv.h>

#include <parentclass.h>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// The order counts: freshFileHasTheNineteenTables() compares the list as a whole with what the
// file holds, so a new table has to be entered at its place and not just added at the end.
const QStringList kAllTables = {
    "ZUDARUDUZIACCOUNT", "USERS",      "BCARDS",    "UserUpdate",        "Business",
    "Transactions",      "Clients",    "CashRegister", "Notifications",  "TransactionImages",
    "Invites",           "CashImages", "ClientAccounts", "Items",        "ItemsDetail",
    "Invoice",           "Staff",      "Attendance", "Salary"};
// Both wipes leave the rows of these tables alone; wipes_data() adds Notifications for deleteData.
const QStringList kLegacyTables = {"ZUDARUDUZIACCOUNT", "USERS", "BCARDS"};
} // namespace

// Each test starts without a database file, and the first SQLHelper::db() creates it with its
// tables. The tests then look at the file from outside, through DbFixture or plain queries, and
// compare it with the creation statements, the allow-list and the file modes. A test that needs an
// older or looser file prepares it before that first open.
class tst_Schema : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Closed before the renewal, because the connection is kept for the run and would
        // otherwise still belong to the old environment's file.
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void freshFileHasTheNineteenTables();
    void freshFileKeepsTheStatementsVerbatim();
    void defaultsOfLeftOutColumns_data();
    void defaultsOfLeftOutColumns();
    void oneHandleForTheRun();
    void creationIsAllOrNothing();
    void wipes_data();
    void wipes();
    void wipeGoesOnPastAMissingTable();
    void newUserIdsGrowAcrossWipes();
    void allowListCoversTheCurrentLayout();
    void allowListRejectsUnknownNames();
    void databaseIsTheUsersAlone_data();
    void databaseIsTheUsersAlone();

private:
    TestEnv m_env;
};

void tst_Schema::freshFileHasTheNineteenTables()
{
    QVERIFY(!QFileInfo::exists(SQLHelper::databasePath()));
    // This call creates the file: the line before finds none, the line after finds one.
    QVERIFY(SQLHelper::db().isOpen());
    QVERIFY(QFileInfo::exists(SQLHelper::databasePath()));
    QVERIFY(SQLHelper::databasePath().endsWith("/databases/myDb.db"));
    QCOMPARE(DbFixture::tables(), kAllTables);
    // Version 1 is the mark of a finished creation; creationIsAllOrNothing() expects 0 after a
    // failed one.
    QCOMPARE(DbFixture::value("PRAGMA user_version").toInt(), 1);
    // The creation layout has no ImageCount there; the start-up upgrade adds it.
    QCOMPARE(DbFixture::columns("CashRegister").size(), 18);
    QCOMPARE(DbFixture::columns("Business").size(), 35);
}

// SQLite keeps the text of a CREATE TABLE in sqlite_master, so the layout can be compared as
// written, down to spelling and spacing, and not just by column names.
void tst_Schema::freshFileKeepsTheStatementsVerbatim()
{
    const QStringList statements = SQLHelper::creationStatements();
    QCOMPARE(statements.size(), 19);
    QSqlQuery query(SQLHelper::db());
    // SQLite makes sqlite_sequence itself for AUTOINCREMENT, so it has no creation statement and
    // is left out. The rowid puts the others in the order they were created.
    QVERIFY(query.exec("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                       "name <> 'sqlite_sequence' ORDER BY rowid"));
    QStringList stored;
    while (query.next())
        stored.append(query.value(0).toString());
    QCOMPARE(stored, statements);
    QVERIFY(statements.at(4).contains(QStringLiteral("'Pakistan Rupee-₨'")));
    QVERIFY(statements.at(1).contains("phone VACHAR"));
}

// Each row inserts a record that leaves a column out, then reads that column to see what the
// schema filled in.
void tst_Schema::defaultsOfLeftOutColumns_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QVariant>("expected");

    const QString business = "INSERT INTO Business (name) VALUES ('Shop')";
    QTest::newRow("business currency") << business << "SELECT currency FROM Business"
                                       << QVariant(QStringLiteral("Pakistan Rupee-₨"));
    // The flag serves as the row's name and as the column to read, so five rows come from one
    // insert.
    for (const char *flag : {"trxDone", "cashDone", "billDone", "itemDone", "staffDone"})
        QTest::newRow(flag) << business << QString("SELECT %1 FROM Business").arg(flag)
                            << QVariant(1);
    // IS NULL gives 1 for a NULL, so the expected 1 means "no value". In CashRegister the column
    // of the same name starts as 0.
    QTest::newRow("business isSynced has no default")
        << business << "SELECT isSynced IS NULL FROM Business" << QVariant(1);
    const QString entry = "INSERT INTO Transactions (customer_id, amount) VALUES (1, '5')";
    QTest::newRow("entry sms") << entry << "SELECT sms FROM Transactions" << QVariant(-1);
    QTest::newRow("entry ImageCount") << entry << "SELECT ImageCount FROM Transactions"
                                      << QVariant(-1);
    const QString cash = "INSERT INTO CashRegister (businessId, entryDate, created_at, updated_at) "
                         "VALUES (1, '2024-01-01 10:00:00', '2024-01-01 10:00:00', "
                         "'2024-01-01 10:00:00')";
    QTest::newRow("cash isSynced") << cash << "SELECT isSynced FROM CashRegister" << QVariant(0);
    QTest::newRow("cash fb_id") << cash << "SELECT fb_id FROM CashRegister" << QVariant(QString());
    const QString move = "INSERT INTO ItemsDetail (itemId, entryDate, created_at, updated_at) "
                         "VALUES (1, 'd', 'c', 'u')";
    QTest::newRow("move ImageCount") << move << "SELECT ImageCount FROM ItemsDetail" << QVariant(-1);
}

void tst_Schema::defaultsOfLeftOutColumns()
{
    QFETCH(QString, insert);
    QFETCH(QString, read);
    QFETCH(QVariant, expected);
    QVERIFY(DbFixture::exec(insert));
    // Compared as text, so the type SQLite hands back does not matter. NULL and an empty string
    // look alike this way, which is why a check for NULL has to ask with IS NULL in the query.
    QCOMPARE(DbFixture::value(read).toString(), expected.toString());
}

void tst_Schema::oneHandleForTheRun()
{
    QSqlDatabase first = SQLHelper::db();
    QVERIFY(first.isOpen());
    QVERIFY(DbFixture::exec("INSERT INTO UserUpdate (phone) VALUES ('x')"));
    QSqlDatabase second = SQLHelper::db();
    QCOMPARE(second.connectionName(), first.connectionName());
    // The count covers the whole process. A test that adds a connection of its own must remove it
    // again, as creationIsAllOrNothing() does, or this fails.
    QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    QCOMPARE(DbFixture::rowCount("UserUpdate"), 1);
}

// A clash half-way through (a table of that name exists) must leave the file
// without any of the other tables and at version 0.
void tst_Schema::creationIsAllOrNothing()
{
    QTemporaryDir dir;
    const QString connection = "raw";
    {
        // The handle and the query live in a block of their own, because removeDatabase() below
        // must not run while either still uses the connection.
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", connection);
        raw.setDatabaseName(dir.filePath("clash.db"));
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        // Staff is the 17th of the 19 names in kAllTables, so with creation in that order sixteen
        // tables are made before the clash and have to be taken back.
        QVERIFY(query.exec("CREATE TABLE Staff (id INTEGER)"));
        QVERIFY(!SQLHelper::createTables(raw));
        QVERIFY(query.exec("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"));
        QVERIFY(query.next());
        // group_concat joins the names of the tables into one string, so "Staff" alone shows that
        // no other table stayed.
        QCOMPARE(query.value(0).toString(), QString("Staff"));
        QVERIFY(query.exec("PRAGMA user_version"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        // Nothing left open: a new transaction can start.
        QVERIFY(raw.transaction());
        raw.rollback();
        raw.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// The number picks the call, 0 for deleteTables() and 1 for deleteData(); keeping names the tables
// whose row must survive it.
void tst_Schema::wipes_data()
{
    QTest::addColumn<int>("wipe");
    QTest::addColumn<QStringList>("keeping");

    QTest::newRow("deleteTables") << 0 << kLegacyTables;
    QTest::newRow("deleteData") << 1 << (kLegacyTables + QStringList{"Notifications"});
}

void tst_Schema::wipes()
{
    QFETCH(int, wipe);
    QFETCH(QStringList, keeping);

    // One row goes into each table first, so a table the wipe passed over shows 1 and an emptied
    // one 0.
    for (const QString &table : kAllTables)
        QVERIFY2(DbFixture::insertRow(table), qPrintable(table));
    if (wipe == 0)
        SQLHelper::deleteTables();
    else
        SQLHelper::deleteData();
    // The name is paired with the count so that a failure tells which table it was.
    for (const QString &table : kAllTables)
        QCOMPARE(QPair(table, DbFixture::rowCount(table)), QPair(table, keeping.contains(table) ? 1 : 0));
}

void tst_Schema::wipeGoesOnPastAMissingTable()
{
    // Written before anything opens the database, so the connection opens this file instead of
    // creating a new one.
    QVERIFY(DbFixture::writeLegacyFile("layout_staff_only.sql"));
    QCOMPARE(DbFixture::rowCount("Staff"), 1);
    SQLHelper::deleteTables();
    QCOMPARE(DbFixture::rowCount("Staff"), 0);
}

// AUTOINCREMENT keeps the highest id in sqlite_sequence, which survives deleting rows but not
// dropping the table. The wipe therefore has to empty UserUpdate and leave it standing, or the
// second id would start again at 1.
void tst_Schema::newUserIdsGrowAcrossWipes()
{
    const qint64 first = SQLHelper::newUser("03001234567");
    QVERIFY(first > 0);
    SQLHelper::deleteTables();
    const qint64 second = SQLHelper::newUser("03001234567");
    QVERIFY2(second > first, "AUTOINCREMENT keeps counting after a wipe");
    QCOMPARE(DbFixture::rowCount("UserUpdate"), 1);
    QCOMPARE(DbFixture::value("SELECT otp IS NULL AND fb_id IS NULL FROM UserUpdate").toInt(), 1);
}

// Every column a file can have (fresh, then upgraded, and the tables an upgrade
// creates) is known to the allow-list under the schema's own spelling.
void tst_Schema::allowListCoversTheCurrentLayout()
{
    // The upgrade runs first, so that the columns it adds, such as CashRegister.ImageCount, are in
    // the file when the loop reads it.
    ParentClass::updateTable();
    QStringList seen;
    for (const QString &table : DbFixture::tables()) {
        QCOMPARE(SqlIdentifiers::table(table).value_or(QString()), table);
        for (const QString &column : DbFixture::columns(table)) {
            // The look-up answers with the schema's spelling, so this catches a wrong letter case
            // in the list as well as a column that is absent from it.
            QCOMPARE(SqlIdentifiers::column(table, column).value_or(QString("<missing>")), column);
            seen.append(table + "." + column);
        }
    }
    // Shows that the loop met columns by these names. The two tables spell them differently,
    // ImageCount and ImagesCount.
    QVERIFY(seen.contains("CashRegister.ImageCount"));
    QVERIFY(seen.contains("Invoice.ImagesCount"));
    QCOMPARE(SqlIdentifiers::column("UserUpdate", "serverId").value_or(QString()),
             QString("serverId"));
}

void tst_Schema::allowListRejectsUnknownNames()
{
    // Letter case is ignored in the question but not in the answer: "TRXDONE" comes back as
    // "trxDone".
    QCOMPARE(SqlIdentifiers::table("business").value_or(QString()), QString("Business"));
    QCOMPARE(SqlIdentifiers::column("business", "TRXDONE").value_or(QString()), QString("trxDone"));
    // A name has to match as a whole, so a known name with more text behind it is unknown.
    QVERIFY(!SqlIdentifiers::table("Business; DROP TABLE Clients").has_value());
    // Present in each SQLite file, yet not a table of the schema, so the list does not know it.
    QVERIFY(!SqlIdentifiers::table("sqlite_master").has_value());
    QVERIFY(!SqlIdentifiers::column("Business", "trxDone = 1 OR 1").has_value());
    // Columns are known per table: trxDone belongs to Business and is refused for Clients.
    QVERIFY(!SqlIdentifiers::column("Clients", "trxDone").has_value());
    QVERIFY(!SqlIdentifiers::column("Nope", "id").has_value());
}

void tst_Schema::databaseIsTheUsersAlone_data()
{
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("new file") << false;
    QTest::newRow("file and folders an earlier version left open") << true;
}

// The whole account is in the file: 0600 in 0700 folders, its journal too.
void tst_Schema::databaseIsTheUsersAlone()
{
    QFETCH(bool, leftOpen);
    const QString folder = QFileInfo(SQLHelper::databasePath()).absolutePath();
    // The folder above the one that holds the file; both are held to the same mode.
    const QString support = QFileInfo(folder).absolutePath();
    // These flags add up to 0755, the mode the folders are given in the second row.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (leftOpen) {
        QVERIFY(SQLHelper::db().isOpen());
        // Closed so that the next db() has to open the file again; a live handle would be handed
        // back without a look at the modes. The file is then set to 0644.
        SQLHelper::closeForTesting();
        QVERIFY(QFile::setPermissions(support, open));
        QVERIFY(QFile::setPermissions(folder, open));
        QVERIFY(QFile::setPermissions(SQLHelper::databasePath(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther));
    }
    QVERIFY(SQLHelper::db().isOpen());
    // With the three flags added, 0755 becomes 0777. The mask drops the flags Qt reports for the
    // current user on top of owner, group and others, which would spoil the comparison.
    const auto all = open | QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const auto mode = [all](const QString &path) { return QFileInfo(path).permissions() & all; };
    QCOMPARE(mode(support), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(mode(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(mode(SQLHelper::databasePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A journal made while a write is under way takes the file's mode.
    QSqlQuery(SQLHelper::db()).exec("BEGIN IMMEDIATE");
    // A change inside an open transaction is what makes SQLite write a rollback journal next to
    // the file.
    QSqlQuery(SQLHelper::db()).exec("CREATE TABLE probe(a)");
    const QString journal = SQLHelper::databasePath() + "-journal";
    // Whether the journal is there at this point depends on the journal mode, so its mode is
    // compared when it exists and passed over when not.
    if (QFileInfo::exists(journal))
        QCOMPARE(mode(journal), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Ends the transaction and takes the probe table back, so nothing is pending when the
    // connection is closed.
    QSqlQuery(SQLHelper::db()).exec("ROLLBACK");
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
