// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "otprequest.h"

#include <appsharedpref.h>

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>

// Names the device for requests and turns a raw reply into a checked Answer: read() parses the
// body and has code() test the number, and a failure in either gives an empty optional, so callers
// test once.
QString OtpRequest::deviceId()
{
    return AppSharedPref::getInfo(QStringLiteral("deviceId")).remove(QLatin1Char('-'));
}


std::optional<int> OtpRequest::code(const QJsonObject &answer)
{
    const QJsonValue value = answer.value(QLatin1String("code"));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test must precede the cast, since converting an out-of-range double to int is
    // undefined: 3000000000 is refused, 200.0 passes.
    if (std::trunc(number) != number || std::abs(number) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

std::optional<OtpRequest::Answer> OtpRequest::read(const std::optional<HttpResponse> &response,
                                                   const QString &textKey)
{
    if (!response)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(response->body);
    // Malformed JSON gives a null document, which fails this test too.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject map = doc.object();
    const std::optional<int> whole = code(map);
    if (!whole || !map.value(textKey).isString())
        return std::nullopt;
    return Answer{map, *whole};
}
