// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QtTest>

namespace {

const QString kBiz = QStringLiteral("1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// Reads the raw row whether or not it is marked deleted, which the tests of deletes rely on. An
// unknown id gives an empty map.
QVariantMap invoiceRow(qint64 id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Invoice WHERE id = ?"), {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Without an fbId each call takes a new path from the counter, so rows become duplicates only when
// a test passes the same fbId twice. A bill above 0 goes into the bill column and into the
// details, as "goods_bill_2" for 2. The last segment of the path is the final argument, "g" for
// "biz/Invoices/g".
qint64 addInvoice(qint64 bill, const QString &fbId = {}, const QString &business = kBiz,
                  const QString &link = {}, const QString &party = QStringLiteral("7"))
{
    static int counter = 0;
    const QString path = fbId.isEmpty() ? QStringLiteral("biz/Invoices/%1").arg(++counter) : fbId;
    const QString details = bill > 0 ? QStringLiteral("goods_bill_%1").arg(bill) : QString();
    return SQLHelper::insertInvoice(business, party, bill, 250.5, details,
                                    QStringLiteral("2024-03-01 09:00:00"), path, kCreated, link,
                                    path.section(u'/', -1));
}

// Returns the first column of the first row, so the query should select a single column; it also
// serves to read an id. No row at all gives -1, which cannot be confused with a count of 0.
qint64 count(const QString &sql, const QVariantList &values = {})
{
    const auto rows = SqlExec::maps(sql, values);
    return rows.isEmpty() ? -1 : rows.first().first().toLongLong();
}

} // namespace

// Runs the invoice calls of SQLHelper in an environment renewed for each test and checks the
// stored rows with direct SQL. The bill number ties the tests together: getBillNumber offers one
// more than the highest number stored for the business, so an edited or deleted invoice must keep
// its number. Deletes mark the row, while the duplicate clean-up removes rows.
class tst_Bills : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The database is closed before the
    // environment is renewed, and results such as a first offer of 1 depend on starting without
    // rows.
    void init()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void offeredNumber_data();
    void offeredNumber();
    void newInvoiceIsLiveAndWaitsForUpload();
    void editKeepsTheStoredNumber();
    void deletes();
    void listHoldsTheLiveInvoicesOfTheBusiness();
    void detailWithItsLedgerEntry();
    void duplicateCleanUpNeedsThePreference();
    void duplicateCleanUpKeepsTheRowWithMostPhotos();

private:
    TestEnv m_env;
};

void tst_Bills::offeredNumber_data()
{
    QTest::addColumn<QVariantList>("stored"); // bill column values; a text goes in as it is
    QTest::addColumn<QList<int>>("deleted");  // indexes into stored
    QTest::addColumn<qint64>("offer");

    QTest::newRow("no invoices") << QVariantList{} << QList<int>{} << qint64(1);
    QTest::newRow("1, 2 and 5") << QVariantList{1, 2, 5} << QList<int>{} << qint64(6);
    // Index 1 is the row with bill 5, so the highest number belongs to a deleted invoice and 5 + 1
    // is still offered.
    QTest::newRow("5 deleted still counts") << QVariantList{1, 5, 2} << QList<int>{1} << qint64(6);
    QTest::newRow("typed numbers store 0") << QVariantList{3, 0, 0} << QList<int>{} << qint64(4);
    QTest::newRow("only typed numbers") << QVariantList{0} << QList<int>{} << qint64(1);
    // The digits in the text count: 41 is read out of "INV-41" and gives 42.
    QTest::newRow("figures in a text") << QVariantList{"INV-41"} << QList<int>{} << qint64(42);
    QTest::newRow("text without figures") << QVariantList{"none"} << QList<int>{} << qint64(1);
}

void tst_Bills::offeredNumber()
{
    QFETCH(QVariantList, stored);
    QFETCH(QList<int>, deleted);
    QFETCH(qint64, offer);

    QList<qint64> ids;
    for (const QVariant &bill : stored) {
        const qint64 id = addInvoice(0);
        // The bill is written with SQL because addInvoice takes a whole number, and a text such as
        // "INV-41" has to reach the column unchanged.
        SqlExec::change(QStringLiteral("UPDATE Invoice SET bill = ? WHERE id = ?"), {bill, id});
        ids << id;
    }
    for (const int index : deleted)
        QCOMPARE(SQLHelper::deleteBill(QString::number(ids.at(index)), kLater), 1);
    // Another business's numbers do not count.
    addInvoice(99, {}, QStringLiteral("2"));

    QCOMPARE(SQLHelper::getBillNumber(kBiz), offer);
}

void tst_Bills::newInvoiceIsLiveAndWaitsForUpload()
{
    const qint64 id = addInvoice(SQLHelper::getBillNumber(kBiz), {}, kBiz, {}, QString());
    QVERIFY(id > 0);
    const QVariantMap row = invoiceRow(id);
    QCOMPARE(SqlExec::text(row, "bill"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "details"), QStringLiteral("goods_bill_1"));
    // An invoice without a party reads back as "null" here, not as an empty text.
    QCOMPARE(SqlExec::text(row, "cId"), QStringLiteral("null"));
    QCOMPARE(SqlExec::text(row, "amount"), QStringLiteral("250.5"));
    QCOMPARE(SqlExec::text(row, "subamount"), QStringLiteral("0.0"));
    QCOMPARE(SqlExec::text(row, "status"), QString());
    QCOMPARE(SqlExec::text(row, "serverTime"), QString());
    QCOMPARE(SqlExec::text(row, "ImageCount"), QStringLiteral("-1"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
    QCOMPARE(SqlExec::text(row, "updated_at"), kCreated);

    // A typed number rides in the details only; the offer does not move.
    const qint64 typed = SQLHelper::insertInvoice(kBiz, "7", 0, 10, "x_bill_500",
                                                  "2024-03-01 10:00:00", "biz/Invoices/t",
                                                  kCreated, {}, "t");
    QCOMPARE(SqlExec::text(invoiceRow(typed), "bill"), QStringLiteral("0"));
    // The highest stored bill is 1, so 2 is offered; if the 500 in the details counted, it would
    // be 501.
    QCOMPARE(SQLHelper::getBillNumber(kBiz), qint64(2));
}

void tst_Bills::editKeepsTheStoredNumber()
{
    addInvoice(SQLHelper::getBillNumber(kBiz));
    const qint64 second = addInvoice(SQLHelper::getBillNumber(kBiz));
    // Marked as uploaded first, so the 0 checked after the edit must come from updateInvoice.
    SqlExec::change(QStringLiteral("UPDATE Invoice SET isSynced = 1 WHERE id = ?"), {second});
    QCOMPARE(SQLHelper::getBillNumber(kBiz), qint64(3));

    const auto changed = SQLHelper::updateInvoice(QString::number(second), "8", 99.5,
                                                  "more goods_bill_2", "2024-03-02 09:00:00",
                                                  kLater, "party/Transactions/2");
    QCOMPARE(changed, std::optional<int>(1));
    const QVariantMap row = invoiceRow(second);
    // updateInvoice is given no bill number, so the column keeps 2 even though the details are
    // replaced.
    QCOMPARE(SqlExec::text(row, "bill"), QStringLiteral("2"));
    QCOMPARE(SqlExec::text(row, "cId"), QStringLiteral("8"));
    QCOMPARE(SqlExec::text(row, "amount"), QStringLiteral("99.5"));
    QCOMPARE(SqlExec::text(row, "details"), QStringLiteral("more goods_bill_2"));
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("party/Transactions/2"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "isEdited"), QStringLiteral("1"));
    QCOMPARE(SqlExec::text(row, "updated_at"), kLater);
    QCOMPARE(SqlExec::text(row, "created_at"), kCreated);
    // The edited invoice's number is not offered again.
    QCOMPARE(SQLHelper::getBillNumber(kBiz), qint64(3));

    // An unknown id is an update of no rows and gives 0, which differs from an empty optional.
    QCOMPARE(SQLHelper::updateInvoice("404", "8", 1, {}, {}, kLater, {}), std::optional<int>(0));
}

void tst_Bills::deletes()
{
    const qint64 soft = addInvoice(1);
    const qint64 forGood = addInvoice(2, QStringLiteral("biz/Invoices/g"));
    // Both flags are set on all rows, so the zeros below show that each kind of delete resets
    // them.
    SqlExec::change(QStringLiteral("UPDATE Invoice SET isSynced = 1, isEdited = 1"), {});

    QCOMPARE(SQLHelper::deleteBill(QString::number(soft), kLater), 1);
    QVariantMap row = invoiceRow(soft);
    // The values are compared as one list; the extra parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    QCOMPARE((QStringList{SqlExec::text(row, "isSynced"), SqlExec::text(row, "isEdited"),
                          SqlExec::text(row, "isDeleted"), SqlExec::text(row, "storage_path"),
                          SqlExec::text(row, "updated_at")}),
             (QStringList{"0", "0", "1", "null", kLater}));

    // This delete finds the invoice by its fbId and leaves "pDel" in storage_path, where
    // deleteBill leaves "null". The bill number stays in the row.
    QCOMPARE(SQLHelper::deleteBillFromTrans(QStringLiteral("biz/Invoices/g"), kLater), 1);
    row = invoiceRow(forGood);
    QCOMPARE((QStringList{SqlExec::text(row, "isSynced"), SqlExec::text(row, "isEdited"),
                          SqlExec::text(row, "isDeleted"), SqlExec::text(row, "storage_path"),
                          SqlExec::text(row, "bill")}),
             (QStringList{"0", "0", "1", "pDel", "2"}));

    QCOMPARE(SQLHelper::deleteBillFromTrans(QStringLiteral("biz/Invoices/none"), kLater), 0);
    QCOMPARE(SQLHelper::deleteBill(QStringLiteral("404"), kLater), 0);
}

