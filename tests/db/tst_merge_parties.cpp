// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace MergeTestRows;

namespace {

// Used for the records and for the local copies alike, so a time does not make an otherwise equal
// copy differ.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
const QString kBusinessOffline = QStringLiteral("171000000000000011");
const QString kPartyOffline = QStringLiteral("171000000000000077");
// Ends in the party's offline id, the path the tests expect for a party record without fb_key.
const QString kPartyPath = QStringLiteral("B1/Clients/") + kPartyOffline;

// Sets the order of the expected fields. In "Shop|Retail|Food|Pakistan Rupee-₨||B1|0|0|1|42" the
// e-mail is empty, the path is B1, the business is neither deleted nor synced, trxDone is 1 and
// the user is 42.
const QString kBusinessColumns = QStringLiteral(
    "name, type, category, currency, email, fb_id, isDeleted, isSynced, trxDone, user_id");
// Sets the order of the expected fields. local_path comes before storage_path here, so a row that
// ends in "photo.jpg|" has a local file and an empty link.
const QString kPartyColumns = QStringLiteral(
    "type, name, phone, amount, notification, fb_id, isDeleted, isSynced, local_path, "
    "storage_path");

// A server record with the content that addBusinessCopy() stores. It has no fb_key and no email
// key; a test that needs one adds it.
QJsonObject business(const QJsonObject &changes = {})
{
    // Signed by another device: the change roads skip unsigned records.
    return record(QJsonObject{{"id", 11},
                              {"device_id", "DEV2"},
                              {"offline_id", kBusinessOffline},
                              {"name", "Shop"},
                              {"phone", "923001234567"},
                              {"address", "Main road"},
                              {"type", "Retail"},
                              {"typeValue", ""},
                              {"cat", "Food"},
                              {"catValue", ""},
                              {"currency", "Pakistan Rupee-₨"},
                              {"sPath", ""},
                              {"city", "Lahore"},
                              {"gender", "male"},
                              {"owner", "Sana"},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// The local copy of business(): unsynced, as a local edit would leave it.
void addBusinessCopy(bool deleted)
{
    // The path B1 differs on purpose from the offline id that business() would give as a path, so
    // an expected row shows whether the merge kept the old path or wrote a new one. trxDone is not
    // set here; the tests read it as 1.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Business (user_id, name, phone, address, type, category, "
                       "currency, storage_path, fb_id, created_at, updated_at, city, gender, "
                       "owner_name, email, serverId, offlineId, isDeleted, isSynced, isEdited) "
                       "VALUES (42, 'Shop', '923001234567', 'Main road', 'Retail', 'Food', "
                       "'Pakistan Rupee-₨', '', 'B1', ?, ?, 'Lahore', 'male', 'Sana', '', 11, ?, "
                       "?, 0, 1)"),
        {kTime, kTime, kBusinessOffline, deleted ? 1 : 0});
}

// business_id 11 is the serverId of addBusinessCopy(). The phone and its dial code come apart and
// are stored joined: 92 and 03001234567 become 92-3001234567, without the leading 0.
QJsonObject party(const QJsonObject &changes = {})
{
    return record(QJsonObject{{"id", 77},
                              {"device_id", "DEV2"},
                              {"offline_id", kPartyOffline},
                              {"business_id", 11},
                              {"type", "0"},
                              {"name", "Ali"},
                              {"phone", "03001234567"},
                              {"country_code", "92"},
                              {"phone2", ""},
                              {"code2", ""},
                              {"cnic", ""},
                              {"amount", "Rs.10"},
                              {"subamount", ""},
                              {"paydate", ""},
                              {"sPath", ""},
                              {"notifications", "1"},
                              {"house", "12"},
                              {"city", "Lahore"},
                              {"created_at", kTime},
                              {"updated_at", kTime}},
                  changes);
}

// The exact text expected in the status column, with one space of indent and the keys in this
// order. The values are put in as they are, so a caller has to escape quotes itself.
QString addressOf(const QString &flat, const QString &city)
{
    // arg() with both texts at once fills them in one pass, so a percent sign in the first is not
    // taken for a marker of the second.
    return QStringLiteral("{\n \"flat\": \"%1\",\n \"landmark\": \"\",\n \"pincode\": \"\",\n"
                          " \"city\": \"%2\",\n \"state\": \"\"\n}")
        .arg(flat, city);
}

// The local copy of party(), unsynced, with a photo file on the device.
void addPartyCopy(bool deleted)
{
    // Phone and address are written in the form the merge gives them, not as party() sends them.
    // If one differed, the copy would not be equal and the full road would overwrite it instead of
    // only taking the delete flag.
    SqlExec::insert(
        QStringLiteral("INSERT INTO Clients (business_id, type, name, phone, phone2, cnic, status, "
                       "amount, subamount, paydate, notification, fb_id, storage_path, local_path, "
                       "created_at, updated_at, serverId, offlineId, isDeleted, isSynced, isEdited) "
                       "VALUES (1, 0, 'Ali', '92-3001234567', '', '', ?, 'Rs.10', '', '', '1', ?, "
                       "'', 'photo.jpg', ?, ?, 77, ?, ?, 0, 1)"),
        {addressOf("12", "Lahore"), kPartyPath, kTime, kTime, kPartyOffline, deleted ? 1 : 0});
}

// The device is DEV1, so the DEV2 records of business() and party() count as changes made
// elsewhere.
MergeSupport::Context pageContext(int road)
{
    MergeSupport::Context c = context(road, QStringLiteral("DEV1"));
    // The downloads of one business name it; the change roads look it up.
    c.parent.id = 1;
    // Matches the row that addBusinessCopy() stores, which has path B1 and becomes row 1 of an
    // empty table. Paths of new parties start with it.
    c.parent.fbId = QStringLiteral("B1");
    c.parent.businessId = 1;
    return c;
}

} // namespace

// Tests the merge of businesses and their parties. Each test and data row starts with an empty
// database; unlike the ledger tests, init() adds no rows, so a test stores the business it needs
// by itself.
class tst_MergeParties : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Closed first, so that the environment is not renewed under a database that is still
        // open.
        SQLHelper::closeForTesting();
        m_env.renew();
        // The user that new businesses are stored under: the 42 at the end of the expected rows.
        // addBusinessCopy() writes the same number.
        Session::userId = 42;
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void mergeBusiness_data();
    void mergeBusiness();
    void businessLookupSplitsTypeAndCategory();

