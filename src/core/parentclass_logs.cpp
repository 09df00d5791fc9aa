// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Failure reports to the service: the log endpoint and the realtime-database
// error log. Started by the callers and never awaited.
#include "parentclass.h"
#include "corelog.h"

#include "appsharedpref.h"
#include "firebaseauth.h"
#include "helperfunctions.h"
#include "hostsettings.h"
#include "logsafety.h"
#include "networkaccess.h"
#include "rtdbpath.h"
#include "session.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

namespace {

// The failures that say only that this machine is offline.
bool isLocalNetworkFailure(const QString &text)
{
    // Lowercasing first makes the match ignore letter case, so the texts compared below have to
    // stay in lower case; one hit is enough.
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("failed host lookup"))
           || lower.contains(QLatin1String("bad file"))
           || lower.contains(QLatin1String("connection closed before full header was received"));
}

// Fills an empty session phone from the stored one, so later calls skip the lookup. The plus is
// dropped on that path only: a stored "+15550100" becomes "15550100", while a phone already in the
// session is returned as it stands.
QString sessionPhone()
{
    if (Session::phone.isEmpty()) {
        QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
        if (phone.startsWith(QLatin1Char('+')))
            phone.remove(0, 1);
        Session::phone = phone;
    }
    return Session::phone;
}

// A JSON object with its keys in the given order (QJsonObject sorts them).
QByteArray orderedObject(const QList<QPair<QString, QJsonValue>> &members)
{
    QByteArray out("{");
    for (const auto &[key, value] : members) {
        // More than the opening brace means a member is already written, so no comma comes before
        // the first one.
        if (out.size() > 1)
            out += ',';
        // Each piece is encoded by QJsonDocument, so escaping stays right.
        const QByteArray pair = QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
        // Cuts off the braces of the one-member object: {"user_id":7} adds "user_id":7.
        out += pair.mid(1, pair.size() - 2);
    }
    return out + '}';
}

} // namespace

// Reports a failure to the database log through sendServerError() and, if the checks below let it
// pass, to the log endpoint. The texts are taken by value because callers do not await the task,
// so the coroutine needs its own copies across suspensions.
QCoro::Task<> ParentClass::api_logs(QString endpoint, QString failureText)
{
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online)
        co_return;
    const QString safeText = LogSafety::stripQuery(failureText);
    const QString safeEndpoint = LogSafety::stripQuery(endpoint);
    // Started ahead of the checks below, so the database log also gets local network failures and
    // those met while the session is not migrated or the API is in maintenance.
    sendServerError(safeEndpoint, safeText); // not awaited
    if (isLocalNetworkFailure(safeText))
        co_return;
    if (!Session::isMigrated || Session::apiMaintenance)
        co_return;

    const QString loginId = AppSharedPref::getInfo(QStringLiteral("LoginId"));
    const QString deviceServerId = AppSharedPref::getInfo(QStringLiteral("deviceServerId"));
    // Without a login id user_id is 0; without a device id device_id is an empty text instead of a
    // number, and both branches are wrapped in QJsonValue to give the conditional one type.
    const QByteArray record = orderedObject({
        {QStringLiteral("user_id"), loginId.isEmpty() ? 0 : loginId.toLongLong()},
        {QStringLiteral("device_id"), deviceServerId.isEmpty()
                                          ? QJsonValue(QString())
                                          : QJsonValue(deviceServerId.toLongLong())},
        {QStringLiteral("api_endpoint"), safeEndpoint},
        {QStringLiteral("exception"), safeText},
    });

    QNetworkRequest request{QUrl(HostSettings::logEndpoint() + QStringLiteral("/api-logs"))};
    request.setRawHeader("Authorization", "Bearer " + Session::loginToken.toUtf8());
    request.setRawHeader("Content-type", "application/json");
    request.setRawHeader("Accept", "application/json");
    const HttpResponse response = co_await NetworkAccess::send(
        "POST", request, record, 600 * 1000);
    qCDebug(lcCore) << "api log sent, status" << response.status;
}

QCoro::Task<> ParentClass::sendServerError(QString label, QString failureText)
{
    if (!AppSharedPref::getboll(QStringLiteral("sendBackupLogs")))
        co_return;
    const QString deviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    if (deviceId.isEmpty())
        co_return;
    // The fixed locale keeps the digits in path and entry independent of the system language. Day
    // and time come from one clock reading, so an entry made around midnight cannot mix two days.
    const QLocale en(QLocale::English);
    const QDateTime now = QDateTime::currentDateTime();
    const auto url = RtdbPath::url({QStringLiteral("Server_Error_Logs"), sessionPhone(), deviceId,
                                    en.toString(now, QStringLiteral("yyyy_MM_dd"))});
    // The label is a key inside the day's node; a "/" in it nests, it cannot
    // climb out of the node.
    const QString key = LogSafety::stripQuery(label);
    if (!url || key.isEmpty()) {
        qCDebug(lcCore) << "error log: phone or device id not usable in a path";
        co_return;
    }
    QJsonObject entry;
    entry.insert(key, en.toString(now, QStringLiteral("HH:mm:ss")) + QStringLiteral(" - home - ")
                          + LogSafety::stripQuery(failureText));
    QNetworkRequest request(*url);
    request.setRawHeader("Content-Type", "application/json");
    // PATCH merges into the day's node and leaves other labels in place; the same label on the
    // same day replaces its earlier entry.
    const HttpResponse response = co_await NetworkAccess::send(
        "PATCH", request, QJsonDocument(entry).toJson(QJsonDocument::Compact), 600 * 1000);
    if (response.status == 200)
        co_return;
    if (response.status == 401) {
        co_await FirebaseAuth::renewStoredTokens(); // the entry is not sent again
        co_return;
    }
    qCDebug(lcCore) << "error log not written, status" << response.status;
}
