// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homescreen.h>
#include <myapp.h>
#include <updatescreen.h>
#include <windowmanager.h>

#include <qrclass.h>
#include <sqlhelper.h>

#include <navigator.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <keyvaluestore.h>
#include <remoteconfig.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

// Receives the links the application hands to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    // Holds the links in the order they arrive; init() empties it, so a test's count covers that
    // test alone.
    QList<QUrl> opened;

public slots:
    // Has to stay a slot with this name and a single QUrl parameter, because QDesktopServices
    // finds it by the string "open" given in initTestCase().
    void open(const QUrl &url) { opened.append(url); }
};

class tst_RemoteConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a function with its rows by name, so versionRule() and versionRule_data() must
    // be renamed together.
    void versionRule_data();
    void versionRule();
    void homeGate_data();
    void homeGate();
    void badVersionStopsTheRead();
    void blocksAreHandledInDocumentOrder();
    void lastGatewayWinsTheSharedKey();
    void namesThatAreNoPlainKeysAreSkipped();
    void apiBlockRules();
    void unreadableNumbersAreSkipped();
    void absentDocumentLeavesTheStoredNoticeUp();
    void offlineHomeNeitherReadsNorRaises();
    void loginReaderHandsOverItsTexts();
    void loginLinkButtonOnlyForWebLinks();
    void updateOpensOnlyWebLinks_data();
    void updateOpensOnlyWebLinks();
    void closeReturnsToTheHomeWindow();
    void priorityCloseEndsTheProcess();

private:
    // The document exactly as given, keys in their order.
    void serve(const QByteArray &document)
    {
        // The text goes out raw because QJsonObject keeps its keys sorted: built from one, "API"
        // would come before "windows" whatever order the test wrote. Use this helper where the
        // order of the keys matters.
        QVERIFY(m_service.script("GET", "/rtdb/App.json", 200, document, 0, -1));
    }
    void seedApp(const QJsonObject &document)
    {
        // For documents whose key order has no bearing on the test; the object is stored in the
        // service's tree under "App".
        m_service.control("POST", "/seed", QJsonObject{{"rtdb", QJsonObject{{"App", document}}}});
    }
    // A root whose first screen is a home window; waits for its load.
    HomeScreen *openHome();
    UpdateScreen *notice() const
    {
        // The cast gives null when another kind of page is on top, so the result serves both as
        // the test for a raised notice and as the way to it.
        return qobject_cast<UpdateScreen *>(m_app->navigator()->top());
    }

    TestEnv m_env;
    StandInService m_service;
    // Owned by the test object: openHome() or a login test creates it and cleanup() deletes it,
    // also after a failed check.
    MyApp *m_app = nullptr;
    LinkCatcher m_links;
    // Exit codes passed to the end-process handler, one entry for each call.
    QList<int> m_endedWith;
};

