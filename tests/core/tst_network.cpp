// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <apimanager.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <jsonorder.h>
#include <networkaccess.h>
#include <networkmanager.h>
#include <pagewalker.h>
#include <photodownload.h>
#include <recordingpresenter.h>
#include <recordingserver.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <QCoro/QCoroTask>

// Drives the network classes against a local HTTP service: a test scripts an answer for a method
// and path, makes the call, and then checks both the result and the requests the service recorded.
// The session token, the saved host addresses, the time-outs and the size bound are shared static
// state. For that reason init sets up a fresh session and addresses before each test, and cleanup
// puts clock, presenter and bounds back after it. The service is started once and only reset
// between tests.
class tst_Network : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void envelope_data();
    void envelope();
    void offlineMakesNoRequest();
    void objectInsteadOfArrayFails();
    void getSendsTheHeaders();
    void getTimesOut();
    void postSendsJsonAndReturnsTheObject();
    void largeIdsSurvive();
    void numberNoDoubleHoldsIsReadAsText_data();
    void numberNoDoubleHoldsIsReadAsText();
    void tricklingAnswerEndsAtTheDeadline_data();
    void tricklingAnswerEndsAtTheDeadline();
    void webEndpointAddresses_data();
    void webEndpointAddresses();
    void formPostCarriesTheFields();
    void connectionRefusedGivesNoResponse();
    void failureTextCarriesNoQuery();
    void renewalRerunsTheStepOnce();
    void renewalRunsAtMostOncePerStep();
    void refusedRenewalReturnsThe401();
    void redirectToAnotherOriginCarriesNothing_data();
    void redirectToAnotherOriginCarriesNothing();
    void redirectWithinTheOriginIsFollowed_data();
    void redirectWithinTheOriginIsFollowed();
    void redirectLoopEnds();
    void oversizedAnswerIsRefusedUnread_data();
    void oversizedAnswerIsRefusedUnread();

private:
    // Makes one GET through ApiManager and waits for it in a nested event loop. The bearer headers
    // are built during this call, so a test has to set Session::loginToken first.
    ApiResult get(const QString &path)
    {
        return QCoro::waitFor(ApiManager(m_service.hosts().value(HostSettings::kRestV2).toString() + path,
                                         {}, ApiManager::bearerHeaders())
                                  .callArrayGetAPI(nullptr));
    }
    // Turns a path into the full address on the service's REST v2 host. The service knows the same
    // path with /v2 in front: v2("/step") is scripted and looked up as "/v2/step".
    QString v2(const QString &path) const
    {
        return m_service.hosts().value(HostSettings::kRestV2).toString() + path;
    }

    // Passes no status, so the helper's default applies; the test that needs other statuses calls
    // the helper itself.
    bool scriptRedirect(const QString &method, const QString &path, const QString &location)
    {
        return RefusingAnswers::redirect(m_service, method, path, location);
    }

    // Members are built in this order and destroyed in reverse, so the environment exists before
    // the service and outlasts it.
    TestEnv m_env;
    StandInService m_service;
};

void tst_Network::initTestCase()
{
    // When a check fails in initTestCase, Qt Test runs none of the test functions, so no test
    // meets a service that did not start.
    QVERIFY(m_service.start());
}

