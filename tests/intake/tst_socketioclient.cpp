// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The Socket.IO client against the stand-in's npm socket.io server.
#include <apptimer.h>
#include <socketioclient.h>
#include <standinservice.h>

#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Drives a client through connects, refusals, events, silence, closed ports and disposal, and
// compares what it raised with what the server says it saw. Each test builds its own client from
// options(), whose usual token init() gets by seeding an account on a freshly reset service.
// Handlers go on right after construction, before the event loop can deliver anything. Tests about
// delays switch AppTimer to manual and step it themselves, while real network traffic is still
// awaited with the QTRY macros.
constexpr auto kPhone = "923001234567";
const QString kRoom = QStringLiteral("account:923001234567");

// What a client raised, in order.
struct Recorder
{
    struct Raised
    {
        QString event;
        QJsonArray args;
        // True when the handler got a callable reply, which means the server asked for an
        // acknowledgement.
        bool canReply = false;
    };
    // One list for all watched events, so its size also shows whether anything unexpected was
    // raised.
    QList<Raised> raised;

    // Each handler keeps its own copy of the event name, because its arguments do not carry it.
    // The handlers also hold this recorder's address, so it must not be moved while the client can
    // still raise events.
    void watch(SocketIoClient &client, const QStringList &events)
    {
        for (const QString &event : events)
            client.on(event, [this, event](const QJsonArray &args, const SocketIoClient::Reply &reply) {
                // Keeps only whether a reply was possible, not the callable, so a recorder never
                // acknowledges anything itself.
                raised.append({event, args, bool(reply)});
            });
    }
    int count(const QString &event) const
    {
        return int(std::count_if(raised.cbegin(), raised.cend(), [&](const Raised &r) { return r.event == event; }));
    }
    // Searches from the newest entry back. The result is empty both when the event was never
    // raised and when it came without arguments, so check count() first where that matters.
    QJsonArray last(const QString &event) const
    {
        for (auto it = raised.crbegin(); it != raised.crend(); ++it)
            if (it->event == event)
                return it->args;
        return {};
    }
};

// The client's own lifecycle events, as opposed to those a server emits. Watching the whole set
// lets a test assert that the others stayed silent.
const QStringList kReserved = {QStringLiteral("connect"), QStringLiteral("connect_error"), QStringLiteral("error"),
                               QStringLiteral("disconnect"), QStringLiteral("reconnect_attempt")};

} // namespace

// One service serves the whole class. It is started once, then reset before each test and each
// data row, since Qt Test runs init() for both.
class tst_SocketIoClient : public QObject
{
    Q_OBJECT

private:
    // Takes the auth object as it is, so a test can leave the token out or put a room beside it.
    SocketIoClient::Options options(const QJsonObject &auth) const
    {
        SocketIoClient::Options o;
        o.endpoint = QUrl(m_service.hosts().value(QLatin1String("host_socket")).toString());
        o.auth = auth;
        return o;
    }
    // Usable only after init() has filled m_token.
    SocketIoClient::Options options() const { return options(QJsonObject{{QStringLiteral("token"), m_token}}); }

    // The first connected client the server lists.
    QJsonObject serverSide()
    {
        // With no client connected, at(0) yields an undefined value and this an empty object, so a
        // polled number reads as 0 and the poll simply goes on.
        return m_service.socketClients().at(0).toObject();
    }

    StandInService m_service;
    QString m_token;

private slots:
    void initTestCase() { QVERIFY(m_service.start()); }

    void init()
    {
        AppTimer::setManual(false);
        QVERIFY(m_service.reset());
        // Seeded after the reset, so that the account and its token belong to the state the test
        // runs against.
        QVERIFY(m_service.seedAccount(QJsonObject{{"phone", kPhone}, {"userId", 77}}, &m_token));
        QVERIFY(!m_token.isEmpty());
    }