void tst_RemoteConfig::initTestCase()
{
    QVERIFY(m_service.start());
    // Records the exit code in place of an exit, which lets a test go on after a close that ends
    // the process.
    WindowManager::setEndProcessHandler([this](int code) { m_endedWith.append(code); });
    // Covers more than the web schemes on purpose: a file or script link that got through would
    // land in m_links and break the count, instead of going to the desktop unnoticed.
    for (const char *scheme : {"https", "http", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_links, "open");
}

void tst_RemoteConfig::cleanupTestCase()
{
    // Takes the handlers back while m_links still exists. The list has to name the same schemes as
    // the one in initTestCase().
    for (const char *scheme : {"https", "http", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Gives each test, and each data row, a fresh start. Several tests expect a value that was not
// written to read as 0 or false, which fails if anything stored by an earlier test survives.
void tst_RemoteConfig::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // Online by default, whatever the network of the machine; offlineHomeNeitherReadsNorRaises()
    // turns it off before it opens the home window.
    HelperFunctions::setConnectivityOverride(true);
    AppTimer::setManual(true);
    m_links.opened.clear();
    m_endedWith.clear();
}

void tst_RemoteConfig::cleanup()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // Tests such as versionRule() create no application; deleting a null pointer does nothing, and
    // the reset below keeps the next cleanup from deleting the same object twice.
    delete m_app;
    m_app = nullptr;
    // Lets deferred deletes of the pages run before the database is closed.
    Settle::postedEvents();
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
}

HomeScreen *tst_RemoteConfig::openHome()
{
    // Stored in the member before anything else happens, so cleanup() can free it however the test
    // ends.
    m_app = new MyApp;
    auto *home = new HomeScreen;
    m_app->navigator()->pushAndRemoveAll(home);
    m_app->resize(1000, 700);
    m_app->show();
    // Waits because the callers look at the notice and the stored values right after this returns.
    // A timeout gives just a warning, since QVERIFY contains a bare return and cannot be used in a
    // function that returns a pointer; the caller's own checks then fail.
    if (!QTest::qWaitFor([home] { return home->isLoaded(); }))
        qWarning("the home window did not finish loading");
    return home;
}

void tst_RemoteConfig::versionRule_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("newer"); // 1 newer, 0 not, -1 not a version

    QTest::newRow("4.0.1") << "4.0.1" << 1;
    QTest::newRow("4.1") << "4.1" << 1;
    QTest::newRow("3.10.0") << "3.10.0" << 0;
    QTest::newRow("4.0.0") << "4.0.0" << 0;
    QTest::newRow("4") << "4" << 0;
    QTest::newRow("4.0.0.1") << "4.0.0.1" << 1;
    QTest::newRow("10.0") << "10.0" << 1;
    QTest::newRow("3.99.99") << "3.99.99" << 0;
    QTest::newRow("4.0.0-beta") << "4.0.0-beta" << -1;
    QTest::newRow("v4.1") << "v4.1" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("double point") << "4..1" << -1;
    QTest::newRow("negative") << "-4.1" << -1;
}

void tst_RemoteConfig::versionRule()
{
    QFETCH(QString, version);
    QFETCH(int, newer);
    const std::optional<bool> result = RemoteConfig::isNewerVersion(version);
    // Folds three outcomes into one int: true becomes 1, false 0 and an empty optional -1. The
    // value is read only after has_value().
    QCOMPARE(result.has_value() ? int(*result) : -1, newer);
}

void tst_RemoteConfig::homeGate_data()
{
    QTest::addColumn<QJsonObject>("windows");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("maintenance");
    QTest::addColumn<bool>("raised");

    // Message and priority stay the same, so the rows built here differ only in the two values
    // that decide the gate.
    auto windows = [](const QString &maintenance, const QString &version) {
        return QJsonObject{{"maintenance", maintenance}, {"version", version},
                           {"message", "Please update"}, {"priority", "0"}};
    };
    QTest::newRow("newer patch") << windows("0", "4.0.1") << true << false << true;
    QTest::newRow("newer minor, two parts") << windows("0", "4.1") << true << false << true;
    QTest::newRow("older with a two-digit part") << windows("0", "3.10.0") << false << false << false;
    QTest::newRow("same version") << windows("0", "4.0.0") << false << false << false;
    QTest::newRow("maintenance") << windows("1", "4.0.0") << false << true << true;
    QTest::newRow("maintenance and newer") << windows("1", "4.2.0") << true << true << true;
    // The windows block compares the text untrimmed, so " 1" does not count as maintenance.
    QTest::newRow("maintenance with a blank") << windows(" 1", "4.0.0") << false << false << false;
    // Values may also come as JSON numbers: 5 is read as version 5 and is newer than 4.0.0. This
    // row has no message, so the notice must show an empty one.
    QTest::newRow("version as a number") << QJsonObject{{"maintenance", 0}, {"version", 5}}
                                         << true << false << true;
}

// The home window reads the document, stores two flags and raises the notice if at least one is
// set. With "1" and "4.0.0" only maintenance is set: the notice appears, but its update button
// stays hidden.
void tst_RemoteConfig::homeGate()
{
    QFETCH(QJsonObject, windows);
    QFETCH(bool, update);
    QFETCH(bool, maintenance);
    QFETCH(bool, raised);

    seedApp(QJsonObject{{"windows", windows}});
    openHome();
    QCOMPARE(AppSharedPref::getboll("update"), update);
    QCOMPARE(AppSharedPref::getboll("maintenance"), maintenance);
    UpdateScreen *screen = notice();
    // Compared first, so a missing notice fails here in the rows that expect one, and the block
    // below is skipped only where none is due.
    QCOMPARE(screen != nullptr, raised);
    if (screen) {
        QCOMPARE(screen->offersUpdate(), update);
        QCOMPARE(screen->findChild<QPushButton *>("updateButton")->isVisible(), update);
        QCOMPARE(screen->message(), windows.value("message").toString());
    }
}

void tst_RemoteConfig::badVersionStopsTheRead()
{
    // Depends on the order inside the block: maintenance, version, message. With sorted keys the
    // message would come before the version and be stored before the read stops.
    serve(R"({"windows":{"maintenance":"1","version":"4.0.0-beta","message":"after"},
              "API":{"maintenance":"1","page_count":"25"}})");
    // Stored beforehand so that an untouched message can be told from one that was overwritten
    // with "after".
    AppSharedPref::saveInfo("message", "before");
    openHome();
    // What came before the version is stored, nothing after it.
    QVERIFY(AppSharedPref::getboll("maintenance"));
    QCOMPARE(AppSharedPref::getInfo("message"), QString("before"));
    QCOMPARE(AppSharedPref::getboll("apiMaintenance"), false);
    // QCOMPARE wants both sides of the same type, hence the qint64 around the literal.
    QCOMPARE(AppSharedPref::getintInfo("page_count"), qint64(0));
    QVERIFY(!Session::apiMaintenance);
    // The gate still runs from the stored values.
    QVERIFY(notice());
    QCOMPARE(notice()->message(), QString("before"));
}

