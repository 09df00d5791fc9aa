// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <rtdbpath.h>
#include <session.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

class tst_FailureLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void logRecordIsPosted();
    void logPostIsSkipped_data();
    void logPostIsSkipped();
    void offlineSendsNothing();
    void errorLogOnlyWhenAsked();
    void errorLogNeedsADeviceId();
    void laterEntryReplacesEarlier();
    void queriesNeverLeaveTheDevice();
    void unusablePhoneMakesNoRequest();
    void errorLog401RenewsFirebaseTokens();
    void pathSegments_data();
    void pathSegments();
    void requestLinesHoldNoPhone_data();
    void requestLinesHoldNoPhone();

private:
    // The day's key in the error log, such as 2024_01_01. The English locale keeps the digits
    // Western whatever the system locale is.
    static QString today() { return QLocale(QLocale::English).toString(QDate::currentDate(), "yyyy_MM_dd"); }
    QJsonValue errorNode()
    {
        return m_service.control("GET", "/rtdb?path=Server_Error_Logs/923001234567/DEV1/" + today());
    }
    // A log post would be in flight once the call is through.
    static void waitForQuiet() { QVERIFY(Settle::networkIdle()); }

    // Declared ahead of the service, so it is constructed first and destroyed last.
    TestEnv m_env;
    StandInService m_service;
};

// The service is started once for the whole run. If this fails, Qt Test runs none of the tests.
void tst_FailureLogs::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_FailureLogs::init()
{
    // The environment is renewed and the session reset before anything is stored; the values set
    // further down depend on that order.
    m_env.renew();
    Session::reset();
    FirebaseAuth::tearDown();
    // Takes back the forced offline state that offlineSendsNothing() leaves behind.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // Without this no record would be posted at all, as the "not migrated" row shows.
    Session::isMigrated = true;
    Session::loginToken = "login-token";
    Session::phone = "923001234567";
    AppSharedPref::saveInfo("deviceId", "DEV1");
    AppSharedPref::saveInfo("LoginId", "42");
    AppSharedPref::saveInfo("deviceServerId", "7");
}

void tst_FailureLogs::logRecordIsPosted()
{
    QCoro::waitFor(ParentClass::api_logs("/clients/bulkCreateUpdateClient", "status 500: boom"));
    const QJsonArray posts = m_service.requests("/logs/api-logs");
    QCOMPARE(posts.size(), 1);
    const QJsonObject request = posts.at(0).toObject();
    QCOMPARE(request.value("headers").toObject().value("authorization").toString(), QString("Bearer login-token"));
    QCOMPARE(request.value("headers").toObject().value("accept").toString(), QString("application/json"));
    // Keys in this order, user and device ids as numbers.
    QCOMPARE(request.value("body").toString(),
             QString(R"({"user_id":42,"device_id":7,"api_endpoint":"/clients/bulkCreateUpdateClient","exception":"status 500: boom"})"));

    // With both preferences empty the two ids differ: the user id is sent as the number 0, the
    // device id as an empty string.
    AppSharedPref::saveInfo("deviceServerId", "");
    AppSharedPref::saveInfo("LoginId", "");
    QCoro::waitFor(ParentClass::api_logs("users/fetchData", "x"));
    const QJsonObject second = QJsonDocument::fromJson(
        m_service.requests("/logs/api-logs").at(1).toObject().value("body").toString().toUtf8()).object();
    QCOMPARE(second.value("user_id").toInteger(), qint64(0));
    QCOMPARE(second.value("device_id").toString(), QString(""));
}

// The first three rows are skipped because of the failure text, all of them signs of a broken
// connection. The last two have an ordinary server failure and are skipped because of the session
// flags.
void tst_FailureLogs::logPostIsSkipped_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<bool>("maintenance");
    QTest::newRow("host lookup, any case") << "SocketException: Failed Host Lookup: 'api'" << true << false;
    QTest::newRow("bad file") << "Bad file descriptor" << true << false;
    QTest::newRow("closed early") << "Connection closed before full header was received" << true << false;
    QTest::newRow("not migrated") << "status 500" << false << false;
    QTest::newRow("api maintenance") << "status 500" << true << true;
}

void tst_FailureLogs::logPostIsSkipped()
{
    QFETCH(QString, failure);
    QFETCH(bool, migrated);
    QFETCH(bool, maintenance);
    Session::isMigrated = migrated;
    Session::apiMaintenance = maintenance;
    // The second channel is switched on so that its entry proves the failure was handled and only
    // the post to the log endpoint was left out.
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    QCoro::waitFor(ParentClass::api_logs("/cash/bulk", failure));
    // The error log is still written.
    QTRY_VERIFY(!errorNode().toObject().isEmpty());
    // A count of zero means something only when no request is still on its way.
    waitForQuiet();
    QCOMPARE(m_service.requests("/logs/api-logs").size(), 0);
}

