// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <devicelist.h>

#include <alldata.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <renewalsteps.h>
#include <session.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// The phone, device id and token must agree between init(), which signs the app in with them, and
// seedAccount(), which makes the service know them.
constexpr auto kPhone = "923001234567";
constexpr auto kDeviceId = "DESK0001";
constexpr auto kLoginToken = "login-77";
// Longer than the delay before a registry pass starts.
constexpr int kPassDelayBoundMs = 1000;

// The path has no leading slash, no /rtdb prefix and no .json ending. rtdb() takes it as it is; a
// scripted answer needs "/rtdb/" before it and ".json" after it.
QString devicesPath()
{
    return QStringLiteral("Users/%1/Devices").arg(QLatin1String(kPhone));
}

// Local time in the format of the nodes' date_time. A negative argument lies in the future:
// stamp(-7200) is two hours ahead.
QString stamp(qint64 secondsAgo)
{
    return QDateTime::currentDateTime().addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The other device's db is SQL on purpose of no effect: multiDeviceDecision() expects no catch-up
// for an account that is not migrated with two such devices, since the own node's db decides.
QJsonObject otherDevice(const QString &deviceId, const QString &dateTime)
{
    return {{"deviceId", deviceId}, {"date_time", dateTime}, {"db", "SQL"}, {"access", "rwd"}};
}

// Debug lines, among them the catch-up's start.
QStringList g_log;
// The handler that was installed before keepLog(); it stays null until initTestCase() has run.
QtMessageHandler g_next = nullptr;
// Debug lines are kept and not passed on, so they show up in the output just where a check prints
// them. Warnings and worse still reach the earlier handler.
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg)
        g_log.append(text);
    else if (g_next)
        g_next(type, context, text);
}

} // namespace

class tst_DeviceRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deviceListKeepsTheAnswersOrder_data();
    void deviceListKeepsTheAnswersOrder();

    void freshAccountGetsAReadOnlyNodeAndADeviceRecord();
    void emptyListGetsTheFirstNode();
    void knownAccountTakesItsRightsFromTheOwnNode();
    void twoOwnNodesTheLaterOneWins();
    void listOfOthersOnlyGetsANewNodeWithoutRights();
    void clearPrefForgetsThePreferences();
    void offlineWritesNothing();
    void unreadableListStillStampsAndSends();
    void refusedAnswerLogsItsStartOnly();
    void passLogsNoPhoneTokenOrBody();

    void activeWindowIs72Hours_data();
    void activeWindowIs72Hours();
    void multiDeviceDecision_data();
    void multiDeviceDecision();

    void deviceRecordWaitsForTheBusyFlag();
    void oneRunAtATime();
    void deviceRecordWithoutLoginIdSendsNothing();
    void deviceRecordKeepsTheLastServerId();
    void deviceRecord401RenewsAndSendsAgain();

    void catchUpStart_data();
    void catchUpStart();
    void hourlyRecheck_data();
    void hourlyRecheck();

private:
    // Called without devices, it seeds an account that has no device list at all, which differs
    // from an empty list.
    void seedAccount(const QJsonObject &devices = {});
    // One registry pass, waited for until its device record is answered.
    void runPass(int expectedRecords = 1);
    // A path that holds nothing reads as a JSON null; the tests use isNull() on the list to show
    // that no node was written.
    QJsonValue rtdb(const QString &path) { return m_service.control("GET", "/rtdb?path=" + path); }
    // Holds what arrived since the requests were last cleared, so a test that sends several
    // records sees the count add up.
    QJsonArray deviceRecords() { return m_service.requests("/v1/device/bulkCreateUpdateDevice"); }
    QJsonArray rtdbRequests(const QString &method);

    // Declared before m_service, so it is built first and destroyed last.
    TestEnv m_env;
    StandInService m_service;
};

void tst_DeviceRegistry::initTestCase()
{
    // When this fails QtTest skips all the tests, as none of them can run without the service.
    QVERIFY(m_service.start());
    g_next = qInstallMessageHandler(keepLog);
}

// The session, the running flags and the device count are static, so they would leak from one test
// into the next. Each is put back here before the test's own values go in. A failed check in here
// makes QtTest skip the test.
void tst_DeviceRegistry::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    FirebaseAuth::tearDown();
    RenewalSteps::clear();
    // Follows RenewalSteps::clear(), which would otherwise undo it.
    ParentClass::installDeviceSteps();
    TokenRenewal::resetRenewalCounts();
    // A flag left raised by an earlier test would keep this one's catch-up from starting, as the
    // "catch-up running" rows of catchUpStart() show.
    AllData::catchUpRunning = false;
    ParentClass::deviceNodeFound = false;
    ParentClass::activeDeviceCount = 0;
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    HelperFunctions::setConnectivityOverride(true);

    // The login lives in the session and in the preferences, and the code reads both. The record's
    // Bearer header follows Session::loginToken, while an empty LoginId preference stops the
    // record even with Session::userId at 77.
    Session::phone = kPhone;
    Session::userId = 77;
    Session::isMigrated = true;
    Session::loginToken = kLoginToken;
    AppSharedPref::saveInfo("idToken", "id-token");
    AppSharedPref::saveInfo("deviceId", kDeviceId);
    AppSharedPref::saveInfo("LoginId", "77");
    AppSharedPref::saveInfo("LoginToken", kLoginToken);
    AppSharedPref::saveInfo("device_login_date", "2024-05-01 10:00:00");
    // The text "null", not an empty value: the node and the device record must both turn it into
    // an empty backup_date.
    AppSharedPref::saveInfo("timeBackup", "null");
    // Comes last, so debug lines from the set-up are not counted by tests that filter the log.
    g_log.clear();
}

