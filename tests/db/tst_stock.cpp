// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <stockrows.h>
#include <testenv.h>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// Checks the stock side of SQLHelper against a SQLite database: items, their moves in and out, the
// running quantity and value worked out from those moves, and the lists and reports built on them.
// init() gives each test a renewed environment with one business in it. A test then adds rows
// through addItem() and addMove(), calls SQLHelper, and looks at the returned models or, through
// rowOf() and text(), at the stored rows. Items also keeps cached qty and stockValue beside what
// the moves add up to, so the tests watch both. Session::businessId and ParentClass::selectedItems
// are shared static state that init() sets again.
const QString kBiz = QStringLiteral("1");
// Stored as the business's fb_id. addItem() builds record paths under it even for an item of
// another business, so the business id argument, not the path, decides where an item belongs.
const QString kBizPath = QStringLiteral("biz1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");
// Differs from kCreated so that an updated_at that was rewritten can be told from one still at its
// creation value.
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// SQL cannot bind a table name, so it is joined into the statement and only the id goes through a
// placeholder. A missing row gives an empty map and no error, so callers that care must check that
// the row exists.
QVariantMap rowOf(const QString &table, qint64 id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM ") + table
                                        + QStringLiteral(" WHERE id = ?"),
                                    {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Reads the row afresh on each call, so it shows what the last write left. Real numbers come out
// with a decimal point, a quantity of 7 as "7.0", while flags read "0" or "1"; expected strings
// must follow that. Comparing with QString() accepts an empty string as well as a null one, since
// Qt treats the two as equal.
QString text(const QString &table, qint64 id, const QString &column)
{
    return SqlExec::text(rowOf(table, id), column);
}

// Returns the new row's id. Items get the unit kg, a cost price of 90 and a selling price of 120,
// and later tests expect those figures back: the picker offers 90 for a new purchase and 120 for a
// new sale.
qint64 addItem(const QString &name, const QString &business = kBiz)
{
    // Static, so the numbering runs on through the whole program and does not restart with a test.
    // No test can count on a fixed offline id such as item1.
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    return SQLHelper::insertItem(business.toLongLong(), name, QStringLiteral("kg"), 90.0, 120.0,
                                 kBizPath + QStringLiteral("/Inventory/") + offline, kCreated,
                                 offline);
}

// A move on its side: IN keeps quantity and value in stockIN/subamount, OUT in
// stockOUT/amount.
qint64 addMove(qint64 item, double in, double out, double value, const QString &date,
               const QString &link = {}, const QString &details = {},
               const QString &fbId = {})
{
    // Counts apart from the items, and likewise across tests, which keeps the default record paths
    // of moves distinct.
    static int counter = 0;
    const QString offline = QStringLiteral("move%1").arg(++counter);
    // One of in and out should be 0. If both were above 0, the quantity would come from in alone,
    // yet value would be written to both amount and subamount.
    const double qty = in > 0 ? in : out;
    // The rate follows from the value: 750 for 5 out is stored as 150. A move without quantity
    // gets 0 instead of a division by zero. QString::number() keeps six significant digits of a
    // double, so 100 / 3 becomes 33.3333, and test quantities and values should fit in six digits.
    const QString rate = QString::number(qty > 0 ? value / qty : 0.0);
    // Without an fbId the record path ends in the offline id, so two moves share a path only when
    // a test passes the same one on purpose, as the duplicate clean-up test does.
    return SQLHelper::insertStock(
        QString::number(item), QString::number(in), QString::number(out), rate,
        QString::number(out > 0 ? value : 0.0), QString::number(in > 0 ? value : 0.0), details,
        date, fbId.isEmpty() ? QStringLiteral("biz1/Inventory/x/Stock/") + offline : fbId,
        kCreated, link, QStringLiteral("Stock"), offline);
}

// Pads to two digits: day(3) is 2024-03-03 09:00:00. The padding makes the dates sort as text in
// calendar order, and n must lie between 1 and 31 to name a day in March. Giving moves different
// days fixes their order without relying on how ties are settled.
QString day(int n)
{
    return QStringLiteral("2024-03-%1 09:00:00").arg(n, 2, 10, QLatin1Char('0'));
}

// ItemModel holds its id as text, so the number is converted before comparing. The pointer aims
// into the caller's list: it is good only while that list lives unchanged, and it is null when the
// item is not listed.
const ItemModel *findItem(const QList<ItemModel> &items, qint64 id)
{
    for (const ItemModel &item : items) {
        if (item.id == QString::number(id))
            return &item;
    }
    return nullptr;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending. A new test has to be
// declared in this section, or it will not be run.
class tst_Stock : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again before each data row, so rows do not
    // see one another's items or moves. Keep the order: the old connection is closed before the
    // environment is renewed, and the business row goes in last so that it lands in the database
    // the test will use.
    void init()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
        // This list is static and lives outside the database, so a new database does not empty it.
        // The picker test fills it.
        ParentClass::selectedItems.clear();
        Session::businessId = kBiz;
        // Id 1 has to match kBiz. The name and phone come back as bName and bPhone in
        // moveReadsWithTheirJoins().
        SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) "
                                       "VALUES (1, 'Shop', '92-300', ?)"),
                        {kBizPath});
    }
    // init() closes the connection of the test before it, which leaves the last test's connection
    // for this slot.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newItemIsLiveUnsyncedWithNothingOnHand();
    void itemEditKeepsTheQuantityOnHand();
    void itemFlagsPerWrite_data();
    void itemFlagsPerWrite();
    void singleColumnLookups();
    void moveWritesStoreNumbersAndFlags();
    void invoiceLinkOfNullIsEmpty();
    void movesOnAnEntryCountLiveOnes();
    void moveReadsWithTheirJoins();
    void duplicateCleanUpOnlyWithThePreference();
    void itemReaderTellsAFailureFromNoItems();

    void quantityAndLowStock_data();
    void quantityAndLowStock();
    void quantityLabelIsGrouped();
    void cachedFiguresAreNeverNonFinite();
    void ledgerFiguresMarkTheItemOnlyWhenChanged_data();
    void ledgerFiguresMarkTheItemOnlyWhenChanged();

    void weightedAverageWorkedExample();
    void movesOfOneMomentGoInTheOrderTheyWereMade();
    void sellingPastZeroValuesAtZero();
    void floatNoiseDoesNotBlowUpTheAverage();
    void photoFlagOfTheItemLedger();
    void linkedMovesListedOncePerEntry();
    void allItemsReportValuesAtSellingAmounts();
    void allItemsReportLowFilterReadsCachedQuantity();
    void oneItemReportNamesTheParty();
    void reportsLeaveOutAMoveThatDoesNotRead_data();
    void reportsLeaveOutAMoveThatDoesNotRead();
    void detailsAndBillNumber_data();
    void detailsAndBillNumber();

    void pickerGivesAnEditedSaleItsQuantityBack_data();
    void pickerGivesAnEditedSaleItsQuantityBack();
    void selectedItemsOfAnEntry();

private:
    // One object serves the whole run; init() renews it rather than building another.
    TestEnv m_env;
};

