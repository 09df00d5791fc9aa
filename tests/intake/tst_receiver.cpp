// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-event receiver end to end against the stand-in's socket server.
#include "intakefixture.h"

#include <apptimer.h>
#include <hostsettings.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

namespace {

QStringList s_lines;
QtMessageHandler s_previous = nullptr;

void keepIntakeLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && qstrcmp(context.category, "tolvarane.intake") == 0)
        s_lines.append(message);
    if (s_previous)
        s_previous(type, context, message);
}

int linesFrom(int mark, const QString &line)
{
    return int(std::count(s_lines.cbegin() + qMin(mark, int(s_lines.size())), s_lines.cend(), line));
}

// Lines that begin "Socket " and are not the client set-up's.
int socketEndLines()
{
    return int(std::count_if(s_lines.cbegin(), s_lines.cend(), [](const QString &l) {
        return l.startsWith(QLatin1String("Socket ")) && l != QLatin1String("Socket Request");
    }));
}

QString eventName(const QString &word)
{
    return QStringLiteral("zqapis_database_private-tolvarane-apis-77:CreateUpdate%1Event").arg(word);
}

const QStringList kWords = {"Business",  "Client", "Transaction", "TransactionImage", "CashRegister",
                            "CashRegisterImage", "Inventory", "Stock", "StockImage", "Invoice",
                            "InvoiceImage", "Staff", "Attendance", "Salary"};

// The guard each guarded word sets, and the kind its guard function logs a
// payload without records under (checkTrans hands the payload on whole).
struct Guarded
{
    const char *word;
    bool *guard;
    const char *loggedKind;
};
const Guarded kGuarded[] = {
    {"Transaction", &ParentClass::transGuard, nullptr},
    {"Inventory", &ParentClass::inventoryGuard, "Inventory"},
    {"Stock", &ParentClass::stockGuard, "Stock"},
    {"Invoice", &ParentClass::invoiceGuard, "Invoice"},
    {"Attendance", &ParentClass::attendanceGuard, "Attendance"},
    {"Staff", &ParentClass::staffGuard, "Staff"},
};

bool *guardOf(const QString &word)
{
    for (const Guarded &g : kGuarded)
        if (word == QLatin1String(g.word))
            return g.guard;
    return nullptr;
}

QString noRecordsLine(const char *kind)
{
    return QStringLiteral("intake: %1 event without a data list").arg(QLatin1String(kind));
}

const QString kRoom = QStringLiteral("account:923001234567");

// A Socket.IO server that lets every client connect its namespace and then
// ends the connection at once, until told to keep them.
class DroppingServer : public QObject
{
public:
    DroppingServer()
        : m_server(QStringLiteral("dropping"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                m_open.append(socket);
                socket->sendTextMessage(QStringLiteral(
                    R"(0{"sid":"e%1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})")
                                            .arg(connections));
                connect(socket, &QWebSocket::textMessageReceived, socket, [this, socket](const QString &frame) {
                    if (!frame.startsWith(QLatin1String("40")))
                        return;
                    socket->sendTextMessage(QStringLiteral(R"(40{"sid":"n%1"})").arg(connections));
                    if (dropAtOnce)
                        socket->close();
                });
                connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString endpoint() const { return QStringLiteral("ws://127.0.0.1:%1").arg(m_server.serverPort()); }
    void dropAll()
    {
        for (QWebSocket *socket : std::as_const(m_open))
            if (socket)
                socket->close();
    }

    int connections = 0;
    bool dropAtOnce = true;

private:
    QWebSocketServer m_server;
    QList<QPointer<QWebSocket>> m_open;
};

// The delay the receiver's last back-off line names; -1 without one.
int lastBackoffMs(int *drops = nullptr)
{
    static const QRegularExpression line(QStringLiteral(R"(^socket: disconnect (\d+) in a row; next client in (\d+) ms$)"));
    for (auto it = s_lines.crbegin(); it != s_lines.crend(); ++it) {
        const QRegularExpressionMatch m = line.match(*it);
        if (m.hasMatch()) {
            if (drops)
                *drops = m.captured(1).toInt();
            return m.captured(2).toInt();
        }
    }
    return -1;
}

} // namespace

class tst_Receiver : public QObject
{
    Q_OBJECT

private:
    // Starts the receiver and waits for its connect: the two "init" emits
    // have reached the server and the listeners are on.
    bool connectReceiver()
    {
        const int inits = initEmits();
        QCoro::waitFor(ParentClass::startSocket());
        AppTimer::advance(3000);
        return waitForInits(inits + 2);
    }

