// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "dbfixture.h"

#include <sqlhelper.h>
#include <testenv.h>

#include <parentclass.h>

#include <QtTest>

#include <functional>

using Selection = std::function<QList<QVariantMap>()>;
using WriteBack = std::function<int(const QString &, qint64, const QVariantMap &)>;
// The data functions put these callables into QTest columns and QFETCH takes them out again by
// type, so both function types have to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(Selection)
Q_DECLARE_METATYPE(WriteBack)

namespace {

// One stamp for all seeded rows. An edit that leaves updated_at alone therefore keeps exactly this
// value, which is what the "edit in the same second" case depends on.
const QString kTime = QStringLiteral("2024-03-01 10:00:00");

// Keeps the order of the rows, so comparing the result with a list checks a selection's sorting as
// well as its content.
QStringList offlineIds(const QList<QVariantMap> &rows)
{
    QStringList ids;
    for (const QVariantMap &row : rows)
        ids.append(row.value("offlineId").toString());
    return ids;
}

// Gives the first row with that offlineId, or an empty map. Reading a column of an empty map
// yields an invalid QVariant that also reads as null, so a test that needs the row to exist checks
// isEmpty() first.
QVariantMap rowOf(const QList<QVariantMap> &rows, const QString &offlineId)
{
    for (const QVariantMap &row : rows) {
        if (row.value("offlineId").toString() == offlineId)
            return row;
    }
    return {};
}

// One business, party, entry, photo... per case the selections must tell apart.
void seed()
{
    // Ids are written out because the rows refer to each other by them: t1 has customer_id 2,
    // which is c2 with server id 20, while t2 belongs to c1, which has no server id. Columns left
    // out matter too: k1 names no isSynced and gets the column's default, whereas k2 and k3 store
    // an explicit NULL. Changing a flag or a server id here shifts the expected lists, the
    // write-back cases and the totals in dataCount().
    const QStringList statements = {
        "INSERT INTO Business (id, name, offlineId, serverId, isSynced) VALUES "
        "(1, 'B1', 'b1', 10, 1), (2, 'B2', 'b2', NULL, NULL), (3, 'B3', 'b3', NULL, 1)",
        // c4 belongs to no stored business.
        "INSERT INTO Clients (id, business_id, name, offlineId, serverId, isSynced) VALUES "
        "(1, 1, 'P1', 'c1', NULL, NULL), (2, 1, 'P2', 'c2', 20, 1), (3, 1, 'P3', 'c3', NULL, 1), "
        "(4, 99, 'P4', 'c4', NULL, 0)",
        // t3's party row is gone.
        "INSERT INTO Transactions (id, customer_id, amount, subamount, offlineId, serverId, isSynced, "
        "created_at, updated_at) VALUES "
        "(1, 2, '150', '0', 't1', NULL, 0, '" + kTime + "', '" + kTime + "'), "
        "(2, 1, '0', '20', 't2', NULL, NULL, '" + kTime + "', '" + kTime + "'), "
        "(3, 999, '5', '0', 't3', NULL, 0, '" + kTime + "', '" + kTime + "'), "
        "(4, 2, '7', '0', 't4', 30, 1, '" + kTime + "', '" + kTime + "')",
        "INSERT INTO CashRegister (id, businessId, entryDate, cashIN, offlineId, created_at, updated_at) "
        "VALUES (1, 1, '" + kTime + "', 50, 'k1', '" + kTime + "', '" + kTime + "')",
        "INSERT INTO CashRegister (id, businessId, entryDate, offlineId, serverId, isSynced, created_at, "
        "updated_at) VALUES (2, 1, '" + kTime + "', 'k2', NULL, NULL, '" + kTime + "', '" + kTime + "'), "
        "(3, 1, '" + kTime + "', 'k3', 5, NULL, '" + kTime + "', '" + kTime + "')",
        "INSERT INTO Invoice (id, bId, bill, entryDate, offlineId, created_at, updated_at) VALUES "
        "(1, 1, 1, '" + kTime + "', 'i1', '" + kTime + "', '" + kTime + "')",
        "INSERT INTO Items (id, bId, name, offlineId, created_at, updated_at) VALUES "
        "(1, 1, 'Rice', 'it1', '" + kTime + "', '" + kTime + "')",
        // m1's item is not stored.
        "INSERT INTO ItemsDetail (id, itemId, entryDate, offlineId, created_at, updated_at) VALUES "
        "(1, 999, '" + kTime + "', 'm1', '" + kTime + "', '" + kTime + "')",
        "INSERT INTO Staff (id, bId, entryDate, joiningDate, offlineId, created_at, updated_at) VALUES "
        "(1, 1, '" + kTime + "', '" + kTime + "', 's1', '" + kTime + "', '" + kTime + "')",
        "INSERT INTO Attendance (id, bId, staffId, entryDate, offlineId, created_at, updated_at) VALUES "
        "(1, 1, 1, '" + kTime + "', 'a1', '" + kTime + "', '" + kTime + "')",
        "INSERT INTO Salary (id, bId, staffId, entryDate, paymentDate, offlineId, created_at, "
        "updated_at) VALUES (1, 1, 1, '" + kTime + "', '2024-03-01', 'p1', '" + kTime + "', '" + kTime + "')",
        // Every photo points at row 1 of its owner's table, so only the kind
        // test tells the books apart.
        "INSERT INTO TransactionImages (trxId, fb_id, local_path, offlineId, serverId, isSynced, "
        "created_at, updated_at) VALUES "
        "(1, 'b1/Clients/c2/Transactions/t1/Images/ph1', '/tmp/ph1.jpg', 'ph1', NULL, 0, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/Clients/c2/transactions/t1/Images/ph2', '/tmp/ph2.jpg', 'ph2', 3, 0, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/CashRegister/k1/Images/ph3', '/tmp/ph3.jpg', 'ph3', NULL, 1, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/Inventory/it1/Stock/m1/Images/ph4', NULL, 'ph4', NULL, 1, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/Inventory/it1/Stock/m1/Images/ph5', '/tmp/ph5.jpg', 'ph5', 7, 0, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/Invoices/i1/Images/ph6', '/tmp/ph6.jpg', 'ph6', NULL, 0, '" + kTime + "', '" + kTime + "'), "
        "(1, 'b1/Invoices/i1/Images/ph7', '/tmp/ph7.jpg', 'ph7', NULL, NULL, '" + kTime + "', '" + kTime + "')",
    };
    // One commit: a disk sync per statement would make the cases slow.
    QVERIFY(DbFixture::exec("BEGIN"));
    // The first 40 characters reach past the table name in each insert, so a failure report shows
    // which table refused its rows.
    for (const QString &statement : statements)
        QVERIFY2(DbFixture::exec(statement), qPrintable(statement.left(40)));
    QVERIFY(DbFixture::exec("COMMIT"));
}

} // namespace

