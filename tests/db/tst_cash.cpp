// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <datepattern.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <QDateTime>
#include <QtTest>

namespace {

// Business ids are kept as text here. Entries under the second one prove that a query filters by
// business.
const QString kBiz = QStringLiteral("1");
const QString kOtherBiz = QStringLiteral("2");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");
// Differs from kCreated so that a test can tell a write that stamps updated_at from one that
// leaves the insert time in place.
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// Reads the row back straight from the table, whatever its deletion flags. The table name is
// joined into the SQL because a placeholder can only stand for a value. An id with no row gives an
// empty map.
QVariantMap rowOf(const QString &table, qint64 id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM ") + table
                                        + QStringLiteral(" WHERE id = ?"),
                                    {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString text(const QString &table, qint64 id, const QString &column)
{
    return SqlExec::text(rowOf(table, id), column);
}

// Inserts through the same SQLHelper call that the first test checks. Without fbId, each call gets
// a fresh record path from the counter. The last path segment becomes the offline id, so
// "biz/CashRegister/5" gives "5".
qint64 addCash(const QString &business, const QString &date, double in, double out,
               const QString &fbId = {}, const QString &details = {}, const QString &link = {})
{
    // Static, so the number runs on through the whole test process and does not restart with each
    // test. A test that needs a known path must pass its own.
    static int counter = 0;
    const QString path = fbId.isEmpty() ? QStringLiteral("biz/CashRegister/%1").arg(++counter)
                                        : fbId;
    return SQLHelper::insertCashEntry(business, date, in, out, details, path, kCreated, link,
                                      path.section(u'/', -1));
}

// Puts fbId in fb_id and link in local_path, the reverse of the cash side, where local_path holds
// the ledger entry's path. The row starts as synced and unedited, so a later write has to change
// isSynced for a test to see "0".
qint64 addLedgerEntry(const QString &fbId, const QString &link, qint64 party = 7)
{
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, "
                       "fb_id, local_path, created_at, updated_at, isSynced, isEdited, "
                       "isDeleted, storage_path) "
                       "VALUES (?, '10', '0', '', ?, ?, ?, ?, ?, 1, 0, 0, '')"),
        {party, kCreated, fbId, link, kCreated, kCreated});
}

// The party always belongs to business 1, the same id as kBiz. No deletion flag is given, so the
// column keeps its table default.
qint64 addParty(const QString &fbId, int type, const QString &name, const QString &phone)
{
    return SqlExec::insert(QStringLiteral("INSERT INTO Clients (business_id, type, name, phone, "
                                          "fb_id) VALUES (1, ?, ?, ?, ?)"),
                           {type, name, phone, fbId});
}

// A new cash entry has isSynced 0. Without this step, a write that forgot to reset the flag would
// still look correct.
void markSynced(const QString &table, qint64 id)
{
    SqlExec::change(QStringLiteral("UPDATE ") + table
                        + QStringLiteral(" SET isSynced = 1, isEdited = 0 WHERE id = ?"),
                    {id});
}

// The worked example, an entry on each edge of a midnight, deleted entries and
// another business's entry.
void addBook()
{
    // Balances are money out minus money in: 1 March ends at 300 - 1000 = -700, and 2 March at
    // -700 + 200 = -500.
    addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 1000, 0);
    addCash(kBiz, QStringLiteral("2024-03-01 15:00:00"), 0, 300);
    addCash(kBiz, QStringLiteral("2024-03-02 10:00:00"), 0, 200);
    // These two entries are one second apart but on different days. They move the balance to -500
    // - 50 = -550 on 3 March and to -550 + 20 = -530 on 4 March.
    addCash(kBiz, QStringLiteral("2024-03-03 23:59:59"), 50, 0);
    addCash(kBiz, QStringLiteral("2024-03-04 00:00:00"), 0, 20);
    // The amount is large so that a leak shows at once: counting this deleted entry would turn the
    // -700 of 1 March into 4300.
    const qint64 soft = addCash(kBiz, QStringLiteral("2024-03-01 12:00:00"), 0, 5000);
    SQLHelper::deleteCashEntry(QString::number(soft), kLater);
    // The same check for a permanent delete, this time on the money-in side. Counting it would
    // turn -500 into -7500.
    const qint64 gone = addCash(kBiz, QStringLiteral("2024-03-02 12:00:00"), 7000, 0);
    SQLHelper::permanentDeleteCashEntry(QString::number(gone), kLater);
    addCash(kOtherBiz, QStringLiteral("2024-03-01 10:00:00"), 0, 900);
}

