// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The login journey as a person makes it: the application's own window from
// the splash to the home window, typed into and clicked, against the stand-in
// service over loopback; and the start after it.
#include <homescreen.h>
#include <myapp.h>
#include <splashscreen.h>
#include <windowmanager.h>

#include <loginservice.h>
#include <qrclass.h>

#include <sqlexec.h>
#include <sqlhelper.h>

#include <loadingoverlay.h>
#include <navigator.h>

#include <appsharedpref.h>
#include <firebaseauth.h>
#include <hostsettings.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <providertree.h>
#include <session.h>
#include "serverrecords.h"
#include <tokenrenewal.h>

#include <standinservice.h>
#include <testenv.h>
#include <settle.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

using namespace ServerRecords;

namespace {

const QString kPhone = QStringLiteral("923001234567");
const QString kTypedMobile = QStringLiteral("3001234567");
const QString kPassword = QStringLiteral("2468");
const QString kDevicesPath = QStringLiteral("Users/923001234567/Devices");
constexpr int kDownloadTimeoutMs = 30000;

// Two businesses; the party changed last is in the second, which makes it the
// active one. Two rows a page, so every book takes more than one page.
QJsonObject account()
{
    return {{"phone", kPhone},
            {"password", kPassword},
            {"userId", 77},
            {"uuid", "u-77"},
            {"pageSize", 2},
            {"businesses", QJsonArray{business(501, "Al-Noor Store"), business(502, "Depot")}},
            {"clients",
             QJsonObject{{"501", QJsonArray{party(9, "Ali", "2024-03-01 00:00:00")}},
                         {"502", QJsonArray{party(10, "Babar", "2024-06-01 00:00:00"),
                                            party(11, "Chand", "2024-02-01 00:00:00"),
                                            party(12, "Dua", "2024-02-02 00:00:00")}}}},
            {"transactions",
             QJsonObject{{"501", QJsonArray{entry(900, 9, "not downloaded")}},
                         {"502", QJsonArray{entry(901, 10, "rice"), entry(902, 10, "oil"),
                                            entry(903, 11, "tea")}}}}};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList column(const QString &sql, const QString &name, const QVariantList &binds = {})
{
    QStringList values;
    for (const QVariantMap &row : SqlExec::maps(sql, binds))
        values.append(SqlExec::text(row, name));
    return values;
}

} // namespace

class tst_LoginFlow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passwordRoadEndsOnTheHomeWindow();
    void wrongPasswordStaysOnTheLoginScreen();
    void qrRoadEndsOnTheHomeWindow();
    void restartAfterLoginOpensTheHomeWindow();
    void signInWithoutAnAnswerKeepsTheFormUsable_data();
    void signInWithoutAnAnswerKeepsTheFormUsable();
    void remoteRemovalInTheFirstSessionLogsOut();

private:
    template<class T>
    T *top() const
    {
        return m_app ? qobject_cast<T *>(m_app->navigator()->top()) : nullptr;
    }
    template<class T>
    T *child(const char *name) const
    {
        QrClass *screen = top<QrClass>();
        T *found = screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // A new root window, as a start of the application makes it; every screen
    // it shows is recorded in m_screens.
    void startApp();
    // Ends the window and what a process keeps in memory, as quitting does.
    void quitApp();
    // From the splash to the login screen, which routes there after 3 s.
    void waitForLoginScreen();
    // Types the demo number and `code` into the password pane and presses "Sign in".
    void signInWithPassword(const QString &code);
    // A start, the password road and the home window, until the login's
    // registry pass has written the desktop's node and sent its device record.
    void loginToHome();
    QString toastText() const;
    LoginService *service() const { return ProviderTree::of<LoginService>(); }

    TestEnv m_env;
    StandInService m_service;
    MyApp *m_app = nullptr;
    QStringList m_screens;
    QElapsedTimer m_sinceStart;
};

void tst_LoginFlow::initTestCase()
{
    QVERIFY(m_service.start());
    WindowManager::setEndProcessHandler([](int) {});
}

void tst_LoginFlow::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    FirebaseAuth::tearDown();
    Session::reset();
    TokenRenewal::resetRenewalCounts();
    // The stand-in is on loopback; the machine's own link state plays no part.
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    QVERIFY(m_service.seedAccount(account()));
    m_service.pointPreferencesAtMe();
    m_screens.clear();
}