// insertItem() is given a single time, which has to end up in both created_at and updated_at.
// isSynced starts at 0 because a new item still has to be uploaded.
void tst_Stock::newItemIsLiveUnsyncedWithNothingOnHand()
{
    const qint64 id = addItem(QStringLiteral("Sugar"));
    QVERIFY(id > 0);
    QCOMPARE(text("Items", id, "qty"), QStringLiteral("0.0"));
    QCOMPARE(text("Items", id, "stockValue"), QStringLiteral("0.0"));
    QCOMPARE(text("Items", id, "isSynced"), QStringLiteral("0"));
    QCOMPARE(text("Items", id, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(text("Items", id, "serverTime"), QString());
    QCOMPARE(text("Items", id, "created_at"), kCreated);
    QCOMPARE(text("Items", id, "updated_at"), kCreated);
}

// The editor has no quantity to give; the cached one must not fall to 0.
void tst_Stock::itemEditKeepsTheQuantityOnHand()
{
    const qint64 id = addItem(QStringLiteral("Sugar"));
    // 10 in and 3 out leave 7, the figure the item row must show after the edit, although
    // updateItem() is given no quantity.
    addMove(id, 10, 0, 900, day(1));
    addMove(id, 0, 3, 360, day(2));
    // The result is the number of rows changed: 1 here, and 0 for the unknown id 999 further down,
    // which is therefore not reported as an error.
    QCOMPARE(SQLHelper::updateItem(QString::number(id), QStringLiteral("Brown sugar"),
                                   QStringLiteral("g"), 95.0, 125.0, kLater),
             1);
    QCOMPARE(text("Items", id, "qty"), QStringLiteral("7.0"));
    QCOMPARE(text("Items", id, "name"), QStringLiteral("Brown sugar"));
    QCOMPARE(text("Items", id, "costPrice"), QStringLiteral("95.0"));
    QCOMPARE(text("Items", id, "updated_at"), kLater);
    QCOMPARE(SQLHelper::updateItem(QStringLiteral("999"), QStringLiteral("x"), QString(), 0, 0,
                                   kLater),
             0);
}

// Expected state after each write to an item that was uploaded and unedited. A deletion is marked
// by isDeleted and leaves isEdited at 0, whereas the other writes set isEdited. Only a new photo
// empties storage_path, because the stored path belongs to the old picture.
void tst_Stock::itemFlagsPerWrite_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("isSynced");
    QTest::addColumn<QString>("isEdited");
    QTest::addColumn<QString>("isDeleted");
    QTest::addColumn<QString>("storagePath");
    QTest::newRow("edit") << "edit" << "0" << "1" << "0" << "old.jpg";
    QTest::newRow("new photo") << "photo" << "0" << "1" << "0" << "";
    QTest::newRow("delete") << "delete" << "0" << "0" << "1" << "old.jpg";
    QTest::newRow("cached figures") << "cache" << "0" << "1" << "0" << "old.jpg";
}

void tst_Stock::itemFlagsPerWrite()
{
    QFETCH(QString, write);
    const qint64 id = addItem(QStringLiteral("Rice"));
    const QString item = QString::number(id);
    // A new item already has isSynced 0. Without this step the isSynced check would pass even if
    // the write under test left the flag alone.
    SqlExec::change(QStringLiteral("UPDATE Items SET isSynced = 1, isEdited = 0, "
                                   "storage_path = 'old.jpg' WHERE id = ?"),
                    {id});
    int changed = -1;
    // Any name not matched here falls to the last branch, which is meant for "cache". That branch
    // takes the quantity from 0 to 4, a real change, so the item has to wait for upload again.
    if (write == "edit")
        changed = SQLHelper::updateItem(item, "Rice", "kg", 1, 2, kLater);
    else if (write == "photo")
        changed = SQLHelper::updateItemImage(item, "/photos/rice.jpg");
    else if (write == "delete")
        changed = SQLHelper::deleteItem(item, kLater);
    else
        changed = SQLHelper::updateStockValueWithTime(item, 50, 4, kLater);
    QCOMPARE(changed, 1);
    QTEST(text("Items", id, "isSynced"), "isSynced");
    QTEST(text("Items", id, "isEdited"), "isEdited");
    QTEST(text("Items", id, "isDeleted"), "isDeleted");
    QTEST(text("Items", id, "storage_path"), "storagePath");
}

// The lookups return an optional so that two cases stay apart: a row whose column is NULL gives an
// optional holding empty text, and a missing row gives nullopt.
void tst_Stock::singleColumnLookups()
{
    const qint64 id = addItem(QStringLiteral("Tea"));
    const QString item = QString::number(id);
    QCOMPARE(SQLHelper::getItemName(item), std::optional<QString>(QStringLiteral("Tea")));
    QCOMPARE(SQLHelper::getItemUnit(item), std::optional<QString>(QStringLiteral("kg")));
    // Sets both columns to NULL on a row that still exists, the case that must not look like a
    // missing item.
    SqlExec::change(QStringLiteral("UPDATE Items SET name = NULL, fbId = NULL WHERE id = ?"),
                    {id});
    QCOMPARE(SQLHelper::getItemName(item), std::optional<QString>(QString()));
    QCOMPARE(SQLHelper::getItemFbId(item), std::optional<QString>(QString()));
    QCOMPARE(SQLHelper::getItemName(QStringLiteral("404")), std::nullopt);
    QCOMPARE(SQLHelper::getItemFbId(QStringLiteral("404")), std::nullopt);
    // Deletion only marks the row, so a lookup by id still finds the item afterwards.
    SQLHelper::deleteItem(item, kLater);
    QCOMPARE(SQLHelper::getSingleItem(item).size(), 1);
    // The 3 is the number of columns in the returned row, not a number of images.
    QCOMPARE(SQLHelper::getItemImagePath(item).first().size(), 3);
}

// Follows one move through insertion, two kinds of edit and two kinds of deletion, checking the
// flags after each. The steps build on one another, so their order matters.
void tst_Stock::moveWritesStoreNumbersAndFlags()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    // Passes the numbers as text in the order in, out, rate, amount, subamount: 2 in at 150 makes
    // a subamount of 300, and amount stays 0 because nothing goes out.
    const qint64 move = SQLHelper::insertStock(
        QString::number(item), "2.0", "0", "150", "0", "300", "Crate_bill_12", day(3),
        "biz1/Inventory/i/Stock/m", kCreated, "", "Stock", "m");
    QVERIFY(move > 0);
    const QVariantMap row = rowOf("ItemsDetail", move);
    // The arguments are strings, but the column must hold a real number. Checking the type matters
    // because a text "2.0" would pass the string comparison below it.
    QCOMPARE(row.value("stockIN").metaType().id(), QMetaType::Double);
    QCOMPARE(SqlExec::text(row, "stockIN"), QStringLiteral("2.0"));
    QCOMPARE(SqlExec::text(row, "subamount"), QStringLiteral("300.0"));
    QCOMPARE(SqlExec::text(row, "ImageCount"), QStringLiteral("-1"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));

    // Puts the move in the uploaded state, so that the 0 seen after the edit comes from the edit
    // and not from the insertion.
    SqlExec::change("UPDATE ItemsDetail SET isSynced = 1 WHERE id = ?", {move});
    QCOMPARE(SQLHelper::updateStockFromLedger(QString::number(move), "3", "0", "150", "0", "450",
                                              "", day(4), kLater),
             1);
    QCOMPARE(text("ItemsDetail", move, "stockIN"), QStringLiteral("3.0"));
    QCOMPARE(text("ItemsDetail", move, "isSynced"), QStringLiteral("0"));
    QCOMPARE(text("ItemsDetail", move, "isEdited"), QStringLiteral("1"));

    // Turns the purchase into a sale of 1 at 150. Unlike updateStockFromLedger(), this call also
    // takes a link, which is stored in local_path.
    QCOMPARE(SQLHelper::updateStock(QString::number(move), "0", "1", "150", "150", "0", "", day(4),
                                    kLater, "biz1/Clients/c/Transactions/t"),
             1);
    QCOMPARE(text("ItemsDetail", move, "local_path"), QStringLiteral("biz1/Clients/c/Transactions/t"));

    // The row stays and is marked: isDeleted goes to 1, and isEdited drops back to 0 so that the
    // move no longer counts as an edit.
    QCOMPARE(SQLHelper::deleteStockStatus(QString::number(move), kLater), 1);
    QCOMPARE(text("ItemsDetail", move, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(text("ItemsDetail", move, "isEdited"), QStringLiteral("0"));
    QCOMPARE(text("ItemsDetail", move, "storage_path"), QStringLiteral("null"));
    // The permanent form keeps the row as well. It is told from the plain deletion by
    // storage_path, which changes from the text "null" to "pDel".
    QCOMPARE(SQLHelper::permanentDeleteStockStatus(QString::number(move), kLater), 1);
    QCOMPARE(text("ItemsDetail", move, "storage_path"), QStringLiteral("pDel"));
    QCOMPARE(SQLHelper::deleteStockStatus(QStringLiteral("999"), kLater), 0);
}

// The text "null" as a link must be stored as empty, while a real path is stored as given. Both
// moves start with the link "old", so an update that did nothing would show.
void tst_Stock::invoiceLinkOfNullIsEmpty()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    const qint64 a = addMove(item, 0, 1, 10, day(1), "old");
    const qint64 b = addMove(item, 0, 1, 10, day(1), "old");
    SQLHelper::updateStockLocalPath(QString::number(a), "null", kLater);
    SQLHelper::updateStockLocalPath(QString::number(b), "biz1/Invoices/9", kLater);
    QCOMPARE(text("ItemsDetail", a, "local_path"), QString());
    // addMove() wrote "Stock" as the source; setting the link through this call also changes the
    // source to "Invoice".
    QCOMPARE(text("ItemsDetail", a, "source"), QStringLiteral("Invoice"));
    QCOMPARE(text("ItemsDetail", b, "local_path"), QStringLiteral("biz1/Invoices/9"));
    QCOMPARE(text("ItemsDetail", b, "isEdited"), QStringLiteral("1"));
}

// Adds five moves, of which 3 count. One is deleted, and one is linked to c10, a path that begins
// with the c1 being counted, so a match by prefix would give 4.
void tst_Stock::movesOnAnEntryCountLiveOnes()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    const QString link = QStringLiteral("biz1/CashRegister/c1");
    for (int i = 0; i < 3; ++i)
        addMove(item, 1, 0, 10, day(1), link);
    SQLHelper::deleteStockStatus(QString::number(addMove(item, 1, 0, 10, day(1), link)), kLater);
    addMove(item, 1, 0, 10, day(1), link + QStringLiteral("0"));
    QCOMPARE(SQLHelper::getItemsCount(link), 3);
    QCOMPARE(SQLHelper::getItemsCount(QStringLiteral("none")), 0);
}