void tst_Bills::listHoldsTheLiveInvoicesOfTheBusiness()
{
    const qint64 live = addInvoice(1);
    const qint64 gone = addInvoice(2);
    addInvoice(3, {}, QStringLiteral("2"));
    SQLHelper::deleteBill(QString::number(gone), kLater);

    const QList<QVariantMap> rows = SQLHelper::getBillsBG(kBiz);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SqlExec::text(rows.first(), "id"), QString::number(live));
    QVERIFY(rows.first().contains(QStringLiteral("fbId")));
    QVERIFY(SQLHelper::getBillsBG(QStringLiteral("9")).isEmpty());
}

void tst_Bills::detailWithItsLedgerEntry()
{
    // The link holds the fb_id of a ledger entry; the entry inserted below with the same text
    // supplies tId and customer_id.
    const qint64 credit = addInvoice(1, {}, kBiz, QStringLiteral("party/Transactions/1"));
    const qint64 cash = addInvoice(2, {}, kBiz, QStringLiteral("biz/CashRegister/2"));
    const qint64 bare = addInvoice(3);
    const qint64 trx = SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, fb_id, local_path) VALUES "
                       "(42, 'party/Transactions/1', '')"),
        {});
    // This entry belongs to none of the three invoices. If the invoice without a link were matched
    // to it, customer 43 would show up instead of "null".
    SqlExec::insert(QStringLiteral("INSERT INTO Transactions (customer_id, fb_id) VALUES (43, '')"),
                    {});
    SQLHelper::deleteBill(QString::number(credit), kLater);

    QList<QVariantMap> rows = SQLHelper::getInvoiceDetail(QString::number(credit));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SqlExec::text(rows.first(), "tId"), QString::number(trx));
    QCOMPARE(SqlExec::text(rows.first(), "customer_id"), QStringLiteral("42"));
    QCOMPARE(SqlExec::text(rows.first(), "isDeleted"), QStringLiteral("1"));

    // One invoice links to a cash entry and the other to nothing; both must still give one row,
    // with "null" in the ledger columns.
    for (const qint64 id : {cash, bare}) {
        rows = SQLHelper::getInvoiceDetail(QString::number(id));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(SqlExec::text(rows.first(), "tId"), QStringLiteral("null"));
        QCOMPARE(SqlExec::text(rows.first(), "customer_id"), QStringLiteral("null"));
    }
    QVERIFY(SQLHelper::getInvoiceDetail(QStringLiteral("404")).isEmpty());
}