// Checks the way of a row through an upload: a selection offers it, the service's answer is
// written back by offlineId together with the row as it was sent, and the selections must then
// stop offering it unless it changed meanwhile. The counts of waiting rows are held to the same
// idea of waiting. Qt Test calls init() before each data row, so every case starts on a new
// database and fills it itself, through seed() or its own inserts.
class tst_Uploads : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The connection is closed before the environment is renewed, so that SQLHelper does not
        // go on using the previous case's database. The upgrade comes last because it has to work
        // on the new one.
        SQLHelper::closeForTesting();
        m_env.renew();
        ParentClass::updateTable();
    }
    // init() only closes what the case before it left open, so the last case needs this extra
    // close.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void selections_data();
    void selections();
    void parentAliases();
    void writeBackMarksSynced_data();
    void writeBackMarksSynced();
    void editInFlightStaysUnsynced_data();
    void editInFlightStaysUnsynced();
    void writeBackOfUnknownOfflineId();
    void offlineIdRepair();
    void photoFilesToUpload();
    void countOfNotSynced_data();
    void countOfNotSynced();
    void dataCount();
    void dummyRowsStopCounting();
    void olderLayoutBeforeUpgrade();

private:
    // Lives as long as the test object and is renewed for each case; olderLayoutBeforeUpgrade()
    // renews it a second time within its case.
    TestEnv m_env;
};