    int initEmits() { return int(f.service.socketEvents().size()); }

    bool waitForInits(int count)
    {
        return QTest::qWaitFor([&] { return initEmits() >= count; }, 15000);
    }

    QString liveSocketId()
    {
        const QJsonArray clients = f.service.socketClients();
        return clients.size() == 1 ? clients.at(0).toObject().value("id").toString() : QString();
    }

    // Plays `word`'s event and waits until its listener has run `times` times
    // since `mark`.
    bool play(const QString &word, const QJsonValue &payload, int mark, int times = 1)
    {
        if (!f.service.emitEvent(eventName(word), payload, kRoom))
            return false;
        return QTest::qWaitFor([&] { return linesFrom(mark, QStringLiteral("socket event ") + word) >= times; }, 5000);
    }

    IntakeFixture f;
    QTemporaryDir m_stateDir;

private slots:
    void initTestCase()
    {
        s_previous = qInstallMessageHandler(keepIntakeLines);
        QVERIFY(m_stateDir.isValid());
        f.service.useStateFile(m_stateDir.filePath(QStringLiteral("stand-in-state.json")));
        QVERIFY(f.start());
    }

    void cleanupTestCase() { qInstallMessageHandler(s_previous); }

    void init()
    {
        AppTimer::setManual(true);
        QVERIFY(f.renew());
        s_lines.clear();
    }

    void cleanup()
    {
        f.finish();
        AppTimer::setManual(false);
    }

    void startRules_data()
    {
        QTest::addColumn<bool>("migrated");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("phoneAfter");
        QTest::addColumn<QString>("prefixAfter");
        QTest::addColumn<bool>("storesBoth");
        QTest::newRow("migrated, sync on") << true << true << "923001234567" << "Rs " << true << "923001234567" << "Rs "
                                           << false;
        QTest::newRow("sync off") << true << false << "923001234567" << "Rs " << false << "923001234567" << "Rs "
                                  << false;
        QTest::newRow("not migrated") << false << true << "923001234567" << "Rs " << false << "923001234567"
                                      << "Rs " << false;
        QTest::newRow("phone with +, prefix s") << true << true << "+92300+1234567" << "s " << true
                                                << "923001234567" << "Rs " << true;
        QTest::newRow("phone without +, prefix s") << true << true << "923001234567" << "s " << true
                                                   << "923001234567" << "s " << false;
        QTest::newRow("phone with +, other prefix") << false << false << "+923001234567" << "$ " << false
                                                    << "923001234567" << "$ " << false;
    }

