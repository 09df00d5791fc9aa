// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homescreen.h>
#include <myapp.h>
#include <splashscreen.h>
#include <windowmanager.h>

#include <homeclassservice.h>
#include <partylistpane.h>
#include <qrclass.h>
#include <sqlhelper.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <parentclass.h>
#include <providertree.h>
#include <session.h>
#include <sessionevents.h>
#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

// Checks the start of the application, from the splash to the home or login page, together with
// the bootstrap in ParentClass::ParentData() that prepares it. A test writes preferences first,
// then shows the application or runs the bootstrap alone, and moves time forward by hand with
// AppTimer::advance(). That makes the delays exact: a check one millisecond before the limit and
// another on it. The order matters, because the start reads the stored phone, name and user id,
// and a user id of 0 clears the store.
class tst_SplashRouting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void routing_data();
    void routing();
    void userIdZeroClearsTheWholeStore();
    void fallbackLeavesAStuckSplashAfter33Seconds();
    void fallbackLeavesAGoneSplashAlone();
    void deviceIdIsWrittenOnceAndKept_data();
    void deviceIdIsWrittenOnceAndKept();
    void schemaUpgradeStarts20msAfterTheBootstrap();
    void bootstrapAppliesTheStoredTheme();
    void currencyPrefixRule_data();
    void currencyPrefixRule();
    void bootstrapSetsTheCurrencyPrefix();
    void remoteRemovalStartsOverAtTheSplash();
    void homeTakesThePartyListReadBehindTheSplash();

private:
    template<class T>
    bool topIs() const
    {
        // Looks at the top page alone; a page of type T further down the navigator does not count.
        return qobject_cast<T *>(m_app->navigator()->top()) != nullptr;
    }
    void showApp();
    // A splash in the navigator whose steps the test starts by hand.
    SplashScreen *quietSplash();

    TestEnv m_env;
    StandInService m_service;
    // Created by showApp() or quietSplash(), deleted in cleanup(); it stays null in the tests that
    // run the bootstrap without a window.
    MyApp *m_app = nullptr;
};

void tst_SplashRouting::initTestCase()
{
    QVERIFY(m_service.start());
    // An empty handler, so a request to end the process has no effect on the test run.
    WindowManager::setEndProcessHandler([](int) {});
}

// Connectivity is not set here: a test whose result depends on it sets its own value, and
// cleanup() takes that back.
void tst_SplashRouting::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // From here on a delay passes only when a test calls advance(), however slow the machine is.
    AppTimer::setManual(true);
}

void tst_SplashRouting::cleanup()
{
    // Done here and not at the end of the tests, because a failed check returns early while
    // cleanup() still runs.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    delete m_app;
    m_app = nullptr;
    Settle::postedEvents(); // deferred deletes of the pages
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
}

void tst_SplashRouting::showApp()
{
    // MyApp brings its own splash, so preferences that should steer the start must be stored
    // before this call.
    m_app = new MyApp;
    m_app->resize(1000, 700);
    m_app->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app));
}

SplashScreen *tst_SplashRouting::quietSplash()
{
    m_app = new MyApp;
    auto *splash = new SplashScreen;
    // Must come before the window is shown; otherwise the splash starts its own steps and could
    // leave before the fallback under test does.
    splash->setStartsOnShow(false);
    m_app->navigator()->pushAndRemoveAll(splash);
    m_app->resize(1000, 700);
    m_app->show();
    return splash;
}

// The delay depends on the phone alone: 2000 ms when one is stored, 3000 ms when not. Home needs a
// phone, a business name and a user id other than 0; if any of them is missing, the login page
// follows. Being offline changes neither. The qint64 casts are needed because Qt Test checks each
// value against its column's type, and a plain 7 is an int.
void tst_SplashRouting::routing_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("username");
    QTest::addColumn<qint64>("userId");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<bool>("home");

    QTest::newRow("empty store") << "" << "" << qint64(0) << true << 3000 << false;
    QTest::newRow("phone and business name") << "923001234567" << "Akram Traders" << qint64(7) << true
                                             << 2000 << true;
    QTest::newRow("phone and business name, offline") << "923001234567" << "Akram Traders"
                                                      << qint64(7) << false << 2000 << true;
    QTest::newRow("phone without business name") << "923001234567" << "" << qint64(7) << true << 2000
                                                 << false;
    QTest::newRow("business name without phone") << "" << "Akram Traders" << qint64(7) << true << 3000
                                                 << false;
    // The user id of 0 clears the store, so the start ends at the login page, yet the delay stays
    // at the 2000 ms of a stored phone.
    QTest::newRow("phone, user id 0") << "923001234567" << "Akram Traders" << qint64(0) << true << 2000
                                      << false;
}

