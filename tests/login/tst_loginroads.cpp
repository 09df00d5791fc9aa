// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The two login roads, the token exchange, the account sign-in and the end of
// login against the stand-in service over loopback.
#include <loginservice.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <commonservice.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>

#include <appsharedpref.h>
#include <firebaseauth.h>
#include <helperfunctions.h>
#include <pusherclient.h>
#include <session.h>
#include "serverrecords.h"
#include <tokenrenewal.h>

#include <settle.h>
#include <standinservice.h>
#include <testenv.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

using namespace ServerRecords;

namespace {

// Twelve digits without a plus sign. The tests expect both roads to arrive at this one form: the
// scan delivers the number with "+" in front, and the password road joins "+92" to the ten typed
// digits.
const QString kPhone = QStringLiteral("923001234567");
// Four characters long, because passwordRoad_data expects codes of three and five characters never
// to be sent. verifyNoSecretLogged searches the log for these digits as a substring, so a logged
// line that holds them in another number fails a test too.
const QString kPassword = QStringLiteral("2468");
const QString kPhoneDevice = QStringLiteral("e3b0c44298fc1c14");
const QString kExchangePath = QStringLiteral("/web/api/v2/jwt/FBAtoken");
// An empty request list for this path is how the tests show that a login stopped before the
// Firebase sign-in.
const QString kSignInPath = QStringLiteral("/identitytoolkit/v1/accounts:signInWithCustomToken");

// Every line the process logs, for the check that no secret is among them.
QStringList s_log;
// Null until initTestCase stores the replaced handler here, hence the check in keepLog.
// cleanupTestCase installs it again.
QtMessageHandler s_previous = nullptr;

// Keeps only the text of a message and then hands all of it to the handler that was there before,
// so the test run still prints what it would print without the recording.
void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    s_log.append(text);
    if (s_previous)
        s_previous(type, context, text);
}

// The code inside the body is separate from the HTTP status and is written here as a number. The
// row "code as text" therefore spells out its JSON by hand instead of using this helper.
QJsonObject exchangeAnswer(const QJsonObject &data)
{
    return {{"code", 200}, {"message", "Token generated successfully"}, {"data", data}};
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_LoginRoads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void qrIdFetch_data();
    void qrIdFetch();
    void qrScanSignsInAndEndsOnHome();
    void qrEventForAnotherIdIsIgnored_data();
    void qrEventForAnotherIdIsIgnored();
    void refusedQrExchangeStillShowsAFreshCode();
    void passwordRoad_data();
    void passwordRoad();
    void exchangeQueryValuesAreEncoded();
    void exchangeAnswerShapes_data();
    void exchangeAnswerShapes();
    void secondLoginWhileDownloadRunsIsRefused();
    void exchangeAnsweredDuringAnotherDownloadIsDropped();
    void accountWithoutBusinessGetsBusinessOne();
    void endOfLoginPicksTheCurrentBusiness_data();
    void endOfLoginPicksTheCurrentBusiness();
    void blacklistedAccountStaysOnLogin();
    void accountFlagsFailureStopsTheDownload_data();
    void accountFlagsFailureStopsTheDownload();
    void linkRepairPointsBooksAtTheirEntries();
    void secondLoginUsesTheSameFirebaseClient();
    void failedFirebaseSignInTriesAgainInMemory();

private:
    // The seed account with `changes` and without the keys of `without`.
    QJsonObject account(const QJsonObject &changes = {}, const QStringList &without = {}) const;
    void seed(const QJsonObject &changes = {}, const QStringList &without = {});
    // Exchanges of the token exchange the stand-in received.
    QJsonArray exchanges() { return m_service.requests(kExchangePath); }
    QStringList pusherChannels();
    // getQrData, and waits until the stand-in holds the channel of the shown id.
    void showQrCode();
    // Password road with the typed mobile number of kPhone.
    void signInWithPassword(const QString &code, const QString &mobile = QStringLiteral("3001234567"));
    // True once loginFinished has been recorded since the spy was made or last cleared.
    bool waitForHome(int timeoutMs = 20000);
    void verifyNoSecretLogged();
    LoadingOverlay::State overlayState() const;
    QString toastText() const;

    TestEnv m_env;
    StandInService m_service;
    // Serves as the screen context handed to the login calls and as the window given to
    // KitPresenter, so it has to outlast every test's LoginService.
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<LoginService> m_login;
    // Declared after m_login, so it is also destroyed before the object it watches. cleanup keeps
    // the same order by hand.
    std::unique_ptr<QSignalSpy> m_home;
};

// The log handler goes in first, so that lines from the start of the service are kept as well. The
// window is on screen before KitPresenter receives it.
void tst_LoginRoads::initTestCase()
{
    s_previous = qInstallMessageHandler(keepLog);
    QVERIFY(m_service.start());
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    KitPresenter::install(m_window.get());
}

void tst_LoginRoads::cleanupTestCase()
{
    qInstallMessageHandler(s_previous);
}

// Brings process-wide state back to a known start, since the database, Session, the Firebase
// client and the overlay are reached through statics and would carry over.
// secondLoginWhileDownloadRunsIsRefused, for one, ends with downloadRunning still true, and the
// next test needs it false.
void tst_LoginRoads::init()
{
    SQLHelper::closeForTesting();
    FirebaseAuth::tearDown();
    m_env.renew();
    // The tables have to exist before any login runs: endOfLoginPicksTheCurrentBusiness and
    // linkRepairPointsBooksAtTheirEntries insert rows directly.
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    TokenRenewal::resetRenewalCounts();
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // The hyphens are there on purpose: the exchange is expected to carry "DESK01", so the tests
    // see that they are taken out on the way.
    AppSharedPref::saveInfo("deviceId", "DE-SK-01");
    // Goes in front of the typed mobile number. "+92" and 3001234567 give kPhone once the plus is
    // dropped.
    CommonService::dialCodeGlobal = QStringLiteral("+92");
    // A toast left by the previous test would otherwise be read by toastText as the result of this
    // one.
    LoadingOverlay::dismiss();
    m_login = std::make_unique<LoginService>();
    m_home = std::make_unique<QSignalSpy>(m_login.get(), &LoginService::loginFinished);
    // Cleared last, so that a test is judged only by lines logged after its own set-up.
    s_log.clear();
}

