// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The wallet sign-in after a right PIN, on the lock's own service.
#include "enterlockservice.h"

#include "otprequest.h"
#include "parentservice.h"

#include <appsharedpref.h>
#include <jsonorder.h>
#include <networkmanager.h>
#include <parentclass.h>
#include <textform.h>
#include <uibridge.h>
#include <validation.h>
#include <urlquery.h>

#include <memory>

namespace {

// A fresh user check that nobody listens to, living as long as its run.
QCoro::Task<> runUserCheck()
{
    const auto check = std::make_unique<ParentService>();
    co_await check->airtimeUseralready();
}

} // namespace

/*!
  Signs the stored phone into the wallet service: its digits go as both
  `mobile` and `password`, which is what the service expects. A 200 answer
  keeps the token (in the protected store) and the wallet user id, then starts
  the user check. Nothing closes or opens a screen here, also on a failure.
*/
QCoro::Task<> EnterLockService::airtimeLogin()
{
    const QPointer<EnterLockService> self(this);
    const QString deviceId = OtpRequest::deviceId();
    const QString digits = Validation::digitsOnly(AppSharedPref::getInfo(QStringLiteral("phone")));
    const QString deviceName = ParentClass::getModel();
    UiBridge::releaseFocus();
    const QString path = QStringLiteral("login?")
                         + UrlQuery::of({{QStringLiteral("mobile"), digits},
                                         {QStringLiteral("password"), digits},
                                         {QStringLiteral("device_id"), deviceId},
                                         {QStringLiteral("device_name"), deviceName}});
    const auto response =
        co_await NetworkManager::instance().callApi(false, true, path, std::nullopt, false);
    if (!self)
        co_return;
    const auto answer = OtpRequest::read(response, QStringLiteral("message"));
    if (!answer)
        co_return;
    if (answer->code != 200) {
        notifyListeners();
        co_return;
    }
    const QJsonObject data = answer->map.value(QLatin1String("data")).toObject();
    const QJsonValue token = data.value(QLatin1String("token"));
    if (!token.isString())
        co_return;
    // The id as the answer wrote it: a long one keeps every digit.
    const QByteArray idText =
        JsonOrder::member(JsonOrder::member(response->body, QStringLiteral("data")),
                          QStringLiteral("userId"));
    const QString userId =
        TextForm::ofJson(data.value(QLatin1String("userId")), idText).value_or(QString());
    AppSharedPref::saveInfo(QStringLiteral("atToken"), token.toString());
    AppSharedPref::saveInfo(QStringLiteral("atUserId"), userId);
    AppSharedPref::savebollInfo(QStringLiteral("revoke"), false);
    AppSharedPref::savebollInfo(QStringLiteral("otpchecks"), true);
    runUserCheck(); // not awaited
    notifyListeners();
}
