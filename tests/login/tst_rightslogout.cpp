// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homescreen.h>
#include <myapp.h>
#include <splashscreen.h>
#include <windowmanager.h>

#include <sqlhelper.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <preferencesstore.h>
#include <session.h>
#include <sessionevents.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

constexpr auto kDevices = "Users/923001234567/Devices";
// The same node as a request path of the database's REST interface, which puts .json behind it.
// Removals are looked for here, as they patch the list and not the entry itself.
constexpr auto kDevicesJson = "/rtdb/Users/923001234567/Devices.json";

} // namespace

class tst_RightsLogout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightsFollowTheNodeOnMaximiseAndFocus();
    void remoteRemovalLogsOut();
    void remoteRemovalLogsOutOffline();
    void registryRemovalWritesTheNodeLast_data();
    void registryRemovalWritesTheNodeLast();
    void logoutFinishesWhenTheNodeRemovalFails_data();
    void logoutFinishesWhenTheNodeRemovalFails();
    void userLogoutOfflineDoesNothing();
    void logoutWithoutIdTokenKeepsTheNode();
    void tokenRenewalAnsweredAfterLogout();

private:
    void seedOwnNode(const QJsonObject &fields);
    void openHome();
    template<class T>
    bool topIs() const
    {
        // False as well when no app has been made, so it can be asked at any time.
        return m_app && qobject_cast<T *>(m_app->navigator()->top()) != nullptr;
    }
    // Reads the database directly, past the app; a node that is not there comes back as a null
    // value.
    QJsonValue rtdb(const QString &path) { return m_service.control("GET", "/rtdb?path=" + path); }
    // Local rows and preferences are gone and the splash is up.
    void verifyLoggedOut();

    TestEnv m_env;
    StandInService m_service;
    // Made by the tests that need it and deleted in cleanup(), which also runs after a failed
    // check.
    MyApp *m_app = nullptr;
};

void tst_RightsLogout::initTestCase()
{
    QVERIFY(m_service.start());
    // An empty handler takes the place of ending the process, so a code path that gets there
    // cannot stop the test program.
    WindowManager::setEndProcessHandler([](int) {});
}

void tst_RightsLogout::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    // The auth client is a process-wide instance; one left over from an earlier test would carry
    // its tokens into this one.
    FirebaseAuth::tearDown();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    HelperFunctions::setConnectivityOverride(true);
    // Timers now move only when a test calls AppTimer::advance(), not with the clock.
    AppTimer::setManual(true);

    Session::phone = "923001234567";
    Session::userId = 77;
    Session::isMigrated = true;
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveIntInfo("userId", 77);
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::saveInfo("idToken", "id-token");
    AppSharedPref::saveInfo("LoginToken", "login-77");
    AppSharedPref::saveInfo("deviceId", "DESK0001");
    // Points at the own entry, k-own. The entry itself is not seeded here, because the tests need
    // different fields in it.
    AppSharedPref::saveInfo("deviceFbKey", "k-own");
    // The weakest right as a start value, so a later "rwd" or "rw" can only have come from the
    // entry.
    AppSharedPref::saveInfo("access", "r");
    // One business row makes getDataCount() read "0/1"; after a logout it must read "0/0".
    SQLHelper::insertBusiness(77, "Shop", "", "Business/1", "2024-01-01 10:00:00", "PKR-Rs", "1");
    // A second device on the account, there to show that removing k-own leaves its neighbours
    // alone.
    m_service.control("POST", "/seed",
                      QJsonObject{{"rtdb", QJsonObject{{QString(kDevices) + "/k-phone",
                                                        QJsonObject{{"deviceId", "PHONE1"},
                                                                    {"access", "rwd"}}}}}});
}

void tst_RightsLogout::cleanup()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // The app goes before the database is closed, and the posted events are run in between, so
    // that no page is left to use a closed connection.
    delete m_app;
    m_app = nullptr;
    Settle::postedEvents();
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
    WindowManager::instance().setPreventClose(false);
    // Puts back the ten minutes that logoutFinishesWhenTheNodeRemovalFails() cuts to half a
    // second; the value is static and would carry over.
    ParentClass::registryTimeoutMs = 600 * 1000;
}