void tst_Network::init()
{
    m_env.renew();
    Session::reset();
    QVERIFY(m_service.reset());
    // The addresses are written after the environment, session and service have been renewed, so
    // that none of those steps can undo them.
    m_service.pointPreferencesAtMe();
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_Network::cleanup()
{
    AppTimer::setManual(false);
    // The presenter of the trickling test lives on that test's stack, so the pointer must not stay
    // set for the next test.
    UiBridge::setPresenter(nullptr);
    // These two limits are also the bounds in the first two rows of
    // tricklingAnswerEndsAtTheDeadline_data. A change here has to be made there too, or the rows
    // advance the clock by the wrong span.
    ApiManager::getTimeoutMs = 1000 * 1000;
    ApiManager::postTimeoutMs = 900 * 1000;
    NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_Network::envelope_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::newRow("200") << 200 << QByteArray(R"([{"code":200,"message":"ok","data":[{"id":1}]}])") << 200;
    QTest::newRow("401") << 401 << QByteArray(R"([{"code":401,"message":"Unauthenticated","data":[]}])") << 401;
    QTest::newRow("404 empty data") << 404 << QByteArray(R"([{"code":404,"message":"none","data":[]}])") << 404;
    QTest::newRow("500") << 500 << QByteArray(R"([{"code":500,"message":"boom","data":null}])") << 500;
    // The transfer and the envelope may disagree: here httpStatus is 200 while code() gives 422,
    // so both are compared.
    QTest::newRow("code in a 200") << 200 << QByteArray(R"([{"code":422,"message":"bad","data":{}}])") << 422;
}

void tst_Network::envelope()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QVERIFY(m_service.script("GET", "/v2/envelope", httpStatus, body));
    const ApiResult result = get("/envelope");
    // ok means that an envelope was read, not that the request succeeded: it holds for the 401,
    // 404 and 500 rows as well. Callers have to look at code() for the outcome.
    QVERIFY(result.ok);
    QCOMPARE(result.httpStatus, httpStatus);
    QCOMPARE(result.code(), code);
    QCOMPARE(result.map.value("message").isString(), true);
}

void tst_Network::offlineMakesNoRequest()
{
    // Forces the offline answer whatever the machine's real connection is; init and cleanup both
    // lift it again.
    HelperFunctions::setConnectivityOverride(false);
    const ApiResult result = get("/anything");
    QVERIFY(result.offline);
    QVERIFY(result.map.isEmpty());
    // With an empty map there is no code to read, and code() gives -1, which no HTTP status can
    // equal.
    QCOMPARE(result.code(), -1);
    QCOMPARE(m_service.requests("/v2").size(), 0);
}

void tst_Network::objectInsteadOfArrayFails()
{
    // This is valid JSON with a good code, but callArrayGetAPI wants the envelope inside an array,
    // so a bare object counts as a failure.
    QVERIFY(m_service.script("GET", "/v2/object", 200, R"({"code":200,"data":[]})"));
    const ApiResult result = get("/object");
    QVERIFY(!result.ok);
    QVERIFY(result.map.isEmpty());
    QVERIFY(!result.error.isEmpty());

    // A gateway's HTML page is no JSON at all; it must end in the same kind of failure.
    QVERIFY(m_service.script("GET", "/v2/html", 502, "<html>Bad gateway</html>"));
    QVERIFY(!get("/html").ok);
}

void tst_Network::getSendsTheHeaders()
{
    Session::loginToken = "token-abc";
    QVERIFY(m_service.script("GET", "/v2/headers", 200, R"([{"code":200,"message":"","data":[]}])"));
    get("/headers?page=2");
    // The lookup is by path alone. The service records the query apart, so page=2 is checked as a
    // field of its own.
    const QJsonArray requests = m_service.requests("/v2/headers");
    QCOMPARE(requests.size(), 1);
    const QJsonObject request = requests.at(0).toObject();
    QCOMPARE(request.value("method").toString(), QString("GET"));
    QCOMPARE(request.value("query").toObject().value("page").toString(), QString("2"));
    const QJsonObject headers = request.value("headers").toObject();
    QCOMPARE(headers.value("authorization").toString(), QString("Bearer token-abc"));
    QCOMPARE(headers.value("content-type").toString(), QString("application/json"));
}

void tst_Network::getTimesOut()
{
    ApiManager::getTimeoutMs = 300;
    // The service holds the answer back for 3000 ms while the call may take 300. An elapsed time
    // under 2500 ms shows that the call ended by its limit and not with the answer.
    QVERIFY(m_service.script("GET", "/v2/slow", 200, R"([{"code":200}])", 3000));
    QElapsedTimer timer;
    timer.start();
    const ApiResult result = get("/slow");
    QVERIFY(!result.ok);
    QVERIFY(result.timedOut);
    QVERIFY(timer.elapsed() < 2500);
}