// Most tables are listed twice, with a plain selection and a wide one. The seed shows the
// difference: the plain one goes by the isSynced flag, the wide one can also offer a row that is
// flagged as synced but has no server id. The expected ids are in the order the selection must
// return them.
void tst_Uploads::selections_data()
{
    QTest::addColumn<Selection>("select");
    QTest::addColumn<QStringList>("expected");

    // The explicit Selection(...) is needed because a test column accepts only its declared type,
    // and a bare function pointer has another one. Of the three businesses only b2 has a NULL
    // flag; b1 and b3 are flagged 1.
    QTest::newRow("business") << Selection(&SQLHelper::getBusiness) << QStringList{"b2"};
    // b3 joins here because it has flag 1 but no server id; b1 has both and stays out.
    QTest::newRow("business wide") << Selection(&SQLHelper::getBusinessWhenAutoStop)
                                   << QStringList{"b2", "b3"};
    // c4 has flag 0 and would wait, but its business 99 is not stored, so it must not be offered.
    QTest::newRow("parties: NULL flag, not a party without business")
        << Selection(&SQLHelper::getClientsAPI) << QStringList{"c1"};
    // c3 is flagged 1 without a server id and is added; c4 stays out here too, since the wide
    // selection also needs the business.
    QTest::newRow("parties wide: synced without server id")
        << Selection(&SQLHelper::getClientsStatusFalse) << QStringList{"c1", "c3"};
    // The order follows the party and not the entry: t2 has customer_id 1, t1 has 2 and t3 has
    // 999. Unlike a party without its business, t3 is offered although its party is gone. t4 is
    // synced and has a server id, so neither selection returns it.
    QTest::newRow("entries by party, orphan kept")
        << Selection(&SQLHelper::getTransactionsAPI) << QStringList{"t2", "t1", "t3"};
    QTest::newRow("entries wide") << Selection(&SQLHelper::getTransactionsAPIAutoback)
                                  << QStringList{"t2", "t1", "t3"};
    // A NULL flag waits as 0 does: the logout's count waits for it, so a
    // selection must send it, known to the service or not.
    QTest::newRow("cash: default flag 0 and NULL flags")
        << Selection(&SQLHelper::getCashRegisterAPI) << QStringList{"k1", "k2", "k3"};
    QTest::newRow("cash wide") << Selection(&SQLHelper::getCashRegisterAPIAuto) << QStringList{"k1", "k2", "k3"};
    QTest::newRow("bills") << Selection(&SQLHelper::getInvoicesAPI) << QStringList{"i1"};
    QTest::newRow("bills wide") << Selection(&SQLHelper::getInvoicesAPIAuto) << QStringList{"i1"};
    QTest::newRow("items") << Selection(&SQLHelper::getNotSyncedItemsAPI) << QStringList{"it1"};
    QTest::newRow("items wide") << Selection(&SQLHelper::getNotSyncedItemsAPIAuto) << QStringList{"it1"};
    // m1 points at item 999, which is not stored. Like an orphaned entry, it must still be
    // offered.
    QTest::newRow("moves, item gone") << Selection(&SQLHelper::getStockAPI) << QStringList{"m1"};
    QTest::newRow("moves wide") << Selection(&SQLHelper::getStockAPIAuto) << QStringList{"m1"};
    QTest::newRow("staff") << Selection(&SQLHelper::getStaffAPI) << QStringList{"s1"};
    QTest::newRow("staff wide") << Selection(&SQLHelper::getStaffAPIAuto) << QStringList{"s1"};
    QTest::newRow("attendance") << Selection(&SQLHelper::getAttendanceAPI) << QStringList{"a1"};
    QTest::newRow("attendance wide") << Selection(&SQLHelper::getAttendanceAPIAuto) << QStringList{"a1"};
    QTest::newRow("salary") << Selection(&SQLHelper::getSalaryAPI) << QStringList{"p1"};
    QTest::newRow("salary wide") << Selection(&SQLHelper::getSalaryAPIAuto) << QStringList{"p1"};
    // The paths of ph1 and ph2 differ in the case of "Transactions", and both must be taken as
    // ledger photos. ph2 already has server id 3, but its flag 0 keeps it waiting.
    QTest::newRow("ledger photos, kind ignores case")
        << Selection(&SQLHelper::getTransactionImages) << QStringList{"ph1", "ph2"};
    QTest::newRow("ledger photos wide") << Selection(&SQLHelper::getTransactionImagesAuto)
                                        << QStringList{"ph1", "ph2"};
    QTest::newRow("cash photos: synced one left out") << Selection(&SQLHelper::getCashImages)
                                                      << QStringList();
    // ph3 is flagged 1 but has no server id, so only the wide selection finds it. ph1 has the same
    // trxId 1 and no server id either; its path keeps it out.
    QTest::newRow("cash photos wide: no ledger photo") << Selection(&SQLHelper::getCashImagesAuto)
                                                       << QStringList{"ph3"};
    QTest::newRow("bill photos: not the ledger photo on the same trxId, a NULL flag waiting")
        << Selection(&SQLHelper::getInvoiceImages) << QStringList{"ph6", "ph7"};
    QTest::newRow("bill photos wide") << Selection(&SQLHelper::getInvoiceImagesAuto)
                                      << QStringList{"ph6", "ph7"};
    // ph5 waits because of its flag 0, although it has server id 7; ph4 is flagged 1 and is left
    // out.
    QTest::newRow("stock photos") << Selection(&SQLHelper::getStockImages) << QStringList{"ph5"};
    // The reverse of the plain result: ph4 has no server id and is taken, while ph5 has one and is
    // left out in spite of its flag 0. The wide ledger selection differs, as it keeps ph2 with
    // flag 0 and server id 3.
    QTest::newRow("stock photos wide: server id alone decides")
        << Selection(&SQLHelper::getStockImagesAuto) << QStringList{"ph4"};
}

