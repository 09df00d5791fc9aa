// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Ledger entries and the four books' entry photos arriving by the live road,
// the change feed and the re-download, fed through each road's own function.
#include "goldenroads.h"

using namespace GoldenRoads;

namespace {

// One fixed time for the test rows, so that a time taken from the running clock stands out.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// Starts with the fb_id of the business and ends with the party's offline id; keep the three in
// step.
const QString kPartyPath = QStringLiteral("OFFB1/Clients/OFFP1");

// One business (server id 11) with one party (server id 21).
qint64 addParty()
{
    // The insert returns the local row id. The party below refers to its business by that id, not
    // by server id 11.
    const qint64 business = IntakeFixture::insert(
        QStringLiteral("Business"), {{"user_id", 77}, {"name", "Shop"}, {"serverId", 11},
                                     {"fb_id", "OFFB1"}, {"created_at", kTime}, {"updated_at", kTime}});
    return IntakeFixture::insert(QStringLiteral("Clients"),
                                 {{"business_id", business}, {"name", "Ali"}, {"serverId", 21},
                                  {"fb_id", kPartyPath}, {"offlineId", "OFFP1"}, {"isSynced", 1},
                                  {"isDeleted", 0}, {"created_at", kTime}, {"updated_at", kTime}});
}

// A complete entry of another device for the party from addParty(). The changes go over these
// defaults, so a test names only what matters to it: entry({{"client_id", 99}}) is the same entry
// for a party that does not exist.
QJsonObject entry(const QJsonObject &changes = {})
{
    QJsonObject record{{"id", 31}, {"offline_id", "OFFT1"}, {"fb_key", ""}, {"client_id", 21},
                       {"device_id", "dev-other"}, {"amount", "500"}, {"subamount", ""},
                       {"notes", ""}, {"date", "2024-05-01"}, {"sms", 1}, {"ref", ""},
                       {"created_at", kTime}, {"updated_at", kTime}, {"is_deleted", "0"}};
    return with(record, changes);
}

// Works like entry(), for a photo of the bill with server id 51, which billPhotoMessagePerRecord()
// inserts.
QJsonObject billPhoto(const QJsonObject &changes = {})
{
    QJsonObject record{{"id", 71}, {"offline_id", "OFFI1"}, {"invoice_id", 51},
                       {"device_id", "dev-other"}, {"sPath", "https://files/a.jpg"}, {"is_deleted", "0"}};
    return with(record, changes);
}

// The book of a photo case, by the case name's first word.
QCoro::Task<> feedPhotos(const QString &road, const QString &caseName, const QJsonArray &records)
{
    // Takes the part after the last slash, then what stands before its first dash: "some/cash-new"
    // gives "cash".
    const QString book = caseName.section(u'/', -1).section(u'-', 0, 0);
    const bool live = road == QLatin1String("A");
    // On the live road the cash and entry photos are wrapped under "data", while bill and stock
    // photos go in as a bare list. The feed functions all take the bare list.
    if (book == QLatin1String("cash"))
        return live ? ParentClass::cashImagesSocket(payload(records)) : AllData::cashImagesSocket(records);
    if (book == QLatin1String("bill"))
        return live ? ParentClass::socketInvoiceImageData(records) : AllData::socketInvoiceImageData(records);
    if (book == QLatin1String("stock"))
        return live ? ParentClass::socketStockImageData(records) : AllData::socketStockImageData(records);
    // Any other first word ends up here, so a misspelt case name is fed to the entry photos rather
    // than refused.
    return live ? ParentClass::transAPI(payload(records)) : AllData::transAPIImages(records);
}

} // namespace

class tst_IntakeLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { QVERIFY(f.renew()); }
    void cleanup() { f.finish(); }

    void golden_data() { addCases({QStringLiteral("Transactions"), QStringLiteral("TransactionImages")}); }
    void golden();
    void transEventOncePerBatch_data();
    void transEventOncePerBatch();
    void billPhotoMessagePerRecord_data();
    void billPhotoMessagePerRecord();
    void undatedEntryTakesBatchTime_data();
    void undatedEntryTakesBatchTime();
    void liveBurst_data();
    void liveBurst();