// One move has a matching entry and the other links to an entry that does not exist. The second
// must still return one row, with the entry's columns reading "null", so the join may not drop
// moves without an entry.
void tst_Stock::moveReadsWithTheirJoins()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    const qint64 linked = addMove(item, 0, 2, 40, day(2), "biz1/Clients/c/Transactions/t1");
    const qint64 loose = addMove(item, 0, 2, 40, day(2), "biz1/Clients/c/Transactions/none");
    // Its fb_id equals the first move's link, and that match is what ties the two rows together.
    SqlExec::insert("INSERT INTO Transactions (customer_id, amount, subamount, fb_id) "
                    "VALUES (7, '40', '0', 'biz1/Clients/c/Transactions/t1')",
                    {});
    const auto withEntry = SQLHelper::getStockDetail(QString::number(linked));
    QCOMPARE(withEntry.size(), 1);
    QCOMPARE(SqlExec::text(withEntry.first(), "customer_id"), QStringLiteral("7"));
    QVERIFY(SqlExec::text(withEntry.first(), "tId") != QStringLiteral("null"));
    const auto withoutEntry = SQLHelper::getStockDetail(QString::number(loose));
    QCOMPARE(withoutEntry.size(), 1);
    QCOMPARE(SqlExec::text(withoutEntry.first(), "tId"), QStringLiteral("null"));
    QCOMPARE(SqlExec::text(withoutEntry.first(), "customer_id"), QStringLiteral("null"));

    // The move is deleted before its detail is read, which shows that getItemDetail() still gives
    // a deleted move by its id.
    SQLHelper::deleteStockStatus(QString::number(linked), kLater);
    const auto detail = SQLHelper::getItemDetail(QString::number(linked));
    QCOMPARE(detail.size(), 1);
    QCOMPARE(SqlExec::text(detail.first(), "name"), QStringLiteral("Oil"));
    QCOMPARE(SqlExec::text(detail.first(), "unit"), QStringLiteral("kg"));
    QCOMPARE(SqlExec::text(detail.first(), "bName"), QStringLiteral("Shop"));
    QCOMPARE(SqlExec::text(detail.first(), "bPhone"), QStringLiteral("92-300"));
    // Items has an fbId column too. This makes sure the joined row carries the move's own path and
    // not the item's.
    QCOMPARE(SqlExec::text(detail.first(), "fbId"), text("ItemsDetail", linked, "fbId"));
}

