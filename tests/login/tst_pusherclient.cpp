// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The Pusher Channels client against the stand-in's Pusher endpoint.
#include <hostsettings.h>
#include <pusherclient.h>
#include <standinservice.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Runs a nested event loop until the coroutine is done, so a plain test slot can use its result.
// Sockets and timers in this thread go on working meanwhile, which the connection attempts depend
// on. The task is moved in because it cannot be copied.
template<class T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace

class tst_PusherClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void addressCarriesKeyAndProtocol();
    void connectsAndConfirmsSubscriptions();
    void subscriptionBeforeConnectIsSentOnConnect();
    void eventDataIsDecoded_data();
    void eventDataIsDecoded();
    void onlyTheBoundChannelAndNameReachTheHandler();
    void unsubscribedChannelGetsNothing();
    void keepAlivePingIsAnswered();
    void unknownKeyIsRefusedWithoutRetry();
    void unreachableServiceFails();
    void silentPeerIsLeftAndChannelsComeBack();

private:
    // Channels the stand-in holds for its clients.
    QStringList serverChannels();
    int trigger(const QString &channel, const QString &event, const QJsonValue &data);
    QUrl url(const QString &key = QStringLiteral("standin-key")) const;

    // Declared ahead of the service, so it is constructed first and destroyed last.
    TestEnv m_env;
    StandInService m_service;
};

void tst_PusherClient::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_PusherClient::init()
{
    // Qt Test calls init() before each data row as well as before each plain test, so the rows of
    // eventDataIsDecoded() also start from a reset service.
    QVERIFY(m_service.reset());
}

QUrl tst_PusherClient::url(const QString &key) const
{
    return PusherClient::serviceUrl(QStringLiteral("ws"), QStringLiteral("127.0.0.1"),
                                    m_service.pusherPort(), key);
}

QStringList tst_PusherClient::serverChannels()
{
    // Flattens the channel lists of all clients into one. A channel held by two clients appears
    // twice, and sorting lets the tests compare whole lists without caring about subscription
    // order.
    QStringList channels;
    for (const QJsonValue &client : m_service.control("GET", "/pusher/clients").toArray())
        for (const QJsonValue &channel : client.toObject().value("channels").toArray())
            channels.append(channel.toString());
    channels.sort();
    return channels;
}

int tst_PusherClient::trigger(const QString &channel, const QString &event, const QJsonValue &data)
{
    return m_service
        .control("POST", "/pusher/trigger",
                 QJsonObject{{"channel", channel}, {"event", event}, {"data", data}})
        .toObject()
        .value("reached")
        .toInt(-1);
}

void tst_PusherClient::addressCarriesKeyAndProtocol()
{
    const QUrl address = PusherClient::serviceUrl(QStringLiteral("wss"),
                                                  QStringLiteral("ws-ap1.example"), 443,
                                                  QStringLiteral("0123456789abcdef0123"));
    QCOMPARE(address.scheme(), QStringLiteral("wss"));
    QCOMPARE(address.host(), QStringLiteral("ws-ap1.example"));
    QCOMPARE(address.port(), 443);
    QCOMPARE(address.path(), QStringLiteral("/app/0123456789abcdef0123"));
    const QUrlQuery query(address);
    QCOMPARE(query.queryItemValue("protocol"), QStringLiteral("6"));
    // These two are checked for presence alone, so their values may change without breaking the
    // test, unlike the protocol number above.
    QVERIFY(!query.queryItemValue("client").isEmpty());
    QVERIFY(!query.queryItemValue("version").isEmpty());

    // From the host settings the stand-in's fixture writes.
    m_service.pointPreferencesAtMe();
    const QUrl configured = PusherClient::serviceUrl();
    QCOMPARE(configured.port(), int(m_service.pusherPort()));
    QCOMPARE(configured.path(), QStringLiteral("/app/") + HostSettings::pusherKey());
}

