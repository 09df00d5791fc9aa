// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tokenrenewal.h"
#include "corelog.h"

#include "appsharedpref.h"
#include "networkmanager2.h"
#include "session.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>

namespace {

// Restart times per scope and step name, in milliseconds since the epoch.
QHash<QString, QList<qint64>> &restarts()
{
    // Shared by the whole process, so restarts count together for every caller that uses the same
    // scope and step name.
    static QHash<QString, QList<qint64>> times;
    return times;
}

bool restartAllowed(const QString &scope, const QString &stepName)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<qint64> &times = restarts()[scope + QLatin1Char('/') + stepName];
    // Expired entries go before the count, which makes the window slide. After starts at 0, 100
    // and 200 seconds, one at 250 is refused; at 300 the first entry has expired and a start is
    // allowed.
    times.removeIf([now](qint64 at) {
        return now - at >= TokenRenewal::kRenewalWindowSeconds * 1000LL;
    });
    if (times.size() >= TokenRenewal::kRenewalsPerWindow)
        return false;
    // Only allowed starts are recorded; a refusal does not prolong the wait.
    times.append(now);
    return true;
}

} // namespace

QCoro::Task<bool> TokenRenewal::renewLoginToken()
{
    const auto response = co_await NetworkManager2::instance().callApi(Session::loginToken);
    if (!response) {
        qCDebug(lcCore) << "token renewal: no answer";
        co_return false;
    }
    // A body that is not a JSON array, or an empty one, ends as an empty object here; its code
    // then reads 0 and the renewal counts as refused.
    const QJsonObject head = QJsonDocument::fromJson(response->body).array().at(0).toObject();
    const QString token = head.value(QLatin1String("token")).toString();
    if (head.value(QLatin1String("code")).toInt() != 200 || token.isEmpty()) {
        qCDebug(lcCore) << "token renewal refused, status" << response->status;
        co_return false;
    }
    Session::loginToken = token;
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), token);
    co_return true;
}

// The arguments are taken by value so that the coroutine frame owns them across each co_await.
QCoro::Task<ApiResult> TokenRenewal::runStep(QString stepName, Step step)
{
    ApiResult result = co_await step();
    if (result.code() != 401)
        co_return result;
    qCDebug(lcCore).noquote() << stepName << "met 401; renewing the login token";
    const bool renewed = co_await renewLoginToken();
    // Without a new token a repeat is pointless, so the caller gets the original 401 result.
    if (!renewed)
        co_return result;
    co_return co_await step();
}

QCoro::Task<TokenRenewal::Outcome> TokenRenewal::renewAndStart(QString scope, QString stepName,
                                                               Lookup lookup, QObject *context)
{
    // A QPointer reads null both for a context never given and for one deleted meanwhile; this
    // flag, taken before the wait, tells them apart.
    const bool guarded = context != nullptr;
    const QPointer<QObject> guard(context);
    const bool renewed = co_await renewLoginToken();
    if (!renewed)
        co_return Outcome::NotRenewed;
    if (guarded && !guard)
        co_return Outcome::Gone;
    if (stepName.isEmpty())
        co_return Outcome::NoStep;
    const Start start = lookup(stepName);
    if (!start) {
        qCDebug(lcCore).noquote() << "renewal: no" << scope << "step is named" << stepName;
        co_return Outcome::NoStep;
    }
    // Checked after the lookup, so a name without a step uses up none of the allowed starts.
    if (!restartAllowed(scope, stepName)) {
        qCDebug(lcCore).noquote() << "renewal: the service keeps refusing" << stepName
                           << "with a renewed token; not started again";
        co_return Outcome::TooOften;
    }
    start();
    co_return Outcome::Started;
}

void TokenRenewal::resetRenewalCounts()
{
    restarts().clear();
}

bool PageRenewal::mayRenew(const QString &page)
{
    // An empty m_page equals no page, not even an empty text. The same page twice in a row gives
    // true, then false; after that it is forgotten and may be renewed again.
    if (m_page == page) {
        m_page.reset();
        return false;
    }
    m_page = page;
    return true;
}

QCoro::Task<PageRenewal::Result> PageRenewal::renew(QString scope, QString stepName, QString page,
                                                    TokenRenewal::Lookup lookup, QObject *owner)
{
    if (!mayRenew(page)) {
        qCWarning(lcCore).noquote() << scope << "the renewed token was refused too";
        co_return Result::Ended;
    }
    // The owner must not be null: a null guard reads as Gone below, even when the step was
    // started.
    const QPointer<QObject> guard(owner);
    const TokenRenewal::Outcome outcome =
        co_await TokenRenewal::renewAndStart(scope, stepName, std::move(lookup), owner);
    // The guard lives in the owner.
    if (!guard)
        co_return Result::Gone;
    // The page stays noted on this path, so another 401 on it is recognised by mayRenew().
    if (outcome == TokenRenewal::Outcome::Started)
        co_return Result::Started;
    qCWarning(lcCore).noquote() << scope << "ends: the login token was not renewed";
    reset();
    co_return Result::Ended;
}
