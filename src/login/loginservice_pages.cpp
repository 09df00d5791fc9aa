// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The plumbing every download step shares: one page request, the envelope
// check and the next-page link kept on the configured host.
#include "loginservice.h"

#include <apimanager.h>
#include <hostsettings.h>
#include <appsharedpref.h>
#include <logsafety.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QMap<QString, QString> pageHeaders()
{
    // Read for every request, so a request sent again after a renewal carries
    // the new token.
    return {{QStringLiteral("authorization"),
             QStringLiteral("Bearer ") + AppSharedPref::getInfo(QStringLiteral("LoginToken"))}};
}

DownloadPage readEnvelope(const ApiResult &result, bool pageShaped)
{
    DownloadPage page;
    if (!result.ok) {
        page.error = result.offline ? QStringLiteral("no network") : result.error;
        return page;
    }
    const QJsonObject &envelope = result.map;
    const QJsonValue code = envelope.value(QLatin1String("code"));
    if (!code.isDouble() || code.toDouble() != double(code.toInteger())) {
        page.error = QStringLiteral("the answer has no whole-number code");
        return page;
    }
    page.code = int(code.toInteger());
    if (!envelope.value(QLatin1String("message")).isString()) {
        page.error = QStringLiteral("the answer's message is not a text");
        return page;
    }
    page.message = envelope.value(QLatin1String("message")).toString();
    if (page.code != 200) {
        page.ok = true; // 401, 404 and the rest are the steps' to handle
        return page;
    }
    const QJsonValue data = envelope.value(QLatin1String("data"));
    if (!pageShaped) {
        if (!data.isArray()) {
            page.error = QStringLiteral("the answer's data is not a list");
            return page;
        }
        page.records = data.toArray();
        page.ok = true;
        return page;
    }
    const QJsonObject body = data.toObject();
    const QJsonValue records = body.value(QLatin1String("data"));
    const QJsonValue next = body.value(QLatin1String("next_page_url"));
    if (!data.isObject() || !records.isArray() || !(next.isString() || next.isNull())) {
        page.error = QStringLiteral("the answer is not a page");
        return page;
    }
    page.records = records.toArray();
    if (next.isString()) {
        const std::optional<QString> onBase = LoginService::pageOnBase(next.toString(),
                                                                   HostSettings::restV2());
        if (!onBase) {
            page.error = QStringLiteral("the next-page link is not below the download base");
            return page;
        }
        page.nextPage = *onBase;
    }
    page.ok = true;
    return page;
}

} // namespace

std::optional<QString> LoginService::pageOnBase(const QString &nextPageUrl, const QString &base)
{
    const QUrl next(nextPageUrl.trimmed());
    const QUrl root(base.trimmed());
    if (!next.isValid() || !root.isValid() || next.path().isEmpty())
        return std::nullopt;
    QString basePath = root.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    const QString path = next.path();
    if (!basePath.isEmpty() && path != basePath && !path.startsWith(basePath + QLatin1Char('/')))
        return std::nullopt;
    if (path.contains(QLatin1String("/../")) || path.endsWith(QLatin1String("/..")))
        return std::nullopt;
    QUrl onBase = root;
    onBase.setPath(path);
    onBase.setQuery(next.query(QUrl::FullyEncoded), QUrl::StrictMode);
    onBase.setFragment(QString());
    return onBase.toString(QUrl::FullyEncoded);
}

QCoro::Task<DownloadPage> LoginService::requestPage(QString address, bool pageShaped)
{
    const ApiManager call(address, {}, pageHeaders());
    const ApiResult result = co_await call.callArrayGetAPI(this);
    co_return readEnvelope(result, pageShaped);
}

QCoro::Task<DownloadPage> LoginService::requestPagePost(QString address, QJsonArray body)
{
    QNetworkRequest request{QUrl(address)};
    const QMap<QString, QString> headers = pageHeaders();
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    const HttpResponse response = co_await NetworkAccess::send(
        "POST", request, QJsonDocument(body).toJson(QJsonDocument::Compact), postTimeoutMs);
    ApiResult result;
    result.httpStatus = response.status;
    result.timedOut = response.timedOut;
    if (!response.hasResponse) {
        result.error = response.timedOut ? QStringLiteral("TimeoutException") : response.errorText;
        co_return readEnvelope(result, true);
    }
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    if (!doc.isArray() || !doc.array().at(0).isObject()) {
        result.error = QStringLiteral("unexpected answer shape");
        co_return readEnvelope(result, true);
    }
    result.ok = true;
    result.map = doc.array().at(0).toObject();
    co_return readEnvelope(result, true);
}

void LoginService::stopDownload(const QString &step, const QString &why)
{
    Session::downloadRunning = false; // a later login may start one again
    qDebug().noquote() << "download stopped at" << step + ':' << LogSafety::stripQuery(why);
    UiBridge::hideProgress();
    UiBridge::releaseFocus();
    notifyListeners();
}

QString DownloadPage::answerText() const
{
    const QJsonObject answer{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

void LoginService::takePagedAnswer(const PagedStep &step, const DownloadPage &page,
                                   const QString &pageAddress, const QString &parentServerId)
{
    const bool furtherPage = !pageAddress.isEmpty();
    const QString stepName = QLatin1String(furtherPage ? step.pageName : step.firstName);
    if (!page.ok) {
        stopDownload(stepName, page.error);
        return;
    }
    switch (page.code) {
    case 200:
        if (!(this->*step.save)(page.records)) {
            stopDownload(stepName, QStringLiteral("a page could not be stored"));
            return;
        }
        if (page.nextPage.isEmpty()) {
            ++downloadIndex;
            (this->*step.first)(); // not awaited
        } else {
            (this->*step.further)(page.nextPage); // not awaited
        }
        return;
    case 404: // nothing for this parent
        ++downloadIndex;
        (this->*step.first)(); // not awaited
        return;
    case 401:
        refreshToken(stepName, pageAddress); // not awaited; runs this page again
        return;
    default:
        Session::downloadRunning = false;
        UiBridge::hideProgress();
        notifyListeners();
        qDebug().noquote() << "download stopped at" << stepName + u':' << "code" << page.code;
        if (step.reportsFailures) {
            const QString endpoint = furtherPage ? LogSafety::stripQuery(pageAddress)
                                                 : QLatin1String(step.endpoint) + parentServerId;
            ParentClass::api_logs(endpoint, page.answerText()); // not awaited
        }
        return;
    }
}