// Waits for the network first, because a request still under way would otherwise outlive the
// LoginService that started it. The connectivity override is lifted at the end, as it is
// process-wide.
void tst_LoginRoads::cleanup()
{
    QVERIFY(Settle::networkIdle());
    m_home.reset();
    m_login.reset();
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Ali in business 501 was changed in June and Babar in 502 in January, so the latest change makes
// 501, "Al-Noor Store", the current business after a login. Swapping the two dates would change
// the username the QR test expects.
QJsonObject tst_LoginRoads::account(const QJsonObject &changes, const QStringList &without) const
{
    QJsonObject seed{{"phone", kPhone},
                     {"password", kPassword},
                     {"userId", 77},
                     {"uuid", "u-77"},
                     {"pageSize", 2},
                     {"businesses", QJsonArray{business(501, "Al-Noor Store"), business(502, "Depot")}},
                     {"clients",
                      QJsonObject{{"501", QJsonArray{party(9, "Ali", "2024-06-01 00:00:00")}},
                                  {"502", QJsonArray{party(10, "Babar", "2024-01-01 00:00:00")}}}},
                     {"transactions", QJsonObject{{"501", QJsonArray{}}}}};
    // A change replaces the whole value of a top-level key and is not merged into it, so a new
    // "clients" object has to list every business it needs.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        seed.insert(it.key(), it.value());
    // Removal comes after the changes, so a key named in both ends up absent.
    for (const QString &key : without)
        seed.remove(key);
    return seed;
}

void tst_LoginRoads::seed(const QJsonObject &changes, const QStringList &without)
{
    QVERIFY(m_service.seedAccount(account(changes, without)));
}

// Flattens the channels of all connected clients into one list and keeps duplicates. Comparing it
// with a list of one channel therefore also shows that no older subscription is left and none was
// made twice.
QStringList tst_LoginRoads::pusherChannels()
{
    QStringList channels;
    for (const QJsonValue &client : m_service.control("GET", "/pusher/clients").toArray())
        for (const QJsonValue &channel : client.toObject().value("channels").toArray())
            channels.append(channel.toString());
    return channels;
}

void tst_LoginRoads::showQrCode()
{
    m_login->getQrData(m_window.get());
    QTRY_VERIFY_WITH_TIMEOUT(!m_login->displayedQrId.isEmpty(), 10000);
    const QString channel = LoginService::kQrChannelPrefix + m_login->displayedQrId;
    QTRY_VERIFY_WITH_TIMEOUT(pusherChannels().contains(channel), 10000);
}

// Returns without waiting for the exchange, so callers wait on exchanges() or waitForHome. A
// refusal made before sending has to be visible at once: the "unsent" rows and the test with a
// running download read the toast right after this call.
void tst_LoginRoads::signInWithPassword(const QString &code, const QString &mobile)
{
    m_login->setMobileField(mobile);
    m_login->setCodeField(code);
    m_login->getLinkWithPass(m_window.get(), code);
}

// Runs the event loop until the spy holds a signal, and returns at once if it already does. A test
// that logs in twice must clear m_home in between, or the second wait passes on the first login's
// signal.
bool tst_LoginRoads::waitForHome(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !m_home->isEmpty(); }, timeoutMs);
}

// No overlay instance counts as Hidden, so callers can compare states without a null check.
LoadingOverlay::State tst_LoginRoads::overlayState() const
{
    return LoadingOverlay::instance() ? LoadingOverlay::instance()->state()
                                      : LoadingOverlay::State::Hidden;
}

// Empty when no toast is up, even if the overlay shows a text in another state. An expected toast
// of "" in passwordRoad_data thus means that none may be on screen.
QString tst_LoginRoads::toastText() const
{
    return overlayState() == LoadingOverlay::State::Toast ? LoadingOverlay::instance()->text()
                                                          : QString();
}

// Tokens and the password never reach the debug log, in any form.
void tst_LoginRoads::verifyNoSecretLogged()
{
    QStringList secrets{kPassword};
    for (const char *key : {"LoginToken", "idToken", "refreshToken"}) {
        const QString value = AppSharedPref::getInfo(QLatin1String(key));
        // An empty text is contained in every line and a very short one could match by chance, so
        // only values of eight characters or more are searched for.
        if (value.size() >= 8)
            secrets.append(value);
    }
    for (const QJsonValue &request : m_service.requests(kSignInPath)) {
        const QString custom = request.toObject().value("json").toObject().value("token").toString();
        if (!custom.isEmpty())
            secrets.append(custom);
    }
    // Checks substrings, so a secret inside a logged URL or JSON body is found too. The failure
    // message shows only the first 80 characters of the line.
    for (const QString &line : std::as_const(s_log))
        for (const QString &secret : std::as_const(secrets))
            if (line.contains(secret))
                QFAIL(qPrintable(QStringLiteral("a secret reached the log: ") + line.left(80)));
}

// Success needs both the HTTP status 200 and the code 200 in the body, and one row breaks each of
// them. Both of those bodies carry the id "X", so a check left out would show "X" instead of
// "error".
void tst_LoginRoads::qrIdFetch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body"); // empty: the stand-in's own answer
    QTest::addColumn<bool>("drop");
    QTest::addColumn<QString>("shown");   // "*": a fresh id

    QTest::newRow("issued") << 200 << QByteArray() << false << "*";
    QTest::newRow("status not 200") << 503 << QByteArray(R"({"code":200,"qr_id":"X"})") << false
                                    << "error";
    QTest::newRow("code not 200") << 200 << QByteArray(R"({"code":422,"qr_id":"X"})") << false
                                  << "error";
    // A null body and a dropped connection leave the id empty rather than "error", so the screen
    // can tell these cases from a refusal.
    QTest::newRow("body null") << 200 << QByteArray("null") << false << "";
    QTest::newRow("no answer") << 200 << QByteArray("x") << true << "";
}