void tst_DeviceRegistry::cleanup()
{
    // Nothing of a pass may outlive its test.
    QTRY_VERIFY(!Session::uploadRunning);
    // The busy flag covers the device record alone; node writes may still be under way beside it.
    QVERIFY(Settle::networkIdle());
    // A failed check returns from its test at once and skips that test's own restoring lines.
    // cleanup() still runs, so the clock and the connectivity override are given back here.
    AppTimer::setManual(false);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    ParentClass::registryTimeoutMs = 600 * 1000;
    SQLHelper::closeForTesting();
}

// Runs after init() and before the pass. The service is told the same login token that the app
// holds, so requests carrying it are accepted.
void tst_DeviceRegistry::seedAccount(const QJsonObject &devices)
{
    QJsonObject account{{"phone", kPhone},
                        {"userId", 77},
                        {"loginTokens", QJsonArray{kLoginToken}},
                        {"createdAt", "2023-03-14 09:30:00"}};
    // Without a "devices" member the list is missing. emptyListGetsTheFirstNode() therefore
    // scripts "{}" instead of seeding it.
    if (!devices.isEmpty())
        account.insert("devices", devices);
    QVERIFY(m_service.control("POST", "/account", account).isObject());
    // Counts in the tests, such as the zero in offlineWritesNothing(), must begin after the
    // seeding.
    m_service.control("POST", "/requests/clear");
}

// detectDevices() returns before its pass is through, since the pass starts after a delay. The
// record's arrival is therefore polled for, then the fall of the busy flag, because the service
// sees a request before the app has handled the answer. The expected number counts from the last
// clearing of the requests, not from this call.
void tst_DeviceRegistry::runPass(int expectedRecords)
{
    QCoro::waitFor(ParentClass::detectDevices());
    QTRY_COMPARE(deviceRecords().size(), expectedRecords);
    QTRY_VERIFY(!Session::uploadRunning);
    QVERIFY(Settle::networkIdle()); // the own node's second phase runs beside the record
}

// Filters by method, so that the writes (PATCH) can be told from the reads of the list (GET).
QJsonArray tst_DeviceRegistry::rtdbRequests(const QString &method)
{
    QJsonArray out;
    for (const QJsonValue &request : m_service.requests("/rtdb/Users")) {
        if (request["method"].toString() == method)
            out.append(request);
    }
    return out;
}

void tst_DeviceRegistry::deviceListKeepsTheAnswersOrder_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("keys");
    // QJsonObject sorts its keys and would give a, b, c; the parser has to return b, a, c.
    QTest::newRow("answer order, not sorted") << QByteArray("{\"b\":{\"x\":1},\"a\":{\"x\":2},\"c\":{}}")
                                              << QStringList{"b", "a", "c"};
    // The text inside z decodes to }{","y": and so looks like the end of z and the start of a key
    // y. A scanner that counts braces without minding quotes would split there. The ] inside y
    // tests the same for arrays.
    QTest::newRow("braces and quotes inside texts")
        << QByteArray("{ \"z\" : {\"t\":\"}{\\\",\\\"y\\\":\"} , \"y\":{\"n\":[1,{\"k\":\"]\"}]}}")
        << QStringList{"z", "y"};
    // The key arrives as an escape sequence and must come out decoded, as é.
    QTest::newRow("escaped key") << QByteArray("{\"k\\u00e9y\":{},\"a\":{}}")
                                 << QStringList{QString::fromUtf8("kéy"), "a"};
    // Members that are no objects are listed too; the fresh-account test relies on this to read
    // the key order of a device record.
    QTest::newRow("scalar members") << QByteArray("{\"q\":true,\"p\":12,\"o\":\"s\"}")
                                    << QStringList{"q", "p", "o"};
}

void tst_DeviceRegistry::deviceListKeepsTheAnswersOrder()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, keys);
    const auto nodes = DeviceList::parse(json);
    QVERIFY(nodes);
    QStringList got;
    for (const DeviceNode &node : *nodes)
        got.append(node.key);
    QCOMPARE(got, keys);
    // An array and a bare null both give no result. The two still lead to different passes: a
    // "null" list gets a new node in oneRunAtATime(), while an array gets none in
    // unreadableListStillStampsAndSends(), so the caller must tell them apart itself.
    QVERIFY(!DeviceList::parse("[1,2]"));
    QVERIFY(!DeviceList::parse("null"));
}