// Exercises the clean-up with the preference off, with it on, and with a query that fails, in that
// order, on one set of rows.
void tst_Stock::duplicateCleanUpOnlyWithThePreference()
{
    // The start-up upgrade adds ImagesCount; the clean-up orders by it.
    if (SqlExec::maps("SELECT name FROM pragma_table_info('ItemsDetail') "
                      "WHERE name = 'ImagesCount'",
                      {})
            .isEmpty()) {
        // ImagesCount is a separate column from the ImageCount that a new move sets to -1. It is
        // added only when absent, because SQLite refuses to add a column twice.
        QSqlQuery alter(SQLHelper::db());
        QVERIFY(alter.exec("ALTER TABLE ItemsDetail ADD COLUMN ImagesCount INTEGER DEFAULT -1"));
    }
    const qint64 item = addItem(QStringLiteral("Oil"));
    const QString twice = QStringLiteral("biz1/Inventory/i/Stock/dup");
    // Three moves share one fbId, one of them marked as deleted, and two more have paths of their
    // own: 5 rows in all.
    addMove(item, 1, 0, 10, day(1), {}, {}, twice);
    const qint64 deleted = addMove(item, 1, 0, 10, day(1), {}, {}, twice);
    SQLHelper::deleteStockStatus(QString::number(deleted), kLater);
    addMove(item, 1, 0, 10, day(1), {}, {}, twice);
    addMove(item, 1, 0, 10, day(1), {}, {}, "biz1/Inventory/i/Stock/a");
    addMove(item, 1, 0, 10, day(1), {}, {}, "biz1/Inventory/i/Stock/b");

    // With the preference off, the call reports success and leaves all 5 rows. A true result
    // therefore does not mean that anything was removed.
    QVERIFY(SQLHelper::deleteDuplicateStock());
    QCOMPARE(SqlExec::maps("SELECT id FROM ItemsDetail", {}).size(), 5);

    // Now one of the three rows with the shared path stays and the single ones are untouched, so 5
    // becomes 1 + 2 = 3. The row marked as deleted counts as a duplicate like the others.
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), true);
    QVERIFY(SQLHelper::deleteDuplicateStock());
    QCOMPARE(SqlExec::maps("SELECT id FROM ItemsDetail WHERE fbId = ?", {twice}).size(), 1);
    QCOMPARE(SqlExec::maps("SELECT id FROM ItemsDetail", {}).size(), 3);

    // A clean-up that cannot read the moves says so and removes nothing.
    addMove(item, 1, 0, 10, day(2), {}, {}, twice);
    QSqlQuery drop(SQLHelper::db());
    // Takes away the column the clean-up sorts by, so its query fails while the table and its rows
    // remain to be counted.
    QVERIFY(drop.exec("ALTER TABLE ItemsDetail DROP COLUMN ImagesCount"));
    QVERIFY(!SQLHelper::deleteDuplicateStock());
    QCOMPARE(SqlExec::maps("SELECT id FROM ItemsDetail WHERE fbId = ?", {twice}).size(), 2);
    // Switches the preference back off, the state in which the test began.
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), false);
}

// readItems() and getItems() give the same rows when all goes well. They differ on failure:
// getItems() returns an empty list, as for a business without items, while readItems() returns
// nullopt. Code that must not take a failed read for an empty stock needs the latter.
void tst_Stock::itemReaderTellsAFailureFromNoItems()
{
    // No items: an empty list, not a failure.
    const std::optional<QList<ItemModel>> none = SQLHelper::readItems(kBiz);
    // Checks the optional itself before looking inside it; an engaged optional with an empty list
    // is the result wanted here.
    QVERIFY(none);
    QVERIFY(none->isEmpty());

    const qint64 rice = addItem(QStringLiteral("Rice"));
    const qint64 salt = addItem(QStringLiteral("Salt"));
    // 10 in for 100 cost 10 apiece, and 4 out leave 6, worth 60. These are the figures cached on
    // the item below and expected from the reader.
    addMove(rice, 10, 0, 100, day(1));
    addMove(rice, 0, 4, 48, day(2));
    SQLHelper::updateStockValue(QString::number(rice), 60, 6);
    // Belongs to business 2, so the lists of kBiz must hold 2 items and not 3.
    addItem(QStringLiteral("Elsewhere"), QStringLiteral("2"));

    // The same rows as the landed list, field by field.
    const QList<ItemModel> landed = SQLHelper::getItems(kBiz);
    const std::optional<QList<ItemModel>> read = SQLHelper::readItems(kBiz);
    QVERIFY(read);
    QCOMPARE(read->size(), 2);
    QCOMPARE(read->size(), landed.size());
    // Compares by position, so the two readers must also agree on the order of the items.
    for (qsizetype at = 0; at < landed.size(); ++at) {
        const ItemModel &a = read->at(at);
        const ItemModel &b = landed.at(at);
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.qty, b.qty);
        QCOMPARE(a.qtyText, b.qtyText);
        QCOMPARE(a.costPrice, b.costPrice);
        QCOMPARE(a.sellingPrice, b.sellingPrice);
        QCOMPARE(a.value, b.value);
        QCOMPARE(a.fbId, b.fbId);
    }
    QCOMPARE(findItem(*read, rice)->qty.toDouble(), 6.0);
    QCOMPARE(findItem(*read, rice)->value.toDouble(), 60.0);

    // A price that does not read: the landed list is empty, the reader says it failed.
    SqlExec::change(QStringLiteral("UPDATE Items SET costPrice = 'abc' WHERE id = ?"), {salt});
    QVERIFY(SQLHelper::getItems(kBiz).isEmpty());
    QVERIFY(!SQLHelper::readItems(kBiz));

    // So does a query that cannot run.
    SqlExec::change(QStringLiteral("UPDATE Items SET costPrice = 90 WHERE id = ?"), {salt});
    QVERIFY(SQLHelper::readItems(kBiz));
    QSqlQuery drop(SQLHelper::db());
    QVERIFY(drop.exec("DROP TABLE ItemsDetail"));
    QVERIFY(SQLHelper::getItems(kBiz).isEmpty());
    QVERIFY(!SQLHelper::readItems(kBiz));
}

// An item is low below 6: 5.99 is low, and exactly 6 is not. The oversold row has quantity -2 but
// the label "2", since the label drops the sign; code that needs the sign must read qty.
void tst_Stock::quantityAndLowStock_data()
{
    QTest::addColumn<QList<double>>("ins");
    QTest::addColumn<QList<double>>("outs");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("low");
    QTest::newRow("no moves") << QList<double>{} << QList<double>{} << 0.0 << "0" << true;
    QTest::newRow("5.99") << QList<double>{5.99} << QList<double>{} << 5.99 << "5.99" << true;
    QTest::newRow("exactly 6") << QList<double>{6} << QList<double>{} << 6.0 << "6" << false;
    QTest::newRow("6.01") << QList<double>{6.01} << QList<double>{} << 6.01 << "6.01" << false;
    QTest::newRow("oversold") << QList<double>{10} << QList<double>{12} << -2.0 << "2" << true;
    QTest::newRow("in 10 out 3") << QList<double>{10} << QList<double>{3} << 7.0 << "7" << false;
    // 0.1 + 0.2 - 0.3 is 5.5e-17 in doubles; on hand it is nothing.
    QTest::newRow("float noise") << QList<double>{0.1, 0.2} << QList<double>{0.3} << 0.0 << "0"
                                 << true;
}