void tst_FailureLogs::offlineSendsNothing()
{
    HelperFunctions::setConnectivityOverride(false);
    // The error log is enabled below as well, so being offline is the only thing left to hold both
    // channels back.
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    QCoro::waitFor(ParentClass::api_logs("/cash/bulk", "status 500"));
    waitForQuiet();
    QCOMPARE(m_service.requests().size(), 0);
}

// The preference is off after init(), so the first call sends nothing; the same call after
// switching it on sends exactly one request.
void tst_FailureLogs::errorLogOnlyWhenAsked()
{
    QCoro::waitFor(ParentClass::sendServerError("businessApi Auto", "status 500"));
    QCOMPARE(m_service.requests("/rtdb").size(), 0);

    AppSharedPref::savebollInfo("sendBackupLogs", true);
    QCoro::waitFor(ParentClass::sendServerError("businessApi Auto", "status 500"));
    const QJsonArray patches = m_service.requests("/rtdb/Server_Error_Logs");
    QCOMPARE(patches.size(), 1);
    // PATCH merges the entry into the day's node, where PUT would replace the entries already
    // there.
    QCOMPARE(patches.at(0).toObject().value("method").toString(), QString("PATCH"));
    QCOMPARE(patches.at(0).toObject().value("path").toString(),
             "/rtdb/Server_Error_Logs/923001234567/DEV1/" + today() + ".json");
    const QString entry = errorNode().toObject().value("businessApi Auto").toString();
    // The time comes from the clock, so only its shape is checked, as in "18:05:09 - home - status
    // 500".
    QVERIFY2(QRegularExpression(R"(^\d\d:\d\d:\d\d - home - status 500$)").match(entry).hasMatch(),
             qPrintable(entry));
}

void tst_FailureLogs::errorLogNeedsADeviceId()
{
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    // Entries are filed by phone, device id and day. With the device id empty there is no place to
    // file them, and no request is made.
    AppSharedPref::saveInfo("deviceId", "");
    QCoro::waitFor(ParentClass::sendServerError("label", "x"));
    QCOMPARE(m_service.requests("/rtdb").size(), 0);
}

void tst_FailureLogs::laterEntryReplacesEarlier()
{
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    QCoro::waitFor(ParentClass::sendServerError("/stock/bulk", "first"));
    QCoro::waitFor(ParentClass::sendServerError("/stock/bulk", "second"));
    QCoro::waitFor(ParentClass::sendServerError("other", "third"));
    const QJsonObject day = errorNode().toObject();
    // "/stock/bulk" nests as stock -> bulk inside the day's node.
    const QJsonValue stock = day.value("stock").toObject().value("bulk");
    // Only the ending is compared, because each entry begins with the time it was written.
    QVERIFY2(stock.toString().endsWith(" - home - second"), qPrintable(QJsonDocument(day).toJson()));
    // The entry with another label is still there, so the replacement touched just its own key.
    QVERIFY(day.value("other").toString().endsWith("third"));
}

void tst_FailureLogs::queriesNeverLeaveTheDevice()
{
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    // A secret sits in the label and another in the failure text, since both become part of what
    // is sent.
    QCoro::waitFor(ParentClass::api_logs("/clients?auth=SECRET1",
                                         "GET https://h/x.json?auth=SECRET2 failed"));
    QTRY_COMPARE(m_service.requests("/rtdb").size(), 1);
    const QString all = QString::fromUtf8(QJsonDocument(m_service.requests()).toJson());
    QVERIFY(!all.contains("SECRET1"));
    QVERIFY(!all.contains("SECRET2"));
    // Only the query is cut, up to the next blank: the address before it and the word "failed"
    // after it remain readable.
    QVERIFY(all.contains("https://h/x.json failed"));
}

void tst_FailureLogs::unusablePhoneMakesNoRequest()
{
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    // Slashes and dots would turn one path segment into several and lead out of the phone's own
    // node, so the entry is dropped.
    Session::phone = "92300/../../App";
    QCoro::waitFor(ParentClass::sendServerError("label", "x"));
    QCOMPARE(m_service.requests("/rtdb").size(), 0);

    // An empty global phone is taken from the preference, without "+".
    Session::phone.clear();
    AppSharedPref::saveInfo("phone", "+923001234567");
    QCoro::waitFor(ParentClass::sendServerError("label", "x"));
    // The number taken from the preference is also stored in the session, already without its plus
    // sign.
    QCOMPARE(Session::phone, QString("923001234567"));
    QCOMPARE(m_service.requests("/rtdb").size(), 1);
}

