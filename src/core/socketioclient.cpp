// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "socketioclient.h"

#include "apptimer.h"
#include "corelog.h"
#include "networkaccess.h"

#include <QDebug>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringView>
#include <QUrlQuery>
#include <QWebSocket>

#include <cmath>

namespace {

// Engine.IO packet types (the first character of a frame).
constexpr QChar kEioOpen = u'0';
constexpr QChar kEioClose = u'1';
constexpr QChar kEioPing = u'2';
constexpr QChar kEioPong = u'3';
constexpr QChar kEioMessage = u'4';

// Socket.IO packet types (the second character of a message frame).
constexpr QChar kSioConnect = u'0';
constexpr QChar kSioDisconnect = u'1';
constexpr QChar kSioEvent = u'2';
constexpr QChar kSioAck = u'3';
constexpr QChar kSioConnectError = u'4';

QString compactJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A JSON text of any kind (object, array or scalar) as one value.
QJsonValue parseJsonValue(QStringView text, bool *ok)
{
    QJsonParseError error;
    QByteArray utf8 = text.toUtf8();
    const QChar first = text.isEmpty() ? QChar() : text.front();
    if (first == u'{' || first == u'[') {
        const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
        *ok = error.error == QJsonParseError::NoError;
        // After a parse error the document is null and this gives an empty object, so only `ok`
        // tells a failure from a real "{}".
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    }
    // A scalar is wrapped into a list to be parsed: "x" in quotes becomes ["x"]. The size check
    // then refuses "1,2", which would give two values, and an empty text, which gives none.
    utf8.prepend('[');
    utf8.append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    *ok = error.error == QJsonParseError::NoError && doc.array().size() == 1;
    return doc.array().at(0);
}

// A ping delay of the open packet, within what the ping timer can add up: a
// server's number is read as a double and bounded before any sum.
int pingDelay(const QJsonValue &value, int fallback)
{
    constexpr double kMaxPingMs = 10 * 60 * 1000;
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return fallback;
    // A negative number becomes 0 and 900000 becomes 600000. Two delays at the maximum add up to
    // 1200000, well within an int.
    return int(qBound(0.0, value.toDouble(), kMaxPingMs));
}

// Keeps the endpoint's own path and query: "/app" becomes "/app/socket.io/", with EIO and
// transport added behind the existing query items. https and wss stay encrypted as wss; any other
// scheme goes out as ws.
QUrl handshakeUrl(const QUrl &endpoint)
{
    QUrl url = endpoint;
    const QString scheme = endpoint.scheme().toLower();
    url.setScheme(scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? QStringLiteral("wss")
                                                                                    : QStringLiteral("ws"));
    QString path = endpoint.path();
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    url.setPath(path + QStringLiteral("socket.io/"));
    QUrlQuery query(endpoint);
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

} // namespace

// The connection's state and its timers. An attempt passes through startAttempt(), onOpenPacket()
// and the server's connect packet in onSocketIoPacket(); it ends in attemptFailed() before that
// packet and in connectionLost() after it. Both check `state` first, so a second report of the
// same end does nothing.
struct SocketIoClient::Impl
{
    // Connecting covers the wait between two attempts as well as the attempt itself. Connected
    // starts with the server's answer for the namespace, not when the web socket opens.
    enum class State { Idle, Connecting, Connected, Closed };

    SocketIoClient *q = nullptr;
    Options options;
    QHash<QString, Handler> handlers;
    QHash<int, Ack> acks;
    // Counts on across connections, so ids are not handed out again after a reconnect.
    int nextAckId = 0;
    State state = State::Idle;
    bool disposed = false;
    QString sid;
    int attempts = 0;     // failed attempts since the last open()
    quint64 session = 0;  // bumped per connection, so an old reply is never sent on a new one
    int pingIntervalMs = 25000;
    int pingTimeoutMs = 20000;
    QWebSocket *ws = nullptr;
    // Each pending delay is tied to a context object; deleting it cancels the delay.
    QObject *attemptTimer = nullptr;
    QObject *pingTimer = nullptr;
    QObject *retryTimer = nullptr;