void tst_LoginFlow::cleanup()
{
    quitApp();
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_LoginFlow::startApp()
{
    m_sinceStart.start();
    m_app = new MyApp;
    const auto record = [this] {
        if (QWidget *page = m_app->navigator()->top())
            m_screens.append(QString::fromLatin1(page->metaObject()->className()));
    };
    connect(m_app->navigator(), &Navigator::pagesChanged, m_app, record);
    record();
    m_app->resize(1280, 800);
    m_app->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app));
}

void tst_LoginFlow::quitApp()
{
    delete m_app;
    m_app = nullptr;
    Settle::postedEvents(); // deferred deletes of the pages
    SQLHelper::closeForTesting();
    FirebaseAuth::tearDown();
    Session::reset();
    // The next start reads the preferences from the disk again.
    KeyValueStore::resetInstance();
}

void tst_LoginFlow::waitForLoginScreen()
{
    QVERIFY(top<SplashScreen>());
    QTRY_VERIFY_WITH_TIMEOUT(top<QrClass>(), 10000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(m_sinceStart.elapsed() >= 2850, qPrintable(QString::number(m_sinceStart.elapsed())));
    QCOMPARE(m_app->navigator()->pages().size(), 1);
    // Until the screen is laid out its links have no room to take a click.
    auto *modeLink = child<QAbstractButton>("qrModeLink");
    QTRY_VERIFY(modeLink->isVisible() && !modeLink->size().isEmpty());
}

void tst_LoginFlow::signInWithPassword(const QString &code)
{
    QTest::mouseClick(child<QAbstractButton>("qrModeLink"), Qt::LeftButton);
    QVERIFY(child<QWidget>("passwordPane")->isVisible());
    auto *mobile = child<QLineEdit>("mobileField");
    auto *password = child<QLineEdit>("codeField");
    QTRY_VERIFY(mobile->hasFocus());
    QTest::keyClicks(mobile, kTypedMobile);
    QTest::keyClicks(password, code);
    QCOMPARE(mobile->text(), kTypedMobile);
    QCOMPARE(password->text(), code);
    QTest::mouseClick(child<QWidget>("signInButton"), Qt::LeftButton);
}

void tst_LoginFlow::loginToHome()
{
    startApp();
    waitForLoginScreen();
    if (QTest::currentTestFailed())
        return;
    signInWithPassword(kPassword);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>(), kDownloadTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!AppSharedPref::getInfo("deviceServerId").isEmpty(), 10000);
}

QString tst_LoginFlow::toastText() const
{
    const LoadingOverlay *overlay = LoadingOverlay::instance();
    return overlay && overlay->state() == LoadingOverlay::State::Toast ? overlay->text() : QString();
}