struct Running
{
    double in;
    double out;
    double difference;
};

// Flattens the optional totals into plain numbers. A missing total becomes -1, a figure that no
// expected list contains, so it fails the comparison and is not mistaken for a real 0.
QList<Running> running(const QList<CashModel> &records)
{
    QList<Running> list;
    for (const CashModel &r : records)
        list.append({r.runningIn.value_or(-1), r.runningOut.value_or(-1),
                     r.runningDifference.value_or(-1)});
    return list;
}

} // namespace

// QtTest runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data, if there is one. A renamed test must therefore keep both names in step.
class tst_Cash : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so tests can
    // count rows and totals from a fresh start. Anything a test needs has to be inserted by that
    // test.
    void init()
    {
        // Comes before the renewal so that the connection of the previous test is closed before
        // its environment is replaced.
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    // init() only closes what an earlier test left open, so the last test needs this extra close.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newEntryIsLiveAndWaitsForUpload();
    void writesSetTheirFlags_data();
    void writesSetTheirFlags();
    void editsFromOtherBooksMatchByRecordPath();
    void singleEntryWithItsLedgerEntry();
    void cashIdOfARecordPath();
    void linkedLedgerEntries();
    void bothLedgerEntriesGetTheCurrentTime();
    void itemLineOfACashEntry();

    void balanceUpToAMoment_data();
    void balanceUpToAMoment();
    void runningTotalsOfADay_data();
    void runningTotalsOfADay();
    void runningTotalsUpToAMoment();
    void firstAndLastDay();
    void dayListMatchesTheBalances();
    void sharedRecordPathCountsTwiceButListsOnce();
    void detailedReportTexts();
    void detailedReportBillSplit_data();
    void detailedReportBillSplit();
    void detailedReportPartyName();

private:
    // One environment object serves the whole run; init() renews it in place between tests.
    TestEnv m_env;
};

void tst_Cash::newEntryIsLiveAndWaitsForUpload()
{
    const qint64 id = SQLHelper::insertCashEntry(kBiz, QStringLiteral("2024-03-01 09:00:00"), 0,
                                                 150, QStringLiteral("tea_bill_4"),
                                                 QStringLiteral("biz/CashRegister/111"), kCreated,
                                                 QString(), QStringLiteral("111"));
    QVERIFY(id > 0);
    const QVariantMap row = rowOf(QStringLiteral("CashRegister"), id);
    QCOMPARE(SqlExec::text(row, QStringLiteral("isSynced")), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, QStringLiteral("isEdited")), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, QStringLiteral("isDeleted")), QStringLiteral("0"));
    // The unset fields do not all read alike: storage_path and serverTime give empty text, while
    // serverId gives the word "null".
    QCOMPARE(SqlExec::text(row, QStringLiteral("storage_path")), QString());
    QCOMPARE(SqlExec::text(row, QStringLiteral("serverTime")), QString());
    QCOMPARE(SqlExec::text(row, QStringLiteral("serverId")), QStringLiteral("null"));
    // The amount went in as the whole number 150 but reads back with a decimal, so tests on these
    // columns must expect "150.0".
    QCOMPARE(SqlExec::text(row, QStringLiteral("cashOUT")), QStringLiteral("150.0"));
    QCOMPARE(SqlExec::text(row, QStringLiteral("created_at")), kCreated);
    QCOMPARE(SqlExec::text(row, QStringLiteral("updated_at")), kCreated);
    QCOMPARE(SqlExec::text(row, QStringLiteral("offlineId")), QStringLiteral("111"));
}

