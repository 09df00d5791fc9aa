// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pusherclient.h"
#include "corelog.h"

#include "hostsettings.h"
#include "networkaccess.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <QWebSocket>

#include <QCoro/QCoroSignal>

#include <chrono>

namespace {

// Holds one WebSocket connection to a Pusher service and hands channel events to bound handlers.
// connectTo() records the address and calls open(); the service's greeting then reaches
// onEstablished(), which subscribes the wanted channels and ends the wait. When a socket closes,
// onSocketClosed() clears the session and may start the reconnect timer, which leads back to
// open(). Channels and handlers outlive a lost connection, while the socket id and the confirmed
// subscriptions belong to one connection. The activity and pong timers find a connection that has
// gone silent.
const QString kProtocolVersion = QStringLiteral("6");
const QString kClientName = QStringLiteral("tolvarane-qt");
const QString kClientVersion = QStringLiteral("1.0");

// Frames carry their data as a JSON text; JSON scalars count too, so the text
// is read as the one element of a list.
QJsonValue decodeData(const QJsonValue &data)
{
    if (!data.isString())
        return data;
    // The text `5` becomes `[5]` and gives the number 5. Text that is no JSON comes back
    // unchanged, and so does `1,2`, which would make two elements.
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson('[' + data.toString().toUtf8() + ']', &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return data;
    return doc.array().at(0);
}

} // namespace

PusherClient::PusherClient(QObject *parent)
    : QObject(parent)
{
    m_activityTimer.setSingleShot(true);
    m_pongTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_activityTimer, &QTimer::timeout, this, &PusherClient::sendPing);
    connect(&m_pongTimer, &QTimer::timeout, this, [this] {
        // No pong: the connection is dead even if the socket has not noticed.
        qCDebug(lcCore) << "pusher: no pong; reconnecting";
        // Ends in onSocketClosed(), which plans the next attempt.
        if (m_socket)
            m_socket->abort();
    });
    connect(&m_reconnectTimer, &QTimer::timeout, this, &PusherClient::open);
}

PusherClient::~PusherClient()
{
    m_wanted = false;
    if (m_socket) {
        // Cut off first, or abort() could call back into an object already being destroyed.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QUrl PusherClient::serviceUrl(const QString &scheme, const QString &host, int port,
                              const QString &key)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/app/") + key);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("protocol"), kProtocolVersion);
    query.addQueryItem(QStringLiteral("client"), kClientName);
    query.addQueryItem(QStringLiteral("version"), kClientVersion);
    url.setQuery(query);
    return url;
}

QUrl PusherClient::serviceUrl()
{
    return serviceUrl(HostSettings::pusherScheme(), HostSettings::pusherHost(),
                      HostSettings::pusherPort(), HostSettings::pusherKey());
}

// Answers true once the service has greeted the client, false when this attempt ends or the time
// runs out. After false the client still wants the connection, so retries can go on behind it
// until disconnectFromService().
QCoro::Task<bool> PusherClient::connectTo(QUrl url, int timeoutMs)
{
    if (m_state == State::Connected && url == m_url)
        co_return true;
    m_url = url;
    m_wanted = true;
    m_reconnectAllowed = true;
    m_nextReconnectDelayMs = firstReconnectDelayMs;
    m_reconnectTimer.stop();
    // The old socket is silenced before it is dropped, so its closing isn't taken for the end of
    // the new attempt.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    const QPointer<PusherClient> self(this);
    open();
    const auto established =
        co_await qCoro(this, &PusherClient::attemptEnded, std::chrono::milliseconds(timeoutMs));
    // The client may have been deleted during the wait; no member may be touched then.
    if (!self)
        co_return false;
    co_return established.value_or(false);
}

void PusherClient::disconnectFromService()
{
    m_wanted = false;
    m_reconnectTimer.stop();
    m_activityTimer.stop();
    m_pongTimer.stop();
    // Kept because the state is reset before any signal goes out, so a slot already sees the
    // client disconnected.
    const State before = m_state;
    m_state = State::Disconnected;
    m_socketId.clear();
    m_confirmed.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    if (before == State::Connected)
        emit disconnected();
    else if (before == State::Connecting)
        emit attemptEnded(false); // whoever awaits connectTo resumes now
}