void tst_LoginRoads::qrIdFetch()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, drop);
    QFETCH(QString, shown);
    // Drop is tested first, so the body "x" of the row "no answer" is never scripted. The count of
    // -1 keeps the drop in force for repeated requests, which is also why only the first recorded
    // request is looked at below.
    if (drop)
        m_service.control("POST", "/script",
                          QJsonObject{{"method", "GET"}, {"path", "/webapp/api/getQrId"},
                                      {"status", 200}, {"body", ""}, {"drop", true}, {"times", -1}});
    else if (!body.isEmpty())
        QVERIFY(m_service.script("GET", "/webapp/api/getQrId", status, body));
    // Made before the fetch, so that the change for the id and the one for the channel are both
    // counted.
    QSignalSpy changed(m_login.get(), &LoginService::changed);

    QCoro::waitFor(m_login->getQrData(m_window.get()));
    QCOMPARE(m_login->screenContext.data(), static_cast<QObject *>(m_window.get()));
    const QJsonArray asked = m_service.requests("/webapp/api/getQrId");
    QVERIFY(!asked.isEmpty());
    const QJsonObject headers = asked.first().toObject().value("headers").toObject();
    // Two spellings of this header are expected, one with underscores and one with hyphens. They
    // are different names on the wire, so dropping either breaks the test.
    QCOMPARE(headers.value("access-control_allow_origin").toString(), QStringLiteral("*"));
    QCOMPARE(headers.value("access-control-allow-origin").toString(), QStringLiteral("*"));
    QCOMPARE(headers.value("accept").toString(), QStringLiteral("application/json"));
    QVERIFY(headers.value("access-control-allow-headers").toString().contains("X-Amz-Security-Token"));

    // Without an issued id no channel client may exist, since there is nothing to listen for.
    if (shown != QLatin1String("*")) {
        QCOMPARE(m_login->displayedQrId, shown);
        QCOMPARE(m_login->qrPusher(), nullptr);
        return;
    }
    QCOMPARE(m_login->displayedQrId.size(), 32);
    QVERIFY(changed.size() >= 2); // the id, then the channel
    QVERIFY(m_login->qrPusher());
    QVERIFY(m_login->qrPusher()->isConnected());
    QTRY_COMPARE(pusherChannels(), QStringList{LoginService::kQrChannelPrefix + m_login->displayedQrId});
}

// Follows a scan through the whole road: event, token exchange, Firebase sign-in, download and end
// of login. The exchange is checked field by field, because the query and the form body both carry
// the number.
void tst_LoginRoads::qrScanSignsInAndEndsOnHome()
{
    seed();
    showQrCode();
    const QString scanned = m_login->displayedQrId;
    QVERIFY(m_service.scanQr(scanned));
    QVERIFY(waitForHome());

    const QJsonArray sent = exchanges();
    QCOMPARE(sent.size(), 1);
    const QJsonObject exchange = sent.first().toObject();
    QCOMPARE(exchange.value("method").toString(), QStringLiteral("POST"));
    const QJsonObject query = exchange.value("query").toObject();
    QCOMPARE(query.value("uid").toString(), kPhone); // the scan's "+" is gone
    QCOMPARE(query.value("qr_id").toString(), scanned);
    QCOMPARE(query.value("deviceId").toString(), QStringLiteral("DESK01"));
    QCOMPARE(query.value("app_deviceId").toString(), kPhoneDevice);
    // An otp belongs to the password road only. The scan identifies itself by qr_id and the
    // phone's device id instead.
    QVERIFY(!query.contains("otp"));
    const QJsonObject headers = exchange.value("headers").toObject();
    QVERIFY(!headers.contains("authorization"));
    QCOMPARE(headers.value("access-control-allow-origin").toString(), QStringLiteral("*"));
    QVERIFY(headers.value("content-type").toString().startsWith("multipart/form-data"));
    const QString body = exchange.value("body").toString();
    QVERIFY(body.contains(QStringLiteral("name=\"number\"")));
    QVERIFY(body.contains(kPhone));
    QVERIFY(!body.contains("+" + kPhone));

    QVERIFY(!Session::loginToken.isEmpty());
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), Session::loginToken);
    QCOMPARE(AppSharedPref::getInfo("LoginId"), QStringLiteral("77"));
    QCOMPARE(AppSharedPref::getInfo("uuid"), QStringLiteral("u-77"));
    QVERIFY(AppSharedPref::getboll("isMigrated"));
    QVERIFY(!AppSharedPref::getInfo("idToken").isEmpty());
    QCOMPARE(m_service.requests(kSignInPath).size(), 1);
    QCOMPARE(AppSharedPref::getInfo("phone"), kPhone);
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Al-Noor Store"));
    QCOMPARE(AppSharedPref::getInfo("fb_status"), QStringLiteral("done"));
    QCOMPARE(Session::phone, kPhone);
    QVERIFY(!Session::downloadRunning);
    QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    // Once the home window is wanted no scan may start another login.
    QCOMPARE(m_login->qrPusher(), nullptr);
    QTRY_VERIFY(pusherChannels().isEmpty());
    verifyNoSecretLogged();
}

void tst_LoginRoads::qrEventForAnotherIdIsIgnored_data()
{
    QTest::addColumn<QJsonValue>("data");
    // An undefined id leaves the key out altogether, which is a different case from an id of the
    // wrong type such as 42.
    const auto scan = [](const QJsonValue &qrId) {
        QJsonObject data{{"number", "+923001234567"}, {"generated_qr_id", "G"},
                         {"device_id", "e3b0c44298fc1c14"}};
        if (!qrId.isUndefined())
            data.insert("qr_id", qrId);
        return QJsonValue(data);
    };
    QTest::newRow("another id") << scan("SOMEONEELSE");
    QTest::newRow("no id") << scan(QJsonValue(QJsonValue::Undefined));
    QTest::newRow("id not a text") << scan(42);
    QTest::newRow("not an object") << QJsonValue("garbage");
}

