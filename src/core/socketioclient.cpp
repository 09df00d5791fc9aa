// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "socketioclient.h"

// Not built yet: the client never connects.
struct SocketIoClient::Impl
{
    Options options;
    QHash<QString, Handler> handlers;
};

SocketIoClient::SocketIoClient(Options options, QObject *parent) : QObject(parent), d(std::make_unique<Impl>())
{
    d->options = std::move(options);
}

SocketIoClient::~SocketIoClient() = default;

void SocketIoClient::open() {}
bool SocketIoClient::isConnected() const { return false; }
QString SocketIoClient::sid() const { return {}; }
void SocketIoClient::on(const QString &event, Handler handler) { d->handlers.insert(event, std::move(handler)); }
void SocketIoClient::off(const QString &event) { d->handlers.remove(event); }
int SocketIoClient::handlerCount() const { return int(d->handlers.size()); }
bool SocketIoClient::emitEvent(const QString &, const QJsonArray &, Ack) { return false; }
void SocketIoClient::disconnectFromServer() {}
void SocketIoClient::dispose() { d->handlers.clear(); }
void SocketIoClient::feedFrame(const QString &) {}