    void mergeClient_data();
    void mergeClient();
    void hostilePartySkippedNextLands_data();
    void hostilePartySkippedNextLands();
    void partyAddressIsIndentedJson();
    void partyLookups();
    void defaultTimesUseStorageForm();

private:
    TestEnv m_env;
};

// Each row merges one business on one road, from an empty table or one copy, and compares the
// reported count and the whole table.
void tst_MergeParties::mergeBusiness_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kBusinessColumns of every business

    // The copy as addBusinessCopy() leaves it, with path B1 and isSynced 0.
    const QString copy = QStringLiteral("Shop|Retail|Food|Pakistan Rupee-₨||B1|0|0|1|42");
    // %1 is filled with the offline id as path and %2 stays open for the delete flag, so
    // login.arg(1) is the deleted form. The fields after it are isSynced 1 and trxDone 0.
    const QString login = QStringLiteral("Shop|Retail|Food|Pakistan Rupee-₨||%1|%2|1|0|42")
                              .arg(kBusinessOffline);

    QTest::newRow("login: offline id as record path, books not downloaded")
        << kLogin << "" << business() << 1 << login.arg(0);
    QTest::newRow("login: deleted business stored deleted")
        << kLogin << "" << business({{"is_deleted", "1"}}) << 1 << login.arg(1);
    // A part and its value are joined with a hyphen: Retail and Grocery give Retail-Grocery. With
    // an empty value, as in the rows above, no hyphen is added.
    QTest::newRow("login: fb_key is the record path, type and category joined")
        << kLogin << "" << business({{"fb_key", "BK"}, {"typeValue", "Grocery"}, {"catValue", "Tea"}})
        << 1 << QStringLiteral("Shop|Retail-Grocery|Food-Tea|Pakistan Rupee-₨||BK|0|1|0|42");
    // The default is the same text that business() sends, so the expected row does not change.
    QTest::newRow("login: missing currency gets the default")
        << kLogin << "" << business({{"currency", removed}}) << 1 << login.arg(0);
    QTest::newRow("login: without a name skipped")
        << kLogin << "" << business({{"name", ""}}) << 0 << QString();

    // This road is given type_value, category and cat_value where the login case has typeValue,
    // cat and catValue. `cat` is taken out, so Cafe can come only from `category`. trxDone is 1
    // here and 0 at login.
    QTest::newRow("list refresh: second key set, books count as downloaded")
        << kBook << ""
        << business({{"type_value", "Grocery"}, {"category", "Cafe"}, {"cat_value", "Tea"},
                     {"cat", removed}, {"email", "a@b.pk"}})
        << 1
        << QStringLiteral("Shop|Retail-Grocery|Cafe-Tea|Pakistan Rupee-₨|a@b.pk|%1|0|1|1|42")
               .arg(kBusinessOffline);
    // Only isDeleted changes. The path stays B1 although the record would lead to the offline id,
    // and isSynced stays 0.
    QTest::newRow("full: equal copy only takes the delete flag")
        << kFull << "copy" << business({{"is_deleted", "1"}}) << 1
        << QStringLiteral("Shop|Retail|Food|Pakistan Rupee-₨||B1|1|0|1|42");
    // The name is taken from the record, while path B1 and isSynced 0 stay as the copy had them.
    QTest::newRow("full: copy that differs is overwritten, sync flags kept")
        << kFull << "copy" << business({{"name", "Shop 2"}}) << 1
        << QStringLiteral("Shop 2|Retail|Food|Pakistan Rupee-₨||B1|0|0|1|42");
    // The e-mail goes from empty to the one in the record; the path stays B1 and the copy stays
    // unsynced.
    QTest::newRow("feed: copy found by server id, e-mail from the record")
        << kFeed << "copy" << business({{"category", "Food"}, {"email", "a@b.pk"}}) << 1
        << QStringLiteral("Shop|Retail|Food|Pakistan Rupee-₨|a@b.pk|B1|0|0|1|42");

    // A new business on this road is stored with trxDone 1, where the login road stores 0.
    QTest::newRow("event: new business inserted")
        << kEvent << "" << business() << 1
        << QStringLiteral("Shop|Retail|Food|Pakistan Rupee-₨||%1|0|1|1|42").arg(kBusinessOffline);
    // Here the path is rewritten too: B1 gives way to the offline id, since the record has no
    // fb_key. isDeleted and isSynced both become 1.
    QTest::newRow("event: delete marks synced, then the content by server id")
        << kEvent << "copy" << business({{"is_deleted", "1"}, {"name", "Shop 2"}}) << 1
        << QStringLiteral("Shop 2|Retail|Food|Pakistan Rupee-₨||%1|1|1|1|42").arg(kBusinessOffline);
    // Compared with the delete above, the path stays B1 and isSynced stays 0; only the delete flag
    // goes back to 0.
    QTest::newRow("event: restore of an equal copy")
        << kEvent << "deleted copy" << business() << 1 << copy;
    QTest::newRow("event: own device skipped")
        << kEvent << "" << business({{"device_id", "DEV1"}}) << 0 << QString();
    // The copy has to come out unchanged: a record that is skipped must not blank the stored name.
    QTest::newRow("event: without a name skipped")
        << kEvent << "copy" << business({{"name", removed}}) << 0 << copy;
}