void tst_Network::postSendsJsonAndReturnsTheObject()
{
    // A POST answer is a bare object, unlike the array around a GET envelope.
    QVERIFY(m_service.script("POST", "/web/api/otp", 200, R"({"code":200,"data":{"sent":true}})"));
    const QString url = m_service.hosts().value(HostSettings::kWebRoot).toString() + "/api/otp";
    const ApiResult result =
        QCoro::waitFor(ApiManager(url, {{"phone", "923001234567"}}, {}).callPostAPI(nullptr));
    QVERIFY(result.ok);
    QCOMPARE(result.code(), 200);
    QCOMPARE(result.data().toObject().value("sent").toBool(), true);
    const QJsonObject request = m_service.requests("/web/api/otp").at(0).toObject();
    // The service records the body as text; parsing it again compares the field without depending
    // on how the JSON was laid out.
    QCOMPARE(QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object().value("phone").toString(),
             QString("923001234567"));
}

void tst_Network::largeIdsSurvive()
{
    // Offline ids are 18-digit integers, beyond a double's precision.
    QVERIFY(m_service.script("GET", "/v2/ids", 200,
                             R"([{"code":200,"message":"","data":[{"offline_id":170000000000000013}]}])"));
    const ApiResult result = get("/ids");
    // Doubles of this size lie 32 apart, so a trip through one would turn 170000000000000013 into
    // 170000000000000000. toInteger reads the 64-bit value.
    QCOMPARE(result.data().toArray().at(0).toObject().value("offline_id").toInteger(),
             Q_INT64_C(170000000000000013));

    const QString url = m_service.hosts().value(HostSettings::kWebRoot).toString() + "/api/echo";
    QVERIFY(m_service.script("POST", "/web/api/echo", 200, R"({"code":200})"));
    QCoro::waitFor(ApiManager(url, {{"offline_id", Q_INT64_C(170000000000000013)}}, {}).callPostAPI(nullptr));
    const QJsonObject request = m_service.requests("/web/api/echo").at(0).toObject();
    // Looks for the digits in the raw body, because parsing it again could round them and blur
    // what was really sent.
    QVERIFY(request.value("body").toString().contains("170000000000000013"));
}

// A number out of a double's range makes Qt's parser refuse the whole text:
// read as its text, it is one field the record gate refuses.
void tst_Network::numberNoDoubleHoldsIsReadAsText_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QJsonValue>("id");     // the first record's id as read
    QTest::addColumn<QJsonValue>("amount"); // and its amount

    // Puts the record under test in front of a plain second one, so each row also shows that an
    // unusual number does not cost its neighbour.
    const auto page = [](const char *record) {
        return QByteArray(R"([{"code":200,"message":"","data":[)") + record
               + R"(,{"id":2,"amount":"5"}]}])";
    };
    QTest::newRow("overflowing id") << page(R"({"id":1e400,"amount":"1"})") << QJsonValue("1e400")
                                    << QJsonValue("1");
    // The text is kept letter by letter: the capital E and the plus sign stay.
    QTest::newRow("negative overflow") << page(R"({"id":1,"amount":-1E+400})") << QJsonValue(1)
                                       << QJsonValue("-1E+400");
    // The smallest double above zero is about 4.9e-324, so as a number this amount would silently
    // become 0.
    QTest::newRow("underflow") << page(R"({"id":1,"amount":1.5e-400})") << QJsonValue(1)
                               << QJsonValue("1.5e-400");
    // The escaped quote does not end the string. A scan that missed the backslash would take the
    // 1e400 after it for a bare number and put quotes around it.
    QTest::newRow("the same text inside a string is left")
        << page(R"({"id":"1e400","amount":"x\"1e400"})") << QJsonValue("1e400") << QJsonValue("x\"1e400");
}

void tst_Network::numberNoDoubleHoldsIsReadAsText()
{
    QFETCH(QByteArray, answer);
    QFETCH(QJsonValue, id);
    QFETCH(QJsonValue, amount);

    QVERIFY(m_service.script("GET", "/v2/huge", 200, answer));
    const ApiResult result = get("/huge");
    QVERIFY2(result.ok, qPrintable(result.error));
    const QJsonArray records = result.data().toArray();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).toObject().value("id"), id);
    QCOMPARE(records.at(0).toObject().value("amount"), amount);
    QCOMPARE(records.at(1).toObject().value("id").toInt(), 2);
    // A text at fault otherwise still fails whole.
    QVERIFY(JsonOrder::document(R"([{"id":1e400,}])").isNull());
    QVERIFY(JsonOrder::document(R"([{"id":1.2.3}])").isNull());
}

