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

// 18 digits: above 2^53, so a read through a double would change the last digits.
constexpr qint64 kOfflineId = 171000000000000001;
// The digits of kOfflineId as text, the form in which the row is expected to hold them.
const QString kOffline = QStringLiteral("171000000000000001");
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// The path of the stored copy ends in I1 and not in the offline id, so an expected row shows
// whether a merge kept the old path or built a new one.
const QString kItemPath = QStringLiteral("B1/Inventory/I1");

// The expected texts join these columns with '|' in this order, so a column added or moved here
// has to be added or moved in them too.
const QString kItemColumns = QStringLiteral(
    "bId, name, unit, qty, costPrice, sellingPrice, fbId, storage_path, local_path, isDeleted, "
    "isSynced, isEdited, serverId, offlineId");
const QString kMoveColumns = QStringLiteral(
    "itemId, stockIN, stockOUT, unitPrice, amount, subamount, details, source, fbId, local_path, "
    "storage_path, isDeleted, isSynced, isEdited, ImageCount");

// Quantity and prices are texts here. The record has no is_deleted, device_id or fb_key; the cases
// that need one pass it in changes.
QJsonObject item(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 21},
                              {"offline_id", kOfflineId},
                              {"business_id", 11},
                              {"name", "Rice"},
                              {"unit", "kg"},
                              {"qty", "12"},
                              {"cost_price", "100"},
                              {"selling_price", "120"},
                              {"sPath", ""},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// inventory_id 21 is the server id that addItem() stores, so a move finds its item only after that
// row exists. The photo count is 2 while addMove() stores 3, which shows whose count a row ended
// up with.
QJsonObject move(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 31},
                              {"offline_id", kOfflineId},
                              {"inventory_id", 21},
                              {"stock_in", "5"},
                              {"stock_out", "0"},
                              {"unit_price", "10"},
                              {"amount", "0"},
                              {"subamount", "50"},
                              {"date", kTime},
                              {"notes", "rice"},
                              {"bill", ""},
                              {"ref", ""},
                              {"source", "Stock"},
                              {"created_at", kTime},
                              {"updated_at", kTime},
                              {"stock_images_count", 2}},
                  changes);
}

// The business of this device (server id 11) and one of another layout whose
// record path was never written (server id 12).
void addBusinesses()
{
    // 'Shop' goes in first and becomes local id 1, the bId of the stored items and the business
    // that forRoad() fixes.
    SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                   "('Shop', 'B1', 11), ('Old', NULL, 12)"),
                    {});
}

// The item equal to item(): unsynced and edited, with a local photo file.
void addItem(bool deleted)
{
    // isSynced 0 and isEdited 1 are the opposite of what a merge writes, so a copy that was left
    // alone can be told from one that was merged.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Items (bId, name, unit, qty, costPrice, sellingPrice, fbId, "
                       "local_path, storage_path, serverId, offlineId, isSynced, isEdited, "
                       "isDeleted, created_at, updated_at) VALUES (1, 'Rice', 'kg', 12, 100, 120, "
                       "?, 'photo.jpg', '', 21, ?, 0, 1, ?, ?, ?)"),
        {kItemPath, kOffline, deleted ? 1 : 0, kTime, kTime});
}

// The move equal to move(), made in the cash book, with 3 photos on the server.
void addMove(bool deleted)
{
    // itemId 1 is the row of addItem(), which has to be inserted first. Source, path and photo
    // count differ from those in move(), so the expected row shows which side each value came
    // from.
    SqlExec::insert(
        QStringLiteral("INSERT INTO ItemsDetail (itemId, stockIN, stockOUT, unitPrice, amount, "
                       "subamount, entryDate, details, source, fbId, local_path, storage_path, "
                       "serverId, offlineId, isSynced, isEdited, isDeleted, ImageCount, created_at, "
                       "updated_at) VALUES (1, 5, 0, 10, 0, 50, ?, 'rice', 'CashRegister', ?, '', "
                       "'', 31, ?, 0, 1, ?, 3, ?, ?)"),
        {kTime, kItemPath + QStringLiteral("/Stock/M1"), kOffline, deleted ? 1 : 0, kTime, kTime});
}

// The roads that fix the business: the downloads of business 1.
MergeSupport::Context forRoad(int road)
{
    // DEV1 is this device: a record whose device_id is DEV1 counts as its own.
    MergeSupport::Context c = context(road, QStringLiteral("DEV1"));
    // kEvent and kFeed get no parent here, so their business must be found through the record's
    // business_id. With the parent set, a business_id of 99 still lands under business 1.
    if (road != kEvent && road != kFeed)
        c.parent = {1, QStringLiteral("B1"), 1, QStringLiteral("11")};
    return c;
}

} // namespace