void tst_Uploads::selections()
{
    QFETCH(Selection, select);
    QFETCH(QStringList, expected);
    seed();
    // An ordered comparison: the right rows in another order fail as well.
    QCOMPARE(offlineIds(select()), expected);
}

// Each child row must also carry its parent's server id under an alias, next to its own columns.
void tst_Uploads::parentAliases()
{
    seed();
    const auto entries = SQLHelper::getTransactionsAPI();
    // t1 belongs to party 2, whose server id is 20. The next two lines cover both ways to a null:
    // t2's party is stored but has no server id, and t3's party is not stored at all.
    QCOMPARE(rowOf(entries, "t1").value("cServerId").toLongLong(), 20);
    QVERIFY(rowOf(entries, "t2").value("cServerId").isNull());
    QVERIFY(rowOf(entries, "t3").value("cServerId").isNull());
    // Every column of the table is there under its own name.
    QCOMPARE(rowOf(entries, "t1").value("amount").toString(), QString("150"));
    QVERIFY(rowOf(entries, "t1").contains("ImageCount"));
    // c1 is the only row of this selection, and its business 1 has server id 10.
    QCOMPARE(SQLHelper::getClientsAPI().value(0).value("bServerId").toLongLong(), 10);
    QVERIFY(SQLHelper::getStockAPI().value(0).value("iServerId").isNull());
    QCOMPARE(SQLHelper::getAttendanceAPI().value(0).value("sServerId").toString(), QString());
    QCOMPARE(rowOf(SQLHelper::getTransactionImages(), "ph1").value("tServerId").toString(),
             QString());
    // The parents of these photos have no server id, so the value would read as null with or
    // without the alias. contains() is what proves that the column is there.
    QVERIFY(SQLHelper::getInvoiceImages().value(0).contains("iServerId"));
    QVERIFY(SQLHelper::getCashImagesAuto().value(0).contains("cServerId"));
    QVERIFY(SQLHelper::getStockImages().value(0).contains("sServerId"));
}

