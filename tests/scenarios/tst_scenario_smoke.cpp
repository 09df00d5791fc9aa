// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The harness itself: a new user signs in on a fresh profile, reaches the
// home window with its rights, and the application starts again on the same
// profile and database, signed in as before.
#include <scenarioapp.h>

#include <appsharedpref.h>
#include <session.h>

#include <QtTest>

class tst_ScenarioSmoke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordRoadReachesTheHomeWindowWithRights();
    void restartKeepsTheSession();
    void qrRoadReachesTheHomeWindow();

private:
    ScenarioApp m_app;
};

void tst_ScenarioSmoke::initTestCase()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
}

void tst_ScenarioSmoke::passwordRoadReachesTheHomeWindowWithRights()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QCOMPARE(Session::phone, ScenarioApp::kPhone);
    QCOMPARE(AppSharedPref::getInfo("access"), QStringLiteral("rwd"));
    QCOMPARE(m_app.sqlValue("SELECT name FROM Business WHERE serverId = ?", {ScenarioApp::kBusinessId}).toString(),
             ScenarioApp::kBusinessName);
    QCOMPARE(m_app.requests("/web/api/v2/jwt/FBAtoken").size(), 1);
}

void tst_ScenarioSmoke::restartKeepsTheSession()
{
    const QString token = AppSharedPref::getInfo("LoginToken");
    QVERIFY(!token.isEmpty());
    const QString database = m_app.databasePath();
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QCOMPARE(m_app.databasePath(), database);
    QCOMPARE(Session::phone, ScenarioApp::kPhone);
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), token);
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Business").toInt(), 1);
    // Signed in as before: nothing was asked again.
    QCOMPARE(m_app.requests("/web/api/v2/jwt/FBAtoken").size(), 1);
    QVERIFY2(m_app.activate("rwd"), qPrintable(m_app.lastError()));
}

void tst_ScenarioSmoke::qrRoadReachesTheHomeWindow()
{
    QVERIFY(m_app.start()); // a fresh profile again
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signInByQr(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QCOMPARE(AppSharedPref::getInfo("phone"), ScenarioApp::kPhone);
}

QTEST_MAIN(tst_ScenarioSmoke)
#include "tst_scenario_smoke.moc"