void tst_DeviceRegistry::freshAccountGetsAReadOnlyNodeAndADeviceRecord()
{
    seedAccount();
    // This one shop makes the backup count "0/1"; without a shop it reads "0/0", as in
    // offlineWritesNothing().
    SQLHelper::insertBusiness(77, "Shop", "", "Business/1", "2024-01-01 10:00:00", "PKR-Rs", "1");
    runPass();

    // N1: one node under a new offline id, read-only, with this run's creation date.
    const QJsonObject devices = rtdb(devicesPath()).toObject();
    QCOMPARE(devices.size(), 1);
    // The size check above returns on failure, so there is a first key to take.
    const QString key = devices.keys().first();
    QVERIFY(QRegularExpression("^[0-9]{18}$").match(key).hasMatch());
    const QJsonObject node = devices.value(key).toObject();
    QCOMPARE(node["deviceId"].toString(), QString(kDeviceId));
    QCOMPARE(node["access"].toString(), QString("r"));
    QCOMPARE(node["db"].toString(), QString("SQL"));
    QCOMPARE(node["app"].toString(), QString("4.0.0"));
    QCOMPARE(node["platform"].toString(), QString("4"));
    QCOMPARE(node["backup"].toString(), QString("0/1"));
    QCOMPARE(node["login_date"].toString(), QString("2024-05-01 10:00:00"));
    QCOMPARE(node["backup_date"].toString(), QString()); // "null" goes out as ""
    QVERIFY(!node.contains("sync"));
    QCOMPARE(node["create_date"].toString(), AppSharedPref::getInfo("device_create_date"));
    // The node's model is the fifth pair of the device info, while the device record below is
    // compared with getModel().
    QCOMPARE(node["model"].toString(), ParentClass::_readwindowsDeviceInfo2().at(4).second);
    QCOMPARE(node["os_ver"].toString(), ParentClass::getos());
    // Checks that the text has the expected format, not which time it holds.
    QVERIFY(QDateTime::fromString(node["date_time"].toString(), "yyyy-MM-dd HH:mm:ss").isValid());

    // The node's key is known at once, so this run's access and removal reads
    // find it; its rights are not read until then.
    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), key);
    QCOMPARE(AppSharedPref::getInfo("access"), QString());
    QCOMPARE(AppSharedPref::getInfo("backup_count"), QString("0/1"));
    QVERIFY(QDateTime::fromString(AppSharedPref::getInfo("last_time"), Qt::ISODateWithMs).isValid());
    // The user node is stamped; the account's creation time is kept as the database wrote it.
    QVERIFY(QDateTime::fromString(rtdb("Users/923001234567/updated_at").toString(), "yyyy-MM-dd HH:mm:ss").isValid());
    QCOMPARE(AppSharedPref::getInfo("user_created_at"), QString("\"2023-03-14 09:30:00\""));

    // The device record: keys in order, every figure of the offline id.
    const QJsonObject request = deviceRecords().first().toObject();
    QCOMPARE(request["headers"]["authorization"].toString(), QString("Bearer login-77"));
    // The body is checked as raw text because parsing into a QJsonObject would lose the key order.
    // An 18-digit number also lies above 2^53, about 9.007e15, beyond which a double cannot hold
    // every integer.
    const QString raw = request["body"].toString();
    QVERIFY(raw.startsWith("[{\"token\":\"windows\",\"isAuth\":false,\"date_time\":\""));
    const QString offlineId = AppSharedPref::getInfo("deviceOfflineId");
    QVERIFY(QRegularExpression("^[0-9]{18}$").match(offlineId).hasMatch());
    // The offline id must stand there as a bare number without quotes, and the server id is still
    // empty since no answer has come yet.
    QVERIFY(raw.contains(QString("\"user_id\":77,\"offline_id\":%1,\"serverId\":\"\"}]").arg(offlineId)));
    const QJsonObject record = QJsonDocument::fromJson(raw.toUtf8()).array().at(0).toObject();
    QStringList order;
    // DeviceList::parse() refuses arrays, so the outer brackets are cut off first: [{...}] becomes
    // {...}. This works because the body holds a single record.
    const auto members = DeviceList::parse(raw.mid(1, raw.size() - 2).toUtf8());
    QVERIFY(members);
    for (const DeviceNode &member : *members)
        order.append(member.key);
    QCOMPARE(order, (QStringList{"token", "isAuth", "date_time", "pelmo_cash", "pst_sync", "pst",
                                 "app", "language", "device_id", "model", "manufacturer",
                                 "create_date", "activity_date", "backup_date", "login_date",
                                 "platform", "brand", "os_ver", "user_id", "offline_id", "serverId"}));
    QCOMPARE(record["device_id"].toString(), QString(kDeviceId));
    QCOMPARE(record["backup_date"].toString(), QString());
    QCOMPARE(record["model"].toString(), ParentClass::getModel());
    QCOMPARE(record["brand"].toString(), ParentClass::getManufacturer());
    // The service's id comes back.
    QCOMPARE(AppSharedPref::getInfo("deviceServerId"), QString("9001"));
}