void tst_Bills::duplicateCleanUpNeedsThePreference()
{
    // The clean-up needs this column. Without it nothing would be deleted in any case, and the
    // test would pass without showing the effect of the preference.
    SqlExec::change(QStringLiteral("ALTER TABLE Invoice ADD COLUMN ImagesCount INTEGER DEFAULT -1"),
                    {});
    addInvoice(1, QStringLiteral("biz/Invoices/d"));
    addInvoice(1, QStringLiteral("biz/Invoices/d"));

    SQLHelper::deleteDuplicateBill();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice")), qint64(2));
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), false);
    SQLHelper::deleteDuplicateBill();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice")), qint64(2));
}

void tst_Bills::duplicateCleanUpKeepsTheRowWithMostPhotos()
{
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), true);
    // Without the upgrade's ImagesCount column the clean-up fails and changes nothing.
    addInvoice(1, QStringLiteral("biz/Invoices/d"));
    addInvoice(1, QStringLiteral("biz/Invoices/d"));
    SQLHelper::deleteDuplicateBill();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice")), qint64(2));

    SqlExec::change(QStringLiteral("ALTER TABLE Invoice ADD COLUMN ImagesCount INTEGER DEFAULT -1"),
                    {});
    // The two earlier rows hold the new column's default of -1, so this row with 3 photos has to
    // be the one kept. It is also inserted last, so keeping the first row found would fail the
    // check.
    const qint64 most = addInvoice(1, QStringLiteral("biz/Invoices/d"));
    SqlExec::change(QStringLiteral("UPDATE Invoice SET ImagesCount = 3 WHERE id = ?"), {most});
    const qint64 deleted = addInvoice(2, QStringLiteral("biz/Invoices/e"));
    SQLHelper::deleteBill(QString::number(deleted), kLater);
    // One deleted and one live row now share an fbId; the check below asks for one survivor and
    // leaves open which.
    addInvoice(2, QStringLiteral("biz/Invoices/e"));
    const qint64 single = addInvoice(3, QStringLiteral("biz/Invoices/f"));

    SQLHelper::deleteDuplicateBill();
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice WHERE fbId = 'biz/Invoices/d'")),
             qint64(1));
    QCOMPARE(count(QStringLiteral("SELECT id FROM Invoice WHERE fbId = 'biz/Invoices/d'")), most);
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice WHERE fbId = 'biz/Invoices/e'")),
             qint64(1));
    QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Invoice WHERE id = ?"), {single}),
             qint64(1));
}

QTEST_GUILESS_MAIN(tst_Bills)
#include "tst_bills.moc"