void PusherClient::open()
{
    if (!m_wanted)
        return;
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->deleteLater();
    }
    m_state = State::Connecting;
    m_socketId.clear();
    m_confirmed.clear();
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Bounds what one message can make the client hold in memory.
    m_socket->setMaxAllowedIncomingMessageSize(quint64(NetworkAccess::maxAnswerBytes));
    connect(m_socket, &QWebSocket::textMessageReceived, this, &PusherClient::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, &PusherClient::onSocketClosed);
    // A refused or unreachable address ends in an error without a disconnect.
    const auto onError = [this](QAbstractSocket::SocketError) {
        if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
            onSocketClosed();
    };
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, onError);
    m_socket->open(m_url);
}

void PusherClient::onSocketClosed()
{
    if (m_state == State::Disconnected)
        return; // the error and the disconnect of one closing
    const bool wasConnected = m_state == State::Connected;
    const bool wasConnecting = m_state == State::Connecting;
    m_state = State::Disconnected;
    m_socketId.clear();
    m_confirmed.clear();
    m_activityTimer.stop();
    m_pongTimer.stop();
    if (m_socket) {
        // The close code of a refusing service; the address is not logged, it
        // carries the application key.
        qCDebug(lcCore).noquote() << "pusher: connection closed" << m_socket->closeCode()
                           << m_socket->errorString();
        // 4000 to 4099 stops the retries and 4200 to 4299 asks for one at once; other codes keep
        // the growing delay.
        const int code = int(m_socket->closeCode());
        if (code >= 4000 && code < 4100)
            m_reconnectAllowed = false; // the service will not take this client
        else if (code >= 4200 && code < 4300)
            m_nextReconnectDelayMs = 0;
    }
    if (wasConnected)
        emit disconnected();
    if (wasConnecting)
        emit attemptEnded(false);
    // Checked after the signals, so a slot that calls disconnectFromService() prevents the retry.
    if (m_wanted && m_reconnectAllowed)
        scheduleReconnect(m_nextReconnectDelayMs);
}

void PusherClient::scheduleReconnect(int delayMs)
{
    m_reconnectTimer.start(qMax(0, delayMs));
    // Doubles the delay for the attempt after this one, within the two bounds: 4000 gives 8000 if
    // the upper bound allows it. A delay of 0 counts as 1, and its double of 2 is raised to
    // firstReconnectDelayMs when that is larger.
    m_nextReconnectDelayMs = qBound(firstReconnectDelayMs, qMax(1, delayMs) * 2,
                                    lastReconnectDelayMs);
}

void PusherClient::onTextMessage(const QString &text)
{
    // Any message shows the connection is alive.
    m_pongTimer.stop();
    restartActivityTimer();
    // Text that is no JSON object gives an empty frame, so it has no event name and is ignored.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString event = frame.value(QLatin1String("event")).toString();
    if (event.isEmpty())
        return;
    const QString channel = frame.value(QLatin1String("channel")).toString();
    const QJsonValue data = decodeData(frame.value(QLatin1String("data")));

    if (event == QLatin1String("pusher:connection_established")) {
        onEstablished(data);
    } else if (event == QLatin1String("pusher:ping")) {
        send(QStringLiteral("pusher:pong"), {});
    } else if (event == QLatin1String("pusher:pong")) {
        m_pongTimer.stop();
    } else if (event == QLatin1String("pusher:error")) {
        const QJsonObject error = data.toObject();
        const int code = error.value(QLatin1String("code")).toInt(0);
        // Only noted here; the retry is decided when the socket closes.
        if (code >= 4000 && code < 4100)
            m_reconnectAllowed = false;
        qCDebug(lcCore).noquote() << "pusher: error" << code
                           << error.value(QLatin1String("message")).toString();
        emit errorReceived(code, error.value(QLatin1String("message")).toString());
    } else if (event == QLatin1String("pusher_internal:subscription_succeeded")) {
        // A late confirmation of a channel already unsubscribed is dropped.
        if (m_channels.contains(channel)) {
            m_confirmed.insert(channel);
            emit subscriptionSucceeded(channel);
        }
    } else if (!channel.isEmpty() && m_channels.contains(channel)) {
        // A slot of this signal may delete the client, so the handlers are read only if it still
        // exists.
        const QPointer<PusherClient> self(this);
        emit eventReceived(channel, event, data);
        if (!self)
            return;
        // A copy: the handler may unbind itself or delete this client.
        const Handler handler = m_handlers.value(channel).value(event);
        if (handler)
            handler(channel, data);
    }
}