void tst_DeviceRegistry::emptyListGetsTheFirstNode()
{
    seedAccount();
    // The database never keeps an empty list; a service that sends one gets N3.
    m_service.script("GET", "/rtdb/" + devicesPath() + ".json", 200, "{}");
    runPass();
    const QJsonObject devices = rtdb(devicesPath()).toObject();
    QCOMPARE(devices.size(), 1);
    const QJsonObject node = devices.begin()->toObject();
    QCOMPARE(node["access"].toString(), QString("r"));
    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), devices.begin().key());
    // The database drops members written as null, so the null for sync can be seen in the request
    // alone and not in the stored node. The check also requires this node's write to be the first
    // PATCH of the pass.
    const QJsonArray writes = rtdbRequests("PATCH");
    QVERIFY(writes.first()["body"].toString().contains("\"sync\":null"));
}

// The own node is found by its deviceId, whatever its key is. Its access and sync are copied into
// the preferences, and the refresh must leave both unchanged in the database.
void tst_DeviceRegistry::knownAccountTakesItsRightsFromTheOwnNode()
{
    // With db set to FB and no other device there is no reason for a catch-up, which is why the
    // log must hold no "intake:" line at the end.
    seedAccount({{"k-own", QJsonObject{{"deviceId", kDeviceId}, {"access", "rw"}, {"sync", true},
                                        {"db", "FB"}, {"date_time", "2020-01-01 00:00:00"}}}});
    Session::isMigrated = false;
    runPass();

    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), QString("k-own"));
    QCOMPARE(AppSharedPref::getInfo("access"), QString("rw"));
    QVERIFY(AppSharedPref::getboll("sync"));
    // U: the own node refreshed in place, no new node, rights left to the phone.
    QTRY_VERIFY(rtdb(devicesPath() + "/k-own/date_time").toString() != "2020-01-01 00:00:00");
    const QJsonObject devices = rtdb(devicesPath()).toObject();
    QCOMPARE(devices.keys(), QStringList{"k-own"});
    const QJsonObject node = devices["k-own"].toObject();
    QCOMPARE(node["access"].toString(), QString("rw"));
    QCOMPARE(node["sync"].toBool(), true);
    QCOMPARE(node["db"].toString(), QString("FB"));
    QCOMPARE(node["manufacturer"].toString(), ParentClass::getManufacturer());
    const QJsonObject record = deviceRecords().first()["json"].toArray().at(0).toObject();
    // The account is authorised once its node has given it rights; with a fresh read-only node the
    // same member goes out as false.
    QCOMPARE(record["isAuth"].toBool(), true);
    QVERIFY(g_log.filter("intake:").isEmpty());
}

void tst_DeviceRegistry::twoOwnNodesTheLaterOneWins()
{
    seedAccount({{"b-later", QJsonObject{{"deviceId", kDeviceId}, {"access", "rwd"}, {"sync", "false"}}},
                 {"a-first", QJsonObject{{"deviceId", kDeviceId}, {"access", "rw"}, {"sync", true}}}});
    // Served with the later one last: the seed itself would go out sorted.
    m_service.script("GET", "/rtdb/" + devicesPath() + ".json", 200,
                     QByteArray("{\"b-later\":{\"deviceId\":\"DESK0001\",\"access\":\"rwd\",\"sync\":\"false\"},"
                                "\"a-first\":{\"deviceId\":\"DESK0001\",\"access\":\"rw\",\"sync\":true}}"));
    runPass();
    // a-first comes last in the answer, so its rw, its sync and its key must win over the rwd and
    // "false" of b-later. Taking the keys in sorted order would give the opposite result.
    QCOMPARE(AppSharedPref::getInfo("access"), QString("rw"));
    QVERIFY(AppSharedPref::getboll("sync"));
    QTRY_COMPARE(AppSharedPref::getInfo("deviceFbKey"), QString("a-first"));
    // Both are updated.
    QTRY_VERIFY(rtdb(devicesPath() + "/a-first/date_time").isString());
    QTRY_VERIFY(rtdb(devicesPath() + "/b-later/date_time").isString());
}

// Unlike a fresh account, whose node starts as read-only, a device that joins others gets no
// access member at all.
void tst_DeviceRegistry::listOfOthersOnlyGetsANewNodeWithoutRights()
{
    AppSharedPref::saveInfo("device_create_date", "2024-02-02 12:00:00");
    seedAccount({{"k-phone", otherDevice("PHONE1", stamp(3600))}});
    runPass();
    const QJsonObject devices = rtdb(devicesPath()).toObject();
    QCOMPARE(devices.size(), 2);
    QJsonObject added;
    QString addedKey;
    // The new key is made during the pass and not known beforehand, so the node is found as the
    // one that was not seeded.
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        if (it.key() != "k-phone") {
            added = it->toObject();
            addedKey = it.key();
        }
    }
    QCOMPARE(added["deviceId"].toString(), QString(kDeviceId));
    QVERIFY(!added.contains("access"));
    QVERIFY(!added.contains("sync"));
    // N2 carries the creation date stored before it; the new one is stored after.
    QCOMPARE(added["create_date"].toString(), QString("2024-02-02 12:00:00"));
    QVERIFY(AppSharedPref::getInfo("device_create_date") != "2024-02-02 12:00:00");
    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), addedKey);
    // The new device and the phone seen an hour ago make two.
    QCOMPARE(ParentClass::activeDeviceCount, 2);
}

