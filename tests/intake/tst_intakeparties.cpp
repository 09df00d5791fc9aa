// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Businesses and parties arriving by the live road, the change feed and the
// re-download, fed through each road's own function.
#include "goldenroads.h"

using namespace GoldenRoads;

namespace {

// One fixed time serves as created_at and updated_at in the sent records and the stored
// businesses, so no case here differs from the stored row by its time alone.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// Default live record of the shop with server id 11, signed by another device. A case passes only
// the fields that matter to it. The id equals the serverId that most tests give addBusiness, so an
// unchanged record meets the stored row.
QJsonObject business(const QJsonObject &changes = {})
{
    QJsonObject record{{"id", 11},          {"offline_id", "OFFB1"}, {"fb_key", ""},
                       {"name", "Shop"},     {"phone", "923001234567"},
                       {"address", "Main road"}, {"type", "Retail"}, {"typeValue", ""},
                       {"cat", "Food"},      {"catValue", ""},
                       {"currency", "Pakistan Rupee-₨"}, {"sPath", ""},
                       {"city", "Lahore"},   {"gender", "male"}, {"owner", "Sana"},
                       {"device_id", "dev-other"}, {"is_deleted", "0"},
                       {"created_at", kTime}, {"updated_at", kTime}};
    return with(record, changes);
}

// Writes the row straight into the table, past the merge under test, and returns its local id.
// That id is not the serverId: tests need it for Session::businessId and to recognise the row in
// businessIdList. fbId fills both fb_id and offlineId, as for a business whose key is its offline
// id.
qint64 addBusiness(qint64 serverId, const QString &fbId)
{
    return IntakeFixture::insert(QStringLiteral("Business"),
                                 {{"user_id", 77}, {"name", "Shop"}, {"serverId", serverId},
                                  {"fb_id", fbId}, {"offlineId", fbId}, {"isSynced", 1},
                                  {"isDeleted", 0}, {"created_at", kTime}, {"updated_at", kTime}});
}

// Default party record. Its business_id is a server id, so a business with serverId 11 must be
// stored before a road can place the party.
QJsonObject party(const QJsonObject &changes = {})
{
    QJsonObject record{{"id", 21}, {"offline_id", "OFFP1"}, {"business_id", 11},
                       {"device_id", "dev-other"}, {"name", "Ali"}, {"phone", "03001234567"},
                       {"country_code", "+92"}, {"phone2", ""}, {"type", 0}, {"cnic", ""},
                       {"amount", ""}, {"subamount", ""}, {"paydate", ""},
                       {"notifications", ""}, {"sPath", ""},
                       {"created_at", kTime}, {"updated_at", kTime}};
    return with(record, changes);
}

} // namespace

// The golden cases check the rows a road leaves in the table. The other tests check what a merge
// does besides: the bus message, the saved name and currency of the current business, and the list
// of re-downloaded businesses.
class tst_IntakeParties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    // Qt Test runs this before each data row too, so a case never meets rows left by the one
    // before it.
    void init() { QVERIFY(f.renew()); }
    void cleanup() { f.finish(); }

    void golden_data() { addCases({QStringLiteral("Business"), QStringLiteral("Clients")}); }
    void golden();
    void clientEventOncePerBatch_data();
    void clientEventOncePerBatch();
    void currentBusinessRefreshed_data();
    void currentBusinessRefreshed();
    void redownloadListsItsBusinesses();
    void emptyRedownloadTouchesNothing();

private:
    IntakeFixture f;
};