void tst_MergeParties::mergeBusiness()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // The text decides the delete flag of the copy; an empty start stores none, and the record has
    // to be inserted.
    if (!start.isEmpty())
        addBusinessCopy(start == QLatin1String("deleted copy"));
    QCOMPARE(SQLHelper::mergeBusinesses(QJsonArray{incoming}, pageContext(road)).merged, merged);
    QCOMPARE(rows("Business", kBusinessColumns), expected);
}

// Type and category are stored joined and split again when read. The values here show where the
// split applies and where it does not.
void tst_MergeParties::businessLookupSplitsTypeAndCategory()
{
    SqlExec::insert(QStringLiteral("INSERT INTO Business (name, type, category, serverId) VALUES "
                                   "('Shop', 'Retail-Grocery', 'a-b-c', 11)"),
                    {});
    const QList<CommonModel> found = SQLHelper::businessDataWithServerID("11");
    QCOMPARE(found.size(), 1);
    // Retail-Grocery has two parts, and the first is given as the type.
    QCOMPARE(found.first().businessType, QStringLiteral("Retail"));
    // With three parts it is not clear which hyphen joins the two, and the text comes back whole.
    QCOMPARE(found.first().category, QStringLiteral("a-b-c"));
    QCOMPARE(found.first().gender.toString(), QString()); // NULL reads ""
    // City was left out of the insert just like gender, yet it reads as the text null and not as
    // empty.
    QCOMPARE(found.first().city.toString(), QStringLiteral("null"));
    QVERIFY(SQLHelper::businessDataWithServerId("12").isEmpty());
    // The result is the local row id as text, not the record path; an unknown server id gives an
    // empty text.
    QCOMPARE(SQLHelper::getBusinessFbIdwithBusinesId("11"), QStringLiteral("1"));
    QCOMPARE(SQLHelper::getBusinessFbIdwithBusinesId("12"), QString());
}

