// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "apimanager.h"
#include "corelog.h"

#include "helperfunctions.h"
#include "jsonorder.h"
#include "networkaccess.h"
#include "session.h"
#include "uibridge.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

const QString kTimeoutText = QStringLiteral("'The connection has timed out, Please try again!'");

QNetworkRequest makeRequest(const QString &url, const QMap<QString, QString> &headers)
{
    QNetworkRequest request{QUrl(url)};
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    return request;
}

ApiResult failed(const HttpResponse &response, QString why)
{
    ApiResult result;
    result.httpStatus = response.status;
    result.timedOut = response.timedOut;
    result.error = std::move(why);
    qCDebug(lcCore).noquote() << "call failed:" << result.error;
    return result;
}

} // namespace

ApiManager::ApiManager(QString url, QJsonObject body, QMap<QString, QString> headers)
    : url(std::move(url))
    , body(std::move(body))
    , headers(std::move(headers))
{
    this->headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
}

QMap<QString, QString> ApiManager::bearerHeaders()
{
    return {{QStringLiteral("authorization"), QStringLiteral("Bearer ") + Session::loginToken}};
}

QCoro::Task<ApiResult> ApiManager::callArrayGetAPI(QObject *context) const
{
    co_return co_await get(context, true);
}

QCoro::Task<ApiResult> ApiManager::callRawGetAPI(QObject *context) const
{
    co_return co_await get(context, false);
}

QCoro::Task<ApiResult> ApiManager::get(QObject *context, bool decode) const
{
    // Copies: the caller may drop this object while the call runs.
    const QNetworkRequest request = makeRequest(url, headers);
    const QPointer<QObject> screen(context);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online) {
        ApiResult offline;
        offline.offline = true;
        co_return offline;
    }
    const HttpResponse response = co_await NetworkAccess::send("GET", request, {}, getTimeoutMs);
    if (response.timedOut) {
        UiBridge::hideProgress();
        UiBridge::showAlert(screen, QStringLiteral("Tolvarane"), kTimeoutText);
        co_return failed(response, QStringLiteral("TimeoutException"));
    }
    if (!response.hasResponse)
        co_return failed(response, response.errorText);
    if (!decode) {
        ApiResult raw;
        raw.ok = true;
        raw.httpStatus = response.status;
        raw.body = response.body;
        co_return raw;
    }
    const QJsonDocument doc = JsonOrder::document(response.body);
    if (!doc.isArray() || !doc.array().at(0).isObject())
        co_return failed(response, response.refused ? response.errorText
                                                    : QStringLiteral("unexpected answer shape"));
    ApiResult result;
    result.ok = true;
    result.httpStatus = response.status;
    result.map = doc.array().at(0).toObject();
    result.body = response.body;
    co_return result;
}

QCoro::Task<ApiResult> ApiManager::callPostAPI(QObject *context) const
{
    const QNetworkRequest request = makeRequest(url, headers);
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QPointer<QObject> screen(context);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online) {
        ApiResult offline;
        offline.offline = true;
        co_return offline;
    }
    const HttpResponse response =
        co_await NetworkAccess::send("POST", request, payload, postTimeoutMs);
    if (response.timedOut) {
        UiBridge::showAlert(screen, QStringLiteral("Error"), kTimeoutText);
        co_return failed(response, QStringLiteral("TimeoutException"));
    }
    if (!response.hasResponse)
        co_return failed(response, response.errorText);
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    if (!doc.isObject())
        co_return failed(response, response.refused ? response.errorText
                                                    : QStringLiteral("unexpected answer shape"));
    ApiResult result;
    result.ok = true;
    result.httpStatus = response.status;
    result.map = doc.object();
    co_return result;
}