// Checks the same quantity through calculateStock(), remainingQty() and the item list, so that the
// three cannot drift apart.
void tst_Stock::quantityAndLowStock()
{
    QFETCH(QList<double>, ins);
    QFETCH(QList<double>, outs);
    QFETCH(double, qty);
    QFETCH(QString, label);
    QFETCH(bool, low);
    const qint64 item = addItem(QStringLiteral("Basmati rice"));
    for (double in : ins)
        addMove(item, in, 0, in * 10, day(1));
    for (double out : outs)
        addMove(item, 0, out, out * 12, day(2));
    // A deleted move never counts, nor does another business's item.
    SQLHelper::deleteStockStatus(QString::number(addMove(item, 100, 0, 1, day(3))), kLater);
    addItem(QStringLiteral("Elsewhere"), QStringLiteral("2"));

    const QString id = QString::number(item);
    // An optional is compared with plain equality and not with the tolerance QCOMPARE grants to
    // bare doubles. In the float noise row the quantity therefore has to be exactly 0.
    QCOMPARE(SQLHelper::calculateStock(id), std::optional<double>(qty));
    QCOMPARE(SQLHelper::remainingQty(id), qty);

    const auto items = SQLHelper::getItems(kBiz);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().qty.toDouble(), qty);
    QCOMPARE(items.first().qtyText, label);
    // Initials are the upper-case first letters of the words: "Basmati rice" gives BR.
    QCOMPARE(items.first().initials, QStringLiteral("BR"));
    QCOMPARE(items.first().costPrice, QStringLiteral("90.0"));
    QCOMPARE(items.first().isSelected, false);
    QCOMPARE(SQLHelper::getlowStockItems(kBiz).size(), low ? 1 : 0);
}

void tst_Stock::quantityLabelIsGrouped()
{
    // 1234.5 is shown with a thousands separator and keeps its decimal. An item whose name is NULL
    // gets "-" in place of initials.
    const qint64 item = addItem(QStringLiteral("Bricks"));
    addMove(item, 1234.5, 0, 10, day(1));
    QCOMPARE(SQLHelper::getItems(kBiz).first().qtyText, QStringLiteral("1,234.5"));
    SqlExec::change("UPDATE Items SET name = NULL WHERE id = ?", {item});
    QCOMPARE(SQLHelper::getItems(kBiz).first().initials, QStringLiteral("-"));
}

// A NaN or infinity stored in the cache would spoil the figures worked out from it, so such a
// write is refused. updateStockValueWithTime() signals this with -1, as opposed to the number of
// rows changed.
void tst_Stock::cachedFiguresAreNeverNonFinite()
{
    const qint64 item = addItem(QStringLiteral("Salt"));
    const QString id = QString::number(item);
    QCOMPARE(SQLHelper::updateStockValueWithTime(id, 120, 4, kLater), 1);
    QCOMPARE(SQLHelper::updateStockValueWithTime(id, std::nan(""), 4, kLater), -1);
    QCOMPARE(SQLHelper::updateStockValueWithTime(id, 10, INFINITY, kLater), -1);
    // This variant is checked through the row: the value must still be 120, the last finite one
    // stored.
    SQLHelper::updateStockValue(id, INFINITY, 1);
    QCOMPARE(text("Items", item, "stockValue"), QStringLiteral("120.0"));
    // A quantity as small as 1e-15 counts as nothing and is stored as 0.0, while the value of 80
    // that comes with it is kept.
    SQLHelper::updateStockValue(id, 80, 1e-15);
    QCOMPARE(text("Items", item, "stockValue"), QStringLiteral("80.0"));
    QCOMPARE(text("Items", item, "qty"), QStringLiteral("0.0"));
    // updateStockValue() takes no time, so updated_at still shows the time given to the earlier
    // call.
    QCOMPARE(text("Items", item, "updated_at"), kLater);
}

// The stored figures are value 120 and quantity 4. "waits" tells whether storing the row's figures
// must put the item back in the queue for upload; of these rows, only those with a new quantity
// do.
void tst_Stock::ledgerFiguresMarkTheItemOnlyWhenChanged_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("waits");
    QTest::newRow("the stored figures") << 120.0 << 4.0 << false;
    QTest::newRow("a quantity that settles to zero") << 120.0 << 1e-15 << true;
    // The value is this computer's cache and is never sent.
    QTest::newRow("another value") << 121.0 << 4.0 << false;
    QTest::newRow("another quantity") << 120.0 << 5.0 << true;
}

// The item ledger stores its figures on every load: an upload that sent them
// must not be undone by the next load of the same figures.
void tst_Stock::ledgerFiguresMarkTheItemOnlyWhenChanged()
{
    QFETCH(double, value);
    QFETCH(double, qty);
    QFETCH(bool, waits);
    const qint64 item = addItem(QStringLiteral("Lentils"));
    const QString id = QString::number(item);
    QCOMPARE(SQLHelper::updateStockValueWithTime(id, 120, 4, kLater), 1);
    // Uploaded as the upload does it: its selection, then the write-back of what it sent.
    const QList<QVariantMap> sent = SQLHelper::getNotSyncedItemsAPI();
    // Finds the item by id, so the test does not depend on its place in the selection or on what
    // else is in it.
    const auto row = std::find_if(sent.cbegin(), sent.cend(), [&](const QVariantMap &r) {
        return r.value("id").toLongLong() == item;
    });
    QVERIFY2(row != sent.cend(), "the upload did not select the item");
    QCOMPARE(SQLHelper::updateItemsServerId(row->value("offlineId").toString(), 9001, *row), 1);
    // Confirms the starting point. If the item were still unsynced here, the rows that expect a
    // wait would pass for the wrong reason.
    QCOMPARE(text("Items", item, "isSynced"), QStringLiteral("1"));
    SQLHelper::updateStockValue(id, value, qty);
    QCOMPARE(text("Items", item, "isSynced"), waits ? QStringLiteral("0") : QStringLiteral("1"));
    // The figures are stored in all rows, including those where the item does not wait: leaving
    // the flag alone does not mean skipping the write.
    QCOMPARE(text("Items", item, "stockValue").toDouble(), value);
    // The quantity is stored settled, so 1e-15 is compared as StockRows::settled() gives it and
    // not as passed in.
    QCOMPARE(text("Items", item, "qty").toDouble(), StockRows::settled(qty));
}

// A purchase and a sale saved within one second share their date; another
// device may hold them in the other row order. Both value them as made: the
// sale leaves at the purchase's cost, and the item's stored value is the
// ledger's.
void tst_Stock::movesOfOneMomentGoInTheOrderTheyWereMade()
{
    const qint64 item = addItem(QStringLiteral("Rice"));
    const QString id = QString::number(item);
    const QString moment = day(1);
    // Calls insertStock() directly since addMove() makes up its own offline ids, and this test
    // needs chosen ones. Date and creation time are the same for both moves, which leaves the
    // offline id, also the tail of the record path, to tell them apart.
    const auto move = [&](const QString &in, const QString &out, const QString &amount, const QString &subamount,
                          const QString &offlineId) {
        return SQLHelper::insertStock(id, in, out, QStringLiteral("100"), amount, subamount, QString(), moment,
                                      QStringLiteral("biz1/Inventory/x/Stock/") + offlineId, kCreated, QString(),
                                      QStringLiteral("Stock"), offlineId);
    };
    // The sale's row first, as a download may store them.
    QVERIFY(move(QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("240"), QStringLiteral("0"),
                 QStringLiteral("179757548363585264")) > 0);
    // The purchase has the smaller offline id, though its row is the second one stored.
    QVERIFY(move(QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1000"),
                 QStringLiteral("179757548301849114")) > 0);
    const SQLHelper::ItemLedger ledger = SQLHelper::getItemLedger(id);
    QCOMPARE(ledger.rows.size(), 2);
    // In ledger rows subamountValue is the quantity that came in, so 10 here means that the
    // purchase is listed first.
    QCOMPARE(ledger.rows.first().subamountValue, 10.0);
    // 10 bought for 1000 cost 100 apiece; 2 sold take 200 away and leave 800. With the sale first
    // there would be no stock to take a cost from, and the result would differ.
    QCOMPARE(ledger.stockValue, 800.0);
    // Writes the quantity and value worked out from the moves into the item row, which must match
    // the ledger: 8 on hand, worth 800.
    SQLHelper::recountItem(id, kLater);
    QCOMPARE(text("Items", item, "stockValue").toDouble(), 800.0);
    QCOMPARE(text("Items", item, "qty").toDouble(), 8.0);
}

