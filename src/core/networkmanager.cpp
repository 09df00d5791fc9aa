// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkmanager.h"

#include "hostsettings.h"
#include "uibridge.h"

#include <QUrl>

// Sends the application's API calls as POST requests and hands back the raw HTTP response.
// callApi() picks the host through addressFor(), sends either a multipart form or an empty body
// through NetworkAccess, and drives the progress display around the wait.
NetworkManager &NetworkManager::instance()
{
    static NetworkManager manager;
    return manager;
}

QString NetworkManager::addressFor(bool apiHost, const QString &path)
{
    // Tested before apiHost, so this one path goes to the SMS host whichever flag the caller
    // passes.
    if (path == QLatin1String("sms/transaction"))
        return HostSettings::smsRoot() + QStringLiteral("/api/") + path;
    if (apiHost)
        return HostSettings::apiHost() + QStringLiteral("/api/") + path;
    return HostSettings::webRoot() + QStringLiteral("/api/") + path;
}

QCoro::Task<std::optional<HttpResponse>> NetworkManager::callApi(bool form, bool apiHost,
                                                                 QString path,
                                                                 std::optional<FormFields> formData,
                                                                 bool isLoading)
{
    QNetworkRequest request{QUrl(addressFor(apiHost, path))};
    // Holds for the plain POST only; postForm() clears it so the form can set its own type with
    // the boundary.
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/json; charset=utf-8"));
    request.setRawHeader("Access-Control-Allow-Origin", "*");
    if (isLoading)
        UiBridge::showProgress();
    HttpResponse response;
    // Missing form data sends a form without fields. Without `form`, formData is ignored and the
    // body is empty.
    if (form)
        response = co_await NetworkAccess::postForm(request, formData.value_or(FormFields{}),
                                                    kTimeoutMs);
    else
        response = co_await NetworkAccess::send("POST", request, {}, kTimeoutMs);
    UiBridge::hideProgress();
    // No status line arrived, as when the connection fails. An HTTP error such as 500 is still
    // returned, so callers must check isSuccess() as well.
    if (!response.hasResponse)
        co_return std::nullopt;
    co_return response;
}