void tst_RightsLogout::seedOwnNode(const QJsonObject &fields)
{
    QJsonObject node = fields;
    // Set last, so the entry belongs to this computer whatever the caller passed. Seeding again
    // replaces the rights, which is how a test changes them midway.
    node.insert("deviceId", "DESK0001");
    m_service.control("POST", "/seed",
                      QJsonObject{{"rtdb", QJsonObject{{QString(kDevices) + "/k-own", node}}}});
}

void tst_RightsLogout::openHome()
{
    m_app = new MyApp;
    m_app->resize(1000, 700);
    auto *home = new HomeScreen;
    m_app->navigator()->pushAndRemoveAll(home);
    m_app->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app));
    // The tests send window events or log out next, so the page must have finished loading first.
    QTRY_VERIFY(home->isLoaded());
}

void tst_RightsLogout::verifyLoggedOut()
{
    // Only the splash is waited for. The checks after it are made at once, so the data must be
    // gone by the time the splash is on top.
    QTRY_VERIFY(topIs<SplashScreen>());
    QCOMPARE(SQLHelper::getDataCount(), QString("0/0"));
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getintInfo("userId"), qint64(0));
    QCOMPARE(AppSharedPref::getInfo("idToken"), QString());
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString());
    QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), QString());
    // A single page means the home screen was removed and not just covered; going back cannot
    // reach it.
    QCOMPARE(m_app->navigator()->pages().size(), 1);
}

void tst_RightsLogout::rightsFollowTheNodeOnMaximiseAndFocus()
{
    seedOwnNode({{"access", "rwd"}});
    openHome();
    WindowManager::instance().notify("maximize");
    // Polled, because the rights are fetched over the network after the event.
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rwd"));
    QVERIFY(ParentClass::canDelete(AppSharedPref::getInfo("access")));

    // Withdrawn on the phone: the next focus takes it away.
    seedOwnNode({{"access", "rw"}});
    WindowManager::instance().notify("focus");
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString("rw"));
    QVERIFY(!ParentClass::canDelete(AppSharedPref::getInfo("access")));

    // Capitals are not rights.
    seedOwnNode({{"access", "RW"}});
    WindowManager::instance().notify("maximize");
    // An unknown value clears the stored rights instead of leaving the earlier "rw" in force, but
    // it does not log out: the home screen stays.
    QTRY_COMPARE(AppSharedPref::getInfo("access"), QString());
    QVERIFY(topIs<HomeScreen>());
}

void tst_RightsLogout::remoteRemovalLogsOut()
{
    seedOwnNode({{"access", "rw"}, {"removed", true}});
    openHome();
    WindowManager::instance().notify("focus");
    verifyLoggedOut();
    // The node left the account's list; the phone's stays.
    QVERIFY(rtdb(QString(kDevices) + "/k-own").isNull());
    QCOMPARE(rtdb(QString(kDevices) + "/k-phone/deviceId").toString(), QString("PHONE1"));
    // One PATCH on the list with a null for the key removes just that child; a null sent for the
    // whole list would take the phone's entry with it.
    const QJsonArray removals = m_service.requests(kDevicesJson);
    QCOMPARE(removals.size(), 1);
    QCOMPARE(removals.first()["method"].toString(), QString("PATCH"));
    QCOMPARE(removals.first()["body"].toString(), QString("{\"k-own\":null}"));
}

void tst_RightsLogout::remoteRemovalLogsOutOffline()
{
    openHome();
    // The mark was read a moment ago; the connection went since.
    HelperFunctions::setConnectivityOverride(false);
    // The signal is sent directly, in place of reading a marked entry. With this cause the logout
    // goes through offline, whereas the user's own logout does nothing; see
    // userLogoutOfflineDoesNothing().
    emit SessionEvents::instance().remoteRemovalRequested();
    verifyLoggedOut();
    // Nothing is even attempted on the remote list, since there is no connection to carry the
    // removal.
    QCOMPARE(m_service.requests(kDevicesJson).size(), 0);
}