void tst_LoginFlow::passwordRoadEndsOnTheHomeWindow()
{
    startApp();
    waitForLoginScreen();
    if (QTest::currentTestFailed())
        return;
    // What the download shows while it runs, at every change of the service.
    QStringList progress;
    bool indicatorUp = false;
    const QObject watcher; // the recording ends with this function
    connect(service(), &LoginService::changed, &watcher, [&] {
        if (Session::downloadRunning && !progress.contains(service()->progressText)) {
            progress.append(service()->progressText);
            indicatorUp = indicatorUp || LoadingOverlay::isShow();
        }
    });
    signInWithPassword(kPassword);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>(), kDownloadTimeoutMs);
    QCOMPARE(m_app->navigator()->pages().size(), 1);
    QVERIFY2(progress.contains("10") && progress.contains("20"), qPrintable(progress.join(',')));
    QVERIFY(indicatorUp);
    QTRY_VERIFY(!LoadingOverlay::isShow());
    QVERIFY(!Session::downloadRunning);

    // Local rows: both businesses and all their parties; the ledger of the
    // active business only.
    QCOMPARE(column("SELECT name FROM Business ORDER BY serverId", "name"),
             (QStringList{"Al-Noor Store", "Depot"}));
    const QString depot = column("SELECT id FROM Business WHERE serverId = 502", "id").value(0);
    QCOMPARE(column("SELECT c.name FROM Clients c JOIN Business b ON b.id = c.business_id "
                    "ORDER BY c.serverId",
                    "name"),
             (QStringList{"Ali", "Babar", "Chand", "Dua"}));
    QCOMPARE(column("SELECT t.notes FROM Transactions t JOIN Clients c ON c.id = t.customer_id "
                    "WHERE c.business_id = ? ORDER BY t.serverId",
                    "notes", {depot}),
             (QStringList{"rice", "oil", "tea"}));
    QCOMPARE(column("SELECT count(*) AS n FROM Transactions", "n"), QStringList{"3"});

    // The preferences of a signed-in desktop.
    QCOMPARE(AppSharedPref::getInfo("phone"), kPhone);
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Depot"));
    QCOMPARE(AppSharedPref::getInfo("business_id"), depot);
    QCOMPARE(AppSharedPref::getInfo("LoginId"), QStringLiteral("77"));
    QVERIFY(AppSharedPref::getboll("isMigrated"));
    const QString token = AppSharedPref::getInfo("LoginToken");
    QVERIFY(token.size() >= 8);
    QCOMPARE(Session::loginToken, token);
    QVERIFY(KeyValueStore::instance().flush());
    const QByteArray plain = fileBytes(KeyValueStore::instance().filePath());
    QVERIFY(plain.contains(kPhone.toUtf8()));
    QVERIFY(!plain.contains("LoginToken"));
    QVERIFY(!plain.contains(token.toUtf8()));
    QVERIFY(fileBytes(KeyValueStore::folder() + "/protected.json").contains(token.toUtf8()));

    // The desktop's node in the account's device list, and its device record.
    const QString deviceId = AppSharedPref::getInfo("deviceId");
    QVERIFY(!deviceId.isEmpty());
    const auto ownNode = [&]() -> QJsonObject {
        const QJsonObject devices = m_service.control("GET", "/rtdb?path=" + kDevicesPath).toObject();
        for (const QJsonValue &node : devices)
            if (node.toObject().value("deviceId").toString() == deviceId)
                return node.toObject();
        return {};
    };
    QTRY_VERIFY_WITH_TIMEOUT(!ownNode().isEmpty(), 10000);
    QCOMPARE(ownNode().value("platform").toString(), QStringLiteral("4"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_service.deviceRecords(kPhone).isEmpty(), 10000);
    const QJsonObject record = m_service.deviceRecords(kPhone).first().toObject().value("record").toObject();
    QCOMPARE(record.value("device_id").toString(), deviceId);
    QCOMPARE(record.value("user_id").toInteger(), 77);
    QCOMPARE(record.value("token").toString(), QStringLiteral("windows"));
    QTRY_VERIFY_WITH_TIMEOUT(!AppSharedPref::getInfo("deviceServerId").isEmpty(), 10000);
}

void tst_LoginFlow::wrongPasswordStaysOnTheLoginScreen()
{
    startApp();
    waitForLoginScreen();
    if (QTest::currentTestFailed())
        return;
    signInWithPassword(QStringLiteral("1111"));
    QTRY_COMPARE_WITH_TIMEOUT(toastText(), QStringLiteral("Something went wrong!"), 10000);
    QVERIFY(top<QrClass>());
    QVERIFY(child<QWidget>("passwordPane")->isVisible());
    QCOMPARE(m_service.requests("/web/api/v2/jwt/FBAtoken").size(), 1);
    QVERIFY(m_service.requests("/v2").isEmpty());
    QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    QVERIFY(AppSharedPref::getInfo("phone").isEmpty());
    QVERIFY(!Session::downloadRunning);
    // The toast goes by itself and the form takes input again.
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds + 2000);
    QVERIFY(child<QWidget>("signInButton")->isEnabled());
    QCOMPARE(m_screens, (QStringList{"SplashScreen", "QrClass"}));
}

void tst_LoginFlow::qrRoadEndsOnTheHomeWindow()
{
    startApp();
    waitForLoginScreen();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>("qrImage")->isVisible(), 10000);
    const QString shown = service()->displayedQrId;
    QCOMPARE(shown.size(), 32);
    const qsizetype askedBefore = m_service.requests("/webapp/api/getQrId").size();

    QVERIFY(m_service.scanQr()); // the newest id handed out: the one on screen
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>(), kDownloadTimeoutMs);
    const QJsonArray exchanges = m_service.requests("/web/api/v2/jwt/FBAtoken");
    QCOMPARE(exchanges.size(), 1);
    QCOMPARE(exchanges.first().toObject().value("query").toObject().value("qr_id").toString(), shown);
    // The scanned code was replaced by a fresh one straight away.
    QCOMPARE(m_service.requests("/webapp/api/getQrId").size(), askedBefore + 1);
    QCOMPARE(AppSharedPref::getInfo("phone"), kPhone);
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Depot"));
    QCOMPARE(column("SELECT count(*) AS n FROM Clients", "n"), QStringList{"4"});
    QCOMPARE(m_screens, (QStringList{"SplashScreen", "QrClass", "HomeScreen"}));
}