// Each row names one write, says whether the entry is already deleted, and lists the five columns
// expected afterwards. The operation names must match the if chain in the test body exactly.
void tst_Cash::writesSetTheirFlags_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("startDeleted");
    // isSynced, isEdited, isDeleted, storage_path, local_path
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("editor edit revives") << "withUser" << true
                                         << QStringList{"0", "1", "0", "", "new/link"};
    QTest::newRow("link") << "localPath" << false << QStringList{"0", "1", "0", "", "new/link"};
    // The word "null" passed as a link is stored as an empty link, not as those four letters.
    QTest::newRow("link null") << "localPathNull" << false << QStringList{"0", "1", "0", "", ""};
    // Both kinds of delete set isDeleted and clear isSynced; only storage_path tells them apart,
    // empty for a soft delete and "pDel" for a permanent one. The link to the ledger survives
    // both.
    QTest::newRow("soft delete") << "delete" << false << QStringList{"0", "0", "1", "", "old/link"};
    QTest::newRow("permanent delete")
        << "permanent" << false << QStringList{"0", "0", "1", "pDel", "old/link"};
    QTest::newRow("delete from ledger")
        << "fromTrans" << false << QStringList{"0", "0", "1", "pDel", "old/link"};
    // Deleting an entry that is already deleted still reports one changed row and stamps it again,
    // so the update must not filter on isDeleted.
    QTest::newRow("second delete from ledger")
        << "fromTrans" << true << QStringList{"0", "0", "1", "pDel", "old/link"};
    // Unlike the other deletes, this one also sets isEdited and overwrites the link with "pDel".
    QTest::newRow("cash side of an invoice removed")
        << "fromInvoice" << false << QStringList{"0", "1", "1", "pDel", "pDel"};
}

void tst_Cash::writesSetTheirFlags()
{
    QFETCH(QString, operation);
    QFETCH(bool, startDeleted);
    QFETCH(QStringList, expected);

    const QString path = QStringLiteral("biz/CashRegister/5");
    const qint64 id = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0, path,
                              QString(), QStringLiteral("old/link"));
    // Has to run before the operation, so that the "0" expected for isSynced in every row is the
    // work of the write being tested.
    markSynced(QStringLiteral("CashRegister"), id);
    if (startDeleted)
        SqlExec::change(QStringLiteral("UPDATE CashRegister SET isDeleted = 1 WHERE id = ?"), {id});
    const QString sid = QString::number(id);

    // The link updates return nothing that is used here, so 1 stays in place for them and the
    // shared check below passes. For those rows only the column comparison tests the write.
    int changed = 1;
    if (operation == "withUser")
        changed = SQLHelper::updateCashEntryWithUser(sid, 0, 40, QStringLiteral("2024-03-02 09:00:00"),
                                                     QStringLiteral("x"), kLater,
                                                     QStringLiteral("new/link"));
    else if (operation == "localPath")
        SQLHelper::updateCashLocalPath(sid, QStringLiteral("new/link"), kLater);
    else if (operation == "localPathNull")
        SQLHelper::updateCashLocalPath(sid, QStringLiteral("null"), kLater);
    else if (operation == "delete")
        changed = SQLHelper::deleteCashEntry(sid, kLater);
    else if (operation == "permanent")
        changed = SQLHelper::permanentDeleteCashEntry(sid, kLater);
    else if (operation == "fromTrans")
        changed = SQLHelper::deleteCashEntryFromTrans(path, kLater);
    else if (operation == "fromInvoice")
        changed = SQLHelper::deleteCashEntryFromInvoice(path, kLater);
    QCOMPARE(changed, 1);

    const QVariantMap row = rowOf(QStringLiteral("CashRegister"), id);
    const QStringList actual{SqlExec::text(row, "isSynced"), SqlExec::text(row, "isEdited"),
                             SqlExec::text(row, "isDeleted"), SqlExec::text(row, "storage_path"),
                             SqlExec::text(row, "local_path")};
    QCOMPARE(actual, expected);
    // Every operation stamps the time it was given and leaves the creation time alone.
    QCOMPARE(SqlExec::text(row, "updated_at"), kLater);
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
}

// updateCashEntry finds its row by record path, where the user edit above takes the row id. It has
// no link argument, so the stored link must come through unchanged.
void tst_Cash::editsFromOtherBooksMatchByRecordPath()
{
    const QString path = QStringLiteral("biz/CashRegister/9");
    const qint64 id = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0, path, QString(),
                              QStringLiteral("party/Transactions/9"));
    // Same business, date and amount as the first entry but another record path, so an update that
    // matched on anything but the path would change this one too.
    const qint64 other = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0);
    // Deleted first, so that isDeleted "0" afterwards shows that the edit brings the entry back.
    SQLHelper::deleteCashEntry(QString::number(id), kLater);

    QCOMPARE(SQLHelper::updateCashEntry(path, 0, 75.5, QStringLiteral("rent"),
                                        QStringLiteral("2024-03-03 11:00:00"), kLater),
             1);
    const QVariantMap row = rowOf(QStringLiteral("CashRegister"), id);
    QCOMPARE(SqlExec::text(row, "cashOUT"), QStringLiteral("75.5"));
    QCOMPARE(SqlExec::text(row, "entryDate"), QStringLiteral("2024-03-03 11:00:00"));
    QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("party/Transactions/9"));
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
    QCOMPARE(text(QStringLiteral("CashRegister"), other, "cashIN"), QStringLiteral("10.0"));

    // A path that matches nothing changes no row and returns 0; the edit does not create an entry.
    QCOMPARE(SQLHelper::updateCashEntry(QStringLiteral("biz/CashRegister/none"), 1, 0, {}, {},
                                        kLater),
             0);
}