namespace {

// Keeps each alert as title, bar and content, the form of the alert column in the rows below, and
// counts how often the progress display is hidden.
struct AlertPresenter : RecordingPresenter
{
    void showAlert(QObject *, const QString &title, const QString &content) override
    {
        alerts.append(title + u'|' + content);
    }
    void hideProgress() override { ++hidden; }
    QStringList alerts;
    int hidden = 0;
};

// Stores the result through out once the call ends, so an empty optional tells the test that the
// call still waits. The call and the method are taken by value because they must live in the
// coroutine's frame after the caller's temporaries are gone; out has to outlive the task.
QCoro::Task<> callInto(ApiManager call, QString method, std::optional<ApiResult> *out)
{
    if (method == QLatin1String("GET"))
        *out = co_await call.callArrayGetAPI(nullptr);
    else
        *out = co_await call.callPostAPI(nullptr);
}

// The paged counterpart of callInto. The walker is a local of the coroutine, so it stays alive
// across the wait for the answer.
QCoro::Task<> pageInto(QString address, std::optional<DownloadPage> *out)
{
    PageWalker walker;
    const QJsonArray ids{1};
    *out = co_await walker.post(PageWalker::First, address, ids);
}

} // namespace

// The transfer time-out restarts on every byte: a peer that trickles ends
// only by the whole request's bound on the application's clock, with the
// time-out alert of the call.
void tst_Network::tricklingAnswerEndsAtTheDeadline_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("road"); // "api" or "page" (a paged download's POST)
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<QString>("alert"); // "" none

    const QString text = "'The connection has timed out, Please try again!'";
    // GET and POST show the same content under different titles, and the paged download shows no
    // alert, so each row carries its whole expected text.
    QTest::newRow("GET: 1000 s") << "GET" << "api" << 1000 * 1000 << "Tolvarane|" + text;
    QTest::newRow("POST: 900 s") << "POST" << "api" << 900 * 1000 << "Error|" + text;
    QTest::newRow("download page POST") << "POST" << "page" << PageWalker::postTimeoutMs << QString();
}

void tst_Network::tricklingAnswerEndsAtTheDeadline()
{
    QFETCH(QString, method);
    QFETCH(QString, road);
    QFETCH(int, boundMs);
    QFETCH(QString, alert);

    AlertPresenter presenter;
    UiBridge::setPresenter(&presenter);
    // From here the application's clock moves only by advance, so a bound of 1000 seconds passes
    // at once while the bytes still arrive in real time.
    AppTimer::setManual(true);
    // A byte every 20 ms: the whole body would take well over a minute.
    const QByteArray body = R"([{"code":200,"message":"","data":[)" + QByteArray(4000, ' ') + "]}]";
    QVERIFY(m_service.control("POST", "/script",
                              QJsonObject{{"method", method}, {"path", "/v2/trickle"}, {"status", 200},
                                          {"body", QString::fromLatin1(body)}, {"trickleMs", 20}})
                .toObject()
                .value("ok")
                .toBool());

    std::optional<ApiResult> result;
    std::optional<DownloadPage> page;
    // A QCoro task starts running when it is created, so the request is already under way here.
    // Holding the task instead of waiting for it leaves the test free to move the clock.
    QCoro::Task<> call = road == "page" ? pageInto(v2("/trickle"), &page)
                                        : callInto(ApiManager(v2("/trickle"), {}, {}), method, &result);
    // The clock may move only after the request has reached the service, or the bound would be
    // tried on a call that had sent nothing.
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requests("/v2/trickle").size(), 1, 15000);
    // Bytes keep coming; just short of the bound the call still waits.
    AppTimer::advance(boundMs - 1);
    // Gives a timer that fired too early the chance to deliver its result; without this the next
    // check would prove little.
    QCoreApplication::processEvents();
    QVERIFY(!result && !page);
    // This completes the bound: for GET, 999999 ms and 1 ms make the 1000000 ms of the row.
    AppTimer::advance(1);
    QTRY_VERIFY_WITH_TIMEOUT(result || page, 15000);
    if (result) {
        QVERIFY(!result->ok);
        QVERIFY(result->timedOut);
    } else {
        QVERIFY(!page->ok);
        // A download page has its time-out checked by the error's name, where ApiResult has a
        // flag.
        QCOMPARE(page->error, QString("TimeoutException"));
    }
    QCOMPARE(presenter.alerts, alert.isEmpty() ? QStringList() : QStringList{alert});
    // Only the GET rows check that the progress display was hidden, and that it happened exactly
    // once.
    if (method == "GET")
        QCOMPARE(presenter.hidden, 1);
}

