// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "networkmanager2.h"

#include "hostsettings.h"
#include "uibridge.h"

#include <QUrl>

// Posts the login token as a bearer header, with an empty body, to the refreshToken address of the
// REST base, through one shared object that keeps nothing between calls. The status is not judged
// here: the caller gets the response as it came.
NetworkManager2 &NetworkManager2::instance()
{
    static NetworkManager2 manager;
    return manager;
}

QCoro::Task<std::optional<HttpResponse>> NetworkManager2::callApi(QString loginToken)
{
    QNetworkRequest request{QUrl(HostSettings::restV1() + QStringLiteral("/auth/refreshToken"))};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/json; charset=utf-8"));
    if (!loginToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + loginToken.toUtf8());
    const HttpResponse response = co_await NetworkAccess::send("POST", request, {}, kTimeoutMs);
    // Comes before the response check, so the overlay also goes when no answer arrived.
    UiBridge::hideProgress();
    if (!response.hasResponse)
        co_return std::nullopt;
    co_return response;
}