    // Runs after a failed check too, which leaves the test function early, so manual time cannot
    // leak into the next test.
    void cleanup() { AppTimer::setManual(false); }

    // The handshake path and query, the token in the namespace connect only,
    // the account's room joined.
    void handshakeAndAuth()
    {
        SocketIoClient client(options(QJsonObject{{"token", m_token}, {"room", "shop-1"}}));
        Recorder r;
        r.watch(client, kReserved);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        QVERIFY(client.isConnected());
        // The sid ties the two ends together: the connect argument, client.sid() and the id in the
        // server's list must all be the same.
        const QString sid = r.last("connect").at(0).toObject().value("sid").toString();
        QVERIFY(!sid.isEmpty());
        QCOMPARE(client.sid(), sid);
        QCOMPARE(r.count("connect_error"), 0);

        const QJsonArray clients = m_service.socketClients();
        QCOMPARE(clients.size(), 1);
        const QJsonObject seen = clients.at(0).toObject();
        QCOMPARE(seen.value("id").toString(), sid);
        QCOMPARE(seen.value("token").toString(), m_token);
        QCOMPARE(seen.value("account").toString(), QString::fromLatin1(kPhone));
        const QJsonArray rooms = seen.value("rooms").toArray();
        QVERIFY(rooms.contains(kRoom));
        QVERIFY(rooms.contains(QStringLiteral("shop-1")));
        const QJsonObject query = seen.value("query").toObject();
        QCOMPARE(query.value("EIO").toString(), QStringLiteral("4"));
        QCOMPARE(query.value("transport").toString(), QStringLiteral("websocket"));
        // Searches the whole query as text, so the token would be found under any key.
        QVERIFY(!QJsonDocument(query).toJson().contains(m_token.toUtf8()));
    }

    void refusedNamespace_data()
    {
        QTest::addColumn<QJsonObject>("auth");
        QTest::newRow("unknown token") << QJsonObject{{"token", "standin-login-not-issued"}};
        QTest::newRow("empty token") << QJsonObject{{"token", ""}};
        QTest::newRow("no auth object") << QJsonObject{};
    }

