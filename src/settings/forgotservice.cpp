// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "forgotservice.h"

#include "otprequest.h"

#include <s.h>

#include <apimanager.h>
#include <appcheck.h>
#include <hostsettings.h>
#include <networkmanager.h>
#include <session.h>
#include <uibridge.h>
#include <validation.h>
#include <urlquery.h>

ForgotService::ForgotService(QObject *parent)
    : Notifier(parent)
{
}

void ForgotService::create()
{
    notifyListeners();
}

/*!
  Asks for another code: by SMS ("resend", with an empty signature) or by a
  voice call ("voice", without one). The query keys stand in the order the
  service expects them.
*/
QCoro::Task<> ForgotService::OTPs(QString kind, QPointer<QObject> context)
{
    const bool sms = kind == QLatin1String("resend");
    APP_CHECK(sms || kind == QLatin1String("voice"), co_return);
    const QPointer<ForgotService> self(this);
    setLoadingTrue();
    const QString deviceId = OtpRequest::deviceId();
    resendNumber = Session::phone;
    const QString number = Validation::digitsOnly(resendNumber);
    QString url;
    if (sms) {
        url = HostSettings::webRoot() + QStringLiteral("/api/otp/resend/1?")
              + UrlQuery::of({{QStringLiteral("number"), number},
                              {QStringLiteral("os"), QStringLiteral("1")},
                              {QStringLiteral("signature"), QString()},
                              {QStringLiteral("deviceId"), deviceId}});
    } else {
        url = HostSettings::webRoot() + QStringLiteral("/api/otp/voice?")
              + UrlQuery::of({{QStringLiteral("number"), number},
                              {QStringLiteral("os"), QStringLiteral("2")},
                              {QStringLiteral("deviceId"), deviceId}});
    }
    resendNumber.remove(QLatin1Char('+'));
    UiBridge::releaseFocus();
    const ApiManager request(url, QJsonObject(), {});
    const ApiResult answer = co_await request.callPostAPI(context);
    if (!self)
        co_return;
    if (answer.code() == 200) {
        otpController.clear();
        setLoadingFalse();
        co_return;
    }
    setLoadingFalse();
    UiBridge::showToast(QString());
}

/*!
  Sends the code field's text for verification, with the resend number as the
  form's one field. A verified code ends in verified(); a refused one shows the
  answer's message; an answer that is no object with a whole-number `code`
  and a text `msg` ends without a word.
*/
QCoro::Task<> ForgotService::getLink(QPointer<QObject> context)
{
    Q_UNUSED(context);
    const QPointer<ForgotService> self(this);
    UiBridge::showProgress(S::of().please_wait());
    const QString deviceId = OtpRequest::deviceId();
    otp = otpController;
    if (otp.size() != 6) {
        setLoadingFalse();
        UiBridge::showToast(QStringLiteral("Something went wrong.."));
        co_return;
    }
    const QString path = QStringLiteral("otp/verify?")
                         + UrlQuery::of({{QStringLiteral("uid"), Session::phone},
                                         {QStringLiteral("otp"), otp},
                                         {QStringLiteral("deviceId"), deviceId}});
    const FormFields form{{QStringLiteral("number"), resendNumber}};
    const auto response = co_await NetworkManager::instance().callApi(true, false, path, form);
    if (!self)
        co_return;
    const auto answer = OtpRequest::read(response, QStringLiteral("msg"));
    if (!answer)
        co_return;
    if (answer->code == 200) {
        setLoadingFalse();
        UiBridge::releaseFocus();
        emit verified();
        if (self)
            notifyListeners();
        co_return;
    }
    setLoadingFalse();
    UiBridge::showToast(answer->map.value(QLatin1String("msg")).toString());
}

void ForgotService::resetData()
{
    otpController.clear();
    notifyListeners();
}

void ForgotService::setLoadingTrue()
{
    UiBridge::showProgress();
    notifyListeners();
}

void ForgotService::setLoadingFalse()
{
    UiBridge::hideProgress();
    notifyListeners();
}