void tst_SplashRouting::routing()
{
    QFETCH(QString, phone);
    QFETCH(QString, username);
    QFETCH(qint64, userId);
    QFETCH(bool, online);
    QFETCH(int, afterMs);
    QFETCH(bool, home);

    HelperFunctions::setConnectivityOverride(online);
    AppSharedPref::saveInfo("phone", phone);
    AppSharedPref::saveInfo("username", username);
    AppSharedPref::saveIntInfo("userId", userId);
    showApp();
    QVERIFY(topIs<SplashScreen>());

    // Stops one millisecond short, at 1999 or 2999, to show that the splash does not leave early;
    // the single step after it reaches the limit.
    AppTimer::advance(afterMs - 1);
    QVERIFY(topIs<SplashScreen>());
    AppTimer::advance(1);
    if (home)
        QVERIFY(topIs<HomeScreen>());
    else
        QVERIFY(topIs<QrClass>());
    // The splash is replaced and not covered, so there is no page to go back to.
    QCOMPARE(m_app->navigator()->pages().size(), 1);
}

void tst_SplashRouting::userIdZeroClearsTheWholeStore()
{
    // No user id is stored in this test. It reads as 0, and that is what sets off the clear.
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::savebollInfo("isMigrated", true);
    showApp();
    // The flags keep what was read; phone and user id are read again after
    // the clear. The store is empty but for the device id.
    QVERIFY(Session::isMigrated);
    QCOMPARE(Session::phone, QString());
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getInfo("username"), QString());
    QCOMPARE(AppSharedPref::getboll("isMigrated"), false);
    QVERIFY(!AppSharedPref::getInfo("deviceId").isEmpty());
}

void tst_SplashRouting::fallbackLeavesAStuckSplashAfter33Seconds()
{
    SplashScreen *splash = quietSplash();
    splash->startFallback();
    // The three steps add up to the limit: 30000 + 2999 + 1 = 33000 ms, counted from
    // startFallback(). The store is empty, so the way out leads to the login page.
    AppTimer::advance(30000);
    QVERIFY(topIs<SplashScreen>());
    AppTimer::advance(2999);
    QVERIFY(topIs<SplashScreen>());
    AppTimer::advance(1);
    QVERIFY(topIs<QrClass>());
}

void tst_SplashRouting::fallbackLeavesAGoneSplashAlone()
{
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::saveIntInfo("userId", 7);
    showApp();
    AppTimer::advance(2000);
    QVERIFY(topIs<HomeScreen>());
    // Brings the clock to 42000 ms, well past the 33000 ms of the fallback, which must not replace
    // a home page that is already up.
    AppTimer::advance(40000);
    QVERIFY(topIs<HomeScreen>());
}

void tst_SplashRouting::deviceIdIsWrittenOnceAndKept_data()
{
    QTest::addColumn<qint64>("userId");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("platformId");

    // A user id of 0 clears the store before the device id is looked up, so in the third row the
    // old id is gone and the platform's is written. With user id 7 nothing is cleared and the
    // stored id stays.
    QTest::newRow("first start") << qint64(0) << "" << true;
    QTest::newRow("stored id stays") << qint64(7) << "STOREDDEVICEID" << false;
    QTest::newRow("cleared store writes it again") << qint64(0) << "OLDDEVICEID" << true;
}

void tst_SplashRouting::deviceIdIsWrittenOnceAndKept()
{
    QFETCH(qint64, userId);
    QFETCH(QString, stored);
    QFETCH(bool, platformId);

    AppSharedPref::saveIntInfo("userId", userId);
    AppSharedPref::saveInfo("deviceId", stored);
    QCoro::waitFor(ParentClass::ParentData());
    const QString expected = platformId ? AppSharedPref::getId() : stored;
    QCOMPARE(AppSharedPref::getInfo("deviceId"), expected);
    QVERIFY(!expected.contains('-') && !expected.contains('{') && !expected.contains('}'));

    // A second start keeps whatever the first one stored.
    AppSharedPref::saveIntInfo("userId", 7);
    QCoro::waitFor(ParentClass::ParentData());
    QCOMPARE(AppSharedPref::getInfo("deviceId"), expected);
}

void tst_SplashRouting::schemaUpgradeStarts20msAfterTheBootstrap()
{
    const QString path = SQLHelper::databasePath();
    // Makes sure the file is not left from an earlier test; otherwise its presence at the end
    // would prove nothing.
    QVERIFY(!QFile::exists(path));
    QCoro::waitFor(ParentClass::ParentData());
    // 19 ms and then 1 ms: the database file must be missing just before the limit and present on
    // it.
    AppTimer::advance(19);
    QVERIFY(!QFile::exists(path));
    AppTimer::advance(1);
    QVERIFY(QFile::exists(path));
}

void tst_SplashRouting::bootstrapAppliesTheStoredTheme()
{
    AppSharedPref::savebollInfo("isDark", true);
    // Without a user id the bootstrap would clear the store, and the theme flag with it.
    AppSharedPref::saveIntInfo("userId", 7);
    QCoro::waitFor(ParentClass::ParentData());
    QVERIFY(Session::isDark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x12, 0x12, 0x12));

    // The palette belongs to the whole application, so the second start has to set the light
    // colours itself and not just skip the dark ones.
    AppSharedPref::savebollInfo("isDark", false);
    QCoro::waitFor(ParentClass::ParentData());
    QVERIFY(!Session::isDark);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
}