// The pair is joined by the cash entry's local_path and the ledger row's fb_id. Party 42 is used
// in place of the helper's default 7, so the value must come from this ledger row.
void tst_Cash::singleEntryWithItsLedgerEntry()
{
    const qint64 linked = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0,
                                  QStringLiteral("biz/CashRegister/1"), {},
                                  QStringLiteral("party/Transactions/1"));
    const qint64 trx = addLedgerEntry(QStringLiteral("party/Transactions/1"),
                                      QStringLiteral("biz/CashRegister/1"), 42);
    const qint64 alone = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0);
    // A ledger row with an empty path must not pair with an entry without a link.
    addLedgerEntry(QString(), QString());

    auto rows = SQLHelper::getSingleCashEntries(QString::number(linked));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SqlExec::text(rows.first(), "coustmer_id"), QStringLiteral("42"));
    QCOMPARE(SqlExec::text(rows.first(), "tId"), QString::number(trx));
    // Both tables have an id and a local_path. The result must carry the cash entry's own values
    // under those names, with the ledger id kept apart as tId.
    QCOMPARE(SqlExec::text(rows.first(), "id"), QString::number(linked));
    QCOMPARE(SqlExec::text(rows.first(), "local_path"), QStringLiteral("party/Transactions/1"));

    // An entry without a ledger row is still returned, as exactly one row, with the ledger columns
    // reading "null".
    rows = SQLHelper::getSingleCashEntries(QString::number(alone));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SqlExec::text(rows.first(), "coustmer_id"), QStringLiteral("null"));
    QCOMPARE(SqlExec::text(rows.first(), "tId"), QStringLiteral("null"));
}

void tst_Cash::cashIdOfARecordPath()
{
    const qint64 id = addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 10, 0,
                              QStringLiteral("biz/CashRegister/3"));
    // The lookup must still find a deleted entry. A path that does not exist gives the text
    // "null", not an empty string, so callers have to compare with that word.
    SQLHelper::deleteCashEntry(QString::number(id), kLater);
    QCOMPARE(SQLHelper::getCashId(QStringLiteral("biz/CashRegister/3")), QString::number(id));
    QCOMPARE(SQLHelper::getCashId(QStringLiteral("biz/CashRegister/4")), QStringLiteral("null"));
}

void tst_Cash::linkedLedgerEntries()
{
    const qint64 trx = addLedgerEntry(QStringLiteral("party/Transactions/1"),
                                      QStringLiteral("biz/CashRegister/1"));
    // Starts out deleted so that the update below is seen to revive the row.
    SqlExec::change(QStringLiteral("UPDATE Transactions SET isDeleted = 1 WHERE id = ?"), {trx});

    QCOMPARE(SQLHelper::updateTrxCash(QStringLiteral("party/Transactions/1"), "300", "0",
                                      "goods_bill_3", "2024-03-02 09:00:00", kLater),
             1);
    QVariantMap row = rowOf(QStringLiteral("Transactions"), trx);
    // Ledger amounts read back as the text that was passed, "300", unlike the cash columns, which
    // would give "300.0".
    QCOMPARE(SqlExec::text(row, "amount"), QStringLiteral("300"));
    QCOMPARE(SqlExec::text(row, "notes"), QStringLiteral("goods_bill_3"));
    QCOMPARE(SqlExec::text(row, "date"), QStringLiteral("2024-03-02 09:00:00"));
    QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "updated_at"), kLater);

    QCOMPARE(SQLHelper::permanentDeleteTransactionStatusFromCah(
                 QStringLiteral("party/Transactions/1"), kLater),
             1);
    row = rowOf(QStringLiteral("Transactions"), trx);
    QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "storage_path"), QStringLiteral("pDel"));
    // Permanently deleting the ledger row empties its link to the cash entry. A permanent delete
    // on the cash side keeps its link.
    QCOMPARE(SqlExec::text(row, "local_path"), QString());
}

