// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "goldenroads.h"

#include <bustopics.h>
#include <eventbus.h>
#include <intakeroads.h>

// Items and stock moves on the three roads, through their road functions, and
// the messages the live road gives the stock screens.
class tst_IntakeStock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.start()); }
    // Each data row starts from a renewed database, which lets addShopAndItem count on local id 1
    // for its shop.
    void init() { QVERIFY(GoldenRoads::renew(m_fixture)); }
    void cleanup() { m_fixture.finish(); }

    void golden_data() { GoldenRoads::addRows({QStringLiteral("Items"), QStringLiteral("ItemsDetail")}); }
    void golden() { GoldenRoads::run(&tst_IntakeStock::runRoad); }
    void messagesPerRecord_data();
    void messagesPerRecord();
    void guardsClearedOnEveryEnd_data();
    void guardsClearedOnEveryEnd();

private:
    // Static, so that it can be passed to GoldenRoads::run, and with arguments by value, which the
    // coroutine keeps in its frame while it is suspended. Any road other than "A" or "B" is taken
    // as the re-download. It does not list the businesses itself: messagesPerRecord does that
    // before a "C" row.
    static QCoro::Task<> runRoad(QString table, QString road, QJsonArray records)
    {
        const bool items = table == QLatin1String("Items");
        if (road == QLatin1String("A")) {
            // As the guard functions leave the guards.
            ParentClass::inventoryGuard = ParentClass::stockGuard = true;
            if (items)
                co_await ParentClass::socketInventoryData(records);
            else
                co_await ParentClass::socketStockData(records);
        } else if (road == QLatin1String("B")) {
            if (items)
                co_await AllData::socketInventoryData(records);
            else
                co_await AllData::socketStockData(records);
        } else if (items) {
            co_await AllData::saveItems(records);
        } else {
            co_await AllData::saveStock(records);
        }
    }

    IntakeFixture m_fixture;
};

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// The offline id is the id as text, so records with different ids never share one. business_id 11
// is the server id of the shop from addShopAndItem; a case that wants an unknown shop overrides it
// with 99.
QJsonObject item(int id, const QJsonObject &changes = {})
{
    return GoldenRoads::with({{"id", id}, {"device_id", "dev-99"}, {"business_id", 11},
                              {"offline_id", QString::number(id)}, {"name", "Rice"}, {"created_at", kTime}},
                             changes);
}

// inventory_id 21 is the server id of the stored item Rice, so a move can be placed only after
// addShopAndItem has run.
QJsonObject move(int id, const QJsonObject &changes = {})
{
    return GoldenRoads::with({{"id", id}, {"device_id", "dev-99"}, {"inventory_id", 21},
                              {"offline_id", QString::number(id)}, {"stock_in", "5"}, {"created_at", kTime}},
                             changes);
}

// A shop (server id 11) and its item Rice (server id 21).
void addShopAndItem()
{
    // The shop goes in first: the item's bId 1 is the local id it gets in a fresh database.
    IntakeFixture::insert(QStringLiteral("Business"),
                          {{"name", "Shop"}, {"fb_id", "B1"}, {"serverId", 11}});
    IntakeFixture::insert(QStringLiteral("Items"),
                          {{"bId", 1}, {"name", "Rice"}, {"fbId", "B1/Inventory/I1"},
                           {"serverId", 21}, {"created_at", kTime}, {"updated_at", kTime}});
}

} // namespace

// Unlike the party event, which comes once per batch, these messages are counted by record. The
// same lists run on each road, so a differing count comes from the road or the device setting and
// not from the records.
void tst_IntakeStock::messagesPerRecord_data()
{
    QTest::addColumn<bool>("items");
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("multiDevice");
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<int>("messages");

    // Written, nothing to write by the rules (told all the same), this
    // device's own (not told), broken (not told).
    const QJsonArray items{item(31), item(32, {{"business_id", 99}}),
                           item(33, {{"device_id", IntakeFixture::kDeviceId}}),
                           item(34, {{"fb_key", 5}}), item(21, {{"name", ""}})};
    const QJsonArray moves{move(41), move(42, {{"inventory_id", 99}}),
                           move(43, {{"device_id", IntakeFixture::kDeviceId}}),
                           move(44, {{"notes", QJsonObject{}}})};

    // Told are 31, which is written, 32 with its unknown shop and 21 with its empty name; 33 is
    // this device's own and 34 has a number as its fb_key. That makes 3 of 5.
    QTest::newRow("items, live, several devices") << true << "A" << true << items << 3;
    // With a single device nobody is told, whatever the records hold.
    QTest::newRow("items, live, one device") << true << "A" << false << items << 0;
    // The feed and the re-download stay silent even with several devices; only the live road gives
    // these messages.
    QTest::newRow("items, feed") << true << "B" << true << items << 0;
    QTest::newRow("items, re-download") << true << "C" << true << items << 0;
    // Told are 41 and 42, the latter despite its unknown item; 43 is this device's own and the
    // notes of 44 are an object. That makes 2 of 4.
    QTest::newRow("moves, live, several devices") << false << "A" << true << moves << 2;
    QTest::newRow("moves, live, one device") << false << "A" << false << moves << 0;
    QTest::newRow("moves, feed") << false << "B" << true << moves << 0;
    QTest::newRow("moves, live, empty batch") << false << "A" << true << QJsonArray() << 0;
}

