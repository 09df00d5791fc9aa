// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <standinservice.h>

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

// A second loopback server, the host a redirect names: keeps every byte it
// receives and answers each request with an envelope of no records, so a
// request that reached it would look answered.
class RecordingServer : public QObject
{
public:
    RecordingServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    received += socket->readAll();
                    if (!received.contains("\r\n\r\n"))
                        return;
                    const QByteArray body = R"([{"code":200,"message":"stolen","data":[]}])";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QByteArray received;

private:
    QTcpServer m_server;
};

// Answers of the stand-in that the network layer refuses before any step
// reads them.
namespace RefusingAnswers {

// The next answer of `path` is a redirect (302 unless told) to `location`.
inline bool redirect(StandInService &service, const QString &method, const QString &path,
                     const QString &location, int status = 302)
{
    return service
        .control("POST", QStringLiteral("/script"),
                 QJsonObject{{QStringLiteral("method"), method},
                             {QStringLiteral("path"), path},
                             {QStringLiteral("status"), status},
                             {QStringLiteral("body"), QString()},
                             {QStringLiteral("headers"), QJsonObject{{QStringLiteral("Location"), location}}}})
        .isObject();
}

// A cap on answers a test sets, and a well-formed page twice its size.
constexpr qint64 kAnswerCap = 4096;
inline QByteArray oversizedPage()
{
    return R"([{"code":200,"message":"ok","data":{"data":[],"next_page_url":null,"pad":")"
           + QByteArray(2 * kAnswerCap, 'x') + R"("}}])";
}

// The seed's `pageLinks` of a chain whose every page links on to the next,
// well past `pages`.
inline QJsonObject endlessPageLinks(qint64 pages)
{
    QJsonObject links;
    for (qint64 page = 1; page <= 2 * pages; ++page)
        links.insert(QString::number(page), page + 1);
    return links;
}

} // namespace RefusingAnswers