// Each row merges one party into the business that mergeClient() stores first, on one road, with
// or without a copy of the party.
void tst_MergeParties::mergeClient_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("start"); // "", "copy" or "deleted copy"
    QTest::addColumn<QJsonObject>("incoming");
    QTest::addColumn<int>("merged");
    QTest::addColumn<QString>("expected"); // kPartyColumns of every party

    // %2 stays open for the delete flag. A party stored new has isSynced 1 and the text null in
    // local_path, where a copy has 0 and photo.jpg.
    const QString inserted = QStringLiteral("0|Ali|92-3001234567|Rs.10|1|%1|%2|1|null|")
                                 .arg(kPartyPath);
    // After the path two markers are left, filled in order by two calls: copy.arg(1).arg(0) is
    // deleted and unsynced.
    const QString copy = QStringLiteral("0|Ali|92-3001234567|Rs.10|1|%1|%2|%3|photo.jpg|")
                             .arg(kPartyPath);

    QTest::newRow("login: customer with dial-code phone")
        << kLogin << "" << party() << 1 << inserted.arg(0);
    // The flag is sent as a number here and as the text "1" in the full and event rows; both must
    // work.
    QTest::newRow("login: deleted party stored deleted")
        << kLogin << "" << party({{"is_deleted", 1}}) << 1 << inserted.arg(1);
    // Without a dial code the leading 0 stays, as there is nothing to put in its place.
    QTest::newRow("login: phone as sent without a dial code")
        << kLogin << "" << party({{"country_code", ""}}) << 1
        << QStringLiteral("0|Ali|03001234567|Rs.10|1|%1|0|1|null|").arg(kPartyPath);
    // For type 2 the phone column holds the account and the notification column holds the title,
    // so PK12 and Ali Traders stand where the other rows have a phone number and 1.
    QTest::newRow("login: bank keeps account and title")
        << kLogin << "" << party({{"type", "2"}, {"account", "PK12"}, {"title", "Ali Traders"}})
        << 1 << QStringLiteral("2|Ali|PK12|Rs.10|Ali Traders|%1|0|1|null|").arg(kPartyPath);
    QTest::newRow("login: type that is not a number is a customer")
        << kLogin << "" << party({{"type", "x"}}) << 1 << inserted.arg(0);
    QTest::newRow("login: fb_key ends the record path")
        << kLogin << "" << party({{"fb_key", "PK"}}) << 1
        << QStringLiteral("0|Ali|92-3001234567|Rs.10|1|B1/Clients/PK|0|1|null|");

    // The record says Rs.99 but Rs.10 stays, while the name is overwritten. The event road below
    // does take the amount.
    QTest::newRow("full: copy by offline id overwritten, balance cache kept")
        << kFull << "copy" << party({{"name", "Ali Khan"}, {"amount", "Rs.99"}}) << 1
        << QStringLiteral("0|Ali Khan|92-3001234567|Rs.10|1|%1|0|0|photo.jpg|").arg(kPartyPath);
    QTest::newRow("full: equal copy only takes the delete flag")
        << kFull << "copy" << party({{"is_deleted", "1"}}) << 1 << copy.arg(1).arg(0);
    // Server id 99 is not stored, yet the party lands: on this road the owner is the business in
    // the page context, not the one the record names.
    QTest::newRow("full: new party under the business being downloaded")
        << kFull << "" << party({{"business_id", 99}}) << 1 << inserted.arg(0);

    // The two flags change together, from 0 and 0 to 1 and 1.
    QTest::newRow("event: delete marks synced")
        << kEvent << "copy" << party({{"is_deleted", "1"}}) << 1 << copy.arg(1).arg(1);
    // isDeleted goes from 1 to 0, but isSynced is still the 0 of the copy.
    QTest::newRow("event: restore leaves the sync flag")
        << kEvent << "deleted copy" << party() << 1 << copy.arg(0).arg(0);
    // photo.jpg belongs to the old picture. When the link changes, local_path is emptied, so the
    // old file is not shown for the new link.
    QTest::newRow("event: new photo forgets the local file")
        << kEvent << "copy" << party({{"sPath", "https://files/p.jpg"}}) << 1
        << QStringLiteral("0|Ali|92-3001234567|Rs.10|1|%1|0|0||https://files/p.jpg").arg(kPartyPath);
    QTest::newRow("event: balance cache taken from the record")
        << kEvent << "copy" << party({{"amount", "Rs.99"}}) << 1
        << QStringLiteral("0|Ali|92-3001234567|Rs.99|1|%1|0|0|photo.jpg|").arg(kPartyPath);
    // The party is found by itself, so its unknown business does not matter: the name changes and
    // the stored row stays with its owner.
    QTest::newRow("event: party of an unknown business is updated when here")
        << kEvent << "copy" << party({{"business_id", 99}, {"name", "Ali Khan"}}) << 1
        << QStringLiteral("0|Ali Khan|92-3001234567|Rs.10|1|%1|0|0|photo.jpg|").arg(kPartyPath);
    // With no copy there is no owner to fall back on, so nothing is stored. This road does not use
    // the business of the context, as the full road does.
    QTest::newRow("event: new party of an unknown business dropped")
        << kEvent << "" << party({{"business_id", 99}}) << 0 << QString();
    QTest::newRow("feed: new party found its business by server id")
        << kFeed << "" << party() << 1 << inserted.arg(0);
}