void tst_RightsLogout::registryRemovalWritesTheNodeLast_data()
{
    QTest::addColumn<QJsonValue>("removed");
    QTest::addColumn<bool>("logsOut");
    // The JSON value true and the exact text "true" count as a mark. "True" does not, so a
    // differently written value never wipes the local data.
    QTest::newRow("truth value") << QJsonValue(true) << true;
    QTest::newRow("the text true") << QJsonValue("true") << true;
    QTest::newRow("True") << QJsonValue("True") << false;
    QTest::newRow("false") << QJsonValue(false) << false;
}

void tst_RightsLogout::registryRemovalWritesTheNodeLast()
{
    QFETCH(QJsonValue, removed);
    QFETCH(bool, logsOut);
    // Must come before the account is set up, because the account's device list is read back from
    // the database and has to include k-own.
    seedOwnNode({{"access", "rw"}, {"removed", removed}, {"db", "SQL"}});
    m_service.control("POST", "/account",
                      QJsonObject{{"phone", "923001234567"}, {"userId", 77},
                                  {"loginTokens", QJsonArray{"login-77"}},
                                  {"devices", rtdb(kDevices)}});
    Session::loginToken = "login-77";
    AppSharedPref::saveInfo("LoginId", "77");
    // With no stored key the registry pass has to find the own entry by its deviceId, DESK0001;
    // the rows that stay signed in check that k-own is stored again.
    AppSharedPref::saveInfo("deviceFbKey", "");
    m_app = new MyApp;
    // A plain widget instead of the home screen, which keeps that page's own requests out of the
    // log.
    m_app->navigator()->pushAndRemoveAll(new QWidget);
    // Drops what was logged during the set-up, so the order worked out below covers the registry
    // pass alone.
    m_service.control("POST", "/requests/clear");

    QCoro::waitFor(ParentClass::detectDevices());
    // Timers are manual here, so work the pass has put off would not run without this push.
    AppTimer::advance(200);
    if (!logsOut) {
        QTRY_COMPARE(m_service.requests("/v1/device").size(), 1);
        // The checks that follow are about things that must not happen, so they wait until no
        // answer is left that could still cause them.
        QVERIFY(Settle::networkIdle());
        QCOMPARE(AppSharedPref::getInfo("deviceFbKey"), QString("k-own"));
        QVERIFY(!topIs<SplashScreen>());
        QCOMPARE(SQLHelper::getDataCount(), QString("0/1"));
        QCOMPARE(rtdb(QString(kDevices) + "/k-own/deviceId").toString(), QString("DESK0001"));
        return;
    }
    QTRY_COMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(SQLHelper::getDataCount(), QString("0/0"));
    QVERIFY(topIs<SplashScreen>());
    QVERIFY(rtdb(QString(kDevices) + "/k-own").isNull());
    // The update of the own node went out before its removal.
    int update = -1;
    // -1 stands for not seen. Checking update >= 0 and then removal > update therefore proves that
    // both requests were sent.
    int removal = -1;
    const QJsonArray requests = m_service.requests("/rtdb/Users");
    for (int i = 0; i < requests.size(); ++i) {
        const QString path = requests[i]["path"].toString();
        // Reads of the same addresses are skipped; only writes matter for the order.
        if (requests[i]["method"].toString() != "PATCH")
            continue;
        if (path.endsWith("/Devices/k-own.json"))
            update = i;
        else if (path.endsWith("/Devices.json"))
            removal = i;
    }
    QVERIFY(update >= 0);
    // The other way round, the update would write k-own back into the list after its removal, and
    // the logged-out computer would still be shown there.
    QVERIFY(removal > update);
}

void tst_RightsLogout::logoutFinishesWhenTheNodeRemovalFails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("answer 500") << 500 << false << 0;
    QTest::newRow("connection dropped") << 200 << true << 0;
    // The answer is held for 3000 ms against a timeout of 500 ms, so the logout has to give up
    // waiting.
    QTest::newRow("no answer in time") << 200 << false << 3000;
}

