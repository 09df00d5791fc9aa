// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// "Forgot PIN?": the first one-time code of a PIN reset.
#include "enterlockservice.h"

#include "otprequest.h"

#include <apimanager.h>
#include <hostsettings.h>
#include <session.h>
#include <uibridge.h>
#include <urlquery.h>
#include <validation.h>

/*!
  Asks the service to send a one-time code to the session phone. Accepted
  (code 200), the lock gives way to the forgot-PIN screen; anything else (no
  network, a time-out, an answer without a whole-number code) leaves the lock
  as it is, with an empty toast in place of the loading overlay.
*/
QCoro::Task<> EnterLockService::OTPs(QPointer<QObject> context)
{
    const QPointer<EnterLockService> self(this);
    UiBridge::showProgress();
    const QString deviceId = OtpRequest::deviceId();
    // Digits only: the international form keeps no other character.
    const QString number = Validation::formatPhone(Session::phone);
    UiBridge::releaseFocus();
    const QString url = HostSettings::webRoot() + QStringLiteral("/api/otp/send?")
                        + UrlQuery::of({{QStringLiteral("number"), number},
                                        {QStringLiteral("os"), QStringLiteral("2")},
                                        {QStringLiteral("signature"), HostSettings::otpSignature()},
                                        {QStringLiteral("deviceId"), deviceId}});
    const ApiManager request(url, QJsonObject(), {});
    const ApiResult answer = co_await request.callPostAPI(context);
    if (!self)
        co_return;
    if (answer.code() == 200) {
        UiBridge::showToast(QStringLiteral("OTP send Successfully"));
        UiBridge::hideProgress();
        emit showForgotPin();
        if (self)
            notifyListeners();
        co_return;
    }
    notifyListeners();
    UiBridge::showToast(QString());
}
