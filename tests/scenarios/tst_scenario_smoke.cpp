// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The harness itself: a new user signs in on a fresh profile, reaches the
// home window with its rights, and the application starts again on the same
// profile and database, signed in as before.
#include <scenarioapp.h>

#include <appsharedpref.h>
#include <myapp.h>
#include <session.h>

#include <QtTest>

// Checks the two ways of signing in, the restart and the window's size on one ScenarioApp. The
// slots run in the order declared: the restart needs the session of the password sign-in, the
// panes are opened in the restarted application, and the QR sign-in comes last because it throws
// that profile away.
class tst_ScenarioSmoke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordRoadReachesTheHomeWindowWithRights();
    void restartKeepsTheSession();
    void openingPanesKeepsTheWindowSize();
    void qrRoadReachesTheHomeWindow();

private:
    ScenarioApp m_app;
};

// Only prepares the profile and the account; the first test launches the application itself, so
// that it can see the login screen.
void tst_ScenarioSmoke::initTestCase()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
}

// Follows the sign-in from the login screen to the home window, then checks what it left behind:
// the session, the stored rights and the business in the database.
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
    // One token request for the sign-in. The restart test compares with the same number, so it
    // would see a second one.
    QCOMPARE(m_app.requests("/web/api/v2/jwt/FBAtoken").size(), 1);
}

void tst_ScenarioSmoke::restartKeepsTheSession()
{
    // Kept from before the restart and required to be non-empty, as two empty tokens would compare
    // equal.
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

void tst_ScenarioSmoke::openingPanesKeepsTheWindowSize()
{
    // The narrowest window the panes are laid out for: only the user sizes it.
    m_app.window()->resize(1024, 700);
    QVERIFY(m_app.settle());
    // The size is read back rather than assumed to be 1024 by 700, since layouts may not allow
    // exactly that.
    const QSize size = m_app.window()->size();
    // A failed check in here leaves only the lambda, so the remaining panes are still tried and
    // the test is marked as failed all the same. It settles first, because a layout may resize the
    // window only after the pane has appeared.
    const auto kept = [&](const char *step) {
        QVERIFY(m_app.settle());
        QVERIFY2(m_app.window()->size() == size,
                 qPrintable(QStringLiteral("%1: the window became %2x%3")
                                .arg(QLatin1String(step))
                                .arg(m_app.window()->width())
                                .arg(m_app.window()->height())));
    };
    QVERIFY2(m_app.openSection("Tolvarane") && m_app.click("addCustomer") && m_app.waitForWidget("AddPartyPane"),
             qPrintable(m_app.lastError()));
    kept("the add-party pane");
    QVERIFY2(m_app.openSection("Cash Book") && m_app.click("dayCashIn") && m_app.waitForWidget("cashInOut"),
             qPrintable(m_app.lastError()));
    kept("the cash form");
    QVERIFY2(m_app.openSection("Bill Book"), qPrintable(m_app.lastError()));
    kept("the bill book");
    QVERIFY2(m_app.openSection("Staff Book"), qPrintable(m_app.lastError()));
    kept("the staff book");
    QVERIFY2(m_app.openSection("More") && m_app.click("settingsEntry"), qPrintable(m_app.lastError()));
    kept("the settings pane");
    QVERIFY2(m_app.openSection("Stock Book") && m_app.click("addItemButton") && m_app.waitForWidget("addItemDialog"),
             qPrintable(m_app.lastError()));
    kept("the add-item dialog");
    // Closing is a step of its own: the window must not shrink or grow when the dialog goes
    // either.
    QVERIFY(m_app.key("addItemDialog", Qt::Key_Escape));
    kept("the add-item dialog closed");
}

void tst_ScenarioSmoke::qrRoadReachesTheHomeWindow()
{
    // Without the new start the stored login would lead straight to the home window and the QR
    // screen would not be reached.
    QVERIFY(m_app.start()); // a fresh profile again
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signInByQr(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QCOMPARE(AppSharedPref::getInfo("phone"), ScenarioApp::kPhone);
}

// Each scenario is a program of its own, with main() made here.
QTEST_MAIN(tst_ScenarioSmoke)
#include "tst_scenario_smoke.moc"