// Sales leave at the average cost of what is on hand, not at their selling amount. After two
// purchases there are 20 worth 2200, or 110 apiece. The sale of 5 takes 550, though it sold for
// 750, and leaves 15 worth 1650. The sale of 15 empties the stock, so the next purchase starts a
// new average: 520 / 4 = 130.
void tst_Stock::weightedAverageWorkedExample()
{
    const qint64 item = addItem(QStringLiteral("Flour"));
    addMove(item, 10, 0, 1000, day(1));
    addMove(item, 10, 0, 1200, day(2));
    addMove(item, 0, 5, 750, day(3));
    addMove(item, 0, 15, 2400, day(4));
    addMove(item, 4, 0, 520, day(5));

    const auto rows = SQLHelper::getSingleItemData(QString::number(item));
    QCOMPARE(rows.size(), 5);
    const QList<double> values{1000, 1200, 550, 1650, 520};
    const QList<double> rates{100, 120, 110, 110, 130};
    const QList<double> quantities{10, 20, 15, 0, 4};
    const QList<double> runningValues{1000, 2200, 1650, 0, 520};
    // In these rows runningBalance is the quantity on hand and balance its value, while currency
    // carries the item's unit.
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].value, std::optional<double>(values[i]));
        QCOMPARE(rows[i].unitPrice.toDouble(), rates[i]);
        QCOMPARE(rows[i].runningBalance, quantities[i]);
        QCOMPARE(rows[i].balance, runningValues[i]);
        QCOMPARE(rows[i].currency, QStringLiteral("kg"));
        QCOMPARE(rows[i].businessId, kBiz);
    }
    // runningGot and runningGave are total quantities in and out: 10 + 10 + 4 = 24 and 5 + 15 =
    // 20.
    QCOMPARE(rows.last().runningGot, 24.0);
    QCOMPARE(rows.last().runningGave, 20.0);
    QCOMPARE(rows[2].amount.toString(), QStringLiteral("5.0"));
    QCOMPARE(rows[2].amountValue, 5.0);

    // What the ledger pane makes of the rows.
    double stockValue = 0;
    // An amountValue above 0 marks a move out, whose value is subtracted: 1000 + 1200 - 550 - 1650
    // + 520 = 520. With 4 on hand that gives 130 apiece, equal to the last row's rate.
    for (const CommonModel &row : rows)
        stockValue += row.amountValue > 0 ? -*row.value : *row.value;
    const double onHand = rows.last().runningGot - rows.last().runningGave;
    QCOMPARE(onHand, 4.0);
    QCOMPARE(stockValue, 520.0);
    QCOMPARE(stockValue / onHand, 130.0);
}

// The first sale empties the stock, so no cost is left for the second one. Its value is 0, the
// quantity goes on to -2, and the stock value stays at 0 instead of turning negative.
void tst_Stock::sellingPastZeroValuesAtZero()
{
    const qint64 item = addItem(QStringLiteral("Flour"));
    addMove(item, 10, 0, 1000, day(1));
    addMove(item, 0, 10, 1500, day(2));
    addMove(item, 0, 2, 300, day(3));
    const auto rows = SQLHelper::getSingleItemData(QString::number(item));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[2].value, std::optional<double>(0.0));
    QCOMPARE(rows[2].runningBalance, -2.0);
    QCOMPARE(rows[2].balance, 0.0);
}

// Quantities that cancel out in doubles leave 5.5e-17 on hand: the average
// must not be the running value divided by that noise.
void tst_Stock::floatNoiseDoesNotBlowUpTheAverage()
{
    // The first three moves leave nothing on hand. The sale of 1 then goes to -1 at no cost, and
    // the purchase of 1 only brings the quantity back to 0, so the last sale finds no average
    // either and gets a rate of 0.
    const qint64 item = addItem(QStringLiteral("Saffron"));
    addMove(item, 0.1, 0, 10, day(1));
    addMove(item, 0.2, 0, 20, day(2));
    addMove(item, 0, 0.3, 45, day(3));
    addMove(item, 0, 1, 150, day(4));
    addMove(item, 1, 0, 100, day(5));
    addMove(item, 0, 0.5, 75, day(6));
    const auto rows = SQLHelper::getSingleItemData(QString::number(item));
    QCOMPARE(rows.size(), 6);
    // A division by zero in doubles gives infinity or NaN without stopping the program, so the
    // three figures are checked on all rows and not just at the point where the stock runs out.
    for (const CommonModel &row : rows) {
        QVERIFY(std::isfinite(*row.value));
        QVERIFY(std::isfinite(row.unitPrice.toDouble()));
        QVERIFY(std::isfinite(row.balance));
    }
    QCOMPARE(rows[2].runningBalance, 0.0);
    QCOMPARE(rows[2].balance, 0.0);
    QCOMPARE(rows[3].value, std::optional<double>(0.0));
    QCOMPARE(rows[3].runningBalance, -1.0);
    QCOMPARE(rows[5].unitPrice.toDouble(), 0.0); // bought back to 0 on hand
}

// A move counts as having a photo when an image path contains the move's own path or the path of
// the entry it is linked to. The first two moves show one case each; the third matches neither and
// gets -1.
void tst_Stock::photoFlagOfTheItemLedger()
{
    const qint64 item = addItem(QStringLiteral("Nails"));
    // Photo paths are matched by containment, so these record paths are not
    // prefixes of one another.
    const qint64 bare = addMove(item, 1, 0, 10, day(1), {}, {}, "biz1/Inventory/x/Stock/pA");
    addMove(item, 1, 0, 10, day(2), "biz1/Clients/c/Transactions/t9", {},
            "biz1/Inventory/x/Stock/pB");
    addMove(item, 1, 0, 10, day(3), {}, {}, "biz1/Inventory/x/Stock/pC");
    const QString bareFbId = text("ItemsDetail", bare, "fbId");
    SqlExec::insert("INSERT INTO TransactionImages (trxId, local_path, fb_id, created_at, "
                    "updated_at) VALUES (1, 'a', ?, ?, ?)",
                    {bareFbId + "/Images/p1", kCreated, kCreated});
    SqlExec::insert("INSERT INTO TransactionImages (trxId, local_path, fb_id, created_at, "
                    "updated_at) VALUES (1, 'b', ?, ?, ?)",
                    {QStringLiteral("biz1/Clients/c/Transactions/t9/Images/p2"), kCreated,
                     kCreated});
    const auto rows = SQLHelper::getSingleItemData(QString::number(item));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].imageCount, 1);
    QCOMPARE(rows[1].imageCount, 1);
    QCOMPARE(rows[2].imageCount, -1);
}

