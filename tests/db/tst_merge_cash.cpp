// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace MergeTestRows;

namespace {

// Runs single server records, and one page of three, through the cash and invoice merges and
// compares the resulting table rows as text. A case starts from a fresh database holding one
// business, may add a local copy of the record, then merges under a context naming the road the
// record came by. The merged count and the joined column values are both checked, so a record can
// be seen to be inserted, rewritten, flagged or refused. The builders, seeded copies and expected
// strings share the constants here, so changing one value means changing its counterparts.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// Kept as text: 18 digits are more than a double holds exactly, and the same text ends the path
// below. The path constants are built from these ids, so the ids have to be defined first.
const QString kCashOffline = QStringLiteral("171000000000000033");
const QString kCashPath = QStringLiteral("B1/CashRegister/") + kCashOffline;
const QString kBillOffline = QStringLiteral("171000000000000044");
const QString kBillPath = QStringLiteral("B1/Invoices/") + kBillOffline;

// The order here is the field order of the expected strings. local_path comes last so that a case
// can append its value to a finished row.
const QString kCashColumns = QStringLiteral(
    "businessId, cashIN, cashOUT, details, fb_id, isDeleted, storage_path, isSynced, ImageCount, "
    "local_path");
const QString kBillColumns = QStringLiteral(
    "bId, amount, bill, details, fbId, isDeleted, storage_path, isSynced, isEdited, ImageCount");

// Equals the row addCashCopy() stores, so a case passes just the fields that are to differ.
// Amounts are sent as text, and device_id differs from the device in pageContext().
QJsonObject cash(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 3001},
                              {"device_id", "DEV2"},
                              {"offline_id", kCashOffline},
                              {"business_id", 11},
                              {"cash_in", "100"},
                              {"cash_out", "0"},
                              {"notes", "rent"},
                              {"bill", ""},
                              {"entry_date", kTime},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// The bill number travels apart from the notes. The merge joins them into the details, here
// "chairs" and "12" into "chairs_bill_12".
QJsonObject bill(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 4001},
                              {"offline_id", kBillOffline},
                              {"business_id", 11},
                              {"amount", "500"},
                              {"bill", "12"},
                              {"notes", "chairs"},
                              {"date", kTime},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// Local copies equal to cash() and bill(), unsynced and edited here.
void addCashCopy(bool deleted)
{
    // ImageCount is not named, so the copy takes the column default of -1 set up in init().
    // isSynced 0 and isEdited 1 let a case tell whether the merge touched the sync flag.
    SqlExec::insert(
        QStringLiteral("INSERT INTO CashRegister (businessId, entryDate, cashIN, cashOUT, details, "
                       "fb_id, created_at, updated_at, serverId, offlineId, isDeleted, isSynced, "
                       "isEdited) VALUES (1, ?, 100, 0, 'rent', ?, ?, ?, 3001, ?, ?, 0, 1)"),
        {kTime, kCashPath, kTime, kTime, kCashOffline, deleted ? 1 : 0});
}

void addBillCopy()
{
    // The details already carry the bill suffix, as the merge would write them. With plain
    // "chairs" the copy would no longer equal bill() and the equal-copy case would test something
    // else.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Invoice (bId, bill, entryDate, amount, details, fbId, "
                       "local_path, storage_path, created_at, updated_at, serverId, offlineId, "
                       "isSynced, isEdited) VALUES (1, 12, ?, 500, 'chairs_bill_12', ?, '', '', "
                       "?, ?, 4001, ?, 0, 1)"),
        {kTime, kBillPath, kTime, kTime, kBillOffline});
}

// The parent is the business row from init(): local id 1 and path root B1. The road is what varies
// between cases; DEV1 stands for this device, so a record from DEV1 counts as its own.
MergeSupport::Context pageContext(int road)
{
    MergeSupport::Context c = context(road, QStringLiteral("DEV1"));
    c.parent.id = 1;
    c.parent.fbId = QStringLiteral("B1");
    c.parent.businessId = 1;
    return c;
}

} // namespace