// The event arrives on the right channel, so only its content can make the service ignore it.
// Shown id, channel and number of id requests must all stay as they were.
void tst_LoginRoads::qrEventForAnotherIdIsIgnored()
{
    QFETCH(QJsonValue, data);
    seed();
    showQrCode();
    const QString shown = m_login->displayedQrId;
    const QString channel = LoginService::kQrChannelPrefix + shown;
    QSignalSpy delivered(m_login->qrPusher(), &PusherClient::eventReceived);
    const QJsonObject reached =
        m_service
            .control("POST", "/pusher/trigger",
                     QJsonObject{{"channel", channel}, {"event", "App\\Events\\QrLogin"}, {"data", data}})
            .toObject();
    // Shows that one client really received the event. Without this, a missing subscription would
    // let all the checks for "nothing happened" pass.
    QCOMPARE(reached.value("reached").toInt(), 1);
    // The event has been handled; an exchange it started would be in flight.
    QTRY_COMPARE(delivered.size(), 1);
    QVERIFY(Settle::networkIdle());
    QVERIFY(exchanges().isEmpty());
    QCOMPARE(m_login->displayedQrId, shown);
    QCOMPARE(m_service.requests("/webapp/api/getQrId").size(), 1);
    QCOMPARE(pusherChannels(), QStringList{channel});
    // Depends on the wording of the service's log line, so a change of that message has to be made
    // here as well.
    QVERIFY(s_log.join('\n').contains("not for the QR id on screen"));
}

// A scan uses up the code on screen even when the exchange is refused with 401. The test expects a
// new id and a new channel, but no token, no Firebase sign-in and no home window.
void tst_LoginRoads::refusedQrExchangeStillShowsAFreshCode()
{
    seed();
    showQrCode();
    const QString scanned = m_login->displayedQrId;
    QVERIFY(m_service.script("POST", kExchangePath, 401, R"({"code":401,"message":"Invalid credentials"})"));
    QVERIFY(m_service.scanQr(scanned));
    QTRY_COMPARE(exchanges().size(), 1);
    // The id may be empty for a moment while the next one is fetched, so being different from the
    // scanned id is not enough.
    QTRY_VERIFY(m_login->displayedQrId != scanned && !m_login->displayedQrId.isEmpty());
    const QString fresh = LoginService::kQrChannelPrefix + m_login->displayedQrId;
    QTRY_COMPARE(pusherChannels(), QStringList{fresh});
    QVERIFY(Settle::networkIdle());
    // One request came from showQrCode and one from the replacement. A third would mean that the
    // refusal asked for another code.
    QCOMPARE(m_service.requests("/webapp/api/getQrId").size(), 2);
    QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    QVERIFY(m_service.requests(kSignInPath).isEmpty());
    QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    QVERIFY(m_home->isEmpty());
}

// The outcome steers the checks in passwordRoad: "home" completes the login, "refused" is turned
// down by the service, "unsent" never leaves the desktop, and "notMigrated" is accepted but goes
// no further. The toast for a refusal ends in "!", the one for an unsent code in two dots, so the
// texts are not interchangeable.
void tst_LoginRoads::passwordRoad_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("mobile");

    const QString mobile = QStringLiteral("3001234567");
    QTest::newRow("right code") << true << kPassword << "home" << "" << mobile;
    // The trunk 0 of a national number goes when the dial code comes in front.
    QTest::newRow("mobile typed with its leading 0") << true << kPassword << "home" << "" << "03001234567";
    QTest::newRow("wrong code") << true << "1111" << "refused" << "Something went wrong!" << mobile;
    QTest::newRow("five characters") << true << "24680" << "unsent" << "Something went wrong.." << mobile;
    QTest::newRow("three characters") << true << "246" << "unsent" << "Something went wrong.." << mobile;
    QTest::newRow("not migrated") << false << kPassword << "notMigrated" << "" << mobile;
}

// One body for all rows. Waiting depends on the outcome: home waits for the signal, refused and
// notMigrated for the exchange and an idle network, and unsent for nothing, because its result has
// to be there when the call returns.
void tst_LoginRoads::passwordRoad()
{
    QFETCH(bool, migrated);
    QFETCH(QString, code);
    QFETCH(QString, outcome);
    QFETCH(QString, toast);
    QFETCH(QString, mobile);
    seed({{"isMigrated", migrated}});

    signInWithPassword(code, mobile);
    if (outcome == "home") {
        QVERIFY(waitForHome());
    } else if (outcome != "unsent") {
        QTRY_COMPARE(exchanges().size(), 1);
        QVERIFY(Settle::networkIdle());
    }
    // The code is kept even when its length stops it from being sent, so this holds for every row.
    QCOMPARE(m_login->exchangeCode, code);

    if (outcome == "unsent") {
        QVERIFY(exchanges().isEmpty());
    } else {
        const QJsonObject exchange = exchanges().first().toObject();
        const QJsonObject query = exchange.value("query").toObject();
        QCOMPARE(query.value("uid").toString(), kPhone); // "+92" and the typed digits
        QCOMPARE(query.value("otp").toString(), code);
        QCOMPARE(query.value("deviceId").toString(), QStringLiteral("DESK01"));
        QVERIFY(!query.contains("qr_id"));
        QVERIFY(!query.contains("app_deviceId"));
        QVERIFY(!exchange.value("headers").toObject().contains("authorization"));
        QCOMPARE(m_login->loginNumber, kPhone);
    }
    QCOMPARE(toastText(), toast);
    QCOMPARE(m_login->accountNotMigrated(), outcome == "notMigrated");
    if (outcome == "refused" || outcome == "unsent") {
        QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
        QVERIFY(AppSharedPref::getInfo("LoginId").isEmpty());
    }
    // The token and both ids are stored although the login stops here. What must not happen is the
    // Firebase sign-in or the request for the account's flags.
    if (outcome == "notMigrated") {
        QVERIFY(!AppSharedPref::getInfo("LoginToken").isEmpty());
        QCOMPARE(AppSharedPref::getInfo("LoginId"), QStringLiteral("77"));
        QCOMPARE(AppSharedPref::getInfo("uuid"), QStringLiteral("u-77"));
        QVERIFY(!AppSharedPref::getboll("isMigrated"));
        QVERIFY(m_service.requests(kSignInPath).isEmpty());
        QVERIFY(m_service.requests("/v1/users").isEmpty());
    }
    // The phone preference is written only by a completed login, so an empty one shows that the
    // end of login was not reached.
    if (outcome != "home") {
        QVERIFY(m_home->isEmpty());
        QVERIFY(AppSharedPref::getInfo("phone").isEmpty());
        QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    }
    verifyNoSecretLogged();
}