void tst_MergeParties::mergeClient()
{
    QFETCH(int, road);
    QFETCH(QString, start);
    QFETCH(QJsonObject, incoming);
    QFETCH(int, merged);
    QFETCH(QString, expected);

    // Stored before the party, because it must be row 1: addPartyCopy() and pageContext() both
    // name the business by that id.
    addBusinessCopy(false);
    if (!start.isEmpty())
        addPartyCopy(start == QLatin1String("deleted copy"));
    QCOMPARE(SQLHelper::mergeClients(QJsonArray{incoming}, pageContext(road)).merged, merged);
    QCOMPARE(rows("Clients", kPartyColumns), expected);
}

// `merged` is 1 where only the second party lands and 2 where both do. The test also uses it to
// decide whether a message is expected. Six values on three roads and three single rows make 21.
void tst_MergeParties::hostilePartySkippedNextLands_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<int>("merged");

    const QList<std::pair<const char *, int>> roads = {
        {"login", kLogin}, {"event", kEvent}, {"full", kFull}};
    // 50 * 1024 * 1024 is 52,428,800 characters, about 100 MB in memory as UTF-16, so this runs on
    // one road only.
    QTest::newRow("login: name of 50 MB")
        << kLogin << QJsonObject{{"name", QString(50 * 1024 * 1024, u'x')}} << 1;
    for (const auto &[road, roadId] : roads) {
        QTest::addRow("%s: name beyond the longest text", road)
            << roadId << QJsonObject{{"name", QString(MergeSupport::kLongestText + 1, u'x')}} << 1;
        // A missing key and an explicit null are two cases in JSON, so each has its own row.
        // Neither gives a name.
        QTest::addRow("%s: no name", road) << roadId << QJsonObject{{"name", removed}} << 1;
        QTest::addRow("%s: null name", road) << roadId << QJsonObject{{"name", QJsonValue()}} << 1;
        QTest::addRow("%s: name that is an object", road)
            << roadId << QJsonObject{{"name", QJsonObject{{"a", "b"}}}} << 1;
        QTest::addRow("%s: negative id", road) << roadId << QJsonObject{{"id", -5}} << 1;
        // 1e19 is above 2^63 - 1, about 9.22e18, so it has no signed 64-bit form.
        QTest::addRow("%s: business id beyond 64 bits", road)
            << roadId << QJsonObject{{"business_id", 1e19}} << 1;
    }
    // A key a party may lack is stored empty.
    QTest::newRow("login: no second phone") << kLogin << QJsonObject{{"phone2", removed}} << 2;
    // Unlike the name, this key may be missing: the party is accepted and both records are merged.
    QTest::newRow("login: no identity number") << kLogin << QJsonObject{{"cnic", removed}} << 2;
}