// This call takes no time argument and stamps the rows from the clock, so the test can only check
// that the stamp lies within a window.
void tst_Cash::bothLedgerEntriesGetTheCurrentTime()
{
    const QString cashPath = QStringLiteral("biz/CashRegister/8");
    const qint64 money = addLedgerEntry(QStringLiteral("party/Transactions/8"), cashPath);
    const qint64 goods = addLedgerEntry(QStringLiteral("party/Transactions/9"), cashPath);
    // The path ends in 80, so it starts with the path being deleted. A prefix match would wrongly
    // take this row as well.
    const qint64 other = addLedgerEntry(QStringLiteral("party/Transactions/10"),
                                        QStringLiteral("biz/CashRegister/80"));

    // The window is widened by a second on each side because the call may cross a second boundary.
    // The stamps are compared as text, which relies on the storage form sorting in time order.
    const QString before =
        DatePattern::format(TextForm::kStorage, QDateTime::currentDateTime().addSecs(-1));
    QCOMPARE(SQLHelper::permanentDeleteBothTransactionStatusFromCash(cashPath), 2);
    const QString after =
        DatePattern::format(TextForm::kStorage, QDateTime::currentDateTime().addSecs(1));

    for (const qint64 id : {money, goods}) {
        const QVariantMap row = rowOf(QStringLiteral("Transactions"), id);
        QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("1"));
        QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("0"));
        QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
        QCOMPARE(SqlExec::text(row, "storage_path"), QStringLiteral("pDel"));
        QCOMPARE(SqlExec::text(row, "local_path"), QString());
        const QString stamp = SqlExec::text(row, "updated_at");
        QVERIFY2(stamp >= before && stamp <= after, qPrintable(stamp));
    }
    QCOMPARE(text(QStringLiteral("Transactions"), other, "isDeleted"), QStringLiteral("0"));
}

void tst_Cash::itemLineOfACashEntry()
{
    // Inserted as synced and with a different link, so the update has to reset the flag and
    // replace the link. The new figures agree with each other: 3 pieces at 12.5 make 37.5.
    const qint64 move = SqlExec::insert(
        QStringLiteral("INSERT INTO ItemsDetail (itemId, entryDate, stockOUT, created_at, "
                       "updated_at, isSynced, local_path) VALUES (1, ?, 2, ?, ?, 1, 'old')"),
        {kCreated, kCreated, kCreated});
    QCOMPARE(SQLHelper::updateStockFromCash(QString::number(move), "0", "3", "12.5", "37.5", "0",
                                            "sold", "2024-03-02 09:00:00", kLater,
                                            "biz/Invoices/4"),
             1);
    const QVariantMap row = rowOf(QStringLiteral("ItemsDetail"), move);
    QCOMPARE(SqlExec::text(row, "stockOUT"), QStringLiteral("3.0"));
    QCOMPARE(SqlExec::text(row, "unitPrice"), QStringLiteral("12.5"));
    QCOMPARE(SqlExec::text(row, "amount"), QStringLiteral("37.5"));
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("biz/Invoices/4"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "updated_at"), kLater);
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
}

// The expected figures are money out minus money in over everything up to the moment, so a
// business that took in more than it paid has a negative balance.
void tst_Cash::balanceUpToAMoment_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("moment");
    QTest::addColumn<double>("balance");

    QTest::newRow("end of 28 Feb") << kBiz << "2024-02-28 23:59:59" << 0.0;
    QTest::newRow("end of 1 Mar") << kBiz << "2024-03-01 23:59:59" << -700.0;
    QTest::newRow("end of 2 Mar") << kBiz << "2024-03-02 23:59:59" << -500.0;
    // Entries at exactly the given moment count: the 50 taken in at 23:59:59 is already included.
    // The 20 paid one second later appears only in the next row.
    QTest::newRow("23:59:59 belongs to its day") << kBiz << "2024-03-03 23:59:59" << -550.0;
    QTest::newRow("00:00:00 belongs to the next") << kBiz << "2024-03-04 23:59:59" << -530.0;
    QTest::newRow("other business") << kOtherBiz << "2024-03-31 23:59:59" << 900.0;
    // A business without entries has a balance of 0.
    QTest::newRow("no entries") << "3" << "2024-03-31 23:59:59" << 0.0;
}