void tst_Network::webEndpointAddresses_data()
{
    QTest::addColumn<bool>("apiHost");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("web root") << false << "loginToken" << "/web/api/loginToken";
    QTest::newRow("api host") << true << "wallet/login" << "/apihost/api/wallet/login";
    // Paths under sms go to a host of their own; this row and the next differ only in the flag and
    // expect the same address.
    QTest::newRow("sms whatever the flag") << true << "sms/transaction" << "/sms/api/sms/transaction";
    QTest::newRow("sms without the flag") << false << "sms/transaction" << "/sms/api/sms/transaction";
}

void tst_Network::webEndpointAddresses()
{
    QFETCH(bool, apiHost);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QVERIFY(m_service.script("POST", expected, 200, R"({"code":200})"));
    const auto response = QCoro::waitFor(NetworkManager::instance().callApi(false, apiHost, path, {}, false));
    QVERIFY(response);
    QCOMPARE(response->status, 200);
    const QJsonArray requests = m_service.requests(expected);
    // The service was asked for the expected path only, so one request found there proves both the
    // host and the path that callApi put together.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toObject().value("headers").toObject().value("access-control-allow-origin").toString(),
             QString("*"));
}

void tst_Network::formPostCarriesTheFields()
{
    QVERIFY(m_service.script("POST", "/web/api/loginToken", 401, R"({"code":401})"));
    const auto response = QCoro::waitFor(NetworkManager::instance().callApi(
        true, false, "loginToken", FormFields{{"qr_id", "abc123"}, {"device_id", "dev-1"}}, false));
    QVERIFY(response);
    QCOMPARE(response->status, 401); // any status comes back as a response
    const QJsonObject request = m_service.requests("/web/api/loginToken").at(0).toObject();
    // The content type goes on with a boundary that varies, so only its start can be compared.
    QVERIFY(request.value("headers").toObject().value("content-type").toString().startsWith("multipart/form-data"));
    const QString body = request.value("body").toString();
    QVERIFY(body.contains("name=\"qr_id\""));
    QVERIFY(body.contains("abc123"));
}

void tst_Network::connectionRefusedGivesNoResponse()
{
    // Listening and closing again yields a port that was free a moment ago. A connection to it is
    // refused at once, so the test does not have to wait for a time-out.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    // Replaces the address that init saved; callApi has to read the preference at the call for
    // this to take effect.
    AppSharedPref::saveInfo(HostSettings::kWebRoot, QString("http://127.0.0.1:%1").arg(closedPort));
    const auto response = QCoro::waitFor(NetworkManager::instance().callApi(false, false, "x", {}, false));
    QVERIFY(!response);

    AppSharedPref::saveInfo(HostSettings::kRestV2, QString("http://127.0.0.1:%1").arg(closedPort));
    const ApiResult result = QCoro::waitFor(ApiManager(HostSettings::restV2() + "/x", {}, {}).callArrayGetAPI(nullptr));
    QVERIFY(!result.ok);
    // A refused connection is a failure, but it must not be reported as a time-out.
    QVERIFY(!result.timedOut);
}

// A refused request's failure text names the address without its query, also
// when a value holds a blank that the text shows decoded.
void tst_Network::failureTextCarriesNoQuery()
{
    QVERIFY(m_service.script("POST", "/web/api/otp/verify", 404, "{}"));
    const QNetworkRequest request(QUrl(HostSettings::webRoot()
                                       + "/api/otp/verify?uid=%2B92300&otp=ab%20c%26d&deviceId=x"));
    const HttpResponse response = QCoro::waitFor(NetworkAccess::send("POST", request, "{}"));
    QCOMPARE(response.status, 404);
    QVERIFY(response.errorText.contains("/web/api/otp/verify"));
    // The fragments cover both spellings, since %26 may be shown as it stands or decoded: "c%26d"
    // and "c&d" are both looked for. The question mark shows that the query is gone as a whole.
    for (const char *secret : {"?", "92300", "otp=", "c&d", "c%26d", "deviceId"})
        QVERIFY2(!response.errorText.contains(QLatin1String(secret)), qPrintable(response.errorText));
}

