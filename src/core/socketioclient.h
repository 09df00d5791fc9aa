// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

// A Socket.IO 5 client over Engine.IO 4, WebSocket transport only: one
// namespace, text packets (no binary attachments). It handshakes at
// "/socket.io/", answers the server's pings, connects the namespace with the
// auth object, delivers events and acknowledgements both ways.
//
// Before the first connect it retries on its own (back-off from
// `reconnectionDelayMs` up to `reconnectionDelayMaxMs`, randomised by
// `randomizationFactor`, no limit), each attempt bounded by
// `attemptTimeoutMs`; an attempt that times out is retried, not reported as
// an end. Once connected, a lost connection is only reported ("disconnect"):
// the owner decides what comes next.
//
// Reserved events, delivered to the handlers of these names:
//   "connect"         the namespace is connected; args [{sid}]
//   "connect_error"   an attempt failed (server unreachable, handshake, "timeout"); args [reason]
//   "reconnect_attempt" a retry starts now; args [failed attempts so far]
//   "connect_timeout" never raised by this client; kept as a name owners may register
//   "error"           the server refused the namespace (CONNECT_ERROR packet); args [data]
//   "disconnect"      a connected client lost its connection; args [reason]
// Every handler runs on the owner's thread from the event loop; one that is
// done with its client disposes of it and lets it go with deleteLater().
// The delays (retry, attempt, ping) run on AppTimer's clock.
class SocketIoClient : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // ws://host:port or http://host:port (taken as ws); the handshake
        // path "/socket.io/" and the Engine.IO query are added.
        QUrl endpoint;
        QString nsp = QStringLiteral("/");
        // Sent with the namespace connect; never in the address or a log line.
        QJsonObject auth;
        bool autoConnect = true;
        bool reconnection = true;
        int reconnectionDelayMs = 1000;
        int reconnectionDelayMaxMs = 5000;
        double randomizationFactor = 0.5;
        int attemptTimeoutMs = 20000;
    };

    // The reply to an event the server sent with an acknowledgement id; an
    // empty function when it asked for none.
    using Reply = std::function<void(const QJsonArray &args)>;
    using Handler = std::function<void(const QJsonArray &args, const Reply &reply)>;
    using Ack = std::function<void(const QJsonArray &args)>;

    explicit SocketIoClient(Options options, QObject *parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting (done at once when `autoConnect`); does nothing while
    // connecting or connected.
    void open();
    bool isConnected() const;
    // The namespace's session id while connected.
    QString sid() const;

    // One handler per event name: a second on() replaces the first.
    void on(const QString &event, Handler handler);
    void off(const QString &event);
    int handlerCount() const;

    // Sends ["event", ...args]; `ack` gets the server's acknowledgement. An
    // emit while not connected is dropped (false).
    bool emitEvent(const QString &event, const QJsonArray &args = {}, Ack ack = {});

    // Closes the connection; raises "disconnect" ("io client disconnect")
    // when it was connected. No retry follows.
    void disconnectFromServer();
    // disconnectFromServer(), then every handler and pending acknowledgement
    // is removed: nothing of this client is called again.
    void dispose();

    // The retry delay after `attempts` failed attempts (from 1): the back-off
    // of `options`, randomised, at most its maximum.
    static int backoffDelayMs(const Options &options, int attempts);

    // The decoder: one Engine.IO text frame as it came off the socket. Public
    // so that the benchmark can feed frames in-process.
    void feedFrame(const QString &frame);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