void tst_Cash::balanceUpToAMoment()
{
    QFETCH(QString, business);
    QFETCH(QString, moment);
    QFETCH(double, balance);
    addBook();
    QCOMPARE(SQLHelper::getBalanceTillDate(business, moment), balance);
}

void tst_Cash::runningTotalsOfADay_data()
{
    QTest::addColumn<QString>("day");
    // Three numbers follow one another for each record, so the length of the list also checks how
    // many records came back.
    QTest::addColumn<QList<double>>("flat"); // in, out, difference per record

    // After the first entry the totals are 1000 in, 0 out, difference -1000; after the second
    // 1000, 300 and -700.
    QTest::newRow("1 Mar") << "2024-03-01" << QList<double>{1000, 0, -1000, 1000, 300, -700};
    // Totals start again each day: this is 200 - 0 = 200, with nothing carried over from the -700
    // of the day before.
    QTest::newRow("2 Mar") << "2024-03-02" << QList<double>{0, 200, 200};
    QTest::newRow("last second") << "2024-03-03" << QList<double>{50, 0, -50};
    QTest::newRow("first second") << "2024-03-04" << QList<double>{0, 20, 20};
    QTest::newRow("no entries") << "2024-03-05" << QList<double>{};
    // "_" is a plain character, not a wildcard.
    QTest::newRow("underscore") << "2024-03-0_" << QList<double>{};
    QTest::newRow("percent") << "2024-03%" << QList<double>{};
}

void tst_Cash::runningTotalsOfADay()
{
    QFETCH(QString, day);
    QFETCH(QList<double>, flat);
    addBook();
    QList<double> actual;
    for (const Running &r : running(SQLHelper::getCashReport(kBiz, day)))
        actual << r.in << r.out << r.difference;
    QCOMPARE(actual, flat);
}

// Here the totals run on across days: 1000 in and 300 + 200 = 500 out give -500, the same as the
// balance for that moment. The two deleted entries are neither counted nor returned.
void tst_Cash::runningTotalsUpToAMoment()
{
    addBook();
    const QList<CashModel> records =
        SQLHelper::getBalanceAndCount(kBiz, QStringLiteral("2024-03-02 23:59:59"));
    // QCOMPARE leaves the test on failure, so last() is never called on an empty list.
    QCOMPARE(records.size(), 3);
    QCOMPARE(*records.last().runningIn, 1000.0);
    QCOMPARE(*records.last().runningOut, 500.0);
    QCOMPARE(*records.last().runningDifference, -500.0);
    // Only the running totals are set.
    QVERIFY(!records.last().cashIn);
    QCOMPARE(records.last().cashInText, QString());
    QVERIFY(SQLHelper::getBalanceAndCount(QStringLiteral("3"), QStringLiteral("2024-03-02"))
                .isEmpty());
}

void tst_Cash::firstAndLastDay()
{
    // Without entries the result is an empty string, not a lone comma. Otherwise it is always two
    // dates, even when both are the same day.
    QCOMPARE(SQLHelper::getFirstAndLastEntry(kBiz), QString());
    addBook();
    QCOMPARE(SQLHelper::getFirstAndLastEntry(kBiz), QStringLiteral("2024-03-01,2024-03-04"));
    QCOMPARE(SQLHelper::getFirstAndLastEntry(kOtherBiz), QStringLiteral("2024-03-01,2024-03-01"));
}