// Each data row merges one record into a fresh database and compares the whole table afterwards.
// The remaining tests cover default times, a page with a broken record and the look-ups by server
// id.
class tst_MergeStock : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well, so no row sees what another one merged.
    void init()
    {
        // The old connection is closed before the environment is renewed; otherwise the next row
        // could go on working with the previous database.
        SQLHelper::closeForTesting();
        m_env.renew();
        addBusinesses();
    }
    // init() closes only what an earlier row left open, so the last row needs a close of its own.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void mergeItem_data();
    void mergeItem();
    void mergeMove_data();
    void mergeMove();
    void defaultTimesUseStorageForm();
    void brokenRecordSkippedRestCommits();
    void lookups();

private:
    TestEnv m_env;
};

void tst_MergeStock::mergeItem_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kItemColumns of every item

    // Without an fb_key, a new item's path is the business path, "/Inventory/" and the offline id.
    const QString path = QStringLiteral("B1/Inventory/") + kOffline;
    // %1 is the path and %2 the delete flag. An inserted item is synced and not edited, and its
    // local_path is NULL.
    const QString inserted =
        QStringLiteral("1|Rice|kg|12.0|100.0|120.0|%1||null|%2|1|0|21|") + kOffline;
    // %1 is the path, then come the deleted, synced and edited flags. photo.jpg in the row means
    // that the copy was not rewritten.
    const QString copy = QStringLiteral("1|Rice|kg|12.0|100.0|120.0|%1||photo.jpg|%2|%3|%4|21|")
                         + kOffline;

    // No business has server id 99; the parent from forRoad() decides.
    QTest::newRow("login: inserted under the download's business")
        << kLogin << "" << item({{"business_id", 99}}) << 1 << inserted.arg(path).arg(0);
    // A deleted record without a local copy is still stored and counted, with isDeleted 1.
    QTest::newRow("login: deleted record inserted deleted")
        << kLogin << "" << item({{"is_deleted", "1"}}) << 1 << inserted.arg(path).arg(1);
    QTest::newRow("login: own device's record is stored too")
        << kLogin << "" << item({{"device_id", "DEV1"}}) << 1 << inserted.arg(path).arg(0);
    // A missing price and an empty one both end as 0.0, and the key K9 takes the place of the
    // offline id at the end of the path.
    QTest::newRow("login: prices missing or empty are 0.0, fb_key ends the path")
        << kLogin << "" << item({{"cost_price", removed}, {"selling_price", ""}, {"fb_key", "K9"}})
        << 1
        << QStringLiteral("1|Rice|kg|12.0|0.0|0.0|B1/Inventory/K9||null|0|1|0|21|") + kOffline;

    // business_id 11 is looked up as a server id and gives local business 1, whose path B1 starts
    // the item's path.
    QTest::newRow("event: inserted under the record's business")
        << kEvent << "" << item() << 1 << inserted.arg(path).arg(0);
    // Without a parent there is nothing to fall back on: the count is 0 and the table stays empty.
    QTest::newRow("event: unknown business skipped")
        << kEvent << "" << item({{"business_id", 99}}) << 0 << QString();
    // The same record is stored on login, but the feed drops what this device sent itself.
    QTest::newRow("feed: own device's record left out")
        << kFeed << "" << item({{"device_id", "DEV1"}}) << 0 << QString();
    // The stored quantity and rates are reals: only numbers can equal them.
    const QJsonObject asNumbers{{"qty", 12}, {"cost_price", 100}, {"selling_price", 120}};
    // item() takes one set of changes, so the delete flag is laid over its result with a second
    // record() call. The copy becomes deleted, synced and unedited, while its path and photo.jpg
    // stay.
    QTest::newRow("event: equal copy takes the delete flag, keeps its photo file")
        << kEvent << "copy" << record(item(asNumbers), {{"is_deleted", "1"}}) << 1
        << copy.arg(kItemPath).arg(1).arg(1).arg(0);
    // The record has no is_deleted, which reads as not deleted and takes the flag from 1 back to
    // 0.
    QTest::newRow("feed: deleted copy restored")
        << kFeed << "deleted copy" << item(asNumbers) << 1
        << copy.arg(kItemPath).arg(0).arg(1).arg(0);
    // The text "12" does not equal the real 12.0, so the copy is rewritten with the same values.
    // The emptied local_path is what shows it.
    QTest::newRow("event: quantity and rates as texts never equal the copy")
        << kEvent << "copy" << item() << 1
        << QStringLiteral("1|Rice|kg|12.0|100.0|120.0|%1|||0|1|0|21|").arg(kItemPath) + kOffline;
    // sPath goes to storage_path and local_path is emptied, but the path keeps its I1 ending.
    QTest::newRow("event: changed copy rewritten, photo file forgotten")
        << kEvent << "copy" << item({{"name", "Basmati"}, {"sPath", "https://files/r.jpg"}}) << 1
        << QStringLiteral("1|Basmati|kg|12.0|100.0|120.0|%1|https://files/r.jpg||0|1|0|21|")
                   .arg(kItemPath)
               + kOffline;
    // The record is refused as a whole: its quantity 1 is not taken, and the copy stays unsynced
    // and edited.
    QTest::newRow("event: record without a name leaves the copy")
        << kEvent << "copy" << item({{"name", removed}, {"qty", "1"}}) << 0
        << copy.arg(kItemPath).arg(0).arg(0).arg(1);

    QTest::newRow("book download: new item under the open business")
        << kBook << "" << item({{"business_id", 99}}) << 1 << inserted.arg(path).arg(0);
    // rows() lists the whole table, so a second item would show up as another row in the text.
    QTest::newRow("full: copy found by server id is updated, not doubled")
        << kFull << "copy" << item({{"qty", "7"}}) << 1
        << QStringLiteral("1|Rice|kg|7.0|100.0|120.0|%1|||0|1|0|21|").arg(kItemPath) + kOffline;
}