void tst_LoginRoads::exchangeQueryValuesAreEncoded()
{
    seed();
    // "+" and blanks survive the trip only percent-encoded.
    AppSharedPref::saveInfo("deviceId", "DE-SK+0 1/é");
    // Four characters, so the code passes the length check and is sent. It is wrong for the
    // account, which gives the refusal toast below. Unencoded, "+" would be read as a blank and
    // "&" would cut the value off after "1+2".
    signInWithPassword(QStringLiteral("1+2&"));
    QTRY_COMPARE(exchanges().size(), 1);
    QVERIFY(Settle::networkIdle());
    const QJsonObject query = exchanges().first().toObject().value("query").toObject();
    QCOMPARE(query.value("deviceId").toString(), QStringLiteral("DESK+0 1/é"));
    QCOMPARE(query.value("otp").toString(), QStringLiteral("1+2&"));
    QCOMPARE(query.value("uid").toString(), kPhone);
    QCOMPARE(toastText(), QStringLiteral("Something went wrong!"));
    verifyNoSecretLogged();
}

// A field of the wrong type makes the whole answer count as refused, with nothing stored:
// is_migrated as 1, azureToken as 5, or the code as the text "200". serverId is looser: the text
// "0077" is accepted and kept with its zeros.
void tst_LoginRoads::exchangeAnswerShapes_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("loginToken"); // "-": not stored
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<bool>("signsIn");
    QTest::addColumn<bool>("notMigrated");

    // Not migrated by default, so an accepted row ends right after the ids are stored and needs no
    // Firebase sign-in.
    const QJsonObject good{{"fbToken", "custom-token-abc"}, {"is_migrated", false},
                           {"azureToken", "azure-token-abcdef"}, {"serverId", 77}, {"uuid", "u-77"}};
    // Works on a fresh copy for each row, and an undefined value removes the key. Rows therefore
    // differ from the good answer in one field only.
    const auto change = [good](const char *key, const QJsonValue &value) {
        QJsonObject data = good;
        if (value.isUndefined())
            data.remove(QLatin1String(key));
        else
            data.insert(QLatin1String(key), value);
        return data;
    };
    QTest::newRow("not migrated") << compact(exchangeAnswer(good)) << "azure-token-abcdef" << "77"
                                  << false << true;
    QTest::newRow("is_migrated as 1") << compact(exchangeAnswer(change("is_migrated", 1))) << "-"
                                      << "" << false << false;
    QTest::newRow("fbToken missing")
        << compact(exchangeAnswer(change("fbToken", QJsonValue(QJsonValue::Undefined)))) << "-" << ""
        << false << false;
    QTest::newRow("azureToken a number") << compact(exchangeAnswer(change("azureToken", 5))) << "-"
                                         << "" << false << false;
    QTest::newRow("ids in other forms")
        << compact(exchangeAnswer(change("serverId", "0077"))) << "azure-token-abcdef" << "0077"
        << false << true;
    QTest::newRow("code as text") << QByteArray(R"({"code":"200","data":{}})") << "-" << "" << false
                                  << false;
    QTest::newRow("not JSON") << QByteArray("<html>") << "-" << "" << false << false;
    // Differs from the good answer in two fields. A null token is stored as empty while the id is
    // kept, and the Firebase sign-in still follows, so the expected token is "" and not "-".
    QJsonObject migratedNullToken = change("azureToken", QJsonValue::Null);
    migratedNullToken.insert("is_migrated", true);
    QTest::newRow("migrated, azureToken null: login goes on")
        << compact(exchangeAnswer(migratedNullToken)) << "" << "77" << true << false;
}

void tst_LoginRoads::exchangeAnswerShapes()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, loginToken);
    QFETCH(QString, loginId);
    QFETCH(bool, signsIn);
    QFETCH(bool, notMigrated);
    seed();
    QVERIFY(m_service.script("POST", kExchangePath, 200, answer));
    signInWithPassword(kPassword);
    QTRY_COMPARE(exchanges().size(), 1);
    QVERIFY(Settle::networkIdle());
    // The "-" rows check only that the preference is empty. The others also require that Session
    // holds the same token as the preferences.
    if (loginToken == "-") {
        QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    } else {
        QCOMPARE(AppSharedPref::getInfo("LoginToken"), loginToken);
        QCOMPARE(Session::loginToken, loginToken);
    }
    QCOMPARE(AppSharedPref::getInfo("LoginId"), loginId);
    QCOMPARE(!m_service.requests(kSignInPath).isEmpty(), signsIn);
    QCOMPARE(m_login->accountNotMigrated(), notMigrated);
    QVERIFY(m_home->isEmpty());
    QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    // The literals are searched for directly, because verifyNoSecretLogged learns tokens from the
    // preferences and from sign-in requests, and a refused answer leaves neither.
    for (const QString &line : std::as_const(s_log)) {
        QVERIFY(!line.contains("custom-token-abc"));
        QVERIFY(!line.contains("azure-token-abcdef"));
    }
}