void PusherClient::onEstablished(const QJsonValue &data)
{
    const QJsonObject info = data.toObject();
    m_socketId = info.value(QLatin1String("socket_id")).toString();
    const int activitySeconds = info.value(QLatin1String("activity_timeout")).toInt(0);
    // Seconds to milliseconds, 120 to 120000; 0 means the service named no limit and the client's
    // own applies.
    m_serverActivityMs = activitySeconds > 0 ? activitySeconds * 1000 : 0;
    m_state = State::Connected;
    m_nextReconnectDelayMs = firstReconnectDelayMs;
    restartActivityTimer();
    // Sent before connected() goes out: a slot that calls subscribe() there sends its own frame,
    // and looping afterwards would send it twice.
    for (const QString &channel : std::as_const(m_channels))
        send(QStringLiteral("pusher:subscribe"), {{QStringLiteral("channel"), channel}});
    emit connected(m_socketId);
    emit attemptEnded(true);
}

// Before the connection stands the channel is only remembered, and onEstablished() sends the
// request. Each later connection repeats it.
void PusherClient::subscribe(const QString &channel)
{
    if (channel.isEmpty() || m_channels.contains(channel))
        return;
    m_channels.insert(channel);
    if (isConnected())
        send(QStringLiteral("pusher:subscribe"), {{QStringLiteral("channel"), channel}});
}

// Drops the handlers as well, so a later subscribe() needs bind() again.
void PusherClient::unsubscribe(const QString &channel)
{
    if (!m_channels.remove(channel))
        return;
    m_confirmed.remove(channel);
    m_handlers.remove(channel);
    if (isConnected())
        send(QStringLiteral("pusher:unsubscribe"), {{QStringLiteral("channel"), channel}});
}

// Doesn't subscribe: a handler runs only for a channel in `m_channels`. A second handler for the
// same event replaces the first.
void PusherClient::bind(const QString &channel, const QString &eventName, Handler handler)
{
    m_handlers[channel].insert(eventName, std::move(handler));
}

void PusherClient::unbind(const QString &channel, const QString &eventName)
{
    auto it = m_handlers.find(channel);
    if (it == m_handlers.end())
        return;
    it->remove(eventName);
    if (it->isEmpty())
        m_handlers.erase(it);
}

void PusherClient::send(const QString &event, const QJsonObject &data)
{
    if (!m_socket)
        return;
    const QJsonObject frame{{QStringLiteral("event"), event}, {QStringLiteral("data"), data}};
    m_socket->sendTextMessage(
        QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

void PusherClient::restartActivityTimer()
{
    if (m_state != State::Connected)
        return;
    // The shorter wait wins: 120000 from the service against an own limit of 30000 gives 30000.
    const int wait = m_serverActivityMs > 0 ? qMin(m_serverActivityMs, activityTimeoutMs)
                                            : activityTimeoutMs;
    m_activityTimer.start(wait);
}

// Runs after a stretch without messages. Any message stops the pong timer; if none comes in time,
// the socket is aborted.
void PusherClient::sendPing()
{
    if (!isConnected())
        return;
    send(QStringLiteral("pusher:ping"), {});
    m_pongTimer.start(pongTimeoutMs);
}