void tst_Cash::dayListMatchesTheBalances()
{
    addBook();
    // Lies before the listed range. It must raise each day's balance by 60 but stay out of the
    // range's own running totals.
    addCash(kBiz, QStringLiteral("2024-02-20 10:00:00"), 0, 60);
    const QList<CashModel> days = SQLHelper::getCashDayList(kBiz, QStringLiteral("2024-02-29"),
                                                            QStringLiteral("2024-03-05"));
    // Both ends of the range are included, and days without entries get a record too: 29 February
    // and 5 March have none.
    QCOMPARE(days.size(), 6);

    QStringList keys;
    // Added up here independently from the day reports, starting at zero with the range, to check
    // the totals in the list.
    double runningIn = 0;
    double runningOut = 0;
    for (const CashModel &day : days) {
        const QString key = day.entryDate.toString();
        keys << key;
        const QList<CashModel> entries = SQLHelper::getCashReport(kBiz, key);
        // The value field of a day record holds its number of entries.
        QCOMPARE(day.value.toLongLong(), qint64(entries.size()));
        const double in = entries.isEmpty() ? 0 : *entries.last().runningIn;
        const double out = entries.isEmpty() ? 0 : *entries.last().runningOut;
        // On a day without entries the amounts are unset, not 0, so read them with value_or or
        // check first.
        QCOMPARE(day.cashIn.has_value(), !entries.isEmpty());
        QCOMPARE(day.cashIn.value_or(0), in);
        QCOMPARE(day.cashOut.value_or(0), out);
        // Covers the single day only, although runningIn and runningOut beside it add up over the
        // range. On 2 March it is 200 while the totals stand at 1000 and 500.
        QCOMPARE(*day.runningDifference, out - in);
        runningIn += in;
        runningOut += out;
        QCOMPARE(*day.runningIn, runningIn);
        QCOMPARE(*day.runningOut, runningOut);
        // The balance reaches back before the range: 1 March shows 60 + 300 - 1000 = -640, while
        // the range totals alone would give -700.
        QCOMPARE(day.balance, SQLHelper::getBalanceTillDate(kBiz, key + " 23:59:59"));
    }
    QCOMPARE(keys, (QStringList{"2024-02-29", "2024-03-01", "2024-03-02", "2024-03-03",
                                "2024-03-04", "2024-03-05"}));
    QCOMPARE(days.first().dateText, QStringLiteral("29 Feb 24"));
    QCOMPARE(days.first().balance, 60.0);
    // The -530 at the end of the book plus the earlier 60 gives -470.
    QCOMPARE(days.last().balance, -470.0);

    // A range that ends before it starts, or a date that cannot be read, gives an empty list.
    QVERIFY(SQLHelper::getCashDayList(kBiz, "2024-03-05", "2024-03-01").isEmpty());
    QVERIFY(SQLHelper::getCashDayList(kBiz, "not a day", "2024-03-01").isEmpty());
}

// Two rows with the same record path are both counted as money but shown as one entry. The balance
// is 30 - 100 - 100 = -170, and the day report and day list count three entries where the two
// register lists show two.
void tst_Cash::sharedRecordPathCountsTwiceButListsOnce()
{
    const QString path = QStringLiteral("biz/CashRegister/77");
    addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 100, 0, path);
    addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 100, 0, path);
    addCash(kBiz, QStringLiteral("2024-03-01 11:00:00"), 0, 30);

    QCOMPARE(SQLHelper::getBalanceTillDate(kBiz, QStringLiteral("2024-03-01 23:59:59")), -170.0);
    QCOMPARE(SQLHelper::getCashReport(kBiz, QStringLiteral("2024-03-01")).size(), 3);
    const QList<QVariantMap> rows =
        SQLHelper::getCashRegisterEntriesBG(kBiz, QStringLiteral("2024-03-01"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(SqlExec::text(rows.first(), "fb_id"), path);
    QCOMPARE(SQLHelper::getCashRegisterEntries2(kBiz).size(), 2);
    const QList<CashModel> days = SQLHelper::getCashDayList(kBiz, "2024-03-01", "2024-03-01");
    QCOMPARE(days.size(), 1);
    QCOMPARE(days.first().value, QVariant(qint64(3)));
}

void tst_Cash::detailedReportTexts()
{
    // Inserted out of time order on purpose; the list must come back sorted by entry date.
    addCash(kBiz, QStringLiteral("2024-03-01 15:05:00"), 0, 1250.5);
    addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 1250, 0);
    // Shows the rounding to two decimals, 0.126 to 0.13. Trailing zeros are left off, as in "1250"
    // and "1250.5".
    addCash(kBiz, QStringLiteral("2024-03-01 10:00:00"), 0.126, 0);
    // Sorts last because the dates are compared as text and letters come after digits.
    addCash(kBiz, QStringLiteral("yesterday"), 1, 0);
    const qint64 gone = addCash(kBiz, QStringLiteral("2024-03-01 12:00:00"), 5, 0);
    SQLHelper::deleteCashEntry(QString::number(gone), kLater);

    const QList<CashModel> records = SQLHelper::getCashRegisterEntries2(kBiz);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(0).entryDate.toString(), QStringLiteral("2024-03-01 09:00:00"));
    QCOMPARE(records.at(0).dateText, QStringLiteral("09:00 AM"));
    QCOMPARE(records.at(0).cashInText, QStringLiteral("1250"));
    // A side with a zero amount is shown as empty text, not as "0".
    QCOMPARE(records.at(0).cashOutText, QString());
    QCOMPARE(records.at(1).cashInText, QStringLiteral("0.13"));
    QCOMPARE(records.at(2).dateText, QStringLiteral("03:05 PM"));
    QCOMPARE(records.at(2).cashInText, QString());
    QCOMPARE(records.at(2).cashOutText, QStringLiteral("1250.5"));
    // A time that does not read keeps the stored text.
    QCOMPARE(records.at(3).dateText, QStringLiteral("yesterday"));
    QVERIFY(SQLHelper::getCashRegisterEntries2(QStringLiteral("3")).isEmpty());
}

