// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "logsafety.h"

#include "hostsettings.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

QString LogSafety::describe(const QByteArray &method, const QUrl &url, int status)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromLatin1(method), loggedPath(url), status > 0 ? QString::number(status)
                                                                     : QStringLiteral("-"));
}

// The realtime database files everything of an account under its phone
// number, the segment after the node's name ("/Users/<phone>/Devices"): that
// segment shows as "<phone>".
QString LogSafety::loggedPath(const QUrl &url)
{
    const QUrl root(HostSettings::realtimeDb());
    QString rootPath = root.path();
    while (rootPath.endsWith(u'/'))
        rootPath.chop(1);
    const QString path = url.path();
    if (url.scheme() != root.scheme() || url.host() != root.host() || url.port() != root.port()
        || !path.startsWith(rootPath + u'/'))
        return path;
    QStringList segments = path.mid(rootPath.size() + 1).split(u'/');
    if (segments.size() > 1)
        segments[1] = QStringLiteral("<phone>")
                      + (segments[1].endsWith(QLatin1String(".json")) ? QStringLiteral(".json") : QString());
    return rootPath + u'/' + segments.join(u'/');
}

QString LogSafety::stripQuery(const QString &text)
{
    // A query runs from a "?" glued to an address up to the next blank or quote.
    static const QRegularExpression query(QStringLiteral(R"((?<=\S)\?[^\s"'<>]+)"));
    QString out = text;
    out.replace(query, QString());
    return out;
}

QString LogSafety::refusedAnswer(int status, const QByteArray &body)
{
    QString start;
    for (const char c : body.left(kBodyStartBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            start += QLatin1Char(c);
        else
            start += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (body.size() > kBodyStartBytes)
        start += QStringLiteral("... (%1 bytes)").arg(body.size());
    return QStringLiteral("status %1, body starts: %2").arg(QString::number(status), start);
}

// Qt's failure text names the whole address, its query shown decoded: a blank
// in a value would end a stripped query early and leave the rest. The
// address is made bare before the query is stripped.
QString LogSafety::replyError(const QNetworkReply *reply)
{
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QString bare =
        url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::RemovePath).toString()
        + loggedPath(url);
    for (const QString &form : {url.toString(), url.toDisplayString(), url.toString(QUrl::FullyEncoded)})
        text.replace(form, bare);
    return stripQuery(text);
}