    // A refused namespace is an "error" and the end: no retry.
    void refusedNamespace()
    {
        QFETCH(QJsonObject, auth);
        // Manual time holds the client's timers still until the test moves them.
        AppTimer::setManual(true);
        SocketIoClient client(options(auth));
        Recorder r;
        r.watch(client, kReserved);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("error"), 1, 10000);
        QCOMPARE(r.last("error").at(0).toObject().value("message").toString(), QStringLiteral("unauthorized"));
        QVERIFY(!client.isConnected());
        // Two minutes is far beyond the longest retry delay of 5 s, so a retry scheduled after the
        // refusal would show up here.
        AppTimer::advance(120000);
        QCOMPARE(r.count("reconnect_attempt"), 0);
        QCOMPARE(r.count("connect"), 0);
        QCOMPARE(r.count("error"), 1);
        QVERIFY(m_service.socketClients().isEmpty());
    }

    void eventsAndAcknowledgements()
    {
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved + QStringList{"news", "elsewhere"});
        client.on("question", [](const QJsonArray &args, const SocketIoClient::Reply &reply) {
            // Two values, to show that an acknowledgement carries a list and not a single value.
            reply({QJsonObject{{"answer", args.at(0).toObject().value("q").toInt() * 2}}, "second"});
        });
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);

        // Server to client: only the account's room is heard.
        QVERIFY(m_service.emitEvent("elsewhere", QJsonObject{{"n", 0}}, "account:920000000000"));
        // Sent after the event for the other room. Once this one has arrived, the earlier one
        // would have arrived too, so its count of 0 means it was withheld and not merely late.
        QVERIFY(m_service.emitEvent("news", QJsonObject{{"n", 1}, {"text", "Dukān ñ"}}, kRoom));
        QTRY_COMPARE_WITH_TIMEOUT(r.count("news"), 1, 5000);
        QCOMPARE(r.count("elsewhere"), 0);
        QCOMPARE(r.last("news"), (QJsonArray{QJsonObject{{"n", 1}, {"text", "Dukān ñ"}}}));
        // Emitted without asking for an acknowledgement, so the handler got an empty reply.
        QVERIFY(!r.raised.last().canReply);

        // Client to server, each acknowledgement to its own emit.
        QList<QJsonArray> firstAcks;
        QList<QJsonArray> secondAcks;
        QVERIFY(client.emitEvent("hello", {"x", 2}, [&](const QJsonArray &a) { firstAcks.append(a); }));
        QVERIFY(client.emitEvent("again", {}, [&](const QJsonArray &a) { secondAcks.append(a); }));
        QVERIFY(client.emitEvent("plain", {true}));
        // Waits for the total only; the two comparisons below then show one answer in each list. A
        // mix-up of ids would give one callback both answers and still make 2.
        QTRY_COMPARE_WITH_TIMEOUT(firstAcks.size() + secondAcks.size(), 2, 5000);
        const QJsonArray received{QJsonObject{{"code", 200}, {"message", "Received"}}};
        QCOMPARE(firstAcks, QList<QJsonArray>{received});
        QCOMPARE(secondAcks, QList<QJsonArray>{received});
        const QJsonArray events = m_service.socketEvents();
        // "plain" was sent without a callback, yet it is an event like the others and counts as
        // the third.
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.at(0).toObject().value("event").toString(), QStringLiteral("hello"));
        QCOMPARE(events.at(0).toObject().value("args").toArray(), (QJsonArray{"x", 2}));
        QCOMPARE(events.at(2).toObject().value("args").toArray(), (QJsonArray{true}));

        // The server asks, we answer under its id.
        const QJsonArray replies = m_service.askSockets("question", QJsonObject{{"q", 21}}, kRoom);
        // The outer array holds the one socket in the room, the inner one that socket's arguments:
        // 21 doubled is 42.
        QCOMPARE(replies, (QJsonArray{QJsonArray{QJsonObject{{"answer", 42}}, "second"}}));
    }

    // Pings answered at a short interval; a server gone quiet is a lost connection.
    void heartbeat()
    {
        // Set before the client is built, because the server announces its ping times when a
        // connection opens.
        QVERIFY(m_service.setSocketPing(100, 200));
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        // Counted by the server, so this shows that answers really arrived and not just that the
        // socket stayed open.
        QTRY_VERIFY_WITH_TIMEOUT(serverSide().value("pongs").toInt() >= 5, 10000);
        QCOMPARE(r.count("disconnect"), 0);
        QVERIFY(client.isConnected());

        // The frozen server keeps the connection but sends nothing, so only the missing pings can
        // tell the client.
        QVERIFY(m_service.freeze(true));
        QTRY_COMPARE_WITH_TIMEOUT(r.count("disconnect"), 1, 5000);
        QVERIFY(m_service.freeze(false));
        QCOMPARE(r.last("disconnect"), QJsonArray{"ping timeout"});
        QVERIFY(!client.isConnected());
    }

    // The largest times a server can announce are bounded before they are
    // added up: the connection is given up after 2 x 10 minutes of silence.
    void hugePingTimesAreBounded()
    {
        AppTimer::setManual(true);
        // This is the largest signed 32-bit value, so adding the two as plain ints would overflow.
        QVERIFY(m_service.setSocketPing(2147483647, 2147483647));
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        // Each time is cut to 600000 ms, together 1200000. At 1199999 the connection must still
        // stand, and the one millisecond added below must end it.
        AppTimer::advance(20 * 60 * 1000 - 1);
        QVERIFY(client.isConnected());
        QCOMPARE(r.count("disconnect"), 0);
        AppTimer::advance(1);
        // Compared without waiting: the disconnect is raised within advance() itself.
        QCOMPARE(r.count("disconnect"), 1);
        QCOMPARE(r.last("disconnect"), QJsonArray{"ping timeout"});
        // Back to 25 s and 20 s, the Socket.IO defaults, so that the huge times do not stay in
        // force.
        QVERIFY(m_service.setSocketPing(25000, 20000));
    }

    void largePayload()
    {
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved + QStringList{"big"});
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        QJsonArray records;
        // 1100 notes of 1000 letters make at least 1.1 million bytes, above the 1048576 checked
        // below. The letter runs from a to z with i, so neighbouring records differ and swapped or
        // lost pieces would show in the comparison.
        for (int i = 0; i < 1100; ++i)
            records.append(QJsonObject{{"id", i}, {"note", QString(1000, QChar(u'a' + i % 26))}});
        const QJsonObject payload{{"data", records}};
        // Guards the premise of the test: a payload shrunk below 1 MiB fails here instead of
        // quietly testing less.
        QVERIFY(QJsonDocument(payload).toJson(QJsonDocument::Compact).size() > 1024 * 1024);
        QVERIFY(m_service.emitEvent("big", payload, kRoom));
        QTRY_COMPARE_WITH_TIMEOUT(r.count("big"), 1, 20000);
        QCOMPARE(r.last("big"), QJsonArray{payload});
        QVERIFY(client.isConnected());
    }

    // The reason text tells the two losses apart: in the first the server ends the Socket.IO
    // session, in the second the transport under it goes away.
    void serverEnds_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server disconnect") << false << "io server disconnect";
        QTest::newRow("socket port restarted") << true << "transport close";
    }

    // A lost connection is reported once and not retried: the owner decides.
    void serverEnds()
    {
        QFETCH(bool, restart);
        QFETCH(QString, reason);
        AppTimer::setManual(true);
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        // Both calls return how many clients they cut off, here the only one. A restart after 0 ms
        // listens again at once, so a client that stays away does so by its own rule and not
        // because of a closed port.
        QCOMPARE(restart ? m_service.restartSockets(0) : m_service.dropSockets(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("disconnect"), 1, 5000);
        QCOMPARE(r.last("disconnect"), QJsonArray{reason});
        QVERIFY(!client.isConnected());
        QVERIFY(!client.emitEvent("late"));
        // Long enough for many retries at 5 s apart, if any were scheduled.
        AppTimer::advance(120000);
        QCOMPARE(r.count("reconnect_attempt"), 0);
        QVERIFY(m_service.socketClients().isEmpty());
        QCOMPARE(r.count("connect"), 1);
    }

    // Before the first connect: 1 s doubling to 5 s, each spread by half,
    // with no limit; then the port opens and the client gets in.
    void backoffWhilePortClosed()
    {
        AppTimer::setManual(true);
        // Keeps the port closed for ten minutes and returns 0, as nobody was connected. It comes
        // before the client is built, so even the first attempt is refused.
        QCOMPARE(m_service.restartSockets(600000), 0);
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved);
        QList<int> delays;
        for (int n = 0; n < 7; ++n) {
            QTRY_COMPARE_WITH_TIMEOUT(r.count("connect_error"), n + 1, 5000);
            int waited = 0;
            // Steps the clock until the retry begins, so waited is the delay to within 10 ms. The
            // stop at 10000, twice the longest delay, lets a missing retry fail the check below
            // instead of looping for ever.
            while (r.count("reconnect_attempt") == n && waited < 10000) {
                AppTimer::advance(10);
                waited += 10;
            }
            QCOMPARE(r.count("reconnect_attempt"), n + 1);
            QCOMPARE(r.last("reconnect_attempt"), QJsonArray{n + 1});
            // For n of 0, 1 and 2 this gives 1000, 2000 and 4000; from n of 3 on, 8000 and more
            // are cut to 5000.
            const int base = qMin(1000 << n, 5000);
            // The upper end is cut to 5000 as well, and 10 ms are added for the step size. The
            // first retry may take 500 to 1510 ms, the third 2000 to 5010, since 6000 is over the
            // cap.
            QVERIFY2(waited >= base / 2 && waited <= qMin(base * 3 / 2, 5000) + 10,
                     qPrintable(QStringLiteral("retry %1 after %2 ms").arg(n + 1).arg(waited)));
            delays.append(waited);
        }
        QCOMPARE(r.count("connect"), 0);

        QCOMPARE(m_service.restartSockets(0), 0); // listening again now
        // The attempt under way may still have met the closed port, and on a
        // loaded host an attempt may end by its own time-out: a few more.
        for (int i = 0; i < 8 && r.count("connect") == 0; ++i) {
            // Noted before the clock moves, so that either outcome, a connect or one more failure,
            // ends the wait. The 5000 ms below cover the longest delay, so every round starts any
            // retry that is pending.
            const int errors = r.count("connect_error");
            AppTimer::advance(5000);
            QTRY_VERIFY_WITH_TIMEOUT(r.count("connect") == 1 || r.count("connect_error") > errors, 10000);
        }
        QCOMPARE(r.count("connect"), 1);
        QVERIFY(client.isConnected());
        QCOMPARE(m_service.socketClients().size(), 1);
    }

    // An attempt that hangs ends after 20 s and is tried again.
    void timedOutAttemptIsRetried()
    {
        AppTimer::setManual(true);
        QVERIFY(m_service.freeze(true)); // the kernel takes the connection, nobody answers
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved);
        // Stopping one millisecond short and then adding it pins the limit to exactly 20 s.
        AppTimer::advance(19999);
        QCOMPARE(r.count("connect_error"), 0);
        AppTimer::advance(1);
        QCOMPARE(r.count("connect_error"), 1);
        QCOMPARE(r.last("connect_error"), QJsonArray{"timeout"});
        // Thawed before the retry is due, so the second attempt meets a server that answers.
        QVERIFY(m_service.freeze(false));
        // The longest first delay is 1000 ms plus half of it, so the retry has begun whatever
        // spread was drawn.
        AppTimer::advance(1500);
        QCOMPARE(r.count("reconnect_attempt"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        // A time-out must not count as a refusal, because an "error" ends all retries.
        QCOMPARE(r.count("error"), 0);
    }

    void disposal()
    {
        SocketIoClient client(options());
        Recorder r;
        r.watch(client, kReserved + QStringList{"news"});
        QTRY_COMPARE_WITH_TIMEOUT(r.count("connect"), 1, 10000);
        int acked = 0;
        // Disposal follows without a turn of the event loop, so this acknowledgement is still
        // outstanding then. It must never be delivered: acked is still 0 at the end.
        QVERIFY(client.emitEvent("hello", {}, [&](const QJsonArray &) { ++acked; }));
        client.dispose();
        // Raised once, while the handlers were still on.
        QCOMPARE(r.count("disconnect"), 1);
        QCOMPARE(r.last("disconnect"), QJsonArray{"io client disconnect"});
        QCOMPARE(client.handlerCount(), 0);
        // Registering on a disposed client has no effect, as the count below shows.
        client.on("news", [](const QJsonArray &, const SocketIoClient::Reply &) {});
        QCOMPARE(client.handlerCount(), 0);
        QVERIFY(!client.emitEvent("late"));
        // Must not bring a disposed client back: the server's list has to run empty all the same.
        client.open();
        QTRY_VERIFY_WITH_TIMEOUT(m_service.socketClients().isEmpty(), 5000);
        // Hands an event frame straight to the decoder, like one that was still under way when the
        // client was disposed of.
        client.feedFrame(QStringLiteral("42[\"news\",1]"));
        QCOMPARE(r.count("news"), 0);
        QCOMPARE(acked, 0);
        QVERIFY(!client.isConnected());
    }

    // The owner's way: dispose of the client from its own disconnect handler
    // and let it go later.
    void disposalFromItsHandler()
    {
        // Created on the heap because its own handler deletes it. The QPointer turns null at that
        // moment, which is what the test waits for.
        QPointer<SocketIoClient> client = new SocketIoClient(options());
        int connects = 0;
        int disconnects = 0;
        client->on("connect", [&](const QJsonArray &, const SocketIoClient::Reply &) { ++connects; });
        client->on("disconnect", [&](const QJsonArray &, const SocketIoClient::Reply &) {
            ++disconnects;
            client->dispose();
            // The handler is called from inside the client, so an immediate delete would destroy
            // an object still on the call stack.
            client->deleteLater();
        });
        QTRY_COMPARE_WITH_TIMEOUT(connects, 1, 10000);
        QCOMPARE(m_service.dropSockets(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(client.isNull(), 5000);
        // On a live connection dispose() raises a disconnect itself. Here the connection is
        // already over, so it must not add a second one.
        QCOMPARE(disconnects, 1);
    }

    // In these frames 4 marks a message and the next digit its kind, 2 for an event. Digits before
    // the bracket are an acknowledgement id, and a name after a slash is a namespace. The rows
    // with 0 events must be dropped in silence.
    void decoder_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("events");
        QTest::addColumn<QJsonArray>("args");
        QTest::addColumn<bool>("canReply");
        QTest::newRow("event") << R"(42["news",{"a":1},[2]])" << 1 << QJsonArray{QJsonObject{{"a", 1}}, QJsonArray{2}}
                               << false;
        // The 17 is the acknowledgement id, and its presence alone makes canReply true.
        QTest::newRow("event asking an ack") << R"(4217["news","x"])" << 1 << QJsonArray{"x"} << true;
        QTest::newRow("event without arguments") << R"(42["news"])" << 1 << QJsonArray{} << false;
        // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double cannot
        // hold; read through a double it would end in 992. The text mixes a plain letter with an
        // escaped one.
        QTest::newRow("wide integer and text")
            << QString::fromUtf8(R"(42["news",{"id":9007199254740993,"t":"ñ\u00e9"}])") << 1
            << QJsonArray{QJsonObject{{"id", qint64(9007199254740993LL)}, {"t", QString::fromUtf8("ñé")}}} << false;
        QTest::newRow("other namespace") << R"(42/admin,["news",1])" << 0 << QJsonArray{} << false;
        QTest::newRow("name not text") << R"(42[1,2])" << 0 << QJsonArray{} << false;
        QTest::newRow("broken JSON") << R"(42["news",{)" << 0 << QJsonArray{} << false;
        // Kind 5 is a binary event, and "1-" announces one attachment to follow.
        QTest::newRow("binary event") << R"(451-["news",{"_placeholder":true,"num":0}])" << 0 << QJsonArray{} << false;
        QTest::newRow("ping") << "2" << 0 << QJsonArray{} << false;
        QTest::newRow("empty") << "" << 0 << QJsonArray{} << false;
    }

    void decoder()
    {
        QFETCH(QString, frame);
        QFETCH(int, events);
        QFETCH(QJsonArray, args);
        QFETCH(bool, canReply);
        SocketIoClient::Options o = options();
        // No connection is opened, so the frame fed in below is the client's only input.
        o.autoConnect = false;
        SocketIoClient client(o);
        Recorder r;
        r.watch(client, kReserved + QStringList{"news"});
        client.feedFrame(frame);
        QCOMPARE(r.count("news"), events);
        // Counts everything raised, so a dropped frame must not surface as an "error" or
        // "disconnect" either.
        QCOMPARE(r.raised.size(), events);
        if (events) {
            QCOMPARE(r.last("news"), args);
            QCOMPARE(r.raised.last().canReply, canReply);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SocketIoClient)
#include "tst_socketioclient.moc"