void tst_IntakeParties::golden()
{
    QFETCH(QString, table);
    QFETCH(QString, road);
    QFETCH(int, index);
    // The data row carries only an index, so the case is looked up again with the same table and
    // road it was counted under.
    const IntakeFixture::GoldenCase c = IntakeFixture::goldenCases(table, road).at(index);
    // The starting rows must be in place before the road runs, because the merge result depends on
    // what is already stored.
    IntakeFixture::insertStart(c.start);
    // The live road takes its records wrapped by payload(), as an event brings them. The feed and
    // the re-download take the bare array.
    if (road == QLatin1String("A")) {
        QCoro::waitFor(table == QLatin1String("Business")
                           ? ParentClass::checkBusinessSocket(payload(c.records))
                           : ParentClass::checkClientSocket(payload(c.records)));
    } else if (road == QLatin1String("B")) {
        QCoro::waitFor(table == QLatin1String("Business") ? AllData::feedBusinesses(c.records)
                                                          : AllData::checkClientSocket(c.records));
    } else {
        listBusinesses();
        QCoro::waitFor(table == QLatin1String("Business") ? AllData::saveBusines(c.records)
                                                          : AllData::saveClients(c.records));
    }
    // An empty text means the stored rows match; otherwise the text itself becomes the failure
    // message.
    const QString difference = IntakeFixture::compareRows(c.expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_IntakeParties::clientEventOncePerBatch_data()
{
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<bool>("multiDevice");
    QTest::addColumn<int>("messages");
    const QJsonObject own = party({{"device_id", IntakeFixture::kDeviceId}});
    // Party 21 is already stored by the test and 22 is new, yet one message is expected: the count
    // goes by batch, not by record.
    QTest::newRow("two of another device, one message")
        << QJsonArray{party(), party({{"id", 22}, {"offline_id", "OFFP2"}})} << true << 1;
    // The stored party equals the record: nothing is written, the list still reloads.
    QTest::newRow("unchanged party") << QJsonArray{party()} << true << 1;
    // One name is an object and business 99 is not stored, but both records come from another
    // device, so the batch still gives its one message.
    QTest::newRow("a broken record and one of an unknown business")
        << QJsonArray{party({{"name", QJsonObject{{"x", 1}}}}), party({{"id", 23}, {"business_id", 99}})}
        << true << 1;
    QTest::newRow("only this device's") << QJsonArray{own} << true << 0;
    // QJsonValue() is a JSON null: a record that names no device counts no more than this device's
    // own.
    QTest::newRow("unsigned") << QJsonArray{party({{"device_id", QJsonValue()}})} << true << 0;
    // The same batch as the unchanged party, which gives 1; only multiDevice differs, and it alone
    // silences the message.
    QTest::newRow("single device") << QJsonArray{party()} << false << 0;
    QTest::newRow("empty") << QJsonArray{} << true << 0;
}

void tst_IntakeParties::clientEventOncePerBatch()
{
    QFETCH(QJsonArray, records);
    QFETCH(bool, multiDevice);
    QFETCH(int, messages);
    addBusiness(11, QStringLiteral("OFFB1"));
    // Seeds the party through the road itself, so that a later party() meets a stored row equal to
    // it. The business has to come first, as the party refers to server id 11.
    QCoro::waitFor(ParentClass::checkClientSocket(payload(QJsonArray{party()})));
    Session::multiDevice = multiDevice;
    // Created after the seeding merge and before the one under test, because only the second
    // merge's messages are to be counted.
    BusCount bus(QStringLiteral("clientEvent"), QStringLiteral("newClient"));
    QCoro::waitFor(ParentClass::checkClientSocket(payload(records)));
    QCOMPARE(bus.settled(), messages);
}

void tst_IntakeParties::currentBusinessRefreshed_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("prefix");
    // The symbol is the part after the dash: "United States Dollar-$" is saved as "$", and the
    // prefix becomes "$ " with a space.
    const QJsonObject dollar = business({{"name", "Shop 2"}, {"currency", "United States Dollar-$"}});
    QTest::newRow("live, dollar") << "A" << dollar << "Shop 2" << "$" << "$ ";
    QTest::newRow("re-download, dollar") << "C" << dollar << "Shop 2" << "$" << "$ ";
    // The rupee is the case where symbol and prefix differ: "₨" is saved, while the prefix is "Rs
    // ".
    QTest::newRow("live, rupee") << "A" << business({{"name", "Shop 2"}}) << "Shop 2" << "₨" << "Rs ";
    // A null currency does not keep the old euro; it ends at the rupee values, the same as the row
    // above.
    QTest::newRow("live, no currency")
        << "A" << business({{"name", "Shop 2"}, {"currency", QJsonValue()}}) << "Shop 2" << "₨" << "Rs ";
    // The feed leaves the session's business alone.
    QTest::newRow("feed") << "B" << dollar << "Old" << "€" << "€ ";
    // Server id 12 is not the session's business, so its name and currency must not reach the
    // saved ones.
    QTest::newRow("another business")
        << "A" << business({{"id", 12}, {"offline_id", "OFFB2"}, {"name", "Other"}}) << "Old" << "€" << "€ ";
    QTest::newRow("this device's record")
        << "A" << business({{"name", "Shop 2"}, {"device_id", IntakeFixture::kDeviceId}}) << "Old" << "€"
        << "€ ";
}

void tst_IntakeParties::currentBusinessRefreshed()
{
    QFETCH(QString, road);
    QFETCH(QJsonObject, record);
    QFETCH(QString, username);
    QFETCH(QString, currency);
    QFETCH(QString, prefix);
    // The session holds the local row id as text, while the incoming record carries server id 11.
    // The refresh therefore depends on the road tying the record to this stored row.
    Session::businessId = QString::number(addBusiness(11, QStringLiteral("OFFB1")));
    // "Old" and the euro appear in no incoming record, so a value left alone can be told from one
    // that was refreshed.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Old"));
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("€"));
    Session::currencyPrefix = QStringLiteral("€ ");
    if (road == QLatin1String("A"))
        QCoro::waitFor(ParentClass::checkBusinessSocket(payload(QJsonArray{record})));
    else if (road == QLatin1String("B"))
        QCoro::waitFor(AllData::feedBusinesses(QJsonArray{record}));
    else
        QCoro::waitFor(AllData::saveBusines(QJsonArray{record}));
    // Name, symbol and prefix are held in separate places, two in the saved preferences and one in
    // the session, so each is compared on its own.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), username);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), currency);
    QCOMPARE(Session::currencyPrefix, prefix);
}