void tst_RemoteConfig::blocksAreHandledInDocumentOrder()
{
    // API comes first here, so it is handled before the version stops the read.
    serve(R"({"API":{"maintenance":"1"},"windows":{"version":"4.0.0-beta"},"pdf":{"limit":"9"}})");
    // Calls the reader without a window; waitFor() blocks until the coroutine has its result, so
    // the checks below see the finished state.
    const RemoteConfig::Result result = QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    QVERIFY(!result.complete);
    QVERIFY(AppSharedPref::getboll("apiMaintenance"));
    QVERIFY(Session::apiMaintenance);
    QCOMPARE(AppSharedPref::getintInfo("pdf_limit"), qint64(0));
}

void tst_RemoteConfig::lastGatewayWinsTheSharedKey()
{
    // Both gateways write the one key "email_required". Zeta stands before Alpha, so "alpha" can
    // only win if the gateways are taken in document order; in sorted order Zeta would come last
    // and win.
    serve(R"({"PelmoCash":{"PaymentGateway":{
                "Zeta":{"active":" 1 ","email_required":"zeta","maxAmt":"500"},
                "Alpha":{"comming_soon":"1","email_required":"alpha"}},
              "Airtime":{"Jazz":{"maxAmount":" 1000 ","bonus":"5"}},
              "Cards":{"debit_credit_charges":" 2.5"}}})");
    const RemoteConfig::Result result = QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    QVERIFY(result.complete);
    QCOMPARE(AppSharedPref::getInfo("email_required"), QString("alpha"));
    QCOMPARE(AppSharedPref::getInfo("Zeta_active"), QString("1"));
    QCOMPARE(AppSharedPref::getInfo("Zeta_maxAmt"), QString("500"));
    // The stored keys do not repeat the document's spelling: "comming_soon" is stored under
    // "Alpha_coming_soon", and "bonus" of Jazz under "Jazzbounas". Code that looks these values up
    // needs the stored form.
    QCOMPARE(AppSharedPref::getInfo("Alpha_coming_soon"), QString("1"));
    QCOMPARE(AppSharedPref::getInfo("JazzMaxAmount"), QString("1000"));
    QCOMPARE(AppSharedPref::getInfo("Jazzbounas"), QString("5"));
    QCOMPARE(AppSharedPref::getInfo("debit_credit_charges"), QString("2.5"));
}

void tst_RemoteConfig::namesThatAreNoPlainKeysAreSkipped()
{
    // The names under Airtime become the first part of a store key. A slash, points or a blank
    // rule a name out, while letters, digits and an underscore, as in "Telenor_2", pass.
    serve(R"({"PelmoCash":{"Airtime":{
                "../phone":{"maxAmount":"1"},
                "bad key":{"status":"1"},
                "Telenor_2":{"maxAmount":"300"}}},
              "API":{"maintenance":"0"}})");
    const RemoteConfig::Result result = QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    // Skipping a name does not stop the read.
    QVERIFY(result.complete);
    QCOMPARE(AppSharedPref::getInfo("Telenor_2MaxAmount"), QString("300"));
    // Asks the store itself, because getInfo() returns an empty string for a missing key and could
    // not show that nothing was written.
    QVERIFY(!KeyValueStore::instance().value("../phoneMaxAmount").isValid());
    QVERIFY(!KeyValueStore::instance().value("bad keystatus").isValid());
}