// Each row names the two selections of a table, the function that writes its server id back, and
// the table and offlineId for the direct SQL checks. The chosen row must be one that the plain
// selection offers after seed().
void tst_Uploads::writeBackMarksSynced_data()
{
    QTest::addColumn<Selection>("plain");
    QTest::addColumn<Selection>("wide");
    QTest::addColumn<WriteBack>("writeBack");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("offlineId");

    QTest::newRow("business") << Selection(&SQLHelper::getBusiness)
                              << Selection(&SQLHelper::getBusinessWhenAutoStop)
                              << WriteBack(&SQLHelper::updateBusinessServerId) << "Business" << "b2";
    QTest::newRow("party") << Selection(&SQLHelper::getClientsAPI)
                           << Selection(&SQLHelper::getClientsStatusFalse)
                           << WriteBack(&SQLHelper::updateClientsServerId) << "Clients" << "c1";
    QTest::newRow("entry") << Selection(&SQLHelper::getTransactionsAPI)
                           << Selection(&SQLHelper::getTransactionsAPIAutoback)
                           << WriteBack(&SQLHelper::updateTransactionsServerId) << "Transactions" << "t2";
    QTest::newRow("cash") << Selection(&SQLHelper::getCashRegisterAPI)
                          << Selection(&SQLHelper::getCashRegisterAPIAuto)
                          << WriteBack(&SQLHelper::updateCashRegisterServerId) << "CashRegister" << "k1";
    QTest::newRow("bill") << Selection(&SQLHelper::getInvoicesAPI)
                          << Selection(&SQLHelper::getInvoicesAPIAuto)
                          << WriteBack(&SQLHelper::updateInvoiceServerId) << "Invoice" << "i1";
    QTest::newRow("item") << Selection(&SQLHelper::getNotSyncedItemsAPI)
                          << Selection(&SQLHelper::getNotSyncedItemsAPIAuto)
                          << WriteBack(&SQLHelper::updateItemsServerId) << "Items" << "it1";
    QTest::newRow("move") << Selection(&SQLHelper::getStockAPI)
                          << Selection(&SQLHelper::getStockAPIAuto)
                          << WriteBack(&SQLHelper::updateItemsDetailServerId) << "ItemsDetail" << "m1";
    QTest::newRow("staff") << Selection(&SQLHelper::getStaffAPI)
                           << Selection(&SQLHelper::getStaffAPIAuto)
                           << WriteBack(&SQLHelper::updateStaffServerId) << "Staff" << "s1";
    QTest::newRow("attendance") << Selection(&SQLHelper::getAttendanceAPI)
                                << Selection(&SQLHelper::getAttendanceAPIAuto)
                                << WriteBack(&SQLHelper::updateAttendanceServerId) << "Attendance" << "a1";
    QTest::newRow("salary") << Selection(&SQLHelper::getSalaryAPI)
                            << Selection(&SQLHelper::getSalaryAPIAuto)
                            << WriteBack(&SQLHelper::updateSalaryServerId) << "Salary" << "p1";
    // Photos of all kinds share one table and one write-back function; a bill photo stands for
    // them here.
    QTest::newRow("bill photo") << Selection(&SQLHelper::getInvoiceImages)
                                << Selection(&SQLHelper::getInvoiceImagesAuto)
                                << WriteBack(&SQLHelper::updateTrxImagesServerId)
                                << "TransactionImages" << "ph6";
}

void tst_Uploads::writeBackMarksSynced()
{
    QFETCH(Selection, plain);
    QFETCH(Selection, wide);
    QFETCH(WriteBack, writeBack);
    QFETCH(QString, table);
    QFETCH(QString, offlineId);
    seed();
    // The seeded rows wait with NULL, 0 or the column's default. Setting 0 gives every case the
    // same start.
    QVERIFY(DbFixture::exec(QString("UPDATE %1 SET isSynced = 0 WHERE offlineId = ?").arg(table),
                            {offlineId}));
    // The photo table is left out of everything that touches isEdited, here and in the check
    // below, where a "-" takes its place.
    if (table != "TransactionImages")
        QVERIFY(DbFixture::exec(QString("UPDATE %1 SET isEdited = 1 WHERE offlineId = ?").arg(table),
                                {offlineId}));

    // The row as the upload would send it, read after the flags were set, so that nothing differs
    // between it and the stored row when the answer arrives.
    const QVariantMap sent = rowOf(plain(), offlineId);
    QVERIFY(!sent.isEmpty());
    // The return value is the number of rows written, so 1 means that the offlineId matched
    // exactly one row.
    QCOMPARE(writeBack(offlineId, 4242, sent), 1);

    const QString flags = table == "TransactionImages" ? "'-'" : "isEdited";
    // Joins three columns into one value, "4242/1/0" for a table with isEdited: server id stored,
    // flag set, edit mark cleared from 1. In SQL a NULL in the chain makes the whole result NULL,
    // so a column left unset fails the comparison too.
    QCOMPARE(DbFixture::value(QString("SELECT serverId || '/' || isSynced || '/' || %1 FROM %2 "
                                      "WHERE offlineId = '%3'")
                                  .arg(flags, table, offlineId))
                 .toString(),
             QString("4242/1/") + (table == "TransactionImages" ? "-" : "0"));
    QVERIFY(!offlineIds(plain()).contains(offlineId));
    // The wide selection has to let go as well, which needs the stored server id and not just the
    // flag.
    QVERIFY(!offlineIds(wide()).contains(offlineId));
}