void tst_PusherClient::connectsAndConfirmsSubscriptions()
{
    PusherClient client;
    // The spy has to exist before connectTo(), since a signal emitted earlier would not be
    // counted.
    QSignalSpy connected(&client, &PusherClient::connected);
    QVERIFY(await(client.connectTo(url())));
    QVERIFY(client.isConnected());
    QVERIFY(!client.socketId().isEmpty());
    QCOMPARE(connected.size(), 1);

    QSignalSpy confirmed(&client, &PusherClient::subscriptionSucceeded);
    client.subscribe(QStringLiteral("unique-qr_A1"));
    client.subscribe(QStringLiteral("unique-qr_A1")); // once is enough
    client.subscribe(QStringLiteral("other"));
    // Three subscribe() calls name two distinct channels, so two confirmations are due; the
    // repeated call must not produce a third.
    QTRY_COMPARE(confirmed.size(), 2);
    QVERIFY(client.isConfirmed(QStringLiteral("unique-qr_A1")));
    QCOMPARE(serverChannels(), (QStringList{"other", "unique-qr_A1"}));
}

void tst_PusherClient::subscriptionBeforeConnectIsSentOnConnect()
{
    PusherClient client;
    // Without a connection the channel is merely remembered: isSubscribed() is already true while
    // isConfirmed() waits for the service's answer.
    client.subscribe(QStringLiteral("early"));
    QVERIFY(client.isSubscribed(QStringLiteral("early")));
    QVERIFY(!client.isConfirmed(QStringLiteral("early")));
    QVERIFY(await(client.connectTo(url())));
    QTRY_VERIFY(client.isConfirmed(QStringLiteral("early")));
    QCOMPARE(serverChannels(), QStringList{"early"});
}

void tst_PusherClient::eventDataIsDecoded_data()
{
    QTest::addColumn<QJsonValue>("sent"); // a text goes as is, anything else as its JSON text
    QTest::addColumn<QJsonValue>("handed");

    // The null member checks that a key without a value survives decoding instead of being
    // dropped.
    const QJsonObject scan{{"number", "+923001234567"}, {"qr_id", "Q1"}, {"device_id", QJsonValue(QJsonValue::Null)}};
    QTest::newRow("object as JSON text")
        << QJsonValue(QString::fromUtf8(QJsonDocument(scan).toJson(QJsonDocument::Compact)))
        << QJsonValue(scan);
    QTest::newRow("object") << QJsonValue(scan) << QJsonValue(scan);
    // Text that parses as JSON arrives as the parsed value, even a bare scalar: the string "42"
    // becomes the number 42. The next two rows do not parse, so their text is handed on unchanged.
    QTest::newRow("number text") << QJsonValue("42") << QJsonValue(42);
    QTest::newRow("text that is no JSON") << QJsonValue("hello there") << QJsonValue("hello there");
    QTest::newRow("empty text") << QJsonValue("") << QJsonValue("");
}

void tst_PusherClient::eventDataIsDecoded()
{
    QFETCH(QJsonValue, sent);
    QFETCH(QJsonValue, handed);
    PusherClient client;
    QVERIFY(await(client.connectTo(url())));
    client.subscribe(QStringLiteral("chan"));
    QList<QJsonValue> received;
    // The doubled backslashes are C++ escapes; the event name itself is App\Events\QrLogin, and
    // trigger() below must spell it the same way.
    client.bind(QStringLiteral("chan"), QStringLiteral("App\\Events\\QrLogin"),
                [&received](const QString &channel, const QJsonValue &data) {
                    // A failing QCOMPARE returns from this lambda, not from the test. The append
                    // is then skipped, so the size check below fails as well.
                    QCOMPARE(channel, QStringLiteral("chan"));
                    received.append(data);
                });
    // An event triggered before the service holds the subscription could reach nobody, so
    // confirmation comes first.
    QTRY_VERIFY(client.isConfirmed(QStringLiteral("chan")));
    QCOMPARE(trigger(QStringLiteral("chan"), QStringLiteral("App\\Events\\QrLogin"), sent), 1);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first(), handed);
}

