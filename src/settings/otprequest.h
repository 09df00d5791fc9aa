// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <networkaccess.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// What the one-time-code and wallet requests share: how they name this
// device and the phone, and how their answers are read.
class OtpRequest
{
public:
    OtpRequest() = delete;

    // The preference `deviceId` with every "-" removed.
    static QString deviceId();
    // The answer's `code` when it is a whole number (200, not 200.5 or "200").
    static std::optional<int> code(const QJsonObject &answer);

    struct Answer
    {
        QJsonObject map;
        int code = 0;
    };
    // An answer whose body is a JSON object with a whole-number `code` and a
    // text under `textKey` ("msg", "message"); nothing for any other, nor
    // when no answer came.
    static std::optional<Answer> read(const std::optional<HttpResponse> &response,
                                      const QString &textKey);
};