void tst_RightsLogout::logoutFinishesWhenTheNodeRemovalFails()
{
    QFETCH(int, status);
    QFETCH(bool, drop);
    QFETCH(int, delayMs);
    seedOwnNode({{"access", "rw"}});
    // Lowered before the logout starts, or the last row would simply wait out the 3000 ms.
    ParentClass::registryTimeoutMs = 500;
    // Only the PATCH on the list is made to fail; the requests the home screen needs are answered
    // as usual.
    m_service.control("POST", "/script",
                      QJsonObject{{"method", "PATCH"}, {"path", kDevicesJson}, {"status", status},
                                  {"body", "{\"error\":\"boom\"}"}, {"drop", drop},
                                  {"delayMs", delayMs}, {"times", -1}});
    openHome();
    QCoro::waitFor(ParentClass::logout());
    verifyLoggedOut();
    QVERIFY(!m_service.requests(kDevicesJson).isEmpty()); // the client may retry a dropped one
    // The price of finishing anyway: the local data is gone while the entry stays in the remote
    // list.
    QCOMPARE(rtdb(QString(kDevices) + "/k-own/deviceId").toString(), QString("DESK0001"));
}

void tst_RightsLogout::userLogoutOfflineDoesNothing()
{
    openHome();
    // Cut only after the home screen has loaded, so the logout is the one thing that meets the
    // missing connection.
    HelperFunctions::setConnectivityOverride(false);
    QCoro::waitFor(ParentClass::logout());
    // Runs what the call may have queued; a page change still waiting would otherwise be missed by
    // the check below.
    Settle::postedEvents();
    QVERIFY(topIs<HomeScreen>());
    QCOMPARE(SQLHelper::getDataCount(), QString("0/1"));
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));
}

void tst_RightsLogout::logoutWithoutIdTokenKeepsTheNode()
{
    seedOwnNode({{"access", "rw"}});
    // The removal is skipped without an id token, but the local part of the logout still runs to
    // its end.
    AppSharedPref::saveInfo("idToken", "");
    openHome();
    QCoro::waitFor(ParentClass::logout());
    verifyLoggedOut();
    QCOMPARE(m_service.requests(kDevicesJson).size(), 0);
    QCOMPARE(rtdb(QString(kDevices) + "/k-own/deviceId").toString(), QString("DESK0001"));
}

// A registry pass renews the Firebase tokens while a remote removal logs out:
// the renewal's answer comes to a client the logout took away, and must
// neither touch it nor bring the account's tokens back into the preferences.
void tst_RightsLogout::tokenRenewalAnsweredAfterLogout()
{
    // An id token about to expire, so the renewal asks for a new one.
    PreferencesStore::create()->setToken("u-77", "old-id", "refresh-77", 10);
    QVERIFY(m_service.script(
        "POST", "/securetoken/v1/token", 200,
        R"({"id_token":"late-id","refresh_token":"late-refresh","expires_in":"3600","user_id":"u-77"})",
        2000));
    seedOwnNode({{"access", "rw"}});
    openHome();

    // The task starts running at once and is kept, so that the same renewal can be awaited after
    // the logout.
    QCoro::Task<> renewal = FirebaseAuth::renewStoredTokens();
    // The logout must not begin before the renewal's request is out, or there would be no late
    // answer to test.
    QTRY_COMPARE(m_service.requests("/securetoken").size(), 1);
    QCoro::waitFor(ParentClass::logout(ParentClass::LogoutCause::RemoteRemoval));
    verifyLoggedOut();
    // Proves the overlap: the answer is held for 2000 ms and the logout was done first. Had the
    // renewal already ended, the checks after it would show nothing.
    QVERIFY(!renewal.isReady());
    QVERIFY(!FirebaseAuth::instance());

    QCoro::waitFor(renewal); // the held answer arrives
    // "late-id" and "late-refresh" have arrived by now; finding them here would mean that the
    // signed-out account had come back.
    QCOMPARE(AppSharedPref::getInfo("idToken"), QString());
    QCOMPARE(AppSharedPref::getInfo("refreshToken"), QString());
    QCOMPARE(AppSharedPref::getInfo("auth_token"), QString());
    QVERIFY(!FirebaseAuth::instance());
}

QTEST_MAIN(tst_RightsLogout)
#include "tst_rightslogout.moc"