void tst_LoginFlow::restartAfterLoginOpensTheHomeWindow()
{
    loginToHome();
    if (QTest::currentTestFailed())
        return;
    const QString token = AppSharedPref::getInfo("LoginToken");
    quitApp();

    m_screens.clear();
    const qsizetype exchangesBefore = m_service.requests("/web/api/v2/jwt/FBAtoken").size();
    startApp();
    QVERIFY(top<SplashScreen>());
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>()->isLoaded(), 10000);
    QCOMPARE(m_screens, (QStringList{"SplashScreen", "HomeScreen"}));
    // Signed in as before: nothing was cleared, nothing asked again.
    QCOMPARE(Session::phone, kPhone);
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Depot"));
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), token);
    QCOMPARE(m_service.requests("/web/api/v2/jwt/FBAtoken").size(), exchangesBefore);
    QCOMPARE(column("SELECT count(*) AS n FROM Transactions", "n"), QStringList{"3"});
    // The start's registry run finds the desktop's node again rather than adding one.
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requests("/v1/device/bulkCreateUpdateDevice").size(), 2, 10000);
    const QString deviceId = AppSharedPref::getInfo("deviceId");
    int ownNodes = 0;
    for (const QJsonValue &node : m_service.control("GET", "/rtdb?path=" + kDevicesPath).toObject())
        ownNodes += node.toObject().value("deviceId").toString() == deviceId ? 1 : 0;
    QCOMPARE(ownNodes, 1);
    QCOMPARE(m_service.deviceRecords(kPhone).size(), 1); // the same record, updated
}

void tst_LoginFlow::signInWithoutAnAnswerKeepsTheFormUsable_data()
{
    QTest::addColumn<bool>("nothingListens"); // else the service drops the connection
    QTest::newRow("nothing listening") << true;
    QTest::newRow("connection dropped") << false;
}

// No answer to the exchange shows what a refusal shows, and the form takes the
// next try.
void tst_LoginFlow::signInWithoutAnAnswerKeepsTheFormUsable()
{
    QFETCH(bool, nothingListens);
    startApp();
    waitForLoginScreen();
    if (QTest::currentTestFailed())
        return;
    if (nothingListens) {
        QTcpServer probe; // a port that was free a moment ago
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        AppSharedPref::saveInfo(QLatin1String(HostSettings::kWebRoot),
                                QStringLiteral("http://127.0.0.1:%1/web").arg(port));
    } else {
        m_service.control("POST", "/script",
                          QJsonObject{{"method", "POST"}, {"path", "/web/api/v2/jwt/FBAtoken"},
                                      {"status", 200}, {"body", ""}, {"drop", true},
                                      {"times", -1}});
    }
    signInWithPassword(kPassword);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(toastText(), QStringLiteral("Something went wrong!"), 10000);
    QVERIFY(top<QrClass>());
    QVERIFY(!Session::downloadRunning);
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds + 2000);
    QVERIFY(child<QWidget>("signInButton")->isEnabled());

    // The service answers again: the same form signs in.
    m_service.pointPreferencesAtMe();
    m_service.control("POST", "/scripts/clear");
    QTest::mouseClick(child<QWidget>("signInButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(top<HomeScreen>(), kDownloadTimeoutMs);
}

// The first session after a login obeys a removal made on the phone: the
// node the login's registry pass wrote is read at once, not after a restart.
void tst_LoginFlow::remoteRemovalInTheFirstSessionLogsOut()
{
    loginToHome();
    if (QTest::currentTestFailed())
        return;
    const QString deviceId = AppSharedPref::getInfo("deviceId");
    QString key;
    const QJsonObject devices = m_service.control("GET", "/rtdb?path=" + kDevicesPath).toObject();
    for (auto it = devices.begin(); it != devices.end(); ++it)
        if (it->toObject().value("deviceId").toString() == deviceId)
            key = it.key();
    QVERIFY(!key.isEmpty());

    m_service.control("PUT", "/rtdb?path=" + kDevicesPath + "/" + key + "/removed", true);
    WindowManager::instance().notify("focus");
    QTRY_VERIFY_WITH_TIMEOUT(top<SplashScreen>(), 10000);
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString());
    QCOMPARE(column("SELECT count(*) AS n FROM Clients", "n"), QStringList{"0"});
    QTRY_VERIFY(m_service.control("GET", "/rtdb?path=" + kDevicesPath + "/" + key).isNull());
}

QTEST_MAIN(tst_LoginFlow)
#include "tst_loginflow.moc"