void tst_DeviceRegistry::clearPrefForgetsThePreferences()
{
    seedAccount({{"k-own", QJsonObject{{"deviceId", kDeviceId}, {"access", "rw"}, {"clearPref", "1"}}}});
    SQLHelper::insertBusiness(77, "Shop", "", "Business/1", "2024-01-01 10:00:00", "PKR-Rs", "1");
    // runPass() would wait for a device record, which needs the LoginId that this pass wipes. The
    // emptied preference is polled for instead.
    QCoro::waitFor(ParentClass::detectDevices());
    QTRY_COMPARE(AppSharedPref::getInfo("LoginId"), QString());
    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), QString());
    // The order to clear must be gone from the node, or the next run would find it and wipe the
    // preferences again. The rest of the node stays.
    QVERIFY(!rtdb(devicesPath() + "/k-own").toObject().contains("clearPref"));
    QCOMPARE(rtdb(devicesPath() + "/k-own/deviceId").toString(), QString(kDeviceId));
    // Only the preferences go: the rows and the session stay.
    QCOMPARE(SQLHelper::getDataCount(), QString("0/1"));
    QCOMPARE(Session::userId, qint64(77));
}

void tst_DeviceRegistry::offlineWritesNothing()
{
    seedAccount();
    HelperFunctions::setConnectivityOverride(false);
    // The pass starts on the clock; moved past its delay, a write would be in flight.
    AppTimer::setManual(true);
    // The manual clock is already on at this point, so the delay is counted on it and advance()
    // can move past it without waiting.
    QCoro::waitFor(ParentClass::detectDevices());
    AppTimer::advance(kPassDelayBoundMs);
    QVERIFY(Settle::networkIdle());
    AppTimer::setManual(false);
    QCOMPARE(m_service.requests().size(), 0);
    // The local part of the run is still done without a connection: the time of the run and the
    // backup count are stored.
    QVERIFY(!AppSharedPref::getInfo("last_time").isEmpty());
    QCOMPARE(AppSharedPref::getInfo("backup_count"), QString("0/0"));
}

void tst_DeviceRegistry::unreadableListStillStampsAndSends()
{
    seedAccount();
    // Valid JSON, but no object. The pass must not add a node to a list it could not read, while
    // the user node's stamp and the device record do not depend on it.
    m_service.script("GET", "/rtdb/" + devicesPath() + ".json", 200, "[1, 2]");
    runPass();
    QVERIFY(rtdb(devicesPath()).isNull());
    QVERIFY(rtdb("Users/923001234567/updated_at").isString());

    // A read that gets no answer at all: the same.
    m_service.control("POST", "/requests/clear");
    m_service.control("POST", "/script", QJsonObject{{"method", "GET"},
                                                     {"path", "/rtdb/" + devicesPath() + ".json"},
                                                     {"status", 200},
                                                     {"drop", true},
                                                     {"times", -1}}); // the client retries a read once
    // The requests were cleared above, so one record is again the right number to wait for.
    runPass();
    QVERIFY(rtdb(devicesPath()).isNull());
    // The dropped answer was scripted without an end, so it has to be taken out by hand.
    m_service.control("POST", "/scripts/clear");
}

// The status and the first bytes tell what went wrong; the rest of a refused
// answer may carry the account's records and stays out of the log.
void tst_DeviceRegistry::refusedAnswerLogsItsStartOnly()
{
    seedAccount();
    const QByteArray body = R"({"error":"Permission denied","node":{"name":"Akram Traders",)"
                            R"("phone":"923001234567","balance":"25000"}})";
    // Refuses the stamp on the user node alone. The device node has a longer path and the record
    // another endpoint, so runPass() still sees its one record.
    m_service.script("PATCH", "/rtdb/Users/923001234567.json", 403, body);
    runPass();
    const QStringList refused = g_log.filter("devices: refused");
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains("status 403"), qPrintable(refused.first()));
    // The quoted start must be present, and the loop below then shows that the later part of the
    // same body is in no line.
    QVERIFY2(refused.first().contains(R"({"error":"Permission denied")"), qPrintable(refused.first()));
    for (const QString &line : std::as_const(g_log))
        QVERIFY2(!line.contains("Akram Traders") && !line.contains("25000"), qPrintable(line));
}