void tst_Network::redirectToAnotherOriginCarriesNothing_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("page GET with the bearer token") << "api";
    QTest::newRow("raw request with the auth query") << "rtdb";
    QTest::newRow("photo") << "photo";
}

// A 302 that names another host is not followed: the other host hears
// nothing, neither the bearer token nor the Firebase `auth`, and the answer
// reads as a failure.
void tst_Network::redirectToAnotherOriginCarriesNothing()
{
    QFETCH(QString, road);
    RecordingServer other;
    // The token has to be set before the calls, or there would be nothing to carry over and the
    // check on the other host would mean little.
    Session::loginToken = "token-secret";
    if (road == "api") {
        QVERIFY(scriptRedirect("GET", "/v2/moved", other.base() + "/v2/moved"));
        const ApiResult result = get("/moved");
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains("redirect"));
    } else if (road == "rtdb") {
        QVERIFY(scriptRedirect("GET", "/v2/node.json", other.base() + "/node.json"));
        QNetworkRequest request(QUrl(v2("/node.json?auth=firebase-secret")));
        request.setRawHeader("authorization", "Bearer token-secret");
        const HttpResponse response = QCoro::waitFor(NetworkAccess::send("GET", request));
        // refused marks an answer that NetworkAccess itself turned down, which the caller can tell
        // from an ordinary HTTP failure.
        QVERIFY(response.refused);
        QVERIFY(!response.isSuccess() || response.body.isEmpty());
        QVERIFY(response.body.isEmpty());
    } else {
        QVERIFY(scriptRedirect("GET", "/v2/photo.jpg", other.base() + "/photo.jpg"));
        const PhotoDownload::Result fetched = QCoro::waitFor(PhotoDownload::fetch(v2("/photo.jpg?token=photo-secret")));
        QVERIFY(!fetched.ok);
    }
    // Anything the other host might still be sent has had its chance to arrive.
    QCoreApplication::processEvents();
    // received gathers whatever reaches the other host, so an empty value rules out even a request
    // without headers.
    QCOMPARE(other.received, QByteArray());
    // Exactly one request shows that the first address was asked once and not tried again after
    // the redirect.
    QCOMPARE(m_service.requests("/v2").size(), 1);
}

void tst_Network::redirectWithinTheOriginIsFollowed_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("followedBy");
    QTest::newRow("GET, 302") << "GET" << 302 << "GET";
    QTest::newRow("GET, 301") << "GET" << 301 << "GET";
    // 303, and by custom 302, turn a POST into a GET without a body, while 307 and 308 repeat the
    // method together with its body.
    QTest::newRow("POST, 303 asks for a GET") << "POST" << 303 << "GET";
    QTest::newRow("POST, 302 asks for a GET") << "POST" << 302 << "GET";
    QTest::newRow("POST, 307 keeps the POST") << "POST" << 307 << "POST";
    QTest::newRow("PUT, 308 keeps the PUT") << "PUT" << 308 << "PUT";
}