void tst_PusherClient::onlyTheBoundChannelAndNameReachTheHandler()
{
    PusherClient client;
    QVERIFY(await(client.connectTo(url())));
    client.subscribe(QStringLiteral("a"));
    client.subscribe(QStringLiteral("b"));
    int calls = 0;
    client.bind(QStringLiteral("a"), QStringLiteral("ev"),
                [&calls](const QString &, const QJsonValue &) { ++calls; });
    // This signal also fires for events without a matching handler. Waiting for its count shows
    // that the events have arrived, which gives the unchanged call counter its meaning.
    QSignalSpy seen(&client, &PusherClient::eventReceived);
    QTRY_VERIFY(client.isConfirmed(QStringLiteral("a")) && client.isConfirmed(QStringLiteral("b")));

    trigger(QStringLiteral("b"), QStringLiteral("ev"), QJsonObject{});
    // Differs from the bound name in case alone, so names must be matched exactly. Of the three
    // events, just the last fits both channel and name, hence 3 seen and 1 call.
    trigger(QStringLiteral("a"), QStringLiteral("EV"), QJsonObject{});
    trigger(QStringLiteral("a"), QStringLiteral("ev"), QJsonObject{});
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(calls, 1);

    // Unbinding removes the handler but keeps the subscription: the fourth event still shows up in
    // the spy while calls stays at 1.
    client.unbind(QStringLiteral("a"), QStringLiteral("ev"));
    trigger(QStringLiteral("a"), QStringLiteral("ev"), QJsonObject{});
    QTRY_COMPARE(seen.size(), 4);
    QCOMPARE(calls, 1);
}

void tst_PusherClient::unsubscribedChannelGetsNothing()
{
    PusherClient client;
    QVERIFY(await(client.connectTo(url())));
    client.subscribe(QStringLiteral("gone"));
    int calls = 0;
    client.bind(QStringLiteral("gone"), QStringLiteral("ev"),
                [&calls](const QString &, const QJsonValue &) { ++calls; });
    QTRY_VERIFY(client.isConfirmed(QStringLiteral("gone")));
    client.unsubscribe(QStringLiteral("gone"));
    QVERIFY(!client.isSubscribed(QStringLiteral("gone")));
    // The client forgets the channel at once, but the service learns of it later. Polling until
    // its list is empty keeps the trigger below from overtaking the unsubscribe.
    QTRY_VERIFY(serverChannels().isEmpty());
    QCOMPARE(trigger(QStringLiteral("gone"), QStringLiteral("ev"), QJsonObject{}), 0);

    // Subscribed again: the old binding went with the unsubscribe.
    client.subscribe(QStringLiteral("gone"));
    QTRY_VERIFY(client.isConfirmed(QStringLiteral("gone")));
    QSignalSpy received(&client, &PusherClient::eventReceived);
    QCOMPARE(trigger(QStringLiteral("gone"), QStringLiteral("ev"), QJsonObject{}), 1);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(calls, 0);
}

void tst_PusherClient::keepAlivePingIsAnswered()
{
    PusherClient client;
    // Short enough that an idle connection needs several pings within the test's 15 s limit.
    client.activityTimeoutMs = 150;
    // Generous: a loaded machine may answer late, and a late pong is not what this tests.
    client.pongTimeoutMs = 10000;
    QSignalSpy dropped(&client, &PusherClient::disconnected);
    QVERIFY(await(client.connectTo(url())));
    // Relies on the socket being a QObject descendant of the client. Listening on it directly
    // makes the pongs countable.
    auto *socket = client.findChild<QWebSocket *>();
    QVERIFY(socket);
    int pongs = 0;
    connect(socket, &QWebSocket::textMessageReceived, this, [&pongs](const QString &text) {
        // The bool adds 1 for a pong frame and 0 for any other text.
        pongs += text.contains(QStringLiteral("pusher:pong"));
    });
    const QString before = client.socketId();
    // Several pings go out; each pong comes back, so nothing drops.
    QTRY_VERIFY_WITH_TIMEOUT(pongs >= 4, 15000);
    QCOMPARE(dropped.size(), 0);
    QVERIFY(client.isConnected());
    // An unchanged id, together with the empty drop spy, shows that one connection lasted
    // throughout rather than being replaced.
    QCOMPARE(client.socketId(), before);
}