// The ledger and the one-item report list only the first move of an entry, but the hidden ones
// still count. The quantities run 10, 9, 7, 6, 5, 4, of which 7 and 5 belong to hidden moves, so
// the rows show 10, 9, 6 and 4. The text "null" is no link, so that move is listed.
void tst_Stock::linkedMovesListedOncePerEntry()
{
    const qint64 item = addItem(QStringLiteral("Paint"));
    const QString entry = QStringLiteral("biz1/CashRegister/e1");
    addMove(item, 10, 0, 100, day(1));
    addMove(item, 0, 1, 15, day(2), entry);
    addMove(item, 0, 2, 30, day(3), entry);
    addMove(item, 0, 1, 15, day(4), "null");
    addMove(item, 0, 1, 15, day(5), entry); // an unlinked move leaves P alone: hidden
    addMove(item, 0, 1, 15, day(6), QStringLiteral("biz1/CashRegister/e2"));

    // Both readers must give the same rows, so one set of checks runs over the two results.
    for (const auto &rows : {SQLHelper::getSingleItemData(QString::number(item)),
                             SQLHelper::getItemsReport(QString::number(item))}) {
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[1].runningBalance, 9.0);
        QCOMPARE(rows[2].runningBalance, 6.0); // includes the hidden second move
        QCOMPARE(rows[3].runningBalance, 4.0);
    }
    // The report over all items does not fold the moves of an entry together: all 6 are listed.
    QCOMPARE(SQLHelper::getAllItemsData(kBiz, QStringLiteral("all")).size(), 6);
}

// Uses the moves of the weighted average test, but this report counts a sale at its selling
// amount. The balance is therefore 1000 + 1200 - 750 - 2400 + 520 = -430, which is money in and
// out and not the worth of the stock.
void tst_Stock::allItemsReportValuesAtSellingAmounts()
{
    const qint64 flour = addItem(QStringLiteral("Flour"));
    const qint64 gone = addItem(QStringLiteral("Gone"));
    addMove(flour, 10, 0, 1000, day(1));
    addMove(flour, 10, 0, 1200, day(2));
    addMove(flour, 0, 5, 750, day(3));
    addMove(flour, 0, 15, 2400, day(4));
    addMove(flour, 4, 0, 520, day(5));
    // The move of an item deleted afterwards must be absent here: 5 rows and not 6, with a final
    // quantity of 4 and not 7.
    addMove(gone, 3, 0, 30, day(2));
    SQLHelper::deleteItem(QString::number(gone), kLater);

    const auto rows = SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[2].value, std::optional<double>(750.0));
    // runningGave adds up money in this report, whereas in the item ledger it adds up quantities.
    // The same model field must be read according to the call that filled it.
    QCOMPARE(rows[2].runningGave, 750.0);
    QCOMPARE(rows.last().balance, -430.0);
    QCOMPARE(rows.last().runningBalance, 4.0);
    QCOMPARE(rows.first().stockIN.toString(), QStringLiteral("10.0"));
    QCOMPARE(rows.first().subamount.toString(), QStringLiteral("1000.0"));
    QCOMPARE(rows.first().imageCount, -1);
    QCOMPARE(rows.first().createdAt, kCreated);
    QVERIFY(rows.first().fbKey.contains(QLatin1String("/Stock/")));

    // The one-item report sees the deleted item's own moves.
    QCOMPARE(SQLHelper::getItemsReport(QString::number(gone)).size(), 1);
}

// The moves say that Five has 99 on hand and Six has 1, but the cached quantities are 5 and 6.
// Only Five is listed, which shows that the filter goes by the cache and keeps 6 out.
void tst_Stock::allItemsReportLowFilterReadsCachedQuantity()
{
    const qint64 five = addItem(QStringLiteral("Five"));
    const qint64 six = addItem(QStringLiteral("Six"));
    addMove(six, 1, 0, 10, day(1));
    addMove(five, 100, 0, 10, day(2));
    addMove(five, 0, 1, 10, day(3));
    SQLHelper::updateStockValueWithTime(QString::number(five), 0, 5, kLater);
    SQLHelper::updateStockValueWithTime(QString::number(six), 0, 6, kLater);
    const auto rows = SQLHelper::getAllItemsData(kBiz, QStringLiteral("low"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].name, QStringLiteral("Five"));
    QCOMPARE(rows[1].name, QStringLiteral("Five"));
    // The unlisted item's move still counts in the running quantity.
    QCOMPARE(rows[0].runningBalance, 101.0);
    QCOMPARE(rows[1].runningBalance, 100.0);
}

// The name is found through the move's link, whose leading part is the client's path. A link to an
// unknown client gives empty text, and one that does not point to a client leaves owner unset, so
// the two can be told apart with isValid().
void tst_Stock::oneItemReportNamesTheParty()
{
    SqlExec::insert("INSERT INTO Clients (business_id, name, fb_id) VALUES (1, 'Kamran', "
                    "'biz1/Clients/c1')",
                    {});
    const qint64 item = addItem(QStringLiteral("Ghee"));
    addMove(item, 5, 0, 50, day(1), "biz1/Clients/c1/Transactions/t1");
    addMove(item, 5, 0, 50, day(2), "biz1/Clients/gone/Transactions/t2");
    addMove(item, 5, 0, 50, day(3), "biz1/CashRegister/c3");
    const auto report = SQLHelper::getItemsReport(QString::number(item));
    QCOMPARE(report.size(), 3);
    QCOMPARE(report[0].owner.toString(), QStringLiteral("Kamran"));
    QCOMPARE(report[1].owner.toString(), QString());
    QVERIFY(!report[2].owner.isValid());
    const auto ledger = SQLHelper::getSingleItemData(QString::number(item));
    QCOMPARE(ledger[0].owner.toString(), QStringLiteral("Kamran"));
    // The report over all items leaves owner unset even for a move that has a known client.
    QVERIFY(!SQLHelper::getAllItemsData(kBiz, "all").first().owner.isValid());
}

// Three ways for a number not to read: malformed, not a number at all, and, with 1e309, beyond
// what a double can hold.
void tst_Stock::reportsLeaveOutAMoveThatDoesNotRead_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("a rate of two points") << "unitPrice" << "1.2.3";
    QTest::newRow("a quantity in words") << "stockIN" << "ten";
    QTest::newRow("an infinite amount") << "subamount" << "1e309";
}