// Each case changes t1 between sending and acknowledgement. t1 is seeded with isSynced 0, so
// setting 0 again changes nothing, and the flag alone cannot tell an edited row from an untouched
// one.
void tst_Uploads::editInFlightStaysUnsynced_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("staysWaiting");

    QTest::newRow("no edit") << QString() << false;
    QTest::newRow("edit in a later second")
        << "UPDATE Transactions SET amount = '175', updated_at = '2024-03-01 10:00:05', "
           "isSynced = 0, isEdited = 1 WHERE offlineId = 't1'"
        << true;
    // updated_at stays as it was and only the amount goes from 150 to 175. A write-back that
    // compared nothing but the time would mark this edit as sent and lose it.
    QTest::newRow("edit in the same second")
        << "UPDATE Transactions SET amount = '175', isSynced = 0, isEdited = 1 "
           "WHERE offlineId = 't1'"
        << true;
    // Leaves amount and updated_at alone, so the only difference from the sent row is isDeleted.
    QTest::newRow("delete") << "UPDATE Transactions SET isDeleted = 1, isSynced = 0 WHERE offlineId = 't1'"
                            << true;
}

void tst_Uploads::editInFlightStaysUnsynced()
{
    QFETCH(QString, edit);
    QFETCH(bool, staysWaiting);
    seed();
    // Must be read before the edit runs: it stands for what the service received.
    const QVariantMap sent = rowOf(SQLHelper::getTransactionsAPI(), "t1");
    QVERIFY(!sent.isEmpty());
    if (!edit.isEmpty())
        QVERIFY(DbFixture::exec(edit));

    // The result is 1 even when the row goes on waiting, because the server id is written in
    // either case; only the synced mark depends on the comparison with the sent row.
    QCOMPARE(SQLHelper::updateTransactionsServerId("t1", 77, sent), 1);
    // The service has the row now, whatever happened to it meanwhile.
    QCOMPARE(DbFixture::value("SELECT serverId FROM Transactions WHERE offlineId = 't1'").toInt(), 77);
    QCOMPARE(offlineIds(SQLHelper::getTransactionsAPI()).contains("t1"), staysWaiting);
    if (staysWaiting) {
        // Reads the row again as the next upload would, so this copy contains the edit.
        const QVariantMap again = rowOf(SQLHelper::getTransactionsAPI(), "t1");
        // One check for all kinds of edit: either the new amount is in the row or the deletion is.
        QVERIFY(again.value("amount") == QVariant("175") || again.value("isDeleted").toInt() == 1);
        // The next acknowledgement, of the row as it now stands, settles it.
        QCOMPARE(SQLHelper::updateTransactionsServerId("t1", 77, again), 1);
        QVERIFY(!offlineIds(SQLHelper::getTransactionsAPI()).contains("t1"));
    }
}

void tst_Uploads::writeBackOfUnknownOfflineId()
{
    seed();
    // No row has this offlineId, so 0 rows are written. The count after it makes sure that no
    // other party received server id 5, which none has in the seed.
    QCOMPARE(SQLHelper::updateClientsServerId("nobody", 5, {{"updated_at", kTime}}), 0);
    QCOMPARE(DbFixture::value("SELECT count(*) FROM Clients WHERE serverId = 5").toInt(), 0);
}

void tst_Uploads::offlineIdRepair()
{
    seed();
    // Taken before the repair, so this copy still holds the offlineId k1.
    const QVariantMap sent = rowOf(SQLHelper::getCashRegisterAPI(), "k1");
    // Finds the row by its table and local id and returns the number of rows changed: 1 here, and
    // 0 for id 555, which does not exist.
    QCOMPARE(SQLHelper::updateOfflineId("CashRegister", 1, "171000000000123456"), 1);
    QCOMPARE(SQLHelper::updateOfflineId("CashRegister", 555, "171000000000123457"), 0);
    // A table name the repair does not accept gives 0, the same answer as a missing row.
    QCOMPARE(SQLHelper::updateOfflineId("Notifications", 1, "x"), 0);
    // This name carries its own SET clause and a comment mark. Put into an UPDATE as it stands, it
    // would flag every cash entry as synced, so it has to be refused as a whole.
    QCOMPARE(SQLHelper::updateOfflineId("CashRegister SET isSynced = 1 --", 1, "x"), 0);
    // The repaired row is acknowledged under its new id, with the row sent before.
    QCOMPARE(SQLHelper::updateCashRegisterServerId("171000000000123456", 9, sent), 1);
    QCOMPARE(DbFixture::value("SELECT isSynced FROM CashRegister WHERE id = 1").toInt(), 1);
}