void tst_RemoteConfig::apiBlockRules()
{
    // Both the session field and the stored flag start as true, so the checks below prove that the
    // read cleared them and did not merely leave them unset.
    Session::apiMaintenance = true;
    AppSharedPref::savebollInfo("apiMaintenance", true);
    // Trimming differs from key to key: " 1" switches backup_logs on but leaves international off,
    // and "1 " in idsOn sets new_migration. A backupUrl of blanks counts as empty and falls back
    // to the default REST address.
    serve(R"({"API":{"backup_logs":" 1","international":" 1","idsOn":"1 ","matchAllIds":"0",
                     "backupUrl":"   ","timeout":" 45 ","page_count":"200"}})");
    QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    QVERIFY(!Session::apiMaintenance); // an absent key clears the switch
    QCOMPARE(AppSharedPref::getboll("apiMaintenance"), false);
    QVERIFY(AppSharedPref::getboll("sendBackupLogs"));
    QCOMPARE(AppSharedPref::getboll("international"), false); // not trimmed
    QVERIFY(AppSharedPref::getboll("new_migration"));
    QCOMPARE(AppSharedPref::getboll("matchAllIds"), false);
    QCOMPARE(AppSharedPref::getInfo("backupUrl"), HostSettings::restV1());
    QCOMPARE(Session::apiTimeOutSeconds, 45);
    QCOMPARE(AppSharedPref::getintInfo("apiTimeOut"), qint64(45));
    QCOMPARE(Session::pageCount, 200);
    QCOMPARE(AppSharedPref::getintInfo("page_count"), qint64(200));

    // Removes the first document's script, so the second read is answered with the one served
    // next.
    m_service.control("POST", "/scripts/clear");
    serve(R"({"API":{"maintenance":" 1","backupUrl":" https://backup.example/v1 "}})");
    QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    QVERIFY(Session::apiMaintenance); // trimmed here, unlike the windows block
    QCOMPARE(AppSharedPref::getInfo("backupUrl"), QString("https://backup.example/v1"));
}

void tst_RemoteConfig::unreadableNumbersAreSkipped()
{
    // A timeout of "soon" and an empty page_count are passed over, and the keys after them are
    // still handled.
    serve(R"({"API":{"timeout":"soon","page_count":"","matchAllIds":"1"},"pdf":{"limit":"12"}})");
    const RemoteConfig::Result result = QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home));
    QVERIFY(result.complete);
    QCOMPARE(Session::apiTimeOutSeconds, 0);
    QVERIFY(AppSharedPref::getboll("matchAllIds"));
    QCOMPARE(AppSharedPref::getintInfo("pdf_limit"), qint64(12));

    m_service.control("POST", "/scripts/clear");
    // Unlike the API numbers, an unreadable pdf limit ends the read. The matchAllIds of "0" behind
    // it is not applied, so the true stored by the first half of this test remains.
    serve(R"({"pdf":{"limit":"many"},"API":{"matchAllIds":"0"}})");
    QVERIFY(!QCoro::waitFor(RemoteConfig::read(RemoteConfig::Reader::Home)).complete);
    QVERIFY(AppSharedPref::getboll("matchAllIds")); // not reached
}

void tst_RemoteConfig::absentDocumentLeavesTheStoredNoticeUp()
{
    // A default QJsonValue is null, so the service has no document to give and the gate has to
    // work from the two values stored below.
    m_service.control("PUT", "/rtdb?path=App", QJsonValue());
    AppSharedPref::savebollInfo("maintenance", true);
    AppSharedPref::saveInfo("message", "Back soon");
    openHome();
    QVERIFY(notice());
    QCOMPARE(notice()->message(), QString("Back soon"));
    QVERIFY(!notice()->offersUpdate());
}

void tst_RemoteConfig::offlineHomeNeitherReadsNorRaises()
{
    HelperFunctions::setConnectivityOverride(false);
    // With this flag stored, an online home would raise the notice, as the test above shows; its
    // absence here is therefore due to being offline.
    AppSharedPref::savebollInfo("maintenance", true);
    openHome();
    QVERIFY(!notice());
    QCOMPARE(m_service.requests("/rtdb").size(), 0);
}

