// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tokenrenewal.h"

#include "appsharedpref.h"
#include "networkmanager2.h"
#include "session.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<bool> TokenRenewal::renewLoginToken()
{
    const auto response = co_await NetworkManager2::instance().callApi(Session::loginToken);
    if (!response) {
        qDebug() << "token renewal: no answer";
        co_return false;
    }
    const QJsonObject head = QJsonDocument::fromJson(response->body).array().at(0).toObject();
    const QString token = head.value(QLatin1String("token")).toString();
    if (head.value(QLatin1String("code")).toInt() != 200 || token.isEmpty()) {
        qDebug() << "token renewal refused, status" << response->status;
        co_return false;
    }
    Session::loginToken = token;
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), token);
    co_return true;
}

QCoro::Task<ApiResult> TokenRenewal::runStep(QString stepName, Step step)
{
    ApiResult result = co_await step();
    if (result.code() != 401)
        co_return result;
    qDebug().noquote() << stepName << "met 401; renewing the login token";
    const bool renewed = co_await renewLoginToken();
    if (!renewed)
        co_return result;
    co_return co_await step();
}