class tst_MergeCash : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no case sees
    // rows left by another.
    void init()
    {
        // The connection is closed before the environment is renewed, so the inserts below cannot
        // go through one opened for the previous case.
        SQLHelper::closeForTesting();
        m_env.renew();
        // As the first row of a new table this gets id 1, which the seeded copies and
        // pageContext() rely on. serverId 11 matches business_id in the records.
        SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                       "('Shop', 'B1', 11)"),
                        {});
        // The start-up upgrade adds this column to every file.
        SqlExec::change(QStringLiteral("ALTER TABLE CashRegister ADD COLUMN ImageCount INTEGER "
                                       "DEFAULT -1"),
                        {});
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void mergeCash_data();
    void mergeCash();
    void cashLookups();
    void mergeBill_data();
    void mergeBill();
    void brokenRecordSkippedRestCommits();
    void defaultTimesUseStorageForm();

private:
    TestEnv m_env;
};

void tst_MergeCash::mergeCash_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kCashColumns of every entry

    // arg() fills the lowest marker left, so after the path the next calls set isDeleted and then
    // ImageCount. The empty field between them is storage_path, and the 1 is isSynced.
    const QString inserted = QStringLiteral("1|100.0|0.0|rent|%1|%2||1|%3|").arg(kCashPath);
    // The remaining markers are isDeleted, storage_path and isSynced, in that order.
    const QString copy = QStringLiteral("1|100.0|0.0|rent|%1|%2|%3|%4|-1|").arg(kCashPath);

    QTest::newRow("login: insert with bill suffix and photo count")
        << kLogin << "" << cash({{"bill", "4"}, {"cash_register_images_count", "2"}}) << 1
        << QStringLiteral("1|100.0|0.0|rent_bill_4|%1|0||1|2|").arg(kCashPath);
    QTest::newRow("login: amount with prefix and grouping")
        << kLogin << "" << cash({{"cash_in", "Rs 1,200.50"}}) << 1
        << QStringLiteral("1|1200.5|0.0|rent|%1|0||1|-1|").arg(kCashPath);
    // On this road p_del leaves storage_path empty for a new cash entry, whereas a new bill gets
    // "pDel" there.
    QTest::newRow("login: deleted entry stored deleted")
        << kLogin << "" << cash({{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << inserted.arg(1).arg(-1);
    // Just the first path segment changes: X7 becomes B1, the parent's root, and the rest of the
    // link goes to local_path.
    QTest::newRow("login: link of another business re-rooted")
        << kLogin << "" << cash({{"ref", "X7/Clients/P2/Transactions/9"}}) << 1
        << inserted.arg(0).arg(-1) + QStringLiteral("B1/Clients/P2/Transactions/9");

    // The amount goes from 100 to 150 and the delete marks are taken over, yet isSynced stays 0.
    QTest::newRow("book download: copy by offline id overwritten, flags kept")
        << kBook << "copy" << cash({{"cash_in", "150"}, {"p_del", "1"}, {"is_deleted", "1"}}) << 1
        << QStringLiteral("1|150.0|0.0|rent|%1|1|pDel|0|-1|").arg(kCashPath);
    QTest::newRow("full: equal copy only takes the delete flag")
        << kFull << "copy" << cash({{"is_deleted", "1"}}) << 1 << copy.arg(1).arg("").arg(0);
    // Both rows end up with server id 3001. Offline id 5 matches no copy, so the old row stays as
    // it was and a second one is added under its own path.
    QTest::newRow("full: the look-up is by offline id, never by server id")
        << kFull << "copy" << cash({{"offline_id", "5"}}) << 1
        << copy.arg(0).arg("").arg(0) + u';'
               + QStringLiteral("1|100.0|0.0|rent|B1/CashRegister/5|0||1|-1|");

    // The record sends a photo count of 2, but ImageCount stays -1 here; the login road stores the
    // count.
    QTest::newRow("event: new entry found its business")
        << kEvent << "" << cash({{"cash_register_images_count", "2"}}) << 1
        << inserted.arg(0).arg(-1);
    QTest::newRow("event: delete for good of an entry never here creates nothing")
        << kEvent << "" << cash({{"p_del", "1"}, {"is_deleted", "1"}}) << 0 << QString();
    // Unlike the case above, there is a row to mark: it stays in the table with isDeleted 1,
    // "pDel" in storage_path and isSynced 1.
    QTest::newRow("event: delete for good of a copy")
        << kEvent << "copy" << cash({{"p_del", "1"}, {"is_deleted", "1"}}) << 1
        << copy.arg(1).arg("pDel").arg(1);
    QTest::newRow("event: delete marks synced")
        << kEvent << "copy" << cash({{"is_deleted", "1"}}) << 1 << copy.arg(1).arg("").arg(1);
    // The copy starts deleted and the record has no is_deleted, so the flag returns to 0 while
    // isSynced stays 0. A delete by the same road sets isSynced to 1.
    QTest::newRow("event: restore leaves the sync flag")
        << kEvent << "deleted copy" << cash() << 1 << copy.arg(0).arg("").arg(0);
    QTest::newRow("feed: changed amount rewrites the copy")
        << kFeed << "copy" << cash({{"cash_out", "20"}, {"cash_in", "0"}}) << 1
        << QStringLiteral("1|0.0|20.0|rent|%1|0||0|-1|").arg(kCashPath);
    // The context still names parent 1, so on this road it is the record's own business_id that
    // must be found; only server id 11 exists.
    QTest::newRow("event: business not here")
        << kEvent << "" << cash({{"business_id", 99}}) << 0 << QString();
    QTest::newRow("event: amount without numerals not stored")
        << kEvent << "" << cash({{"cash_in", "Rs"}}) << 0 << QString();
    QTest::newRow("event: own device skipped")
        << kEvent << "" << cash({{"device_id", "DEV1"}}) << 0 << QString();
}

void tst_MergeCash::mergeCash()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    if (!start.isEmpty())
        addCashCopy(start == QLatin1String("deleted copy"));
    // The count is checked as well as the table, because a refused record and an unchanged table
    // would otherwise look the same.
    QCOMPARE(SQLHelper::mergeCashEntries(QJsonArray{incoming}, pageContext(road)).merged, merged);
    QCOMPARE(rows("CashRegister", kCashColumns), expected);
}

void tst_MergeCash::cashLookups()
{
    addCashCopy(false);
    // The copy does have server id 3001, yet nothing is found: despite its name, this look-up
    // matches the offline id.
    QCOMPARE(SQLHelper::cashRegisterWithServerId("3001").size(), 0);
    const QList<CashModel> byOffline = SQLHelper::cashRegisterWithServerId(kCashOffline);
    QCOMPARE(byOffline.size(), 1);
    QCOMPARE(byOffline.first().cashIn, 100.0);
    QCOMPARE(byOffline.first().imageCount.toInt(), -1);
    const QList<CashModel> byPath = SQLHelper::cashRegisterWithFB_ID(kCashPath);
    QCOMPARE(byPath.size(), 1);
    // The look-up by path leaves the photo count unset, while the one by offline id returned -1
    // for the same row.
    QVERIFY(!byPath.first().imageCount.isValid());

    addBillCopy();
    // For bills the look-up does go by server id, unlike the cash one above.
    const QList<CashModel> billRow = SQLHelper::billBookWithServerId("4001");
    QCOMPARE(billRow.size(), 1);
    QCOMPARE(billRow.first().cashOut, 500.0); // amount in the cash-out field
    QCOMPARE(billRow.first().cashIn, 0.0);
}

void tst_MergeCash::mergeBill_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kBillColumns of every bill

    // The markers left after the path are isDeleted and storage_path. The fixed tail says synced,
    // not edited, no photo count; the copy's tail has the first two reversed.
    const QString inserted = QStringLiteral("1|500.0|12|chairs_bill_12|%1|%2|%3|1|0|-1").arg(kBillPath);
    const QString copy = QStringLiteral("1|500.0|12|chairs_bill_12|%1|%2|%3|0|1|-1").arg(kBillPath);

    QTest::newRow("login: insert keeps the bill number")
        << kLogin << false << bill() << 1 << inserted.arg(0).arg("");
    QTest::newRow("login: deleted for good")
        << kLogin << false << bill({{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << inserted.arg(1).arg("pDel");
    // Without is_deleted the p_del mark has no effect: isDeleted stays 0 and storage_path empty.
    QTest::newRow("login: p_del without the delete flag")
        << kLogin << false << bill({{"p_del", "1"}}) << 1 << inserted.arg(0).arg("");
    // The text "null" counts as no bill number, so bill becomes 0 and the details get no suffix.
    // The photo count comes from invoice_images_count.
    QTest::newRow("login: bill null leaves the notes alone")
        << kLogin << false << bill({{"bill", "null"}, {"invoice_images_count", "3"}}) << 1
        << QStringLiteral("1|500.0|0|chairs|%1|0||1|0|3").arg(kBillPath);

    // Offline id 9 differs from the copy's, so the match is by server id 4001. The row keeps its
    // old path, and isSynced and isEdited turn from 0 and 1 to 1 and 0.
    QTest::newRow("full: copy by server id overwritten and marked synced")
        << kFull << true << bill({{"amount", "650"}, {"offline_id", "9"}}) << 1
        << QStringLiteral("1|650.0|12|chairs_bill_12|%1|0||1|0|-1").arg(kBillPath);
    QTest::newRow("full: equal copy only takes the delete flag")
        << kFull << true << bill({{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << copy.arg(1).arg("pDel");
    QTest::newRow("event: new bill found its business")
        << kEvent << false << bill() << 1 << inserted.arg(0).arg("");
    QTest::newRow("event: business not here")
        << kEvent << false << bill({{"business_id", 99}}) << 0 << QString();
    QTest::newRow("feed: deleted bill not here stored deleted")
        << kFeed << false << bill({{"is_deleted", "1"}}) << 1 << inserted.arg(1).arg("");
}

void tst_MergeCash::mergeBill()
{
    QFETCH(int, road);
    QFETCH(bool, withCopy);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    if (withCopy)
        addBillCopy();
    QCOMPARE(SQLHelper::mergeInvoices(QJsonArray{incoming}, pageContext(road)).merged, merged);
    QCOMPARE(rows("Invoice", kBillColumns), expected);
    // The joined text shows 12 whether the column holds a number or a string, so the stored SQLite
    // type is checked apart. Cases that expect no row have nothing to check.
    if (!expected.isEmpty())
        QCOMPARE(rows("Invoice", "typeof(bill)", "id = 1"), QStringLiteral("integer"));
}

void tst_MergeCash::brokenRecordSkippedRestCommits()
{
    // Must be set before the merge runs. Qt Test also fails the test if the warning never comes,
    // so this proves the skip was reported with the right id.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 3002$"));
    // The middle record is broken by an array where ref should be text. The offline ids differ
    // because cash entries are matched by them; a shared id would make the third record hit the
    // first one's row.
    const QJsonArray page = {cash(), cash({{"id", 3002}, {"offline_id", "2"}, {"ref", QJsonArray{}}}),
                             cash({{"id", 3003}, {"offline_id", "3"}})};
    QCOMPARE(SQLHelper::mergeCashEntries(page, pageContext(kLogin)).merged, 2);
    QCOMPARE(rows("CashRegister", "serverId"), QStringLiteral("3001;3003"));
}

void tst_MergeCash::defaultTimesUseStorageForm()
{
    QCOMPARE(SQLHelper::mergeCashEntries(
                 QJsonArray{cash({{"entry_date", removed}, {"created_at", removed},
                                  {"updated_at", removed}})},
                 pageContext(kLogin)).merged,
             1);
    // One row is expected, so splitting at the field separator gives exactly the three times.
    const QStringList times = rows("CashRegister", "entryDate, created_at, updated_at").split(u'|');
    QCOMPARE(times.size(), 3);
    QVERIFY2(isStorageTime(times.first()), qPrintable(times.first()));
    // A missing creation time is the entry date, a missing change time the creation time.
    QCOMPARE(times.at(1), times.first());
    QCOMPARE(times.at(2), times.first());

    // created_at is left in place, so the missing change time must come from it and equal kTime,
    // not the default entry date.
    QCOMPARE(SQLHelper::mergeInvoices(QJsonArray{bill({{"date", removed}, {"updated_at", removed}})},
                                      pageContext(kLogin)).merged,
             1);
    QVERIFY(isStorageTime(rows("Invoice", "entryDate")));
    QCOMPARE(rows("Invoice", "updated_at"), kTime);
}

QTEST_GUILESS_MAIN(tst_MergeCash)
#include "tst_merge_cash.moc"
