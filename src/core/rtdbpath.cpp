// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "rtdbpath.h"

#include "hostsettings.h"

#include <QUrlQuery>

// Builds an address of the realtime database from raw values: url() puts each segment through
// isValidSegment() before encoding it, and a single bad segment refuses the whole address, so
// callers must handle an empty optional.
bool RtdbPath::isValidSegment(const QString &segment)
{
    // The limit counts UTF-8 bytes, not characters: 300 characters of three bytes each make 900
    // and are refused.
    if (segment.isEmpty() || segment.toUtf8().size() > 768)
        return false;
    for (const QChar c : segment) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
        switch (c.unicode()) {
        case '.': case '$': case '#': case '[': case ']': case '/':
            return false;
        default:
            break;
        }
    }
    return true;
}

std::optional<QUrl> RtdbPath::url(const QStringList &segments, const QString &auth)
{
    QString path;
    for (const QString &segment : segments) {
        if (!isValidSegment(segment))
            return std::nullopt;
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    QUrl url(HostSettings::realtimeDb() + path + QStringLiteral(".json"), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    if (!auth.isEmpty()) {
        QUrlQuery query;
        // Encoded first because QUrlQuery would leave a "+" bare.
        query.addQueryItem(QStringLiteral("auth"), QString::fromLatin1(QUrl::toPercentEncoding(auth)));
        url.setQuery(query);
    }
    return url;
}