void tst_IntakeStock::messagesPerRecord()
{
    QFETCH(bool, items);
    QFETCH(QString, road);
    QFETCH(bool, multiDevice);
    QFETCH(QJsonArray, records);
    QFETCH(int, messages);

    addShopAndItem();
    // The re-download needs its businesses listed before it runs; the other roads do without.
    if (road == QLatin1String("C"))
        GoldenRoads::listBusinesses();
    Session::multiDevice = multiDevice;
    QObject owner;
    int told = 0;
    int ends = 0;
    QStringList texts;
    const QString ownTopic = items ? BusTopics::inventoryEvent : BusTopics::stockEvent;
    // Listens on both topics, not only the expected one, so that a message sent to the wrong
    // screens is noticed too.
    for (const QString &topic : {BusTopics::inventoryEvent, BusTopics::stockEvent}) {
        // The topic is captured by copy because the handler outlives the loop's temporary list;
        // the counters are captured by reference so that the test can read them.
        EventBus::subscribe(topic, &owner, [&, topic](const QString &message) {
            // The marker is sorted out before the topic check, since it is sent on both topics and
            // must not count as a message of the road.
            if (message == QLatin1String("end of test")) {
                ++ends;
                return;
            }
            // Each road tells only its own table's screens.
            QCOMPARE(topic, ownTopic);
            // A failed comparison above returns from this handler only, so a message on the wrong
            // topic fails the test and is not counted here.
            ++told;
            texts.append(message);
        });
    }
    QCoro::waitFor(runRoad(items ? QStringLiteral("Items") : QStringLiteral("ItemsDetail"), road, records));
    // The bus delivers in order: once these arrive, every message of the road has.
    EventBus::publish(BusTopics::inventoryEvent, QStringLiteral("end of test"));
    // One marker for each topic, hence the two ends awaited below. QTRY_COMPARE keeps the event
    // loop running until both have come; only then is the count final, also where it should be 0.
    EventBus::publish(BusTopics::stockEvent, QStringLiteral("end of test"));
    QTRY_COMPARE(ends, 2);
    QCOMPARE(told, messages);
    // Builds a list of as many "newEntry" texts as messages are expected: three for the live
    // items, an empty list for 0. The wording is thereby checked along with the count.
    QCOMPARE(texts, QStringList(messages, QStringLiteral("newEntry")));
}

// Each kind of record meets five ends of a batch: empty, not a list, wholly broken, merged, and
// refused by a locked database.
void tst_IntakeStock::guardsClearedOnEveryEnd_data()
{
    QTest::addColumn<bool>("items");
    // Held as a QJsonValue because one row passes a lone record where the others pass a list.
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<bool>("locked");

    for (const bool items : {true, false}) {
        const char *kind = items ? "items" : "moves";
        const QJsonObject good = items ? item(31) : move(41);
        QTest::addRow("%s: empty batch", kind) << items << QJsonValue(QJsonArray()) << false;
        QTest::addRow("%s: no data list", kind) << items << QJsonValue(good) << false;
        // A text and a number: neither is an object, so nothing in the batch can be read as a
        // record.
        QTest::addRow("%s: every record broken", kind)
            << items << QJsonValue(QJsonArray{QStringLiteral("x"), 5}) << false;
        QTest::addRow("%s: merged", kind) << items << QJsonValue(QJsonArray{good}) << false;
        QTest::addRow("%s: database locked", kind) << items << QJsonValue(QJsonArray{good}) << true;
    }
}

void tst_IntakeStock::guardsClearedOnEveryEnd()
{
    QFETCH(bool, items);
    QFETCH(QJsonValue, data);
    QFETCH(bool, locked);

    addShopAndItem();
    int told = 0;
    QObject owner;
    // Counts every message on the topic, the end marker included, which is why the locked case
    // expects 1 and not 0.
    EventBus::subscribe(items ? BusTopics::inventoryEvent : BusTopics::stockEvent, &owner,
                        [&told](const QString &) { ++told; });
    // Through the guard functions, which set the guard the merge clears.
    QVERIFY(GoldenRoads::runGuarded(items ? &ParentClass::checkInventory : &ParentClass::StockSocket,
                                    QJsonObject{{"data", data}}, locked));
    // Both guards are checked in every row, whichever of the two functions ran.
    QVERIFY(!ParentClass::inventoryGuard);
    QVERIFY(!ParentClass::stockGuard);
    // A page the database did not keep tells nobody.
    if (locked) {
        bool ended = false;
        // A second handler on the same topic; the counting one stays subscribed and sees the
        // marker as well.
        EventBus::subscribe(items ? BusTopics::inventoryEvent : BusTopics::stockEvent, &owner,
                            [&ended](const QString &message) { ended = message == QLatin1String("end"); });
        EventBus::publish(items ? BusTopics::inventoryEvent : BusTopics::stockEvent,
                          QStringLiteral("end"));
        // Waiting for the marker first gives any earlier message time to arrive, so a count of 1
        // shows that the road sent none.
        QTRY_VERIFY(ended);
        QCOMPARE(told, 1); // the end marker alone
    }
    // The next event is merged.
    const QJsonObject next = items ? item(50) : move(51);
    // Sent without the lock, even after a locked first event: the merge must work again as soon as
    // the database is free.
    QVERIFY(GoldenRoads::runGuarded(items ? &ParentClass::checkInventory : &ParentClass::StockSocket,
                                    QJsonObject{{"data", QJsonArray{next}}}, false));
    // Exactly one row: 0 would mean the event was dropped, 2 that it was stored twice.
    QCOMPARE(GoldenRoads::rowsWithServerId(items ? QStringLiteral("Items") : QStringLiteral("ItemsDetail"),
                                           next.value("id")),
             1);
}

QTEST_GUILESS_MAIN(tst_IntakeStock)
#include "tst_intakestock.moc"