void tst_PusherClient::unknownKeyIsRefusedWithoutRetry()
{
    PusherClient client;
    client.firstReconnectDelayMs = 50;
    QSignalSpy errors(&client, &PusherClient::errorReceived);
    QVERIFY(!await(client.connectTo(url(QStringLiteral("not-the-key")), 5000)));
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toInt(), 4001);
    // A 4000-range refusal is final: no second attempt is even scheduled.
    QTRY_COMPARE(client.state(), PusherClient::State::Disconnected);
    QVERIFY(!client.isReconnectScheduled());
    QCOMPARE(errors.size(), 1);
}

void tst_PusherClient::unreachableServiceFails()
{
    // A port nothing listens on: refused at once.
    QTcpServer probe;
    // Listening without a port number lets the system pick a free one. It must be read before
    // close(), after which serverPort() returns 0.
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    PusherClient client;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!await(client.connectTo(PusherClient::serviceUrl(QStringLiteral("ws"),
                                                              QStringLiteral("127.0.0.1"), port,
                                                              QStringLiteral("standin-key")),
                                    5000)));
    // Staying below 4000 ms tells a prompt refusal from a wait that used up the 5000 given to
    // connectTo().
    QVERIFY(timer.elapsed() < 4000);
    client.disconnectFromService();
    // Compared without polling, so disconnectFromService() has to settle the state before it
    // returns.
    QCOMPARE(client.state(), PusherClient::State::Disconnected);
}

// A peer that greets like the service but never answers a ping: the client
// must give it up and come back, with its channels.
void tst_PusherClient::silentPeerIsLeftAndChannelsComeBack()
{
    QWebSocketServer server(QStringLiteral("silent"), QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QStringList subscribes;
    connect(&server, &QWebSocketServer::newConnection, this, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        ++connections;
        connect(peer, &QWebSocket::textMessageReceived, peer, [&subscribes](const QString &text) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            // Other frames, pings included, are read and dropped without a reply; that is what
            // makes the peer silent.
            if (frame.value("event").toString() == "pusher:subscribe")
                subscribes.append(frame.value("data").toObject().value("channel").toString());
        });
        // The data member is JSON text inside JSON, hence the escaped quotes. The connection count
        // goes into the id, giving 9.1 for the first connection and 9.2 for the second. The
        // greeting offers an activity timeout of 120 seconds, so the client must keep its own
        // shorter one for the drop to come within the 5 s that QTRY_VERIFY waits.
        peer->sendTextMessage(QStringLiteral(
            R"({"event":"pusher:connection_established","data":"{\"socket_id\":\"9.%1\",\"activity_timeout\":120}"})")
                                  .arg(connections));
    });
    PusherClient client;
    // With these values a round takes about 300 ms: 100 of quiet before the ping, 150 waiting for
    // the pong, 50 before reconnecting.
    client.activityTimeoutMs = 100;
    client.pongTimeoutMs = 150;
    client.firstReconnectDelayMs = 50;
    client.subscribe(QStringLiteral("unique-qr_Z"));
    QSignalSpy dropped(&client, &PusherClient::disconnected);
    QVERIFY(await(client.connectTo(PusherClient::serviceUrl(QStringLiteral("ws"),
                                                             QStringLiteral("127.0.0.1"),
                                                             server.serverPort(),
                                                             QStringLiteral("k")))));
    QCOMPARE(client.socketId(), QStringLiteral("9.1"));
    QTRY_VERIFY(dropped.size() >= 1);
    QTRY_VERIFY(connections >= 2);
    // At least two, not exactly two, because the cycle of drop and return goes on while the test
    // polls. The channel was subscribed once, before connecting, so the second entry can only be
    // the client sending it again by itself.
    QTRY_VERIFY(subscribes.size() >= 2);
    QCOMPARE(subscribes.at(0), QStringLiteral("unique-qr_Z"));
    QCOMPARE(subscribes.at(1), QStringLiteral("unique-qr_Z"));

    // Once given up, it stays away: nothing is left to bring it back.
    client.disconnectFromService();
    QCOMPARE(client.state(), PusherClient::State::Disconnected);
    QVERIFY(!client.isReconnectScheduled());
}

// Creates the application object before the tests run; the event loops behind await() and the QTRY
// macros need one.
QTEST_MAIN(tst_PusherClient)
#include "tst_pusherclient.moc"