// A whole pass with every debug line on: its requests are logged by method,
// path and status, the realtime-database paths without the phone number; no
// line holds the phone, a token or what an answer carried.
void tst_DeviceRegistry::passLogsNoPhoneTokenOrBody()
{
    // A category whose debug output is off never reaches keepLog(), and the search below would
    // then pass without having looked at its lines.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvarane.*.debug=true"));
    seedAccount(QJsonObject{{"k1", otherDevice("PHONE-A", stamp(3600))}});
    runPass();
    const QStringList requests = g_log.filter(QRegularExpression("^(GET|PUT|PATCH|POST) /"));
    // Shows first that the device list request was logged with its placeholder; otherwise an empty
    // log would satisfy the loop below.
    QVERIFY2(!requests.filter("/rtdb/Users/<phone>/Devices").isEmpty(), qPrintable(g_log.join('\n')));
    for (const QString &line : std::as_const(g_log)) {
        // The phone is also searched without its country code. The quoted names would give away a
        // logged node or answer body, and "auth=" a token in a database address.
        for (const char *secret : {kPhone, "3001234567", kLoginToken, "id-token", "\"date_time\"",
                                   "\"code\":", "auth="})
            QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(QStringLiteral("%1 in: %2").arg(secret, line)));
    }
}

// The expected number includes this device, so 1 means that the other one does not count.
void tst_DeviceRegistry::activeWindowIs72Hours_data()
{
    QTest::addColumn<QString>("dateTime");
    QTest::addColumn<int>("active");
    // Age is taken in whole hours: 262740 seconds are 72 full hours and still active, 262800
    // seconds are 73 and no longer so. A time ahead of the clock counts as active, a text that is
    // no date does not.
    QTest::newRow("72 h 59 min ago") << stamp(72 * 3600 + 59 * 60) << 2;
    QTest::newRow("73 h ago") << stamp(73 * 3600) << 1;
    QTest::newRow("after the run start") << stamp(-2 * 3600) << 2;
    QTest::newRow("an hour ago") << stamp(3600) << 2;
    QTest::newRow("unreadable") << "yesterday" << 1;
    QTest::newRow("empty") << "" << 1;
}

void tst_DeviceRegistry::activeWindowIs72Hours()
{
    QFETCH(QString, dateTime);
    QFETCH(int, active);
    // The own node has no date_time and is counted all the same, which keeps the number at 1 or
    // more.
    seedAccount({{"k-own", QJsonObject{{"deviceId", kDeviceId}, {"access", "rw"}}},
                 {"k-other", otherDevice("PHONE1", dateTime)}});
    runPass();
    QCOMPARE(ParentClass::activeDeviceCount, active);
    // A migrated account with another active device starts the catch-up in this run.
    QCOMPARE(Session::multiDevice, active > 1);
}

// The two results have different thresholds on a migrated account: one other device sets
// Session::multiDevice, but the stored MultiDevice needs two. An own node with db SQL sets the
// session's flag even when the device is alone.
void tst_DeviceRegistry::multiDeviceDecision_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("ownDb");
    QTest::addColumn<bool>("multiDevicePref");
    QTest::addColumn<bool>("sessionMultiDevice");
    // Before the pass both are true, so "stays" shows as true.
    QTest::newRow("alone") << true << 0 << "FB" << false << false;
    QTest::newRow("migrated, one other") << true << 1 << "FB" << false << true;
    QTest::newRow("migrated, two others") << true << 2 << "FB" << true << true;
    QTest::newRow("not migrated, two others: both stay") << false << 2 << "FB" << true << true;
    QTest::newRow("own node says SQL, alone") << true << 0 << "SQL" << false << true;
}

void tst_DeviceRegistry::multiDeviceDecision()
{
    QFETCH(bool, migrated);
    QFETCH(int, others);
    QFETCH(QString, ownDb);
    QFETCH(bool, multiDevicePref);
    QFETCH(bool, sessionMultiDevice);
    QJsonObject devices{{"k-own", QJsonObject{{"deviceId", kDeviceId}, {"access", "rw"}, {"db", ownDb}}}};
    // Stamped ten minutes ago, so each of them lies inside the active window.
    for (int i = 0; i < others; ++i)
        devices.insert(QString("k-other-%1").arg(i), otherDevice(QString("OTHER%1").arg(i), stamp(600)));
    seedAccount(devices);
    Session::isMigrated = migrated;
    // Both start as true so that a pass that sets them to false can be told from one that leaves
    // them alone.
    Session::multiDevice = true;
    AppSharedPref::savebollInfo("MultiDevice", true);
    AppSharedPref::savebollInfo("sync", true);
    runPass();
    QTRY_COMPARE(Session::multiDevice, sessionMultiDevice);
    QCOMPARE(AppSharedPref::getboll("MultiDevice"), multiDevicePref);
    // The catch-up starts whenever this pass found a reason for it.
    const bool catchUp = (migrated && others > 0) || ownDb == "SQL";
    QTRY_COMPARE(!g_log.filter("change feed").isEmpty(), catchUp);
}