    // The preferences decide; the session's phone and prefix are mended;
    // the connection comes 3 s later, not at once.
    void startRules()
    {
        QFETCH(bool, migrated);
        QFETCH(bool, sync);
        QFETCH(QString, phone);
        QFETCH(QString, prefix);
        QFETCH(bool, connects);
        QFETCH(QString, phoneAfter);
        QFETCH(QString, prefixAfter);
        QFETCH(bool, storesBoth);
        AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), migrated);
        AppSharedPref::savebollInfo(QStringLiteral("sync"), sync);
        Session::isMigrated = false;
        Session::phone = phone;
        Session::currencyPrefix = prefix;

        QCoro::waitFor(ParentClass::startSocket());
        QVERIFY(Session::isMigrated);
        QCOMPARE(Session::socketStarted, connects);
        QCOMPARE(Session::phone, phoneAfter);
        QCOMPARE(Session::currencyPrefix, prefixAfter);
        if (phone.contains('+'))
            QCOMPARE(AppSharedPref::getInfo(QStringLiteral("phone")), phoneAfter);
        QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), storesBoth ? prefixAfter : QString());
        QVERIFY(!AppSharedPref::getboll(QStringLiteral("isMigrated")) || migrated); // not written

        AppTimer::advance(2999);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 0);
        AppTimer::advance(1);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), connects ? 1 : 0);
        if (!connects) {
            AppTimer::advance(60000);
            QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 0);
            return;
        }
        QVERIFY(waitForInits(2));
        const QJsonArray clients = f.service.socketClients();
        QCOMPARE(clients.size(), 1);
        QCOMPARE(clients.at(0).toObject().value("token").toString(), f.token);
        QVERIFY(clients.at(0).toObject().value("rooms").toArray().contains(kRoom));
    }

    // After connect: "init" to the business and party event names, in that
    // order, both acknowledged; the token in no log line.
    void initEmitsAfterConnect()
    {
        QVERIFY(connectReceiver());
        const QJsonArray events = f.service.socketEvents();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).toObject().value("event").toString(), eventName("Business"));
        QCOMPARE(events.at(1).toObject().value("event").toString(), eventName("Client"));
        for (const QJsonValue &e : events)
            QCOMPARE(e.toObject().value("args").toArray(), QJsonArray{"init"});
        QTRY_COMPARE_WITH_TIMEOUT(s_lines.count(QStringLiteral("ack from server")), 2, 5000);
        QVERIFY(s_lines.contains(QStringLiteral("connect Bucket")));
        for (const QString &line : std::as_const(s_lines))
            QVERIFY2(!line.contains(f.token), qPrintable(line));
    }

    void routing_data()
    {
        QTest::addColumn<QString>("word");
        for (const QString &word : kWords)
            QTest::newRow(qPrintable(word)) << word;
    }

    // Each word's event reaches its own listener once; a guarded word's
    // guard function tests-and-sets its own guard, which its merge clears.
    void routing()
    {
        QFETCH(QString, word);
        QVERIFY(connectReceiver());
        const QJsonObject noRecords{{"records", QJsonArray{}}};
        int mark = int(s_lines.size());
        QVERIFY(play(word, noRecords, mark));
        for (const QString &other : kWords)
            QCOMPARE(linesFrom(mark, QStringLiteral("socket event ") + other), other == word ? 1 : 0);
        for (const Guarded &g : kGuarded) {
            QVERIFY2(!*g.guard, g.word);
            if (g.loggedKind)
                QCOMPARE(linesFrom(mark, noRecordsLine(g.loggedKind)), word == QLatin1String(g.word) ? 1 : 0);
        }

        bool *guard = guardOf(word);
        if (!guard)
            return;
        // A batch of this kind still running: the event is dropped, the guard stays.
        *guard = true;
        mark = int(s_lines.size());
        QVERIFY(play(word, noRecords, mark));
        QVERIFY(*guard);
        for (const Guarded &g : kGuarded)
            if (g.loggedKind)
                QCOMPARE(linesFrom(mark, noRecordsLine(g.loggedKind)), 0);
        *guard = false;
    }

    // Events of every guarded kind back to back: each merged, no guard left set.
    void guardedBurst()
    {
        QVERIFY(connectReceiver());
        const int mark = int(s_lines.size());
        for (int round = 0; round < 2; ++round)
            for (const Guarded &g : kGuarded)
                QVERIFY(f.service.emitEvent(eventName(QLatin1String(g.word)), QJsonObject{}, kRoom));
        QVERIFY(play(QStringLiteral("Staff"), QJsonObject{}, mark, 3));
        for (const Guarded &g : kGuarded) {
            QCOMPARE(linesFrom(mark, QStringLiteral("socket event ") + QLatin1String(g.word)), g.word == QLatin1String("Staff") ? 3 : 2);
            if (g.loggedKind)
                QCOMPARE(linesFrom(mark, noRecordsLine(g.loggedKind)), g.word == QLatin1String("Staff") ? 3 : 2);
            QVERIFY2(!*g.guard, g.word);
        }
    }

    void brokenPayload_data()
    {
        QTest::addColumn<QJsonValue>("payload");
        QTest::newRow("no data") << QJsonValue(QJsonObject{{"rows", QJsonArray{QJsonObject{}}}});
        QTest::newRow("data an object") << QJsonValue(QJsonObject{{"data", QJsonObject{{"id", 1}}}});
        QTest::newRow("data a text") << QJsonValue(QJsonObject{{"data", "[]"}});
        QTest::newRow("data null") << QJsonValue(QJsonObject{{"data", QJsonValue::Null}});
        QTest::newRow("payload a text") << QJsonValue("data");
        QTest::newRow("payload a list") << QJsonValue(QJsonArray{QJsonObject{{"data", QJsonArray{}}}});
        QTest::newRow("payload null") << QJsonValue(QJsonValue::Null);
    }

    // Nothing merged, the guards clear, the connection stays and hears the next event.
    void brokenPayload()
    {
        QFETCH(QJsonValue, payload);
        QVERIFY(connectReceiver());
        const QString socketId = liveSocketId();
        int mark = int(s_lines.size());
        for (const Guarded &g : kGuarded)
            QVERIFY(f.service.emitEvent(eventName(QLatin1String(g.word)), payload, kRoom));
        QVERIFY(f.service.emitEvent(eventName("Salary"), payload, kRoom));
        QVERIFY(play(QStringLiteral("StockImage"), payload, mark));
        for (const Guarded &g : kGuarded) {
            QCOMPARE(linesFrom(mark, QStringLiteral("socket event ") + QLatin1String(g.word)), 1);
            if (g.loggedKind)
                QCOMPARE(linesFrom(mark, noRecordsLine(g.loggedKind)), 1);
            QVERIFY2(!*g.guard, g.word);
        }
        QCOMPARE(linesFrom(mark, noRecordsLine("Salary")), 1);
        QCOMPARE(linesFrom(mark, noRecordsLine("StockImage")), 1);
        QCOMPARE(socketEndLines(), 0);
        QCOMPARE(liveSocketId(), socketId);
        mark = int(s_lines.size());
        QVERIFY(play(QStringLiteral("Inventory"), QJsonObject{{"data", QJsonArray{}}}, mark));
        QCOMPARE(linesFrom(mark, noRecordsLine("Inventory")), 0);
    }

    void lostConnection_data()
    {
        QTest::addColumn<int>("downMs");
        QTest::newRow("server drops the socket") << -1;
        QTest::newRow("socket port restarted") << 1200;
    }

    // A new client at once (after the port is back), its "init" emits and
    // listeners again; one client only, each event heard once.
    void lostConnection()
    {
        QFETCH(int, downMs);
        QVERIFY(connectReceiver());
        const QString first = liveSocketId();
        QVERIFY(!first.isEmpty());
        if (downMs >= 0) {
            AppTimer::setManual(false); // the client's retries on the wall clock while the port is down
            QCOMPARE(f.service.restartSockets(downMs), 1);
        } else {
            QCOMPARE(f.service.dropSockets(), 1);
        }
        QVERIFY(waitForInits(4));
        QTRY_COMPARE_WITH_TIMEOUT(s_lines.count(QStringLiteral("Socket Request")), 2, 5000);
        QCOMPARE(socketEndLines(), 1);
        const QString second = liveSocketId();
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        const QJsonArray events = f.service.socketEvents();
        QCOMPARE(events.at(2).toObject().value("event").toString(), eventName("Business"));
        QCOMPARE(events.at(3).toObject().value("event").toString(), eventName("Client"));
        QCOMPARE(events.at(3).toObject().value("socketId").toString(), second);

        const int mark = int(s_lines.size());
        for (const QString &word : kWords)
            QVERIFY(f.service.emitEvent(eventName(word), QJsonObject{}, kRoom));
        QVERIFY(play(QStringLiteral("Salary"), QJsonObject{}, mark, 2));
        for (const QString &word : kWords)
            QCOMPARE(linesFrom(mark, QStringLiteral("socket event ") + word), word == QLatin1String("Salary") ? 2 : 1);
        QCOMPARE(linesFrom(mark, noRecordsLine("Inventory")), 1);
        QCOMPARE(f.service.socketClients().size(), 1);
    }

    // The whole service process restarted on its ports with its state: the
    // same token gets the socket back by itself, and a change played after it
    // is merged once.
    void wholeServiceRestart()
    {
        QVERIFY(connectReceiver());
        const QString first = liveSocketId();
        QVERIFY(!first.isEmpty());
        AppTimer::setManual(false); // the client's retries on the wall clock while the service is down
        QVERIFY(f.service.restart());
        QVERIFY(waitForInits(2)); // the new process heard nothing before this connect
        const QString second = liveSocketId();
        QVERIFY(!second.isEmpty());
        QCOMPARE(socketEndLines(), 1);

        const QJsonObject shop{{"id", 880001}, {"name", "Phone Shop"}, {"device_id", "phone-1"},
                               {"offline_id", "880001"}, {"fb_key", "880001"}, {"currency", "Pakistan Rupee-₨"}};
        const int mark = int(s_lines.size());
        QVERIFY(f.service.playChange(QStringLiteral("Business"), QJsonArray{shop}));
        QTRY_COMPARE_WITH_TIMEOUT(linesFrom(mark, QStringLiteral("socket event Business")), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(
            SqlExec::maps(QStringLiteral("SELECT id FROM Business WHERE serverId = ?"), {880001}).size(), 1, 5000);
        QCOMPARE(f.service.socketClients().size(), 1);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 2);
    }

    // A refused token before the first connect: one "Socket " line, and the
    // receiver stays without a connection.
    void refusedToken()
    {
        Session::loginToken = QStringLiteral("standin-login-refused");
        QCoro::waitFor(ParentClass::startSocket());
        AppTimer::advance(3000);
        QTRY_COMPARE_WITH_TIMEOUT(socketEndLines(), 1, 10000);
        AppTimer::advance(120000);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 1);
        QVERIFY(f.service.socketClients().isEmpty());
        QVERIFY(f.service.socketEvents().isEmpty());
        QCOMPARE(socketEndLines(), 1);
        QVERIFY(Session::socketStarted);
        for (const QString &line : std::as_const(s_lines))
            QVERIFY2(!line.contains(Session::loginToken), qPrintable(line));
    }

    // The logout closes the socket of the old login; the next login starts
    // its own receiver.
    void logoutClosesTheSocket()
    {
        QVERIFY(connectReceiver());
        QCoro::waitFor(ParentClass::logout());
        QVERIFY(!Session::socketStarted);
        QTRY_VERIFY_WITH_TIMEOUT(f.service.socketClients().isEmpty(), 5000);
        const int mark = int(s_lines.size());
        QVERIFY(f.service.emitEvent(eventName("Inventory"), QJsonObject{}, kRoom));
        AppTimer::advance(60000);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 1);
        QCOMPARE(socketEndLines(), 0);

        // The next login.
        QVERIFY(f.renew());
        QVERIFY(connectReceiver());
        QCOMPARE(f.service.socketClients().size(), 1);
        QCOMPARE(f.service.socketClients().at(0).toObject().value("token").toString(), f.token);
        QCOMPARE(linesFrom(mark, QStringLiteral("socket event Inventory")), 0);
    }

    // A server that ends every connection as soon as it is made: the first
    // new client comes at once, the next ones after the client's back-off
    // (from 1 s, doubling, spread by half, never more than 5 s), on the
    // clock. A connection that lasted past the quiet time starts over at once.
    void repeatedDisconnectsBackOff()
    {
        DroppingServer server;
        AppSharedPref::saveInfo(QString::fromLatin1(HostSettings::kSocket), server.endpoint());
        QCoro::waitFor(ParentClass::startSocket());
        AppTimer::advance(3000);
        // The first drop is followed at once; the second waits.
        QTRY_COMPARE_WITH_TIMEOUT(server.connections, 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(lastBackoffMs() >= 0, 10000);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 2);

        qint64 waited = 0;
        for (int drop = 2; drop <= 8; ++drop) {
            int drops = 0;
            QTRY_VERIFY_WITH_TIMEOUT(lastBackoffMs(&drops) >= 0 && drops == drop, 10000);
            const int delay = lastBackoffMs();
            const int base = qMin(1000 << qMin(drop - 2, 8), 5000);
            QVERIFY2(delay >= base / 2 && delay <= qMin(base * 3 / 2, 5000),
                     qPrintable(QStringLiteral("drop %1: %2 ms").arg(drop).arg(delay)));
            AppTimer::advance(delay - 1);
            QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), drop);
            AppTimer::advance(1);
            QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), drop + 1);
            waited += delay;
            QTRY_COMPARE_WITH_TIMEOUT(server.connections, drop + 1, 10000);
        }
        QVERIFY(waited >= 500 + 1000 + 2000 + 4 * 2500);

        // A connection kept past the quiet time: its loss is followed at once.
        int drops = 0;
        QTRY_VERIFY_WITH_TIMEOUT(lastBackoffMs(&drops) >= 0 && drops == 9, 10000);
        server.dropAtOnce = false;
        AppTimer::advance(lastBackoffMs());
        QTRY_COMPARE_WITH_TIMEOUT(s_lines.count(QStringLiteral("connect Bucket")), 10, 10000);
        AppTimer::advance(31000);
        const int requests = int(s_lines.count(QStringLiteral("Socket Request")));
        server.dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(s_lines.count(QStringLiteral("Socket Request")), requests + 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(server.connections, 11, 10000);
        lastBackoffMs(&drops);
        QCOMPARE(drops, 9); // no back-off line since
    }

    // A logout inside the 3 s makes no connection with the old login.
    void logoutBeforeTheDelay()
    {
        QCoro::waitFor(ParentClass::startSocket());
        AppTimer::advance(1000);
        ParentClass::disposeSocket();
        AppTimer::advance(10000);
        QCOMPARE(s_lines.count(QStringLiteral("Socket Request")), 0);
        QVERIFY(!Session::socketStarted);
    }
};

QTEST_GUILESS_MAIN(tst_Receiver)
#include "tst_receiver.moc"