// A party the gate refuses is logged and skipped; the next one lands.
void tst_MergeParties::hostilePartySkippedNextLands()
{
    QFETCH(int, road);
    QFETCH(QJsonObject, changes);
    QFETCH(int, merged);
    addBusinessCopy(false);

    // Expected only for a refused party. In the rows with two merged parties no message comes, and
    // waiting for one would fail the test.
    if (merged == 1)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record refused, id ")));
    // Offline ids 601 and 602 keep the two records apart; with the default of party() both would
    // name the same party.
    changes.insert(QStringLiteral("offline_id"), QStringLiteral("601"));
    // The row with id -5 keeps its id. The others get 501, which the last check looks for.
    if (!changes.contains(QStringLiteral("id")))
        changes.insert(QStringLiteral("id"), 501);
    const QJsonArray page{party(changes),
                          party({{"id", 502}, {"offline_id", "602"}, {"name", "Babar"}})};
    const MergeSupport::PageResult result = SQLHelper::mergeClients(page, pageContext(road));
    QVERIFY(result.committed);
    QCOMPARE(result.merged, merged);
    // The name Babar differs from the Ali of party(), so it proves that the second record was
    // stored with its own values.
    QCOMPARE(rows("Clients", "name", "serverId = 502"), QStringLiteral("Babar"));
    QCOMPARE(count("Clients"), qint64(merged));
    // In SQL, joining with || gives NULL if either side is NULL, so an empty result shows that
    // both columns hold an empty text. The count above has already shown that the row exists.
    if (merged == 2)
        QCOMPARE(rows("Clients", "phone2 || cnic", "serverId = 501"), QString());
}