// Sets the flag by hand in place of a real download and tries both roads. An empty loginNumber
// shows that each was turned away before it took over the number, so the running login keeps its
// own.
void tst_LoginRoads::secondLoginWhileDownloadRunsIsRefused()
{
    seed();
    Session::downloadRunning = true;
    signInWithPassword(kPassword);
    QCOMPARE(toastText(), QStringLiteral("Please wait…"));
    m_login->qrLink(m_window.get(), kPhoneDevice, "+" + kPhone);
    QVERIFY(Settle::networkIdle());
    QVERIFY(exchanges().isEmpty());
    QVERIFY(m_login->loginNumber.isEmpty());
    // The running download's indicator comes back after the toast.
    QTRY_COMPARE_WITH_TIMEOUT(overlayState(), LoadingOverlay::State::Loading, 5000);
}

// The flag is false when the exchange is sent and true when its answer arrives, so a check before
// sending cannot catch this case. The late answer must leave no trace, neither token nor id.
void tst_LoginRoads::exchangeAnsweredDuringAnotherDownloadIsDropped()
{
    seed();
    // Scripted through control because the answer needs a delay. The 600 ms leave time to see the
    // request arrive and set the flag before the answer comes.
    m_service.control("POST", "/script",
                      QJsonObject{{"method", "POST"}, {"path", kExchangePath}, {"status", 200},
                                  {"body", QString::fromUtf8(compact(exchangeAnswer(
                                               {{"fbToken", "f"}, {"is_migrated", true},
                                                {"azureToken", "late-token-123456"},
                                                {"serverId", 78}, {"uuid", "u-78"}})))},
                                  {"delayMs", 600}});
    signInWithPassword(kPassword);
    // The exchange is on its way (its answer waits 600 ms at the stand-in).
    QTRY_COMPARE(exchanges().size(), 1);
    Session::downloadRunning = true; // another login's download got going meanwhile
    QVERIFY(Settle::networkIdle());
    QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    QVERIFY(AppSharedPref::getInfo("LoginId").isEmpty());
    QVERIFY(m_service.requests(kSignInPath).isEmpty());
}

// With the key "businesses" removed, the login has to create one local business itself and make it
// the current one in the preferences and in Session.
void tst_LoginRoads::accountWithoutBusinessGetsBusinessOne()
{
    seed({}, {"businesses"});
    signInWithPassword(kPassword);
    QVERIFY(waitForHome());
    const QList<QVariantMap> rows =
        SqlExec::maps("SELECT id, name, currency, fb_id, offlineId, user_id FROM Business");
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(row.value("name").toString(), QStringLiteral("Business 1"));
    QCOMPARE(row.value("currency").toString(), QStringLiteral("United States Dollar-$"));
    QCOMPARE(row.value("fb_id").toString(), row.value("offlineId").toString());
    QCOMPARE(row.value("offlineId").toString().size(), 18);
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Business 1"));
    QCOMPARE(AppSharedPref::getInfo("business_id"), row.value("id").toString());
    QCOMPARE(Session::businessId, row.value("id").toString());
    // The symbol is the part after the hyphen: "United States Dollar-$" gives "$", and the prefix
    // adds a blank to make "$ ".
    QCOMPARE(AppSharedPref::getInfo("currency"), QStringLiteral("$"));
    QCOMPARE(Session::currencyPrefix, QStringLiteral("$ "));
    QVERIFY(AppSharedPref::getboll("bussniess_check"));
    QCOMPARE(AppSharedPref::getInfo("phone"), kPhone);
    QCOMPARE(row.value("user_id").toLongLong(), Session::userId);
    const QString lastSync = AppSharedPref::getInfo("lastSyncTime");
    // The length is checked beside the pattern because "$" in the expression would also match
    // before a line break at the end.
    QCOMPARE(lastSync.size(), 16);
    QVERIFY(QRegularExpression("^\\d{16}$").match(lastSync).hasMatch());
    QVERIFY(QDateTime::fromString(AppSharedPref::getInfo("device_login_date"),
                                  "yyyy-MM-dd HH:mm:ss").isValid());
    verifyNoSecretLogged();
}

// An empty or missing currency falls back to the rupee. The prefix is not always the symbol and a
// blank: "₨" becomes "Rs ", while "$" becomes "$ ".
void tst_LoginRoads::endOfLoginPicksTheCurrentBusiness_data()
{
    QTest::addColumn<QVariant>("currency");
    QTest::addColumn<QVariant>("userId");
    QTest::addColumn<QString>("symbol"); // "-": the end of login stops
    QTest::addColumn<QString>("prefix");

    QTest::newRow("rupee") << QVariant("Pakistan Rupee-₨") << QVariant(77) << "₨" << "Rs ";
    QTest::newRow("dollar") << QVariant("United States Dollar-$") << QVariant(77) << "$" << "$ ";
    QTest::newRow("empty currency") << QVariant("") << QVariant(77) << "₨" << "Rs ";
    QTest::newRow("no currency") << QVariant() << QVariant(77) << "₨" << "Rs ";
    QTest::newRow("user id not a whole number") << QVariant("Pakistan Rupee-₨") << QVariant("abc")
                                                << "-" << "";
}