void tst_Uploads::photoFilesToUpload()
{
    seed();
    // One list for all kinds of photo, unlike the selections by kind above. ph3 and ph4 are
    // flagged 1 and are missing from it.
    const QList<ImageModel> photos = SQLHelper::getAllTransactionImages();
    QStringList paths;
    for (const ImageModel &photo : photos)
        paths.append(photo.fbId.section('/', -1) + "=" + photo.localPath);
    // Flag 0 or NULL (ph7), as the count waits for them; stored order, NULL as "".
    QCOMPARE(paths, (QStringList{"ph1=/tmp/ph1.jpg", "ph2=/tmp/ph2.jpg", "ph5=/tmp/ph5.jpg",
                                 "ph6=/tmp/ph6.jpg", "ph7=/tmp/ph7.jpg"}));
    // The seed gives photos no id, so the first one stored in the new table gets 1. That id, and
    // not the offlineId, is the key for storing the address below.
    QCOMPARE(photos.first().id.toString(), QString("1"));
    QCOMPARE(photos.first().storagePath, QString());

    // Returns the number of rows changed, so an unknown id gives 0.
    QCOMPARE(SQLHelper::updateTransactionImagesStoragePath("1", "https://files.example/ph1.jpg"), 1);
    QCOMPARE(SQLHelper::updateTransactionImagesStoragePath("999", "x"), 0);
    // Storing the address does not mark the photo as synced: it is still the first in the list,
    // now with its address.
    QCOMPARE(SQLHelper::getAllTransactionImages().first().storagePath,
             QString("https://files.example/ph1.jpg"));
}

// These cases do not call seed(); each lists every row its database will hold. Inserts without
// isSynced rely on the column's default to make a waiting row.
void tst_Uploads::countOfNotSynced_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("expected");

    // Names business 1, which the first cases do not store. The count takes the party all the
    // same.
    const QString party = "INSERT INTO Clients (business_id, name) VALUES (1, 'P')";
    QTest::newRow("empty file") << QStringList() << 0;
    QTest::newRow("one pending party counts") << QStringList{party} << 1;
    QTest::newRow("two pending parties") << QStringList{party, party} << 2;
    QTest::newRow("synced rows") << QStringList{"INSERT INTO Business (name, isSynced) VALUES ('B', 1)"}
                                 << 0;
    // One waiting row in each of seven tables, so a table dropped from the count would give 6.
    QTest::newRow("every counted table")
        << QStringList{"INSERT INTO Business (name) VALUES ('B')", party,
                       "INSERT INTO Transactions (customer_id, amount) VALUES (1, '1')",
                       "INSERT INTO CashRegister (businessId, entryDate, created_at, updated_at) "
                       "VALUES (1, 'd', 'c', 'u')",
                       "INSERT INTO Items (bId, created_at, updated_at) VALUES (1, 'c', 'u')",
                       "INSERT INTO ItemsDetail (itemId, entryDate, created_at, updated_at) "
                       "VALUES (1, 'd', 'c', 'u')",
                       "INSERT INTO Invoice (bId, bill, entryDate, created_at, updated_at) "
                       "VALUES (1, 1, 'd', 'c', 'u')"}
        << 7;
    // The parents are inserted as synced: they have to exist for their children to count, but must
    // not add to the number themselves.
    const QString business = "INSERT INTO Business (id, name, isSynced) VALUES (1, 'B', 1)";
    const QString staff = "INSERT INTO Staff (id, bId, entryDate, joiningDate, created_at, updated_at, "
                          "isSynced) VALUES (1, 1, 'd', 'j', 'c', 'u', %1)";
    const QString attendance = "INSERT INTO Attendance (bId, staffId, entryDate, created_at, updated_at) "
                               "VALUES (1, %1, 'd', 'c', 'u')";
    const QString salary = "INSERT INTO Salary (bId, staffId, entryDate, paymentDate, created_at, "
                           "updated_at) VALUES (1, %1, 'd', 'p', 'c', 'u')";
    const QString entry = "INSERT INTO Transactions (id, customer_id, amount, isSynced) VALUES (4, 1, '1', 1)";
    // arg() replaces both places of %1, so photo.arg(4) sets trxId 4 and a path ending in t4
    // together.
    const QString photo = "INSERT INTO TransactionImages (trxId, fb_id, local_path, created_at, updated_at) "
                          "VALUES (%1, 'b1/Clients/c1/Transactions/t%1', '1700000000001', 'c', 'u')";
    // Staff, attendance, salary and photo give 1 each, 4 in all. The business and the entry are
    // flagged 1 and add nothing.
    QTest::newRow("staff, attendance, salary and photos waiting count")
        << QStringList{business, staff.arg(0), attendance.arg(1), salary.arg(1), entry, photo.arg(4)}
        << 4;
    // Never marked waits as unsynced does, in the count as in the selections.
    QTest::newRow("a staff member never marked counts")
        << QStringList{business, staff.arg(QStringLiteral("NULL"))} << 1;
    // Its file gone before its upload: nothing can send it.
    QTest::newRow("a photo with neither file nor address does not")
        << QStringList{business, entry,
                       "INSERT INTO TransactionImages (trxId, fb_id, created_at, updated_at) "
                       "VALUES (4, 'b1/Clients/c1/Transactions/t4', 'c', 'u')"}
        << 0;
    // All three kinds of row are flagged 1 and have their parents, so only the flag can keep them
    // out.
    QTest::newRow("their synced rows do not")
        << QStringList{business, staff.arg(1), entry,
                       "INSERT INTO Attendance (bId, staffId, entryDate, created_at, updated_at, isSynced) "
                       "VALUES (1, 1, 'd', 'c', 'u', 1)"}
        << 0;
    // No selection sends a row whose parent is gone, so nothing waits for it.
    QTest::newRow("rows whose parent is gone do not")
        << QStringList{staff.arg(1), attendance.arg(9), salary.arg(9), photo.arg(77),
                       "INSERT INTO Staff (bId, entryDate, joiningDate, created_at, updated_at) "
                       "VALUES (5, 'd', 'j', 'c', 'u')",
                       "INSERT INTO TransactionImages (trxId, fb_id, created_at, updated_at) "
                       "VALUES (1, 'b1/Nowhere/x', 'c', 'u')"}
        << 0;
}

