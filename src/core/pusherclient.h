// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

class QWebSocket;

// A small client of the Pusher Channels protocol over one WebSocket (it asks
// for protocol version 6 when it connects): public channels only, events bound
// per channel and name, the ping/pong keep-alive, and reconnects that
// subscribe the channels again.
class PusherClient : public QObject
{
    Q_OBJECT

public:
    enum class State { Disconnected, Connecting, Connected };

    explicit PusherClient(QObject *parent = nullptr);
    ~PusherClient() override;

    // scheme://host:port/app/<key>?protocol=6&client=...&version=...
    static QUrl serviceUrl(const QString &scheme, const QString &host, int port,
                           const QString &key);
    // The address from the host settings.
    static QUrl serviceUrl();

    // Opens the connection; true once the service's connection_established has
    // arrived, false when the attempt failed or took longer than `timeoutMs`.
    // After a failure or a drop the client keeps trying by itself until
    // disconnectFromService().
    QCoro::Task<bool> connectTo(QUrl url, int timeoutMs = kConnectTimeoutMs);
    void disconnectFromService();

    State state() const { return m_state; }
    bool isConnected() const { return m_state == State::Connected; }
    QString socketId() const { return m_socketId; }
    // A new attempt is waiting to start (after a drop, never after a refusal).
    bool isReconnectScheduled() const { return m_reconnectTimer.isActive(); }

    // Channels are kept across reconnects; a subscribe before the connection
    // is sent once it is established.
    void subscribe(const QString &channel);
    void unsubscribe(const QString &channel);
    bool isSubscribed(const QString &channel) const { return m_channels.contains(channel); }
    // The service confirmed the subscription on the current connection.
    bool isConfirmed(const QString &channel) const { return m_confirmed.contains(channel); }

    // `data` is the event's data text decoded from JSON; a text that is not
    // JSON is handed over as that text.
    using Handler = std::function<void(const QString &channel, const QJsonValue &data)>;
    void bind(const QString &channel, const QString &eventName, Handler handler);
    void unbind(const QString &channel, const QString &eventName);

    static constexpr int kConnectTimeoutMs = 30 * 1000;
    // Keep-alive: a ping after this long without a message (the service may ask
    // for less), and the pong it must answer within.
    int activityTimeoutMs = 120 * 1000;
    int pongTimeoutMs = 30 * 1000;
    // Reconnect delays double from the first to the last.
    int firstReconnectDelayMs = 1000;
    int lastReconnectDelayMs = 30 * 1000;

signals:
    void connected(const QString &socketId);
    void disconnected();
    void subscriptionSucceeded(const QString &channel);
    void eventReceived(const QString &channel, const QString &eventName, const QJsonValue &data);
    void errorReceived(int code, const QString &message);
    // The end of one connection attempt; what connectTo awaits.
    void attemptEnded(bool established);

private:
    void open();
    void onTextMessage(const QString &text);
    void onSocketClosed();
    void onEstablished(const QJsonValue &data);
    void send(const QString &event, const QJsonObject &data);
    void scheduleReconnect(int delayMs);
    void restartActivityTimer();
    void sendPing();

    QWebSocket *m_socket = nullptr;
    QUrl m_url;
    State m_state = State::Disconnected;
    QString m_socketId;
    bool m_wanted = false; // the owner wants a connection
    bool m_reconnectAllowed = true;
    int m_nextReconnectDelayMs = 0;
    int m_serverActivityMs = 0;
    QSet<QString> m_channels;
    QSet<QString> m_confirmed;
    QHash<QString, QHash<QString, Handler>> m_handlers; // channel -> event -> handler
    QTimer m_activityTimer;
    QTimer m_pongTimer;
    QTimer m_reconnectTimer;
};