// The redirect's own answer body never reaches the caller: Qt's following put
// it in front of the final body now and then, so the exchange is repeated.
void tst_Network::redirectWithinTheOriginIsFollowed()
{
    QFETCH(QString, method);
    QFETCH(int, status);
    QFETCH(QString, followedBy);
    Session::loginToken = "token-abc";
    const QByteArray answer = R"([{"code":200,"message":"here","data":[]}])";
    constexpr int kRounds = 25;
    for (int round = 0; round < kRounds; ++round) {
        // Both answers are scripted anew in each round, so that every exchange goes through the
        // redirect again.
        QVERIFY(RefusingAnswers::redirect(m_service, method, "/v2/old", v2("/new"), status));
        QVERIFY(m_service.script(followedBy, "/v2/new", 200, answer));
        QNetworkRequest request{QUrl(v2("/old"))};
        request.setRawHeader("authorization", "Bearer token-abc");
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray body = method == "GET" ? QByteArray() : QByteArray(R"({"sent":1})");
        const HttpResponse response = QCoro::waitFor(NetworkAccess::send(method.toLatin1(), request, body));
        QVERIFY2(response.isSuccess(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(response.errorText)));
        // The comparison is for the exact body, because a leftover of the redirect's answer would
        // stand in front of it. The message names the round, as a mix-up may show in only one of
        // the 25.
        QVERIFY2(response.body == answer, qPrintable(QStringLiteral("round %1: %2").arg(round)
                                                        .arg(QString::fromUtf8(response.body))));
    }
    const QJsonArray requests = m_service.requests("/v2/new");
    // One request per round arrives at the new address, so no redirect was followed twice or
    // skipped.
    QCOMPARE(requests.size(), kRounds);
    const QJsonObject last = requests.last().toObject();
    QCOMPARE(last.value("method").toString(), followedBy);
    QCOMPARE(last.value("headers").toObject().value("authorization").toString(), QString("Bearer token-abc"));
    // After a change to GET the body must be gone; after 307 and 308 it must arrive unchanged, so
    // the request data has to be kept until the redirect is known.
    QCOMPARE(last.value("body").toString(), followedBy == "GET" ? QString() : QString(R"({"sent":1})"));

    // The API road reads the followed answer.
    QVERIFY(RefusingAnswers::redirect(m_service, "GET", "/v2/old", v2("/new")));
    QVERIFY(m_service.script("GET", "/v2/new", 200, answer));
    const ApiResult result = get("/old");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.map.value("message").toString(), QString("here"));
}

// Ten redirects in a row end the exchange as a failure.
void tst_Network::redirectLoopEnds()
{
    // Counting from 0 to 10 scripts eleven redirects: one for the first request and one for each
    // of the ten that are followed. The eleventh answer is a redirect too, and it ends the
    // exchange.
    for (int hop = 0; hop <= 10; ++hop)
        QVERIFY(RefusingAnswers::redirect(m_service, "GET", "/v2/loop", v2("/loop")));
    QNetworkRequest request{QUrl(v2("/loop"))};
    const HttpResponse response = QCoro::waitFor(NetworkAccess::send("GET", request));
    QVERIFY(!response.isSuccess());
    // The error is the one Qt uses for its own redirect limit, so callers need no special case.
    QCOMPARE(response.error, QNetworkReply::TooManyRedirectsError);
    QCOMPARE(m_service.requests("/v2/loop").size(), 11);
}

void tst_Network::oversizedAnswerIsRefusedUnread_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("GET") << "GET";
    QTest::newRow("POST") << "POST";
}

// An answer past the bound is stopped as it arrives and handed on empty, so
// nothing parses it; one within the bound reads as before.
void tst_Network::oversizedAnswerIsRefusedUnread()
{
    QFETCH(QString, method);
    NetworkAccess::maxAnswerBytes = 4096;
    QByteArray records;
    // The 200 records come to about 4700 bytes, enough to pass the bound of 4096; the comma is
    // left out only before the first.
    for (int i = 0; i < 200; ++i)
        records += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"Ali"})";
    const QByteArray big = R"([{"code":200,"message":"ok","data":[)" + records + "]}]";
    QVERIFY(big.size() > NetworkAccess::maxAnswerBytes);
    // Scripted for two uses, since the GET row asks for /big again through ApiManager.
    QVERIFY(m_service.script(method, "/v2/big", 200, big, 0, 2));
    QVERIFY(m_service.script(method, "/v2/small", 200, R"([{"code":200,"message":"ok","data":[]}])"));
    // Has to stand before the call that logs. It also works as a check: Qt Test fails the test if
    // the warning never comes. It covers one message only, so the second request below needs its
    // own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/v2/big 200 refused: the answer is larger than 4096 bytes"));
    const QNetworkRequest request(QUrl(v2("/big")));
    const HttpResponse response = QCoro::waitFor(NetworkAccess::send(method.toLatin1(), request, "{}"));
    QVERIFY(response.refused);
    // The bound and the deadline both stop a transfer, and the flags must keep them apart.
    QVERIFY(!response.timedOut);
    QVERIFY(response.body.isEmpty());
    QVERIFY(response.errorText.contains("larger than 4096 bytes"));
    if (method == "GET") {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused: the answer is larger"));
        const ApiResult result = get("/big");
        QVERIFY(!result.ok);
        QVERIFY(!result.timedOut);
        QVERIFY(result.error.contains("larger than 4096 bytes"));
        QVERIFY(get("/small").ok);
    } else {
        // The POST row stays with NetworkAccess, so here the transfer alone is checked and no
        // envelope is read.
        const HttpResponse small = QCoro::waitFor(NetworkAccess::send("POST", QNetworkRequest(QUrl(v2("/small"))), "{}"));
        QVERIFY(!small.refused);
        QVERIFY(small.isSuccess());
    }
}

