// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

class QObject;

// The outcome of a JSON call: the envelope's element 0 (or the decoded object),
// or why there is none.
struct ApiResult
{
    QJsonObject map;       // empty when offline or failed
    bool ok = false;       // an answer of the expected shape was decoded
    bool offline = false;  // no request was made
    bool timedOut = false;
    int httpStatus = 0;
    QString error;         // the failure text, safe to log
    // The answer as received (GET), for readers that need what QJsonObject
    // loses, such as the order of an object's keys.
    QByteArray body;

    // The envelope's `code`, -1 when there is none.
    int code() const { return map.value(QLatin1String("code")).toInt(-1); }
    QJsonValue data() const { return map.value(QLatin1String("data")); }
};

// A JSON request made for one call: the REST downloads (GET) and the one-time
// code requests (POST).
class ApiManager
{
public:
    ApiManager(QString url, QJsonObject body, QMap<QString, QString> headers);

    QCoro::Task<ApiResult> callArrayGetAPI(QObject *context) const;
    // The same GET with the answer left undecoded in `body` (`map` empty): for
    // an answer too large to decode in one turn (JsonOutline reads it).
    QCoro::Task<ApiResult> callRawGetAPI(QObject *context) const;
    QCoro::Task<ApiResult> callPostAPI(QObject *context) const;

    // "authorization": "Bearer " + the session's login token.
    static QMap<QString, QString> bearerHeaders();

    // 1000 s and 900 s; tests shorten them to provoke a time-out.
    static inline int getTimeoutMs = 1000 * 1000;
    static inline int postTimeoutMs = 900 * 1000;

    QString url;
    QJsonObject body;
    QMap<QString, QString> headers;

private:
    QCoro::Task<ApiResult> get(QObject *context, bool decode) const;
};