// Of five records two are listed: the new business 13 and the stored 11. The empty name, the
// missing id and the broken name are neither stored nor listed. The last record is listed although
// it bears this device's id, which the live road would pass over.
void tst_IntakeParties::redownloadListsItsBusinesses()
{
    const qint64 stored = addBusiness(11, QStringLiteral("OFFB1"));
    const QJsonArray records{
        business({{"id", 13}, {"offline_id", "OFFB3"}, {"fb_key", "KEY3"}, {"name", "Third"}}),
        business({{"id", 14}, {"name", ""}}),
        business({{"id", QJsonValue()}, {"offline_id", "OFFB5"}, {"name", "No id"}}),
        business({{"id", 15}, {"name", QJsonArray{1}}}), // broken
        business({{"device_id", IntakeFixture::kDeviceId}}), // no device test here
    };
    QCoro::waitFor(AllData::saveBusines(records));
    // The stored business was inserted first, so the new one is the second row here but the first
    // entry of the list.
    const auto inserted = IntakeFixture::rows(QStringLiteral("Business"));
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(AllData::businessIdList.size(), 2);
    // In the answer's order: the new business first, then the stored one.
    QCOMPARE(AllData::businessIdList.at(0).id, TextForm::ofSql(inserted.at(1).value("id")));
    // value_or turns a missing server id into an empty text, which fails the comparison.
    QCOMPARE(AllData::businessIdList.at(0).serverId.value_or(QString()), QStringLiteral("13"));
    QCOMPARE(AllData::businessIdList.at(0).fbId, QStringLiteral("KEY3"));
    QCOMPARE(AllData::businessIdList.at(1).id, QString::number(stored));
    QCOMPARE(AllData::businessIdList.at(1).serverId.value_or(QString()), QStringLiteral("11"));
    // The record's fb_key is empty, so the listed key is OFFB1, the value that the stored row's
    // fb_id and the record's offline_id share.
    QCOMPARE(AllData::businessIdList.at(1).fbId, QStringLiteral("OFFB1"));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("notification_null")));
}

// An empty answer still clears the list of businesses, but leaves the saved preferences as they
// were: "new" keeps its value and notification_null stays unset, whereas the test above finds it
// set.
void tst_IntakeParties::emptyRedownloadTouchesNothing()
{
    // A leftover entry, without which an empty list at the end would prove nothing.
    AllData::businessIdList.append(CommonModel());
    AppSharedPref::saveInfo(QStringLiteral("new"), QStringLiteral("x"));
    QCoro::waitFor(AllData::saveBusines(QJsonArray{}));
    QVERIFY(AllData::businessIdList.isEmpty());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("new")), QStringLiteral("x"));
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("notification_null")));
}

// Runs on a QCoreApplication, which gives the awaited coroutines an event loop without a display.
// The .moc include has to follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_IntakeParties)
#include "tst_intakeparties.moc"