void tst_RemoteConfig::loginReaderHandsOverItsTexts()
{
    seedApp(QJsonObject{{"windows", QJsonObject{{"version", "4.0.0"},
                                                {"linkText", "Your account moves"},
                                                {"alertText", "Read more"},
                                                {"web_link", "https://example.com/move"},
                                                {"updateLink", "https://example.com/get"},
                                                {"updateButton", "Get it"}}},
                        {"pdf", QJsonObject{{"limit", "77"}}}});
    m_app = new MyApp;
    auto *login = new QrClass;
    // Connected before the page is pushed, since the push sets off the read and a signal sent
    // before the spy exists would be lost.
    QSignalSpy changed(login, &QrClass::noticeChanged);
    m_app->navigator()->pushAndRemoveAll(login);
    QVERIFY(changed.wait(5000));
    // The texts cross over: linkText becomes the title, and alertText the label of the link.
    QCOMPARE(login->noticeTitle(), QString("Your account moves"));
    QCOMPARE(login->linkLabel(), QString("Read more"));
    QCOMPARE(login->link(), QString("https://example.com/move"));
    QCOMPARE(AppSharedPref::getInfo("updateLink"), QString("https://example.com/get"));
    QCOMPARE(AppSharedPref::getInfo("updateButton"), QString("Get it"));
    // The pdf block is the home reader's alone.
    QCOMPARE(AppSharedPref::getintInfo("pdf_limit"), qint64(0));
    // The login reader raises nothing.
    QCOMPARE(m_app->navigator()->top(), login);
}

void tst_RemoteConfig::loginLinkButtonOnlyForWebLinks()
{
    seedApp(QJsonObject{{"windows", QJsonObject{{"linkText", "Notice"},
                                                {"alertText", "Open"},
                                                {"web_link", "file:///etc/passwd"}}}});
    m_app = new MyApp;
    auto *login = new QrClass;
    QSignalSpy changed(login, &QrClass::noticeChanged);
    m_app->navigator()->pushAndRemoveAll(login);
    // Needed for the check below to mean anything: in a window that is not shown, isVisible() is
    // false for a button that would otherwise appear.
    m_app->show();
    QVERIFY(changed.wait(5000));
    QVERIFY(!login->findChild<QPushButton *>("loginLinkButton")->isVisible());
}

void tst_RemoteConfig::updateOpensOnlyWebLinks_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");

    QTest::newRow("https") << "https://example.com/tolvarane/setup.exe" << true;
    QTest::newRow("http") << "http://example.com/setup.exe" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/setup.exe" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_RemoteConfig::updateOpensOnlyWebLinks()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);

    // Carries no updateLink, so the read leaves the link stored on the next line in place. Version
    // 4.0.1 is there to bring up the notice with its update button.
    seedApp(QJsonObject{{"windows", QJsonObject{{"version", "4.0.1"}}}});
    AppSharedPref::saveInfo("updateLink", link);
    openHome();
    QVERIFY(notice());
    QTest::mouseClick(notice()->findChild<QPushButton *>("updateButton"), Qt::LeftButton);
    // The catcher handles the refused schemes of these rows as well, so a count of 0 means that
    // the link was not handed over at all.
    QCOMPARE(m_links.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(m_links.opened.constFirst(), QUrl(link));
    QVERIFY(notice()); // the notice stays either way
}

void tst_RemoteConfig::closeReturnsToTheHomeWindow()
{
    seedApp(QJsonObject{{"windows", QJsonObject{{"maintenance", "1"}, {"priority", "0"}}}});
    HomeScreen *home = openHome();
    QVERIFY(notice());
    QTest::mouseClick(notice()->findChild<QToolButton *>("updateClose"), Qt::LeftButton);
    // Compares with the very page opened above: closing uncovers the old home window and does not
    // build a new one.
    QCOMPARE(m_app->navigator()->top(), home);
    QVERIFY(m_endedWith.isEmpty());
}

void tst_RemoteConfig::priorityCloseEndsTheProcess()
{
    seedApp(QJsonObject{{"windows", QJsonObject{{"version", "4.1.0"}, {"priority", "1"}}}});
    openHome();
    QVERIFY(notice());
    QVERIFY(notice()->isPriority());
    QTest::mouseClick(notice()->findChild<QToolButton *>("updateClose"), Qt::LeftButton);
    // One entry with the value 0: the process is ended once, with the exit code for success.
    QCOMPARE(m_endedWith, QList<int>{0});
}

QTEST_MAIN(tst_RemoteConfig)
#include "tst_remoteconfig.moc"