    // Replaces the delay the slot held, so a slot has at most one pending.
    void startTimer(QObject *&slot, int ms, std::function<void()> action)
    {
        stopTimer(slot);
        slot = new QObject(q);
        AppTimer::singleShot(ms, slot, std::move(action));
    }
    static void stopTimer(QObject *&slot)
    {
        delete slot;
        slot = nullptr;
    }

    // `ws` is cleared and the signals are cut before abort(), which may report the disconnect at
    // once and would otherwise end the attempt a second time. The object is deleted later because
    // this can run inside one of its own signals.
    void dropSocket()
    {
        if (!ws)
            return;
        QWebSocket *old = ws;
        ws = nullptr;
        QObject::disconnect(old, nullptr, q, nullptr);
        old->abort();
        old->deleteLater();
    }

    void send(const QString &frame)
    {
        if (ws)
            ws->sendTextMessage(frame);
    }

    // The default namespace is left out of a frame. For "/chat" the prefix is "/chat,", so an
    // event frame starts with "42/chat,".
    QString nspPrefix() const
    {
        return options.nsp == QLatin1String("/") ? QString() : options.nsp + QLatin1Char(',');
    }

    void startAttempt();
    void attemptFailed(const QString &reason);
    void connectionLost(const QString &reason);
    void onOpenPacket(QStringView json);
    void onSocketIoPacket(QStringView packet);
    void onArrayPacket(QChar type, int id, QStringView json);
    void resetPingTimer();
    int retryDelayMs();
    void raise(const QString &event, const QJsonArray &args, const Reply &reply = {});
};

void SocketIoClient::Impl::startAttempt()
{
    stopTimer(retryTimer);
    dropSocket();
    state = State::Connecting;
    sid.clear();
    ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, q);
    // A message is bounded as an HTTP answer is; a larger one ends the connection.
    ws->setMaxAllowedIncomingMessageSize(quint64(NetworkAccess::maxAnswerBytes));
    QObject::connect(ws, &QWebSocket::textMessageReceived, q, [this](const QString &frame) { q->feedFrame(frame); });
    QObject::connect(ws, &QWebSocket::disconnected, q, [this] {
        if (state == State::Connected)
            connectionLost(QStringLiteral("transport close"));
        else if (state == State::Connecting)
            attemptFailed(QStringLiteral("transport close"));
    });
    QObject::connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), q, [this](QAbstractSocket::SocketError) {
        // A refused or unreachable address ends in an error without a disconnect.
        if (ws && ws->state() == QAbstractSocket::UnconnectedState && state == State::Connecting)
            attemptFailed(ws->errorString());
    });
    // Runs until the server accepts the namespace, so a socket that opens but never finishes the
    // handshake also counts as failed.
    startTimer(attemptTimer, options.attemptTimeoutMs, [this] { attemptFailed(QStringLiteral("timeout")); });
    ws->open(handshakeUrl(options.endpoint));
}

// Ends one attempt and, with reconnection on, plans the next; nothing here limits their number.
// The state stays Connecting during the wait, so an open() in between does not start a second
// attempt.
void SocketIoClient::Impl::attemptFailed(const QString &reason)
{
    if (state != State::Connecting)
        return;
    stopTimer(attemptTimer);
    stopTimer(pingTimer);
    dropSocket();
    ++attempts;
    const bool retry = options.reconnection;
    state = retry ? State::Connecting : State::Closed;
    if (retry) {
        const int delay = retryDelayMs();
        qCDebug(lcCore) << "socket.io: attempt" << attempts << "failed:" << reason << "- next in" << delay << "ms";
        startTimer(retryTimer, delay, [this] {
            // The handler of "reconnect_attempt" may dispose of this client or delete it, so
            // `self` is tested before any member is read.
            const QPointer<SocketIoClient> self(q);
            raise(QStringLiteral("reconnect_attempt"), QJsonArray{attempts});
            if (self && !disposed && state == State::Connecting)
                startAttempt();
        });
    }
    // Comes last, with the retry already planned, so a handler that disconnects also cancels that
    // retry.
    raise(QStringLiteral("connect_error"), QJsonArray{reason});
}