// One move whose numbers do not read costs its own row: logged by id, left
// out of the running figures, the rest listed.
void tst_Stock::reportsLeaveOutAMoveThatDoesNotRead()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const qint64 item = addItem(QStringLiteral("Ghee"));
    addMove(item, 4, 0, 40, day(1));
    const qint64 bad = addMove(item, 2, 0, 20, day(2));
    addMove(item, 0, 1, 15, day(3));
    // The column name cannot be bound and is put into the text; it comes from the data rows above.
    // The value and the id are bound.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET %1 = ? WHERE id = ?").arg(column),
                    {stored, bad});
    const QRegularExpression skipped(QStringLiteral("move \"%1\" skipped").arg(bad));
    // Logged once, by the first reader that meets it.
    QTest::ignoreMessage(QtWarningMsg, skipped);
    const auto all = SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"));
    const auto one = SQLHelper::getItemsReport(QString::number(item));
    for (const auto &rows : {all, one}) {
        QCOMPARE(rows.size(), 2);
        // The skipped 2 in are not counted: 4 - 1 = 3. The money likewise leaves out the 20: 40 -
        // 15 = 25.
        QCOMPARE(rows.last().runningBalance, 3.0);
        QCOMPARE(rows.last().balance, 25.0);
    }
}

// The bill number is kept in the details text behind the marker "_bill_": "Fresh_bill_42" reads as
// details "Fresh" and bill "42". The text "null" reads as no details.
void tst_Stock::detailsAndBillNumber_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("null text") << "null" << "" << "";
    QTest::newRow("no bill") << "Fresh stock" << "Fresh stock" << "";
    QTest::newRow("bill only") << "_bill_42" << "" << "42";
    QTest::newRow("details and bill") << "Fresh_bill_42" << "Fresh" << "42";
}

void tst_Stock::detailsAndBillNumber()
{
    QFETCH(QString, stored);
    const qint64 item = addItem(QStringLiteral("Soap"));
    addMove(item, 1, 0, 10, day(1), {}, stored);
    const auto rows = SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"));
    QCOMPARE(rows.size(), 1);
    QTEST(rows.first().details, "details");
    QTEST(rows.first().bill, "bill");
}

// 14 in and 4 out leave 10. Only when a sale is edited and adding back is asked for does the
// picker offer 14, since the 4 of that sale may be sold again. When an entry is edited its item is
// selected at its own rate, 520 / 4 = 130; for a new entry the rate is the item's cost or selling
// price, by direction.
void tst_Stock::pickerGivesAnEditedSaleItsQuantityBack_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("addBack");
    QTest::addColumn<QString>("entryMode");
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<double>("rate");
    QTest::newRow("edited ledger sale") << "out" << "edit" << "edit" << 14.0 << true << 130.0;
    QTest::newRow("edited cash sale") << "out" << "new" << "edit" << 10.0 << true << 130.0;
    QTest::newRow("edited purchase") << "in" << "edit" << "edit" << 10.0 << true << 130.0;
    QTest::newRow("new entry") << "out" << "edit" << "new" << 10.0 << false << 120.0;
    QTest::newRow("new purchase") << "in" << "" << "new" << 10.0 << false << 90.0;
}

void tst_Stock::pickerGivesAnEditedSaleItsQuantityBack()
{
    QFETCH(QString, direction);
    QFETCH(QString, addBack);
    QFETCH(QString, entryMode);
    const qint64 item = addItem(QStringLiteral("Cement"));
    const qint64 other = addItem(QStringLiteral("Sand"));
    addMove(item, 14, 0, 1260, day(1));
    const QString entry = QStringLiteral("biz1/Clients/c/Transactions/t1");
    addMove(item, 0, 4, 520, day(2), entry);
    // The chosen lines are loaded from the entry before the picker is asked, as the picker marks
    // its rows by the list it is handed.
    ParentClass::selectedItems = SQLHelper::getSelectedItems(entry);
    QCOMPARE(ParentClass::selectedItems.size(), 1);

    const auto rows = SQLHelper::getItemsWithSelected(kBiz, direction, addBack, entryMode,
                                                      ParentClass::selectedItems);
    QCOMPARE(rows.size(), 2);
    const ItemModel *row = findItem(rows, item);
    QVERIFY(row);
    QTEST(row->qty.toDouble(), "qty");
    // The label keeps showing what is on hand, 10, even in the row where qty is 14 with the sale's
    // quantity added back.
    QCOMPARE(row->qtyText, QStringLiteral("10"));
    QTEST(row->isSelected, "selected");
    QTEST(row->unitPrice.toDouble(), "rate");
    // Only a selected row carries the quantity, amount and move id of the chosen line; new entries
    // skip these checks.
    if (row->isSelected) {
        QCOMPARE(row->pickedQty, std::optional<double>(4.0));
        QCOMPARE(row->value.toDouble(), 520.0);
        QCOMPARE(row->stockId, ParentClass::selectedItems.first().stockId);
    }
    // The entry has no line for this item, so it is listed but not selected, whatever the mode.
    QCOMPARE(findItem(rows, other)->isSelected, false);
}

// Of four moves two belong to the result: one is deleted, and one has a longer link that merely
// begins with the entry's path.
void tst_Stock::selectedItemsOfAnEntry()
{
    const qint64 item = addItem(QStringLiteral("Cement bags"));
    const QString entry = QStringLiteral("biz1/CashRegister/c7");
    const qint64 in = addMove(item, 3, 0, 270, day(1), entry);
    addMove(item, 0, 2, 240, day(1), entry);
    SQLHelper::deleteStockStatus(QString::number(addMove(item, 0, 9, 9, day(1), entry)), kLater);
    addMove(item, 0, 2, 240, day(1), entry + QStringLiteral("x"));

    QCOMPARE(SQLHelper::getSelectedItems(QStringLiteral("biz1/CashRegister/none")).size(), 0);
    const auto lines = SQLHelper::getSelectedItems(entry);
    QCOMPARE(lines.size(), 2);
    // Finds the purchase by its move id and takes the other line as the sale, so the test does not
    // rely on the order of the lines. The references point into lines, which must outlive them.
    const ItemModel &purchase = lines[0].stockId == QString::number(in) ? lines[0] : lines[1];
    const ItemModel &sale = &purchase == &lines[0] ? lines[1] : lines[0];
    QCOMPARE(purchase.value.toDouble(), 270.0);
    // The quantity is taken from the side the move is on: 3 from stockIN for the purchase and 2
    // from stockOUT for the sale. The rate of the purchase is 270 / 3 = 90.
    QCOMPARE(purchase.pickedQty, std::optional<double>(3.0));
    QCOMPARE(purchase.unitPrice.toDouble(), 90.0);
    QCOMPARE(sale.value.toDouble(), 240.0);
    QCOMPARE(sale.qty.toDouble(), 2.0);
    // A line carries two identities: id and fbId are the item's, stockId and stockFbId the move's.
    // Mixing them up would update the wrong table.
    QCOMPARE(sale.id, QString::number(item));
    QCOMPARE(sale.initials, QStringLiteral("CB"));
    QCOMPARE(sale.fbId, text("Items", item, "fbId"));
    QVERIFY(sale.stockFbId.contains(QLatin1String("/Stock/")));
    QCOMPARE(sale.isSelected, true);
    QCOMPARE(sale.isRemoved, false);
}

// Runs with a QCoreApplication, so a test here must not need GUI classes. The moc include after it
// is required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Stock)
#include "tst_stock.moc"