// Session::uploadRunning is shared between the uploads and the device record. Whoever finds it
// raised sends nothing and must not lower it, because it belongs to the request that is out.
void tst_DeviceRegistry::deviceRecordWaitsForTheBusyFlag()
{
    seedAccount();
    // An upload request is out: the record waits for the next run.
    Session::uploadRunning = true;
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QCOMPARE(deviceRecords().size(), 0);
    // Had the refused call lowered the flag, a second request could start beside the upload.
    QVERIFY(Session::uploadRunning);
    Session::uploadRunning = false;

    // Maintenance holds the record back in the same way, here with the busy flag down.
    Session::apiMaintenance = true;
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QCOMPARE(deviceRecords().size(), 0);
    Session::apiMaintenance = false;

    // While the record is out, the flag holds off a second one (and the uploads).
    m_service.script("POST", "/v1/device/bulkCreateUpdateDevice", 200,
                     "[{\"code\":200,\"message\":\"ok\",\"data\":[{\"serverId\":5}]}]", 600);
    // The call is not waited for. A QCoro task runs at once up to its first suspension, so the
    // flag is already up when the call returns, and the 600 ms answer leaves time for the second
    // call.
    ParentClass::devicesAPI(false);
    QVERIFY(Session::uploadRunning);
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QTRY_VERIFY(!Session::uploadRunning);
    QCOMPARE(deviceRecords().size(), 1);
    QCOMPARE(AppSharedPref::getInfo("deviceServerId"), QString("5"));
}

// The list's answer is held back for 500 ms so that the second getDevice() meets the first one
// still waiting. One GET, one node and one record show that it did nothing; two runs side by side
// could each have added a node.
void tst_DeviceRegistry::oneRunAtATime()
{
    seedAccount();
    m_service.script("GET", "/rtdb/" + devicesPath() + ".json", 200, "null", 500);
    ParentClass::getDevice();
    QCoro::waitFor(ParentClass::getDevice()); // while the first waits for the list
    QTRY_COMPARE(deviceRecords().size(), 1);
    QTRY_VERIFY(!Session::uploadRunning);
    QCOMPARE(rtdbRequests("GET").size(), 1);
    QCOMPARE(rtdb(devicesPath()).toObject().size(), 1);

    // Once it is over, the next run goes.
    m_service.control("POST", "/requests/clear");
    // Shows that the guard is released at the end of a run and does not block later ones.
    QCoro::waitFor(ParentClass::getDevice());
    QTRY_COMPARE(deviceRecords().size(), 1);
}

// The missing LoginId is noticed after the offline id has been made but before anything is sent,
// and the busy flag must not stay raised.
void tst_DeviceRegistry::deviceRecordWithoutLoginIdSendsNothing()
{
    seedAccount();
    AppSharedPref::saveInfo("LoginId", "");
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QCOMPARE(deviceRecords().size(), 0);
    QVERIFY(!Session::uploadRunning);
    // The offline id is made anyway and kept for the next attempt.
    QVERIFY(!AppSharedPref::getInfo("deviceOfflineId").isEmpty());
}

void tst_DeviceRegistry::deviceRecordKeepsTheLastServerId()
{
    seedAccount();
    // The code is a text here and a number in deviceRecordWaitsForTheBusyFlag(); both count as
    // success. Of several server ids the last one, 3, is stored.
    m_service.script("POST", "/v1/device/bulkCreateUpdateDevice", 200,
                     "[{\"code\":\"200\",\"message\":\"ok\",\"data\":[{\"serverId\":1},{\"serverId\":2},{\"serverId\":3}]}]");
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QTRY_COMPARE(AppSharedPref::getInfo("deviceServerId"), QString("3"));

    // An answer that is not the envelope changes nothing.
    m_service.script("POST", "/v1/device/bulkCreateUpdateDevice", 200, "<html>");
    // The flag must fall after an unusable answer as well, or no later record or upload could go
    // out.
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QTRY_VERIFY(!Session::uploadRunning);
    QCOMPARE(AppSharedPref::getInfo("deviceServerId"), QString("3"));
    // The next record names the service's id.
    QCoro::waitFor(ParentClass::devicesAPI(false));
    // The third record since seeding: the two scripted answers above belong to the first two.
    QTRY_COMPARE(deviceRecords().size(), 3);
    QCOMPARE(deviceRecords().last()["json"].toArray().at(0)["serverId"].toString(), QString("3"));
}

// A 401 leads to a token renewal, and the record is sent again if that succeeds. The first half
// has the renewal refused, the second has it accepted.
void tst_DeviceRegistry::deviceRecord401RenewsAndSendsAgain()
{
    seedAccount();
    Session::loginToken = "stale-token";
    QCoro::waitFor(ParentClass::devicesAPI(false));
    // The renewal refuses the stale token too: nothing is sent again.
    QTRY_COMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    QVERIFY(Settle::networkIdle());
    QCOMPARE(deviceRecords().size(), 1);

    // With a token the renewal accepts, the record goes again under the new token.
    m_service.control("POST", "/requests/clear");
    // The failed renewal above has been counted; the reset gives the second half a fresh start.
    TokenRenewal::resetRenewalCounts();
    Session::loginToken = kLoginToken;
    // The 401 is scripted once, so the repeated record meets the service's normal answer and gets
    // its id 9001.
    m_service.script("POST", "/v1/device/bulkCreateUpdateDevice", 401,
                     "[{\"code\":401,\"message\":\"Unauthenticated\",\"data\":[]}]");
    QCoro::waitFor(ParentClass::devicesAPI(false));
    QTRY_COMPARE(deviceRecords().size(), 2);
    QTRY_VERIFY(!Session::uploadRunning);
    const QString renewed = deviceRecords().last()["headers"]["authorization"].toString();
    QVERIFY(renewed.startsWith("Bearer "));
    // The repeat must carry the renewed token, not the one that was just refused.
    QVERIFY(renewed != QString("Bearer ") + kLoginToken);
    QCOMPARE(AppSharedPref::getInfo("deviceServerId"), QString("9001"));
}