// A rupee sign becomes "Rs" wherever it stands, and one space is added at the end: "PK₨" turns
// into "PKRs" and then "PKRs ". An empty symbol counts as rupees. Other text, a point included, is
// kept as it is.
void tst_SplashRouting::currencyPrefixRule_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("nothing stored") << "" << "Rs ";
    QTest::newRow("rupee sign") << QString::fromUtf8("₨") << "Rs ";
    QTest::newRow("dollar") << "$" << "$ ";
    QTest::newRow("letters with a point") << "Rs." << "Rs. ";
    QTest::newRow("several letters") << "CHF" << "CHF ";
    QTest::newRow("cyrillic") << QString::fromUtf8("Дин.") << QString::fromUtf8("Дин. ");
    QTest::newRow("rupee sign inside") << QString::fromUtf8("PK₨") << "PKRs ";
}

void tst_SplashRouting::currencyPrefixRule()
{
    QFETCH(QString, symbol);
    QFETCH(QString, prefix);
    QCOMPARE(ParentClass::currencyPrefixFor(symbol), prefix);
}

void tst_SplashRouting::bootstrapSetsTheCurrencyPrefix()
{
    AppSharedPref::saveIntInfo("userId", 7);
    AppSharedPref::saveInfo("currency", QString::fromUtf8("₨"));
    // A value the rule could not produce from the stored symbol, so the check fails if the
    // bootstrap leaves the prefix alone.
    Session::currencyPrefix = "stale";
    QCoro::waitFor(ParentClass::ParentData());
    QCOMPARE(Session::currencyPrefix, QString("Rs "));
    // The balance caches put a point after the trimmed prefix.
    QCOMPARE(Session::currencyPrefix.trimmed() + "." + "249.5", QString("Rs.249.5"));

    AppSharedPref::saveInfo("currency", "");
    QCoro::waitFor(ParentClass::ParentData());
    QCOMPARE(Session::currencyPrefix, QString("Rs "));
}

void tst_SplashRouting::remoteRemovalStartsOverAtTheSplash()
{
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::saveIntInfo("userId", 7);
    showApp();
    AppTimer::advance(2000);
    QVERIFY(topIs<HomeScreen>());

    // The splash is checked right after the emit with no event loop in between, so the restart has
    // to happen within the signal call itself.
    emit SessionEvents::instance().remoteRemovalRequested();
    QVERIFY(topIs<SplashScreen>());
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    // The phone went with the cleared store, so the new splash takes the 3000 ms path and ends at
    // the login page.
    AppTimer::advance(3000);
    QVERIFY(topIs<QrClass>());
}


// While the splash shows, the party list is read behind it; the home it
// hands over to lists those rows and reads the sums no second time.
void tst_SplashRouting::homeTakesThePartyListReadBehindTheSplash()
{
    HelperFunctions::setConnectivityOverride(false);
    // The new row's id is kept as text, since it is used that way both for the client below and
    // for the business_id preference.
    const QString business = QString::number(SQLHelper::insertBusiness(
        7, QStringLiteral("Akram Traders"), QString(), QStringLiteral("biz"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    const QString party = QString::number(SQLHelper::insertClient(
        business, 0, QStringLiteral("Bilal"), QStringLiteral("biz/Clients/p1"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("92-3001234567"), QStringLiteral("p1")));
    SQLHelper::insertTransaction(party, QStringLiteral("120"), QStringLiteral("0"), QString(),
                                 QStringLiteral("2024-01-02 10:00:00"),
                                 QStringLiteral("biz/Clients/p1/Transactions/t1"), QString(),
                                 QStringLiteral("2024-01-02 10:00:00"), QStringLiteral("t1"));
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveInfo("username", "Akram Traders");
    AppSharedPref::saveIntInfo("userId", 7);
    AppSharedPref::saveInfo("business_id", business);
    AppSharedPref::saveInfo("currency", "Pakistan Rupee-₨");
    // Taken as a base because the inserts or earlier tests may already have moved the counter; the
    // checks below use the difference.
    const int before = SQLHelper::partyListSumsReads();
    showApp();
    auto *shared = ProviderTree::of<HomeClassService>();
    QVERIFY(shared);
    QSignalSpy read(shared, &HomeClassService::partyListReadAhead);
    // One millisecond before the change to home: the splash is still up, but the list must already
    // have been read, once.
    AppTimer::advance(1999);
    QVERIFY(topIs<SplashScreen>());
    QCOMPARE(read.count(), 1);
    QCOMPARE(SQLHelper::partyListSumsReads() - before, 1);

    AppTimer::advance(1);
    QVERIFY(topIs<HomeScreen>());
    auto *pane = m_app->findChild<PartyListPane *>();
    QVERIFY(pane);
    // The rows may reach the view through the event loop, so the check waits for them instead of
    // looking once.
    QVERIFY(QTest::qWaitFor([&] { return pane->listView()->model()->rowCount() == 1; }));
    // Still one read in all: home used the list prepared behind the splash. The check after it
    // shows that the prepared list is given up once taken.
    QCOMPARE(SQLHelper::partyListSumsReads() - before, 1);
    QVERIFY(!shared->hasPartyListAhead());
}

QTEST_MAIN(tst_SplashRouting)
#include "tst_splashrouting.moc"