// The stored details may carry a bill number after "_bill_", and the report returns the two parts
// separately.
void tst_Cash::detailedReportBillSplit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");

    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("plain") << "tea" << "tea" << "";
    QTest::newRow("with bill") << "rent_bill_12" << "rent" << "12";
    QTest::newRow("bill only") << "_bill_7" << "" << "7";
    // When the text starts with the marker, every marker is dropped and the remainder joined,
    // giving "78". With details in front, as in the next row, only the piece after the first
    // marker is the bill and the rest is lost.
    QTest::newRow("bill only, twice") << "_bill_7_bill_8" << "" << "78";
    QTest::newRow("two suffixes") << "a_bill_1_bill_2" << "a" << "1";
}

void tst_Cash::detailedReportBillSplit()
{
    QFETCH(QString, stored);
    QFETCH(QString, details);
    QFETCH(QString, bill);
    addCash(kBiz, QStringLiteral("2024-03-01 09:00:00"), 1, 0, {}, stored);
    const QList<CashModel> records = SQLHelper::getCashRegisterEntries2(kBiz);
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().details.toString(), details);
    QCOMPARE(records.first().bill, bill);
}

// The party is found by the part of the link before "/Transactions/", which has to equal the
// party's fb_id.
void tst_Cash::detailedReportPartyName()
{
    addParty(QStringLiteral("biz/Clients/c1"), 0, QStringLiteral("Asad"), QStringLiteral("92-300"));
    // A party of type 2 is shown by its phone field, here "0012345", and not by its name.
    addParty(QStringLiteral("biz/Clients/b1"), 2, QStringLiteral("Meezan (MBL)"),
             QStringLiteral("0012345"));
    // Deleting a party must not blank its name on entries made earlier.
    const qint64 deletedParty = addParty(QStringLiteral("biz/Clients/c2"), 1,
                                         QStringLiteral("Bilal"), QStringLiteral("92-301"));
    SqlExec::change(QStringLiteral("UPDATE Clients SET isDeleted = 1 WHERE id = ?"),
                    {deletedParty});

    addCash(kBiz, "2024-03-01 09:00:00", 1, 0, {}, {}, "biz/Clients/c1/Transactions/1");
    addCash(kBiz, "2024-03-01 09:01:00", 1, 0, {}, {}, "biz/Clients/b1/Transactions/2");
    addCash(kBiz, "2024-03-01 09:02:00", 1, 0, {}, {}, "biz/Clients/c2/Transactions/3");
    // The last three entries have no party to show: an invoice link, a link to an unknown party
    // and no link at all. Each must still be listed, with an empty name.
    addCash(kBiz, "2024-03-01 09:03:00", 1, 0, {}, {}, "biz/Invoices/4");
    addCash(kBiz, "2024-03-01 09:04:00", 1, 0, {}, {}, "biz/Clients/zz/Transactions/5");
    addCash(kBiz, "2024-03-01 09:05:00", 1, 0);

    QStringList names;
    for (const CashModel &record : SQLHelper::getCashRegisterEntries2(kBiz))
        names << record.name();
    // The order is fixed because the entries are one minute apart and the report sorts by time.
    QCOMPARE(names, (QStringList{"Asad", "0012345", "Bilal", "", "", ""}));
}

// Runs the tests with a core application and no GUI. The moc file has to be included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Cash)
#include "tst_cash.moc"