// Runs finaliseLogin alone on hand-made rows and fields, without an exchange or a download before
// it. Everything the last step reads has to be set here: the business list, the login number and
// the running flag.
void tst_LoginRoads::endOfLoginPicksTheCurrentBusiness()
{
    QFETCH(QVariant, currency);
    QFETCH(QVariant, userId);
    QFETCH(QString, symbol);
    QFETCH(QString, prefix);
    // A second business with another currency, so that picking the first row instead of the one in
    // businessList would show up as "Old" and not "Kiosk".
    QVERIFY(SqlExec::insert("INSERT INTO Business (id, name, user_id, currency, trxDone, isDeleted) "
                            "VALUES (4, 'Old', 77, '$', 0, 0)",
                            {}) > 0);
    QVERIFY(SqlExec::insert("INSERT INTO Business (id, name, user_id, currency, trxDone, isDeleted) "
                            "VALUES (7, 'Kiosk', ?, ?, 0, 0)",
                            {userId, currency}) > 0);
    CommonModel active;
    active.id = QStringLiteral("7");
    m_login->businessList = {active};
    // Filled only so that the checks below can see it emptied, like the mobile field.
    m_login->idListBody = QJsonArray{1, 2};
    m_login->setMobileField(QStringLiteral("3001234567"));
    m_login->loginNumber = kPhone;
    Session::downloadRunning = true;

    QCoro::waitFor(m_login->finaliseLogin());
    // These checks come before the branch because they hold for the stopped row as well: the flag
    // is released, one business is marked with trxDone, and the lists and the field are emptied.
    QVERIFY(!Session::downloadRunning);
    QCOMPARE(SqlExec::maps("SELECT id FROM Business WHERE trxDone = 1").size(), 1);
    QVERIFY(m_login->businessList.isEmpty());
    QVERIFY(m_login->idListBody.isEmpty());
    QVERIFY(m_login->mobileField().isEmpty());
    if (symbol == "-") {
        QVERIFY(m_home->isEmpty());
        QVERIFY(AppSharedPref::getInfo("phone").isEmpty());
        QVERIFY(AppSharedPref::getInfo("username").isEmpty());
        return;
    }
    QCOMPARE(m_home->size(), 1);
    QCOMPARE(AppSharedPref::getInfo("business_id"), QStringLiteral("7"));
    QCOMPARE(Session::businessId, QStringLiteral("7"));
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Kiosk"));
    QCOMPARE(AppSharedPref::getInfo("currency"), symbol);
    QCOMPARE(Session::currencyPrefix, prefix);
    QCOMPARE(AppSharedPref::getintInfo("userId"), 77);
    QCOMPARE(Session::userId, 77);
    QCOMPARE(AppSharedPref::getInfo("phone"), kPhone);
    QVERIFY(AppSharedPref::getboll("isMigrated"));
    QVERIFY(Session::isMigrated);
    QVERIFY(!AppSharedPref::getInfo("timeBackup").isEmpty());
    // The only business: no "Business 1" beside it.
    QCOMPARE(SqlExec::maps("SELECT id FROM Business").size(), 2);
}

// The flags arrive in mixed forms and are expected as plain values: 1 and "1" become true, the
// text "null" and a JSON null become empty. The uuid "u-77b" of this answer replaces the "u-77"
// that came with the exchange.
void tst_LoginRoads::blacklistedAccountStaysOnLogin()
{
    seed({{"user", QJsonObject{{"id", 77}, {"gender", "male"}, {"is_transaction", "1"},
                               {"uuid", "u-77b"}, {"blacklist", 1},
                               {"last_xq_cash_trx", "null"}, {"last_xq_cash_open", "2024-01-01"},
                               {"offline_id", QJsonValue::Null}}}});
    signInWithPassword(kPassword);
    // A request for parties or entries shows that the blacklist does not stop the download itself.
    // The login ends only afterwards, without phone, username or home window.
    QTRY_VERIFY_WITH_TIMEOUT(!m_service.requests("/v2/transactions").isEmpty()
                                 || !m_service.requests("/v2/clients").isEmpty(),
                             15000);
    QVERIFY(Settle::networkIdle());
    QVERIFY(m_home->isEmpty());
    QVERIFY(AppSharedPref::getboll("blacklist"));
    QVERIFY(AppSharedPref::getboll("transaction"));
    QCOMPARE(AppSharedPref::getInfo("gender"), QStringLiteral("male"));
    QCOMPARE(AppSharedPref::getInfo("uuid"), QStringLiteral("u-77b"));
    QCOMPARE(AppSharedPref::getInfo("last_xq_cash_trx"), QString());
    QCOMPARE(AppSharedPref::getInfo("last_xq_cash_open"), QStringLiteral("2024-01-01"));
    QCOMPARE(AppSharedPref::getInfo("userOfflineId"), QString());
    QVERIFY(AppSharedPref::getInfo("phone").isEmpty());
    QVERIFY(AppSharedPref::getInfo("username").isEmpty());
    QVERIFY(!Session::downloadRunning);
    QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    QVERIFY(SqlExec::maps("SELECT id FROM Business").size() >= 1); // the tables stay filled
}

// Only an answer with another code is reported to the log service. The two malformed shapes, a
// message that is a number and an object in place of the list, stop the login without a report.
void tst_LoginRoads::accountFlagsFailureStopsTheDownload_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reported");

    QTest::newRow("another code") << 500
                                  << QByteArray(R"([{"code":500,"message":"Server Error","data":{"phone":"923001234567"}}])")
                                  << true;
    QTest::newRow("message not a text") << 200 << QByteArray(R"([{"code":200,"message":5,"data":{}}])")
                                        << false;
    QTest::newRow("not an envelope") << 200 << QByteArray(R"({"code":200})") << false;
}

void tst_LoginRoads::accountFlagsFailureStopsTheDownload()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, reported);
    seed();
    QVERIFY(m_service.script("GET", "/v1/users/getUserById/77", status, body));
    signInWithPassword(kPassword);
    QTRY_VERIFY_WITH_TIMEOUT(!m_service.requests("/v1/users").isEmpty(), 10000);
    QVERIFY(Settle::networkIdle());
    // No request under /v2 means that the books were not touched: the flags have to be accepted
    // before the download begins.
    QVERIFY(m_service.requests("/v2").isEmpty());
    QVERIFY(!Session::downloadRunning);
    QVERIFY(m_home->isEmpty());
    QVERIFY(overlayState() != LoadingOverlay::State::Loading);
    const QJsonArray logs = m_service.requests("/logs");
    QCOMPARE(logs.size(), reported ? 1 : 0);
    if (reported) {
        const QJsonObject log = logs.first().toObject().value("json").toObject();
        // The reported endpoint goes without the "/v1" in front of the scripted path.
        QCOMPARE(log.value("api_endpoint").toString(), QStringLiteral("/users/getUserById/77"));
        // Code and message only: what the answer carried besides stays out.
        QCOMPARE(log.value("exception").toString(),
                 QStringLiteral(R"({"code":500,"message":"Server Error"})"));
    }
}