void tst_FailureLogs::errorLog401RenewsFirebaseTokens()
{
    AppSharedPref::savebollInfo("sendBackupLogs", true);
    m_service.control("POST", "/rtdb/require-auth", QJsonObject{{"prefix", "Server_Error_Logs"}});
    // A signed-in client whose id token is about to expire.
    FirebaseAuth *auth = FirebaseAuth::setUp();
    QVERIFY(auth);
    QVERIFY(QCoro::waitFor(auth->signInWithCustomToken("custom-1")));
    auto store = PreferencesStore::create();
    // Overwrites the fresh id token with a short-lived one but keeps the real refresh token, so a
    // renewal can still succeed.
    store->setToken(auth->userId(), "old-id", auth->refreshToken(), 10);
    // The client is dropped after the store has been changed, so that the call below has to start
    // from the stored tokens.
    FirebaseAuth::tearDown();

    QCoro::waitFor(ParentClass::sendServerError("label", "x"));
    const QString idToken = AppSharedPref::getInfo("idToken");
    QVERIFY(!idToken.isEmpty());
    // A value other than "old-id" shows that the token was really exchanged and not just copied
    // from the store.
    QVERIFY(idToken != "old-id");
    QVERIFY(!AppSharedPref::getInfo("refreshToken").isEmpty());
    QCOMPARE(m_service.requests("/securetoken").size(), 1);
    // The entry is not sent again.
    QCOMPARE(m_service.requests("/rtdb").size(), 1);
}

void tst_FailureLogs::pathSegments_data()
{
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringList{"Users", "923001234567", "Devices", "-Nabc"} << "/rtdb/Users/923001234567/Devices/-Nabc.json";
    QTest::newRow("plus encoded") << QStringList{"Users", "+92300"} << "/rtdb/Users/%2B92300.json";
    QTest::newRow("blank encoded") << QStringList{"a b"} << "/rtdb/a%20b.json";
    // Each list entry must stay a single segment. A slash inside one would split it, so the whole
    // path is refused rather than encoded.
    QTest::newRow("slash refused") << QStringList{"Users", "92/../x"} << "";
    QTest::newRow("dot refused") << QStringList{"a.b"} << "";
    QTest::newRow("empty refused") << QStringList{"Users", ""} << "";
    QTest::newRow("bracket refused") << QStringList{"a[0]"} << "";
    QTest::newRow("control refused") << QStringList{"a\nb"} << "";
}

void tst_FailureLogs::pathSegments()
{
    QFETCH(QStringList, segments);
    QFETCH(QString, path);
    const auto url = RtdbPath::url(segments);
    // An empty path in the row means that no address may be built at all.
    QCOMPARE(bool(url), !path.isEmpty());
    // Guards the dereference for refused rows. The path is compared fully encoded, since a decoded
    // one would show a plus sign for %2B.
    if (url)
        QCOMPARE(url->path(QUrl::FullyEncoded), path);
}

void tst_FailureLogs::requestLinesHoldNoPhone_data()
{
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QString>("logged"); // after the realtime database's root
    QTest::newRow("device list") << QStringList{"Users", "923001234567", "Devices"} << "/Users/<phone>/Devices.json";
    QTest::newRow("error log") << QStringList{"Server_Error_Logs", "923001234567", "DEV1", "2024_01_01"}
                               << "/Server_Error_Logs/<phone>/DEV1/2024_01_01.json";
    // The plus is encoded in the real request, yet the log line must replace the whole segment,
    // sign included.
    QTest::newRow("encoded +") << QStringList{"Users", "+923001234567"} << "/Users/<phone>.json";
    QTest::newRow("one segment") << QStringList{"App"} << "/App.json";
}

// A request's debug line and its failure text name a realtime-database path
// without the phone number it is filed under; other paths stay whole.
void tst_FailureLogs::requestLinesHoldNoPhone()
{
    QFETCH(QStringList, segments);
    QFETCH(QString, logged);
    // The token goes into the address here so that the checks below can tell whether it reaches a
    // log text.
    const auto url = RtdbPath::url(segments, "id-token");
    QVERIFY(url);
    // The root is taken from the host setting, because the rows list only the part of the path
    // after it.
    const QString root = QUrl(HostSettings::realtimeDb()).path();
    QCOMPARE(LogSafety::describe("PUT", *url, 200), "PUT " + root + logged + " 200");

    QVERIFY(m_service.script("GET", url->path(), 404, "{}"));
    const HttpResponse response = QCoro::waitFor(NetworkAccess::send("GET", QNetworkRequest(*url)));
    QCOMPARE(response.status, 404);
    QVERIFY2(response.errorText.contains(root + logged), qPrintable(response.errorText));
    // "auth=" is looked for as well as the token, so even a query with its value removed would
    // fail.
    for (const char *secret : {"923001234567", "id-token", "auth="})
        QVERIFY2(!response.errorText.contains(QLatin1String(secret)), qPrintable(response.errorText));

    // This path ends in the same digits as the rows above but lies on the REST host, so it must
    // come out unchanged.
    const QUrl rest(HostSettings::restV2() + "/clients/getClientPaginatedByBusinessId/923001234567");
    QCOMPARE(LogSafety::loggedPath(rest), rest.path());
}

QTEST_GUILESS_MAIN(tst_FailureLogs)
#include "tst_failurelogs.moc"