private:
    IntakeFixture f;
};

void tst_IntakeLedger::golden()
{
    QFETCH(QString, table);
    QFETCH(QString, road);
    // The row carries only a position; the case itself is fetched again from the same list by
    // table and road.
    QFETCH(int, index);
    const IntakeFixture::GoldenCase c = IntakeFixture::goldenCases(table, road).at(index);
    // The start rows must be in the database before the records are fed, since the merge works
    // against them.
    IntakeFixture::insertStart(c.start);
    if (table == QLatin1String("TransactionImages")) {
        QCoro::waitFor(feedPhotos(road, c.name, c.records));
    } else if (road == QLatin1String("A")) {
        // Through the guard function, which the merge must leave clear.
        QCoro::waitFor(ParentClass::checkTrans(payload(c.records)));
        QVERIFY(!ParentClass::transGuard);
    } else if (road == QLatin1String("B")) {
        QCoro::waitFor(AllData::checkTransSocket(c.records));
    } else {
        // Called ahead of the re-download here and in undatedEntryTakesBatchTime(); the other two
        // roads do without it.
        listBusinesses();
        QCoro::waitFor(AllData::saveTransaction(c.records));
    }
    const QString difference = IntakeFixture::compareRows(c.expected);
    // The text says what differs, so a failing case prints its difference; an empty text means
    // that the rows match.
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_IntakeLedger::transEventOncePerBatch_data()
{
    // A QJsonValue and not an object, so that a row can also hold a payload that is a mere text.
    QTest::addColumn<QJsonValue>("payload");
    QTest::addColumn<bool>("multiDevice");
    QTest::addColumn<int>("messages");
    // Has an id and an offline id of its own, so it is a second entry and not an update of the
    // first.
    const QJsonObject second = entry({{"id", 32}, {"offline_id", "OFFT2"}});
    QTest::newRow("two entries, one message") << QJsonValue(payload({entry(), second})) << true << 1;
    // Found but not stored (no amounts): the ledger still reloads.
    QTest::newRow("an entry without amounts")
        << QJsonValue(payload({QJsonObject{{"id", 33}, {"client_id", 21}, {"offline_id", "X"}}})) << true << 1;
    // The text in "sms" breaks only its own record; the good one after it still causes the
    // message.
    QTest::newRow("a broken record, then a good one")
        << QJsonValue(payload({entry({{"sms", "x"}}), second})) << true << 1;
    QTest::newRow("unknown party") << QJsonValue(payload({entry({{"client_id", 99}})})) << true << 0;
    QTest::newRow("this device's")
        << QJsonValue(payload({entry({{"device_id", IntakeFixture::kDeviceId}})})) << true << 0;
    // The same entry that counts in the first row sends nothing once the session is not
    // multi-device.
    QTest::newRow("single device") << QJsonValue(payload({entry()})) << false << 0;
    QTest::newRow("empty") << QJsonValue(payload({})) << true << 0;
    QTest::newRow("no data list") << QJsonValue(QJsonObject{{"rows", QJsonArray{entry()}}}) << true << 0;
    QTest::newRow("not an object") << QJsonValue(QStringLiteral("init")) << true << 0;
}

void tst_IntakeLedger::transEventOncePerBatch()
{
    // This local name hides GoldenRoads::payload(), so the last call in this test has to spell out
    // the namespace.
    QFETCH(QJsonValue, payload);
    QFETCH(bool, multiDevice);
    QFETCH(int, messages);
    // Without the party (server id 21) each entry would be one for an unknown party and no message
    // would come.
    addParty();
    Session::multiDevice = multiDevice;
    BusCount bus(QStringLiteral("transEvent"));
    QCoro::waitFor(ParentClass::checkTrans(payload));
    QVERIFY(!ParentClass::transGuard);
    QCOMPARE(bus.settled(), messages);
    // The next event is merged, not dropped.
    QCoro::waitFor(ParentClass::checkTrans(GoldenRoads::payload({entry({{"id", 39}, {"offline_id", "OFFT9"}})})));
    // Also holds in the single-device row, where the flag is still off: it silences the message,
    // not the merge.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Transactions WHERE serverId = 39")).size(), 1);
}

void tst_IntakeLedger::billPhotoMessagePerRecord_data()
{
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<bool>("multiDevice");
    QTest::addColumn<int>("messages");
    // One message for each record, unlike the entries with one per batch. A photo whose bill is
    // unknown (99) or whose address is empty counts too, so four records give 4.
    QTest::newRow("stored, no address, deleted, unknown bill: one each")
        << QJsonArray{billPhoto(), billPhoto({{"id", 72}, {"offline_id", "OFFI2"}, {"sPath", ""}}),
                      billPhoto({{"id", 73}, {"offline_id", "OFFI3"}, {"is_deleted", "1"}}),
                      billPhoto({{"id", 74}, {"offline_id", "OFFI4"}, {"invoice_id", 99}})}
        << true << 4;
    // The second record has an object where the address should be a text, which makes it a broken
    // one.
    QTest::newRow("this device's and a broken one: none")
        << QJsonArray{billPhoto({{"device_id", IntakeFixture::kDeviceId}}),
                      billPhoto({{"id", 75}, {"sPath", QJsonObject{{"a", 1}}}})}
        << true << 0;
    QTest::newRow("single device") << QJsonArray{billPhoto()} << false << 0;
}

void tst_IntakeLedger::billPhotoMessagePerRecord()
{
    QFETCH(QJsonArray, records);
    QFETCH(bool, multiDevice);
    QFETCH(int, messages);
    // Gives billPhoto() its bill: server id 51 is found, 99 is not.
    IntakeFixture::insert(QStringLiteral("Invoice"), {{"bId", 1}, {"bill", 1}, {"entryDate", kTime},
                                                      {"serverId", 51}, {"fbId", "OFFB1/Invoices/I1"},
                                                      {"created_at", kTime}, {"updated_at", kTime}});
    Session::multiDevice = multiDevice;
    BusCount bus(QStringLiteral("InvoiceSocket"));
    QCoro::waitFor(ParentClass::socketInvoiceImageData(records));
    QCOMPARE(bus.settled(), messages);
}

void tst_IntakeLedger::undatedEntryTakesBatchTime_data()
{
    QTest::addColumn<QString>("road");
    // Tells whether the record's own creation time survives the merge.
    QTest::addColumn<bool>("createdKept");
    // The change roads date and create an undated entry at the batch's time.
    QTest::newRow("live") << "A" << false;
    QTest::newRow("feed") << "B" << false;
    QTest::newRow("re-download") << "C" << true;
}

void tst_IntakeLedger::undatedEntryTakesBatchTime()
{
    QFETCH(QString, road);
    QFETCH(bool, createdKept);
    addParty();
    // A creation time years back cannot be mistaken for the time of the batch.
    QJsonObject record = entry({{"created_at", "2020-01-02 03:04:05"}});
    // The key is taken out altogether, so this covers a missing date and not an empty one.
    record.remove(QStringLiteral("date"));
    if (road == QLatin1String("A")) {
        QCoro::waitFor(ParentClass::checkTrans(payload({record})));
    } else if (road == QLatin1String("B")) {
        QCoro::waitFor(AllData::checkTransSocket({record}));
    } else {
        listBusinesses();
        QCoro::waitFor(AllData::saveTransaction({record}));
    }
    const auto rows = IntakeFixture::rows(QStringLiteral("Transactions"));
    QCOMPARE(rows.size(), 1);
    const QString date = TextForm::ofSql(rows.first().value("date"));
    // Only the year is compared, as 2031-05-01 gives "2031". That is enough to tell the batch's
    // time from the 2020 in the record.
    QVERIFY(date.startsWith(QDate::currentDate().toString(Qt::ISODate).left(4)));
    // Compares two truth values: the re-download must keep the old time, and the other two roads
    // must not.
    QCOMPARE(TextForm::ofSql(rows.first().value("created_at")) == QLatin1String("2020-01-02 03:04:05"),
             createdKept);
    // On the change roads both columns come from one batch time, so they must be equal to the last
    // character.
    if (!createdKept)
        QCOMPARE(TextForm::ofSql(rows.first().value("created_at")), date);
}

void tst_IntakeLedger::liveBurst_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("perEvent");
    // 40 events of 5 records are 200 in all; the next row has 30 of 50, which makes 1500.
    QTest::newRow("one page of events") << 40 << 5;
    // More records than one burst page holds: several pages, still one notice.
    QTest::newRow("pages of events") << 30 << 50;
}