// An entry's local_path names the fb_id of a book row, and the repair writes the entry's own fb_id
// into that row's local_path. Entry 1 points at c1, so cash row 1 ends with "T/1". The other
// entries cover a target that does not exist, a deleted entry, an empty path and a party that does
// not exist.
void tst_LoginRoads::linkRepairPointsBooksAtTheirEntries()
{
    const auto exec = [](const QString &sql) { QVERIFY(SqlExec::run(sql).has_value()); };
    exec("INSERT INTO Business (id, name, user_id, isDeleted) VALUES (1, 'Shop', 77, 0)");
    exec("INSERT INTO Clients (id, business_id, name, isDeleted) VALUES (5, 1, 'Ali', 0)");
    exec("INSERT INTO Transactions (id, customer_id, fb_id, local_path, isDeleted) VALUES "
         "(1, 5, 'T/1', 'Users/x/CashRegister/c1', 0),"
         "(2, 5, 'T/2', 'Users/x/CashRegister/missing', 0),"
         "(3, 5, 'T/3', 'Users/x/Invoice/i1', 1),"
         "(4, 5, 'T/4', 'Users/x/Stock/s1', 0),"
         "(5, 5, 'T/5', '', 0),"
         "(6, 99, 'T/6', 'Users/x/Invoice/i2', 0)");
    // One argument fills both markers, which gives the two values for created_at and updated_at.
    const QString stamps = QStringLiteral("'%1', '%1'").arg(kTime);
    // The value "keep" marks rows the repair must leave alone, while an empty link waits to be
    // filled. No entry points at c2.
    exec("INSERT INTO CashRegister (id, businessId, fb_id, local_path, entryDate, cashIN, cashOUT, "
         "details, storage_path, created_at, updated_at) VALUES "
         "(1, 1, 'Users/x/CashRegister/c1', '', 'd', 0, 0, '', '', " + stamps + "),"
         "(2, 1, 'Users/x/CashRegister/c2', 'keep', 'd', 0, 0, '', '', " + stamps + ")");
    exec("INSERT INTO Invoice (id, bId, bill, fbId, local_path, entryDate, created_at, updated_at) "
         "VALUES (1, 1, 1, 'Users/x/Invoice/i1', 'keep', 'd', " + stamps + "),"
         "(2, 1, 2, 'Users/x/Invoice/i2', 'keep', 'd', " + stamps + ")");
    exec("INSERT INTO ItemsDetail (id, itemId, fbId, local_path, entryDate, created_at, updated_at) "
         "VALUES (1, 1, 'Users/x/Stock/s1', '', 'd', " + stamps + ")");
    // Starts away from zero, so the reset checked after the repair is visible.
    m_login->downloadIndex = 3;
    m_login->loginNumber = kPhone;

    QCoro::waitFor(m_login->reRefClients());
    QCOMPARE(m_login->downloadIndex, 0);
    // A table name cannot be bound as a parameter, so it is put into the text, while the id is
    // bound.
    const auto link = [](const QString &table, int id) {
        return SqlExec::text(SqlExec::maps(QStringLiteral("SELECT local_path FROM %1 WHERE id = ?").arg(table),
                                           {id})
                                 .value(0),
                             QStringLiteral("local_path"));
    };
    QCOMPARE(link("CashRegister", 1), QStringLiteral("T/1"));
    QCOMPARE(link("CashRegister", 2), QStringLiteral("keep"));
    QCOMPARE(link("Invoice", 1), QStringLiteral("keep")); // its entry is deleted
    QCOMPARE(link("Invoice", 2), QStringLiteral("keep")); // its entry has no party
    QCOMPARE(link("ItemsDetail", 1), QStringLiteral("T/4"));
    QVERIFY(Settle::networkIdle());
}

// A second login in the same process has to reuse the client, since other code may hold the
// pointer from instance(). It must still replace the id token, and client and preferences have to
// agree on the new one.
void tst_LoginRoads::secondLoginUsesTheSameFirebaseClient()
{
    seed();
    signInWithPassword(kPassword);
    QVERIFY(waitForHome());
    FirebaseAuth *first = FirebaseAuth::instance();
    QVERIFY(first);
    const QString firstIdToken = AppSharedPref::getInfo("idToken");
    QVERIFY(!firstIdToken.isEmpty());
    // Lets the first login's remaining requests finish, so that they do not run into the second
    // one.
    QVERIFY(Settle::networkIdle());

    m_home->clear();
    signInWithPassword(kPassword);
    QVERIFY(waitForHome());
    QCOMPARE(FirebaseAuth::instance(), first);
    QCOMPARE(m_service.requests(kSignInPath).size(), 2);
    QVERIFY(!AppSharedPref::getInfo("idToken").isEmpty());
    QVERIFY(AppSharedPref::getInfo("idToken") != firstIdToken);
    QCOMPARE(AppSharedPref::getInfo("idToken"), QCoro::waitFor(first->getIdToken()));
    verifyNoSecretLogged();
}

void tst_LoginRoads::failedFirebaseSignInTriesAgainInMemory()
{
    seed();
    QVERIFY(m_service.script("POST", kSignInPath, 500, R"({"error":{"message":"INTERNAL"}})"));
    signInWithPassword(kPassword);
    QVERIFY(waitForHome());
    QCOMPARE(m_service.requests(kSignInPath).size(), 2);
    QVERIFY(!AppSharedPref::getInfo("idToken").isEmpty());
    QVERIFY(!AppSharedPref::getInfo("refreshToken").isEmpty());
    // The second client kept its record in memory only.
    QVERIFY(!FirebaseAuth::instance() || !FirebaseAuth::instance()->isSignedIn());
    verifyNoSecretLogged();
}

// Creates the application object that the QWidget in initTestCase needs. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_LoginRoads)
#include "tst_loginroads.moc"