void tst_Uploads::countOfNotSynced()
{
    QFETCH(QStringList, rows);
    QFETCH(int, expected);
    // Runs the inserts in the listed order on the database from init().
    for (const QString &row : rows)
        QVERIFY(DbFixture::exec(row));
    QCOMPARE(SQLHelper::getCountOfNotSynced(), expected);
}

void tst_Uploads::dataCount()
{
    // An empty database must give a readable "0/0".
    QCOMPARE(SQLHelper::getDataCount(), QString("0/0"));
    // The figure is synced rows over all rows of four tables: 2 + 2 + 1 + 0 = 5 of 3 + 4 + 4 + 3 =
    // 14. The bills, items, staff and photos that seed() also stores do not enter it.
    seed();
    // Business 1 and 3 synced of 3; parties 2 of 4; entries 1 of 4; cash 0 of 3.
    QCOMPARE(SQLHelper::getDataCount(), QString("5/14"));
}

// Rows that point at parent id 0 must stop counting. The entry for customer 3 goes on counting
// although that party is not stored either, so the id 0 decides and not the missing parent.
void tst_Uploads::dummyRowsStopCounting()
{
    QVERIFY(DbFixture::exec("INSERT INTO Clients (business_id, name) VALUES (0, 'orphan')"));
    QVERIFY(DbFixture::exec("INSERT INTO Transactions (customer_id, amount) VALUES (0, '1')"));
    QVERIFY(DbFixture::exec("INSERT INTO Transactions (customer_id, amount) VALUES (3, '1')"));
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 3);
    SQLHelper::updateDummyTransaction();
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 1);
}

// The first upload pass may run before the upgrade: it must get answers, not a crash.
void tst_Uploads::olderLayoutBeforeUpgrade()
{
    // init() has already upgraded a database, so this case closes it and starts again without
    // updateTable(). The old file has to be in place before the first SQLHelper call.
    SQLHelper::closeForTesting();
    m_env.renew();
    QVERIFY(DbFixture::writeLegacyFile("layout_oldest.sql"));
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 3); // the cash entry, the stock move, the staff member
    // On the old layout the selection has to come back empty and must not fail.
    QVERIFY(SQLHelper::getTransactionsAPIAutoback().isEmpty());
    // After the upgrade the same file must offer the old cash entry for upload.
    ParentClass::updateTable();
    QCOMPARE(SQLHelper::getCashRegisterAPI().size(), 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Uploads)
#include "tst_uploads.moc"