// Events that arrive together, as the listener hands them on (not awaited):
// every record stored in arrival order, one bus message for the burst, and a
// record the gate refuses or whose party is unknown skipped alone.
void tst_IntakeLedger::liveBurst()
{
    QFETCH(int, events);
    QFETCH(int, perEvent);
    addParty();
    Session::multiDevice = true;
    BusCount bus(QStringLiteral("transEvent"));
    QStringList expected;
    // Holds the tasks so that all events are handed over before the first one is waited for. A
    // QCoro task starts running as soon as it is called.
    std::vector<QCoro::Task<>> arriving;
    for (int e = 0; e < events; ++e) {
        QJsonArray records;
        for (int r = 0; r < perEvent; ++r) {
            // Unique and rising in arrival order: with 5 per event, record 3 of event 2 gets 1000
            // + 10 + 3 = 1013.
            const int id = 1000 + e * perEvent + r;
            QJsonObject record = entry({{"id", id}, {"offline_id", QStringLiteral("OFFB%1").arg(id)}});
            // The two bad records sit in the middle event, so good ones come before and after
            // them. With 40 events of 5 these are ids 1100 and 1101, which leaves 198 expected ids
            // out of 200.
            if (e == events / 2 && r == 0)
                record.insert(QStringLiteral("amount"), QStringLiteral("ten"));
            else if (e == events / 2 && r == 1)
                record.insert(QStringLiteral("client_id"), 99);
            else
                expected.append(QString::number(id));
            records.append(record);
        }
        arriving.push_back(ParentClass::checkTrans(payload(records)));
    }
    // No event loop has run since the first call, so a row found here would mean that an event was
    // merged by itself.
    QVERIFY2(IntakeFixture::rows(QStringLiteral("Transactions")).isEmpty(),
             "the events wait for the next turn of the event loop, to merge as one burst");
    for (QCoro::Task<> &event : arriving)
        QCoro::waitFor(std::move(event));
    QVERIFY(!ParentClass::transGuard);
    QStringList stored;
    // Ordered by the local id, which shows the order of insertion; the comparison therefore checks
    // the order as well as the set.
    for (const QVariantMap &row : SqlExec::maps(QStringLiteral("SELECT serverId FROM Transactions ORDER BY id")))
        stored.append(TextForm::ofSql(row.value(QStringLiteral("serverId"))));
    QCOMPARE(stored, expected);
    // One message for the whole burst, however many events and pages it had.
    QCOMPARE(bus.settled(), 1);
    // The next event after the burst is a burst of its own.
    QCoro::waitFor(ParentClass::checkTrans(payload({entry({{"id", 39}, {"offline_id", "OFFT9"}})})));
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Transactions WHERE serverId = 39")).size(), 1);
    // The counter runs on from the burst, so 2 means exactly one more message.
    QCOMPARE(bus.settled(), 2);
}

QTEST_GUILESS_MAIN(tst_IntakeLedger)
#include "tst_intakeledger.moc"