// The limit is three days since syncTime: 255600 seconds still read the change feed, 259200 call
// for the full download. An account without a syncTime starts with the feed, and a running
// catch-up blocks both.
void tst_DeviceRegistry::catchUpStart_data()
{
    QTest::addColumn<qint64>("ageSeconds"); // -1: no syncTime stored
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("started");
    QTest::newRow("never read") << qint64(-1) << false << "change feed";
    QTest::newRow("2 days 23 hours") << qint64((2 * 24 + 23) * 3600) << false << "change feed";
    QTest::newRow("3 days") << qint64(3 * 24 * 3600) << false << "full re-download";
    QTest::newRow("3 days, catch-up running") << qint64(3 * 24 * 3600) << true << "";
    QTest::newRow("feed, catch-up running") << qint64(3600) << true << "";
}

void tst_DeviceRegistry::catchUpStart()
{
    QFETCH(qint64, ageSeconds);
    QFETCH(bool, running);
    QFETCH(QString, started);
    AppSharedPref::savebollInfo("sync", true);
    if (ageSeconds >= 0)
        AppSharedPref::saveIntInfo("syncTime", (QDateTime::currentMSecsSinceEpoch() - ageSeconds * 1000) * 1000);
    AllData::catchUpRunning = running;
    QCoro::waitFor(ParentClass::migratedMultiDevices());
    const QStringList catchUp = g_log.filter("intake:");
    if (started.isEmpty()) {
        QCOMPARE(catchUp.size(), 0);
        // A call that starts nothing must leave the other catch-up's flag raised.
        QCOMPARE(AllData::catchUpRunning, running);
    } else {
        QCOMPARE(catchUp.size(), 1);
        QVERIFY(catchUp.first().contains(started));
        // The catch-up it started holds the busy flag until it ends.
        QVERIFY(AllData::catchUpRunning);
        QTRY_VERIFY(!AllData::catchUpRunning);
        QVERIFY(Settle::networkIdle());
    }

    // Without a connection nothing starts.
    g_log.clear();
    // The flag is lowered so that the missing connection is the one thing left that can hold the
    // start back.
    AllData::catchUpRunning = false;
    HelperFunctions::setConnectivityOverride(false);
    QCoro::waitFor(ParentClass::migratedMultiDevices());
    QCOMPARE(g_log.filter("intake:").size(), 0);
}

void tst_DeviceRegistry::hourlyRecheck_data()
{
    QTest::addColumn<QString>("lastTime");
    QTest::addColumn<bool>("passes");
    const QDateTime now = QDateTime::currentDateTime();
    // Appending 456 to the milliseconds gives six decimals, a form the hourly check has to read as
    // well as one without decimals.
    QTest::newRow("two hours old, microseconds")
        << now.addSecs(-7200).toString("yyyy-MM-dd HH:mm:ss.zzz") + "456" << true;
    QTest::newRow("two hours old, seconds only") << now.addSecs(-7200).toString("yyyy-MM-dd HH:mm:ss")
                                                 << true;
    QTest::newRow("fresh") << now.addSecs(-60).toString("yyyy-MM-dd HH:mm:ss.zzz") << false;
    // An empty or unreadable time does not count as old: neither starts a pass.
    QTest::newRow("unset") << "" << false;
    QTest::newRow("unreadable") << "soon" << false;
}

// runDetectdevices() starts a pass when last_time is more than an hour old. The manual clock skips
// the pass's delay, and real time is back before the network is waited for.
void tst_DeviceRegistry::hourlyRecheck()
{
    QFETCH(QString, lastTime);
    QFETCH(bool, passes);
    seedAccount();
    AppSharedPref::saveInfo("last_time", lastTime);
    AppTimer::setManual(true);
    QCoro::waitFor(ParentClass::runDetectdevices());
    AppTimer::advance(kPassDelayBoundMs);
    AppTimer::setManual(false);
    if (passes) {
        QTRY_COMPARE(deviceRecords().size(), 1);
        const QDateTime renewed = QDateTime::fromString(AppSharedPref::getInfo("last_time"), Qt::ISODateWithMs);
        // The old value was 7200 seconds back, so a time within 60 seconds of now proves that the
        // pass wrote a new one.
        QVERIFY(qAbs(renewed.secsTo(QDateTime::currentDateTime())) < 60);
    } else {
        QVERIFY(Settle::networkIdle());
        QCOMPARE(m_service.requests().size(), 0);
        // A value that starts no pass must also stay as it was, even the unreadable one.
        QCOMPARE(AppSharedPref::getInfo("last_time"), lastTime);
    }
}

// Creates the application object whose event loop QCoro::waitFor() and the QTRY checks run on. The
// moc output is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_DeviceRegistry)
#include "tst_deviceregistry.moc"