void tst_Network::renewalRerunsTheStepOnce()
{
    // Makes "stale" a login token the service knows, so that it can be exchanged for a new one;
    // refusedRenewalReturnsThe401 leaves this out.
    m_service.control("POST", "/seed", QJsonObject{{"loginTokens", QJsonArray{"stale"}}});
    Session::loginToken = "stale";
    // Answers for the same path are served in the order they are scripted: the first run gets the
    // 401, the second the 200.
    QVERIFY(m_service.script("GET", "/v2/step", 401, R"([{"code":401,"message":"expired","data":[]}])"));
    QVERIFY(m_service.script("GET", "/v2/step", 200, R"([{"code":200,"message":"","data":[1]}])"));

    // runStep gets a function and not a started task, because it may have to run the step twice.
    // The headers are built inside the function, so the second run picks up the renewed token.
    const ApiResult result = QCoro::waitFor(TokenRenewal::runStep("step", [this]() {
        return ApiManager(v2("/step"), {}, ApiManager::bearerHeaders()).callArrayGetAPI(nullptr);
    }));
    QCOMPARE(result.code(), 200);
    QVERIFY(Session::loginToken != "stale");
    QVERIFY(!Session::loginToken.isEmpty());
    // The new token must be in the saved preferences as well as in the session, or the next start
    // would read the old one.
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), Session::loginToken);

    const QJsonArray steps = m_service.requests("/v2/step");
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps.at(1).toObject().value("headers").toObject().value("authorization").toString(),
             "Bearer " + Session::loginToken);
    const QJsonArray renewals = m_service.requests("/v1/auth/refreshToken");
    QCOMPARE(renewals.size(), 1);
    // The renewal still goes out with the old token; only the step that follows it uses the new
    // one.
    QCOMPARE(renewals.at(0).toObject().value("headers").toObject().value("authorization").toString(),
             QString("Bearer stale"));
}

void tst_Network::renewalRunsAtMostOncePerStep()
{
    m_service.control("POST", "/seed", QJsonObject{{"loginTokens", QJsonArray{"stale"}}});
    Session::loginToken = "stale";
    // Five 401 answers are ready and only two are used, so it is runStep that stops after one
    // renewal and not the service that runs out.
    QVERIFY(m_service.script("GET", "/v2/stuck", 401, R"([{"code":401,"message":"","data":[]}])", 0, 5));
    const ApiResult result = QCoro::waitFor(TokenRenewal::runStep("stuck", [this]() {
        return ApiManager(v2("/stuck"), {}, ApiManager::bearerHeaders()).callArrayGetAPI(nullptr);
    }));
    // The second 401 is handed to the caller as it is, without another renewal.
    QCOMPARE(result.code(), 401);
    QCOMPARE(m_service.requests("/v2/stuck").size(), 2);
    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
}

void tst_Network::refusedRenewalReturnsThe401()
{
    // This token was never seeded, so the service turns the renewal down.
    Session::loginToken = "unknown-token";
    QVERIFY(m_service.script("GET", "/v2/denied", 401, R"([{"code":401,"message":"","data":[]}])", 0, 5));
    const ApiResult result = QCoro::waitFor(TokenRenewal::runStep("denied", [this]() {
        return ApiManager(v2("/denied"), {}, ApiManager::bearerHeaders()).callArrayGetAPI(nullptr);
    }));
    QCOMPARE(result.code(), 401);
    // A refused renewal leaves the session's token as it was, and the step is not run a second
    // time.
    QCOMPARE(Session::loginToken, QString("unknown-token"));
    QCOMPARE(m_service.requests("/v2/denied").size(), 1);
}

// Runs on a QCoreApplication: no display is needed, but the sockets, timers and nested waits need
// its event loop.
QTEST_GUILESS_MAIN(tst_Network)
#include "tst_network.moc"