void tst_MergeStock::mergeItem()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    if (!start.isEmpty())
        addItem(start == QLatin1String("deleted copy"));
    // The page holds a single record, so merged is 1 when it was taken and 0 when it was skipped.
    QCOMPARE(SQLHelper::mergeItemsPage(QJsonArray{incoming}, forRoad(road)).merged, merged);
    QCOMPARE(rows("Items", kItemColumns), expected);
    // Offline ids are kept as text, not as numbers. One "text" is enough, because the cases with
    // an expected row leave exactly one item.
    if (!expected.isEmpty())
        QCOMPARE(rows("Items", "typeof(offlineId)"), QStringLiteral("text"));
}

void tst_MergeStock::mergeMove_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kMoveColumns of every move

    // A new move's path builds on the path of its item, here B1/Inventory/I1, and ends in the
    // move's own offline id.
    const QString path = kItemPath + QStringLiteral("/Stock/") + kOffline;
    const QString copyPath = kItemPath + QStringLiteral("/Stock/M1");
    // details, link, storage path, deleted, image count
    const QString inserted =
        QStringLiteral("1|5.0|0.0|10.0|0.0|50.0|%1|Stock|") + path + QStringLiteral("|%2|%3|%4|1|0|%5");
    // The link is empty in the copy. The places stand for storage path, deleted, synced, edited
    // and image count.
    const QString copy = QStringLiteral("1|5.0|0.0|10.0|0.0|50.0|rice|CashRegister|") + copyPath
                         + QStringLiteral("||%1|%2|%3|%4|%5");

    // Notes "rice" and bill "7" are joined to "rice_bill_7" in details.
    QTest::newRow("login: insert with the bill suffix and the photo count")
        << kLogin << "" << move({{"bill", "7"}}) << 1
        << inserted.arg("rice_bill_7", "", "").arg(0).arg(2);
    // Only the first part of the link changes, from X9 to B1; the rest is kept. The link is stored
    // in local_path.
    QTest::newRow("login: link of another business moved under this one")
        << kLogin << "" << move({{"ref", "X9/Clients/P2/Transactions/4"}}) << 1
        << inserted.arg("rice", "B1/Clients/P2/Transactions/4", "").arg(0).arg(2);
    // storage_path carries the mark pDel when the record is both deleted and deleted for good.
    QTest::newRow("login: deleted for good stored deleted with pDel")
        << kLogin << "" << move({{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << inserted.arg("rice", "", "pDel").arg(1).arg(2);
    // The parent fixes the business but not the item, so an unknown inventory_id skips the move on
    // login too.
    QTest::newRow("login: unknown item skipped")
        << kLogin << "" << move({{"inventory_id", 99}}) << 0 << QString();

    // The record says 2 photos, yet an event stores -1 for a new move. With empty notes the suffix
    // stands alone.
    QTest::newRow("event: new move has no photo count, bill alone without notes")
        << kEvent << "" << move({{"notes", ""}, {"bill", "7"}}) << 1
        << inserted.arg("_bill_7", "", "").arg(0).arg(-1);
    QTest::newRow("event: pDel on a new move that is not deleted is not kept")
        << kEvent << "" << move({{"p_del", "1"}}) << 1 << inserted.arg("rice", "", "").arg(0).arg(-1);
    // The text "null" counts as no key, so the path ends in the offline id.
    QTest::newRow("feed: fb_key \"null\" gives the offline id path")
        << kFeed << "" << move({{"fb_key", "null"}}) << 1
        << inserted.arg("rice", "", "").arg(0).arg(-1);
    QTest::newRow("event: unknown item skipped")
        << kEvent << "" << move({{"inventory_id", 99}}) << 0 << QString();
    QTest::newRow("feed: own device's record left out")
        << kFeed << "" << move({{"device_id", "DEV1"}}) << 0 << QString();
    // The copy's values as their stored text forms: only these equal it.
    const QJsonObject asStored{{"stock_in", "5.0"}, {"stock_out", "0.0"}, {"unit_price", "10.0"},
                               {"amount", "0.0"}, {"subamount", "50.0"}};
    // Since the values are equal, just the flags and the pDel mark are written; the count stays 3
    // and is not replaced by the record's 2.
    QTest::newRow("event: equal copy deleted for good keeps its values and count")
        << kEvent << "copy" << record(move(asStored), {{"is_deleted", "1"}, {"p_del", "1"}}) << 1
        << copy.arg("pDel").arg(1).arg(1).arg(0).arg(3);
    QTest::newRow("event: deleted copy restored")
        << kEvent << "deleted copy" << move(asStored) << 1
        << copy.arg("").arg(0).arg(1).arg(0).arg(3);
    // "5" is not the stored text "5.0", so the move counts as changed. The row looks the same
    // afterwards except for the count, which goes from 3 to -1.
    QTest::newRow("event: quantity without the stored decimals rewrites the copy")
        << kEvent << "copy" << move() << 1 << copy.arg("").arg(0).arg(1).arg(0).arg(-1);
    // The copy's CashRegister wins over the record's Stock, and the path still ends in M1; the new
    // subamount 60 is taken.
    QTest::newRow("event: changed copy rewritten; item, source and path stay")
        << kEvent << "copy" << move({{"subamount", "60"}}) << 1
        << QStringLiteral("1|5.0|0.0|10.0|0.0|60.0|rice|CashRegister|") + copyPath
               + QStringLiteral("|||0|1|0|-1");
    // A null stock_in refuses the whole record, so subamount 60 is not taken and the flags and the
    // count stay.
    QTest::newRow("event: record without quantities leaves the copy")
        << kEvent << "copy" << move({{"stock_in", QJsonValue::Null}, {"subamount", "60"}}) << 0
        << copy.arg("").arg(0).arg(0).arg(1).arg(3);

    // Here the record's count is used, 2 in place of 3, where an event would write -1.
    QTest::newRow("book download: another photo count rewrites the copy")
        << kBook << "copy" << move() << 1 << copy.arg("").arg(0).arg(1).arg(0).arg(2);
    QTest::newRow("full: count that is not a number reads -1")
        << kFull << "" << move({{"stock_images_count", "x"}}) << 1
        << inserted.arg("rice", "", "").arg(0).arg(-1);
}

void tst_MergeStock::mergeMove()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // The item may be deleted: its moves are still taken.
    addItem(true);
    // The move goes in after its item, because its itemId points to that row.
    if (!start.isEmpty())
        addMove(start == QLatin1String("deleted copy"));
    QCOMPARE(SQLHelper::mergeStockPage(QJsonArray{incoming}, forRoad(road)).merged, merged);
    QCOMPARE(rows("ItemsDetail", kMoveColumns), expected);
}

// Records without times get one in storage form, and the times left out of one record all get the
// same text.
void tst_MergeStock::defaultTimesUseStorageForm()
{
    addItem(false);
    QCOMPARE(SQLHelper::mergeItemsPage(
                 QJsonArray{item({{"id", 22}, {"created_at", removed}, {"updated_at", removed}})},
                 forRoad(kLogin)).merged,
             1);
    // addItem() made row 1, so the record with server id 22 is row 2.
    const QStringList itemTimes = rows("Items", "created_at, updated_at", "id = 2").split('|');
    QVERIFY2(isStorageTime(itemTimes.first()), qPrintable(itemTimes.first()));
    QCOMPARE(itemTimes.last(), itemTimes.first());

    // The two moves share an offline id but have different server ids, so they become two rows, in
    // the order of the page.
    QCOMPARE(SQLHelper::mergeStockPage(
                 QJsonArray{move({{"date", removed}, {"created_at", removed}, {"updated_at", removed}}),
                            move({{"id", 32}, {"date", "2020-01-02 03:04:05"}})},
                 forRoad(kEvent)).merged,
             2);
    const QStringList moveTimes =
        rows("ItemsDetail", "entryDate, created_at, updated_at", "id = 1").split('|');
    QVERIFY2(isStorageTime(moveTimes.first()), qPrintable(moveTimes.first()));
    // The list holds the first time three times: entry, creation and change time have to be equal.
    QCOMPARE(moveTimes, QStringList(3, moveTimes.first()));
    // A time the record gives is kept as it is.
    QCOMPARE(rows("ItemsDetail", "entryDate, created_at", "id = 2"),
             QStringLiteral("2020-01-02 03:04:05|") + kTime);
}

// The broken record stands between two good ones, so the test shows that neither the one before it
// nor the one after it is lost.
void tst_MergeStock::brokenRecordSkippedRestCommits()
{
    // An item row without a record path cannot take moves.
    addItem(false);
    SqlExec::insert(QStringLiteral("INSERT INTO Items (bId, name, serverId, created_at, updated_at) "
                                   "VALUES (1, 'Sugar', 22, ?, ?)"),
                    {kTime, kTime});

    // The expected warning has to be announced before the call. Qt Test also fails the test if it
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 23$"));
    // An array where the unit's text belongs breaks record 23.
    const QJsonArray items = {item({{"id", 24}}), item({{"id", 23}, {"unit", QJsonArray{}}}),
                              item({{"id", 25}})};
    QCOMPARE(SQLHelper::mergeItemsPage(items, forRoad(kFull)).merged, 2);
    // 21 and 22 were there before; 24 and 25 were added although they share the offline id of 21.
    QCOMPARE(rows("Items", "serverId"), QStringLiteral("21;22;24;25"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("record skipped, id 32$"));
    // Move 32 names item 22, the row above that has no path to build the move's own path on.
    const QJsonArray moves = {move(), move({{"id", 32}, {"inventory_id", 22}}), move({{"id", 33}})};
    QCOMPARE(SQLHelper::mergeStockPage(moves, forRoad(kEvent)).merged, 2);
    QCOMPARE(rows("ItemsDetail", "serverId"), QStringLiteral("31;33"));
}

void tst_MergeStock::lookups()
{
    addItem(false);
    // One row for each reason to be left out of the list: server id NULL, server id empty, and
    // another business. Ghee is the one that belongs in it.
    SqlExec::insert(QStringLiteral("INSERT INTO Items (bId, name, serverId, created_at, updated_at) "
                                   "VALUES (1, 'Tea', NULL, ?, ?), (1, 'Salt', '', ?, ?), "
                                   "(2, 'Oil', 29, ?, ?), (1, 'Ghee', 26, ?, ?)"),
                    {kTime, kTime, kTime, kTime, kTime, kTime, kTime, kTime});
    QCOMPARE(SQLHelper::getItemsServerIdList(1), (QList<qint64>{21, 26}));

    // An empty server id is no key: it would find the items never uploaded.
    QVERIFY(SQLHelper::getItemDataAPI(QString()).isEmpty());
    const QList<ItemModel> found = SQLHelper::getItemDataAPI(QStringLiteral("21"));
    QCOMPARE(found.size(), 1);
    // The real quantity comes back as text with its decimal, the form a move's values must have to
    // equal its copy.
    QCOMPARE(found.first().qty.toString(), QStringLiteral("12.0"));
    QCOMPARE(found.first().value.toString(), QStringLiteral("0.0"));
    QCOMPARE(found.first().fbId, kItemPath);

    // A move without a record path is not a merged move.
    SqlExec::insert(QStringLiteral("INSERT INTO ItemsDetail (itemId, entryDate, serverId, "
                                   "ImageCount, created_at, updated_at) VALUES (1, ?, 31, 4, ?, ?)"),
                    {kTime, kTime, kTime});
    QVERIFY(SQLHelper::getStockOfItemAPI(QStringLiteral("31")).isEmpty());
    // This second row has the same server id 31, but it has a record path.
    addMove(false);
    const QList<CommonModel> moves = SQLHelper::getStockOfItemAPI(QStringLiteral("31"));
    QCOMPARE(moves.size(), 1);
    // Id 2 and the count 3 show that the row without a path, id 1 with count 4, was passed over.
    QCOMPARE(moves.first().id, QStringLiteral("2"));
    QCOMPARE(moves.first().stockIN.toString(), QStringLiteral("5.0"));
    QCOMPARE(moves.first().imageCount, 3);
}

// Runs without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(tst_MergeStock)
#include "tst_merge_stock.moc"