// Ends an established connection. No retry is planned here, whatever the reconnection option says:
// that covers failed attempts only. The state is Closed before "disconnect" is raised, so its
// handler can call open() right away.
void SocketIoClient::Impl::connectionLost(const QString &reason)
{
    if (state != State::Connected)
        return;
    state = State::Closed;
    stopTimer(pingTimer);
    stopTimer(attemptTimer);
    dropSocket();
    sid.clear();
    acks.clear(); // never answered on another connection
    qCDebug(lcCore) << "socket.io: disconnected:" << reason;
    raise(QStringLiteral("disconnect"), QJsonArray{reason});
}

int SocketIoClient::Impl::retryDelayMs()
{
    return backoffDelayMs(options, attempts);
}

// Delay n (from 0): delay * 2^n, spread by +-factor, at most the maximum.
int SocketIoClient::backoffDelayMs(const Options &options, int attempts)
{
    // With a delay of 1000 and a maximum of 5000, the third failure gives 1000 * 4 = 4000. The
    // exponent stops at 30, which keeps the power bounded however long the server is away.
    const double base = options.reconnectionDelayMs * std::pow(2.0, qBound(0, attempts - 1, 30));
    double ms = qMin(base, double(options.reconnectionDelayMaxMs));
    if (options.randomizationFactor > 0) {
        const double r = QRandomGenerator::global()->generateDouble();
        const double deviation = std::floor(r * options.randomizationFactor * ms);
        // One random number sets both the size and the direction of the spread: its first decimal
        // subtracts when even and adds when odd. With 4000 and a factor of 0.5, 0.25 gives 4000 -
        // 500 = 3500, and 0.75 gives 4000 + 1500 = 5500, which the last line cuts to the maximum.
        ms = (int(std::floor(r * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    return int(qBound(0.0, ms, double(options.reconnectionDelayMaxMs)));
}

void SocketIoClient::Impl::resetPingTimer()
{
    // The server sends the pings, so silence for a whole interval plus the timeout means the
    // connection is dead: 45000 ms with the defaults. Each ping starts the wait anew. It already
    // runs before the namespace is accepted, hence the two ways to end.
    startTimer(pingTimer, pingIntervalMs + pingTimeoutMs, [this] {
        if (state == State::Connected)
            connectionLost(QStringLiteral("ping timeout"));
        else
            attemptFailed(QStringLiteral("ping timeout"));
    });
}

// The transport is ready; this takes over the server's ping delays and asks for the namespace,
// with "40" or, for "/chat" with credentials, "40/chat,{...}". The state stays Connecting until
// the answer arrives.
void SocketIoClient::Impl::onOpenPacket(QStringView json)
{
    bool ok = false;
    const QJsonObject open = parseJsonValue(json, &ok).toObject();
    if (!ok) {
        attemptFailed(QStringLiteral("bad handshake"));
        return;
    }
    pingIntervalMs = pingDelay(open.value(QLatin1String("pingInterval")), 25000);
    pingTimeoutMs = pingDelay(open.value(QLatin1String("pingTimeout")), 20000);
    resetPingTimer();
    QString connect = QString(kEioMessage) + kSioConnect + nspPrefix();
    if (!options.auth.isEmpty())
        connect += compactJson(options.auth);
    send(connect);
}

// Reads a packet from left to right: type, namespace up to a comma, id, JSON. In
// 2/chat,12["msg","hi"] these are 2, "/chat", 12 and the list. The namespace and the id are
// optional.
void SocketIoClient::Impl::onSocketIoPacket(QStringView packet)
{
    if (packet.isEmpty())
        return;
    const QChar type = packet.front();
    qsizetype pos = 1;
    // Attachments ("<n>-") come only with binary packets, which we do not take.
    if (type != kSioConnect && type != kSioDisconnect && type != kSioEvent && type != kSioAck
        && type != kSioConnectError)
        return;
    QStringView nsp = u"/";
    if (pos < packet.size() && packet.at(pos) == u'/') {
        const qsizetype comma = packet.indexOf(u',', pos);
        nsp = comma < 0 ? packet.sliced(pos) : packet.sliced(pos, comma - pos);
        pos = comma < 0 ? packet.size() : comma + 1;
    }
    if (nsp != options.nsp)
        return;
    // -1 stands for no id, since 0 is a real one.
    int id = -1;
    const qsizetype idStart = pos;
    while (pos < packet.size() && packet.at(pos).isDigit())
        ++pos;
    if (pos > idStart)
        id = packet.sliced(idStart, pos - idStart).toInt();
    const QStringView json = packet.sliced(pos);
    if (type == kSioEvent || type == kSioAck) {
        onArrayPacket(type, id, json);
        return;
    }
    // Starts as true because a packet without data, such as a plain disconnect, is valid.
    bool ok = true;
    const QJsonValue data = json.isEmpty() ? QJsonValue() : parseJsonValue(json, &ok);
    if (!ok) {
        qCDebug(lcCore) << "socket.io: undecodable packet of type" << type;
        return;
    }

    if (type == kSioConnect) {
        // A repeated connect packet must not raise "connect" again or move `session` on, which
        // would silence replies still owed.
        if (state != State::Connecting)
            return;
        stopTimer(attemptTimer);
        attempts = 0;
        sid = data.toObject().value(QLatin1String("sid")).toString();
        state = State::Connected;
        ++session;
        raise(QStringLiteral("connect"), QJsonArray{QJsonObject{{QStringLiteral("sid"), sid}}});
    } else if (type == kSioConnectError) {
        qCDebug(lcCore) << "socket.io: namespace refused";
        if (state == State::Connected) {
            // Still connected while the owner hears it: its answer (a dispose)
            // is a client disconnect, as on any other connected client.
            raise(QStringLiteral("error"), QJsonArray{data});
            connectionLost(QStringLiteral("io server disconnect"));
            return;
        }
        // The server will not take us: no retry.
        state = State::Closed;
        stopTimer(attemptTimer);
        stopTimer(pingTimer);
        stopTimer(retryTimer);
        dropSocket();
        sid.clear();
        raise(QStringLiteral("error"), QJsonArray{data});
    } else if (type == kSioDisconnect) {
        connectionLost(QStringLiteral("io server disconnect"));
    }
}

// Events and acknowledgements: the list is parsed straight into the one
// handed over, so taking the event name off copies nothing.
void SocketIoClient::Impl::onArrayPacket(QChar type, int id, QStringView json)
{
    QJsonArray args;
    if (!json.isEmpty()) {
        QJsonParseError error;
        args = QJsonDocument::fromJson(json.toUtf8(), &error).array();
        if (error.error != QJsonParseError::NoError) {
            qCDebug(lcCore) << "socket.io: undecodable packet of type" << type;
            return;
        }
    }
    if (type == kSioAck) {
        const auto it = acks.find(id);
        if (it == acks.end())
            return;
        const Ack ack = it.value();
        // Taken out before the call, so an acknowledgement runs at most once and its callback may
        // change `acks`, for instance by emitting again or disposing.
        acks.erase(it);
        if (ack)
            ack(args);
        return;
    }
    // The first element names the event: ["msg","hi"] raises "msg" with ["hi"]. A list without a
    // leading text is dropped.
    if (args.isEmpty() || !args.at(0).isString())
        return;
    const QString event = args.at(0).toString();
    args.removeFirst();
    Reply reply;
    // Only an event with an id expects an answer; for others the handler gets an empty reply.
    if (id >= 0) {
        const quint64 current = session;
        const QPointer<SocketIoClient> self(q);
        reply = [self, current, id](const QJsonArray &replyArgs) {
            // A handler may keep the reply and call it much later. It is dropped silently once the
            // client is gone, is not connected, or has connected anew. Otherwise an answer to id
            // 12 goes out as 4312["ok"].
            if (!self || self->d->state != State::Connected || self->d->session != current)
                return;
            self->d->send(QString(kEioMessage) + kSioAck + self->d->nspPrefix() + QString::number(id)
                          + compactJson(replyArgs));
        };
    }
    raise(event, args, reply);
}

void SocketIoClient::Impl::raise(const QString &event, const QJsonArray &args, const Reply &reply)
{
    if (disposed)
        return;
    const auto it = handlers.constFind(event);
    if (it == handlers.cend())
        return;
    // A copy: the handler may replace itself, dispose of us or delete us.
    const Handler handler = it.value();
    handler(args, reply);
}

SocketIoClient::SocketIoClient(Options options, QObject *parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->q = this;
    d->options = std::move(options);
    // An empty name becomes "/" here, so the prefix and the comparison with incoming packets need
    // no case for it.
    if (d->options.nsp.isEmpty())
        d->options.nsp = QStringLiteral("/");
    if (d->options.autoConnect)
        open();
}

SocketIoClient::~SocketIoClient()
{
    // Set first so that no handler is called during destruction. The socket's signals are cut here
    // because, as a child object, it would otherwise outlive `d` and could call into it.
    d->disposed = true;
    d->dropSocket();
}

void SocketIoClient::open()
{
    if (d->disposed || d->state == Impl::State::Connecting || d->state == Impl::State::Connected)
        return;
    d->attempts = 0;
    d->startAttempt();
}

bool SocketIoClient::isConnected() const { return d->state == Impl::State::Connected; }
QString SocketIoClient::sid() const { return d->sid; }

// Holds one handler per event: a second call replaces the first. Handlers stay in place when the
// connection is lost and opened again.
void SocketIoClient::on(const QString &event, Handler handler)
{
    if (!d->disposed)
        d->handlers.insert(event, std::move(handler));
}

void SocketIoClient::off(const QString &event) { d->handlers.remove(event); }
int SocketIoClient::handlerCount() const { return int(d->handlers.size()); }

// Nothing is queued: without a connection the event is refused and `ack` is never called. True
// means the frame was passed to the socket, not that the server received it.
bool SocketIoClient::emitEvent(const QString &event, const QJsonArray &args, Ack ack)
{
    if (d->state != Impl::State::Connected)
        return false;
    QJsonArray packet = args;
    packet.prepend(event);
    QString frame = QString(kEioMessage) + kSioEvent + d->nspPrefix();
    if (ack) {
        const int id = d->nextAckId++;
        d->acks.insert(id, std::move(ack));
        frame += QString::number(id);
    }
    // Event "msg" with ["hi"] and id 7 in the default namespace becomes 427["msg","hi"].
    frame += compactJson(packet);
    d->send(frame);
    return true;
}

// Works in any state and also cancels a planned retry. "disconnect" is raised only when a
// connection existed, which is noted before the state changes. Acknowledgements still pending are
// dropped without a call.
void SocketIoClient::disconnectFromServer()
{
    const bool wasConnected = d->state == Impl::State::Connected;
    if (wasConnected)
        d->send(QString(kEioMessage) + kSioDisconnect + d->nspPrefix());
    d->state = Impl::State::Closed;
    Impl::stopTimer(d->attemptTimer);
    Impl::stopTimer(d->pingTimer);
    Impl::stopTimer(d->retryTimer);
    if (d->ws) {
        QWebSocket *old = d->ws;
        d->ws = nullptr;
        QObject::disconnect(old, nullptr, this, nullptr);
        old->close(); // lets the disconnect packet out first
        old->deleteLater();
    }
    d->sid.clear();
    d->acks.clear();
    if (wasConnected)
        d->raise(QStringLiteral("disconnect"), QJsonArray{QStringLiteral("io client disconnect")});
}

void SocketIoClient::dispose()
{
    // Runs while `disposed` is still false, or raise() would swallow the "disconnect" event.
    // Afterwards open() and on() do nothing, so a disposed client cannot be used again.
    disconnectFromServer();
    d->disposed = true;
    d->handlers.clear();
    d->acks.clear();
}

// Takes each text frame of the socket and sorts it by its first character. It needs no live
// socket: send() does nothing without one.
void SocketIoClient::feedFrame(const QString &frame)
{
    if (frame.isEmpty() || d->disposed)
        return;
    const QStringView view(frame);
    const QChar type = view.front();
    if (type == kEioMessage) {
        d->onSocketIoPacket(view.sliced(1));
    } else if (type == kEioPing) {
        if (d->state == Impl::State::Closed)
            return;
        d->resetPingTimer();
        // The pong returns whatever followed the ping's type: "2probe" is answered with "3probe".
        d->send(QString(kEioPong) + frame.sliced(1));
    } else if (type == kEioOpen) {
        // Ignored once connected, so a late open packet cannot change the ping delays or ask for
        // the namespace twice.
        if (d->state == Impl::State::Connecting)
            d->onOpenPacket(view.sliced(1));
    } else if (type == kEioClose) {
        if (d->state == Impl::State::Connected)
            d->connectionLost(QStringLiteral("transport close"));
        else
            d->attemptFailed(QStringLiteral("transport close"));
    }
    // pong, upgrade and noop carry nothing for a WebSocket-only client
}