// For an ordinary party `house` and `city` are packed into JSON in the status column. A party of
// type 2 has its plain `address` stored there instead.
void tst_MergeParties::partyAddressIsIndentedJson()
{
    addBusinessCopy(false);
    // The quotes in the house name test the escaping. The second party needs another offline id so
    // as not to be taken for the first.
    const QJsonArray page = {party({{"house", "Flat \"3\""}}),
                             party({{"offline_id", "2"}, {"type", "2"}, {"address", "Mall road"}})};
    QCOMPARE(SQLHelper::mergeClients(page, pageContext(kLogin)).merged, 2);
    // The C++ text stands for Flat \"3\" with the backslashes in it, which is how JSON writes the
    // quotes.
    QCOMPARE(rows("Clients", "status", "id = 1"), addressOf("Flat \\\"3\\\"", "Lahore"));
    QCOMPARE(rows("Clients", "status", "id = 2"), QStringLiteral("Mall road"));
}

// The extra rows are near misses: one has the right offline id but no path, one has an empty
// server id, and one belongs to another business.
void tst_MergeParties::partyLookups()
{
    addBusinessCopy(false);
    addPartyCopy(false);
    SqlExec::insert(QStringLiteral("INSERT INTO Clients (business_id, serverId, offlineId) VALUES "
                                   "(1, NULL, ?), (1, '', '5'), (2, 80, '6')"),
                    {kPartyOffline});
    // For business 1 the NULL and the empty server id are left out, and 80 belongs to business 2,
    // so 77 alone remains.
    QCOMPARE(SQLHelper::getClientServerIdList("1"), QList<qint64>{77});

    // The stored path ends in the offline id, yet fbKey must be KEY: it comes from the last part
    // of the path passed in, not from the row.
    const QList<CommonModel> byServer =
        SQLHelper::clientDataWithServerId("77", QStringLiteral("B1/Clients/KEY"));
    QCOMPARE(byServer.size(), 1);
    QCOMPARE(byServer.first().fbKey, QStringLiteral("KEY"));
    QCOMPARE(byServer.first().type, 0);
    QCOMPARE(byServer.first().cnic, QString());

    // Only parties with a record path count.
    const QList<CommonModel> byOffline = SQLHelper::selectBusinessClientsAPI(kPartyOffline);
    // Two rows have this offline id; the one inserted without a path is not returned. Here fbKey
    // is the whole stored path.
    QCOMPARE(byOffline.size(), 1);
    QCOMPARE(byOffline.first().fbKey, kPartyPath);
    QCOMPARE(SQLHelper::getClientFB_ID("77"), kPartyPath);
    QCOMPARE(SQLHelper::getClientId("78"), QString());
}

// A time missing from the record is filled in by the merge in the form of stored times, for
// businesses and parties alike.
void tst_MergeParties::defaultTimesUseStorageForm()
{
    QCOMPARE(SQLHelper::mergeBusinesses(
                 QJsonArray{business({{"created_at", removed}, {"updated_at", removed}})},
                 pageContext(kLogin)).merged,
             1);
    // Has to follow the merge of the business, which becomes row 1, the owner named by the page
    // context. One time is missing and one is given, so both cases are tested on the same row.
    QCOMPARE(SQLHelper::mergeClients(QJsonArray{party({{"created_at", removed},
                                                       {"updated_at", "2020-01-02 03:04:05"}})},
                                     pageContext(kLogin)).merged,
             1);
    for (const QString &time : rows("Business", "created_at, updated_at").split(u'|'))
        QVERIFY2(isStorageTime(time), qPrintable(time));
    QVERIFY(isStorageTime(rows("Clients", "created_at")));
    // The given time stays as sent, although created_at beside it was filled in.
    QCOMPARE(rows("Clients", "updated_at"), QStringLiteral("2020-01-02 03:04:05"));
}

// This source has a main() of its own, so it is built as a separate program from the ledger tests.
QTEST_GUILESS_MAIN(tst_MergeParties)
#include "tst_merge_parties.moc"
