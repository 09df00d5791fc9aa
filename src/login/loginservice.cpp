// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The two login roads, QR code and password, and the token exchange both end in.
#include "loginservice.h"
#include "loginlog.h"

#include <sqlhelper.h>

#include <commonservice.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <networkaccess.h>
#include <networkmanager.h>
#include <pusherclient.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>
#include <urlquery.h>
#include <s.h>

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const QString kNoInternet = QStringLiteral("No Internet!");
const QString kBadCode = QStringLiteral("Something went wrong..");

QString pleaseWait()
{
    const S *texts = S::maybeOf();
    return texts ? texts->please_wait() : QStringLiteral("Please wait…");
}

} // namespace

LoginService::LoginService(QObject *parent)
    : Notifier(parent)
{
}

LoginService::~LoginService() = default;

// The cleared preferences include the LoginToken, LoginId, uuid and isMigrated entries that
// tokenExchange() writes. Session's fields in memory are not set here.
void LoginService::clearDeviceSession()
{
    SQLHelper::deleteTables();
    AppSharedPref::clear();
}

// A value without a text form reads as an empty string, so a missing field and an empty one look
// alike to the callers.
QString LoginService::textOf(const QJsonValue &value)
{
    return TextForm::ofJson(value).value_or(QString());
}

void LoginService::leaveNotMigratedNotice()
{
    m_accountNotMigrated = false;
    notifyListeners();
}

// Takes the indicator down without asking who put it up, so an exchange dropped in favour of a
// running download must not call it.
void LoginService::setLoadingFalse()
{
    UiBridge::hideProgress();
    notifyListeners();
}

// A second login while a download runs would share the download's fields and
// tokens with it; it is refused with a toast, and the download's indicator
// comes back after the toast.
bool LoginService::refuseWhileDownloading()
{
    if (!Session::downloadRunning)
        return false;
    qCDebug(lcLogin) << "login: refused, a download is running";
    UiBridge::showToast(pleaseWait());
    // The timer hangs on qApp and captures nothing of the service, so it does not depend on the
    // service's lifetime. The flag is read again when it fires, because the download may have
    // ended during the toast.
    AppTimer::singleShot(UiBridge::toastMilliseconds, qApp, [] {
        if (Session::downloadRunning)
            UiBridge::showProgress();
    });
    return true;
}

QCoro::Task<> LoginService::getQrData(QObject *context)
{
    screenContext = context;
    QNetworkRequest request{QUrl(HostSettings::webApp() + QStringLiteral("/api/getQrId"))};
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Access-Control_Allow_Origin", "*");
    request.setRawHeader("Access-Control-Allow-Origin", "*");
    request.setRawHeader("Access-Control-Allow-Headers",
                         "Origin,Content-Type,X-Amz-Date,Authorization,X-Api-Key,"
                         "X-Amz-Security-Token,locale");
    // The service may be destroyed while a coroutine waits. The QPointer then reads null and the
    // coroutine leaves without touching a member; the other coroutines here keep the same guard.
    const QPointer<LoginService> self(this);
    const HttpResponse response =
        co_await NetworkAccess::send("GET", request, {}, NetworkManager::kTimeoutMs);
    if (!self)
        co_return;
    if (!response.hasResponse) {
        qCDebug(lcLogin).noquote() << "login: no QR id:" << response.errorText;
        co_return;
    }
    if (response.status != 200) {
        displayedQrId = QStringLiteral("error");
        notifyListeners();
        co_return;
    }
    // A body of null leaves the id on screen alone. Without this test it would parse to an empty
    // object and end as "error" below.
    if (response.body.trimmed() == "null")
        co_return;
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    const QJsonValue code = answer.value(QLatin1String("code"));
    const QJsonValue qrId = answer.value(QLatin1String("qr_id"));
    // HTTP status 200 is not enough: the body must carry the number 200 as code and a non-empty
    // text as qr_id. A code sent as the text "200" fails isDouble() and gives "error".
    if (!code.isDouble() || code.toDouble() != 200 || !qrId.isString()
        || qrId.toString().isEmpty()) {
        displayedQrId = QStringLiteral("error");
        notifyListeners();
        co_return;
    }
    displayedQrId = qrId.toString();
    notifyListeners();

    // A new connection for every id: the one of an id no longer shown goes,
    // so its events cannot reach us.
    if (m_qrPusher) {
        m_qrPusher->disconnectFromService();
        m_qrPusher->deleteLater();
    }
    auto *client = new PusherClient(this);
    m_qrPusher = client;
    const QPointer<PusherClient> guard(client);
    // A later fetch that is refused sets displayedQrId to "error" without making a new client, and
    // then the check below still passes. The copy keeps the channel on the id this client was made
    // for.
    const QString shownId = displayedQrId;
    const bool connected = co_await client->connectTo(PusherClient::serviceUrl());
    // The guard catches a client deleted meanwhile, and the comparison catches one that was
    // replaced but still waits for its deleteLater().
    if (!self || !guard || m_qrPusher != client)
        co_return; // a later fetch took over
    if (!connected)
        qCDebug(lcLogin) << "login: the QR channel's connection failed; it keeps trying";
    const QString channel = kQrChannelPrefix + shownId;
    client->subscribe(channel);
    client->bind(channel, kQrLoginEvent,
                 [this](const QString &, const QJsonValue &data) { onQrLoginEvent(data); });
    notifyListeners();
}

// The channel is named after the QR id, but the event's own qr_id decides: an
// event for any other id than the one on screen is not a scan of it.
void LoginService::onQrLoginEvent(const QJsonValue &data)
{
    const QJsonObject event = data.toObject();
    const QJsonValue qrId = event.value(QLatin1String("qr_id"));
    if (!data.isObject() || !qrId.isString() || displayedQrId.isEmpty()
        || qrId.toString() != displayedQrId) {
        qCDebug(lcLogin) << "login: a QR login event not for the QR id on screen was ignored";
        return;
    }
    if (m_qrPusher)
        m_qrPusher->unsubscribe(kQrChannelPrefix + displayedQrId);
    // fromQr() compares against displayedQrId and copies the scanned id into exchangeCode, so the
    // fresh id may take the screen while the exchange still runs with the scanned one.
    fromQr(event);
    getQrData(screenContext); // a fresh code replaces the scanned one
}

void LoginService::fromQr(const QJsonObject &eventData)
{
    const QString number = textOf(eventData.value(QLatin1String("number")));
    const QString qrId = textOf(eventData.value(QLatin1String("qr_id")));
    const QString generatedQrId = textOf(eventData.value(QLatin1String("generated_qr_id")));
    Q_UNUSED(generatedQrId)
    const QString phoneDeviceId = textOf(eventData.value(QLatin1String("device_id")));
    if (!screenContext) {
        qCDebug(lcLogin) << "login: a QR login event came before the login screen asked for a code";
        return;
    }
    // fromQr() is public, so it repeats the comparison for callers that do not come through
    // onQrLoginEvent().
    if (qrId != displayedQrId) {
        qCDebug(lcLogin) << "login: a QR login event not for the QR id on screen was ignored";
        return;
    }
    exchangeCode = qrId;
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped, so control
    // returns here at the first real wait inside qrLink().
    qrLink(screenContext, phoneDeviceId, number);
}

// The texts are taken by value because the coroutine can outlive the call that started it;
// references could dangle after the first wait.
QCoro::Task<> LoginService::qrLink(QObject *context, QString phoneDeviceId, QString number)
{
    if (refuseWhileDownloading())
        co_return;
    const QPointer<LoginService> self(this);
    const QPointer<QObject> screen(context);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!online || !self)
        co_return;
    QString deviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    deviceId.remove(QLatin1Char('-'));
    UiBridge::showProgress();
    loginNumber = number.remove(QLatin1Char('+'));
    UiBridge::releaseFocus();
    // The result is not looked at: on this road a failed exchange takes the indicator down but
    // shows no toast.
    co_await tokenExchange(Road::Qr, screen, deviceId, phoneDeviceId);
}

QCoro::Task<> LoginService::getLinkWithPass(QObject *context, QString code)
{
    if (refuseWhileDownloading())
        co_return;
    const QPointer<LoginService> self(this);
    const QPointer<QObject> screen(context);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (!online) {
        UiBridge::showToast(kNoInternet);
        co_return;
    }
    QString deviceId = AppSharedPref::getInfo(QStringLiteral("deviceId"));
    deviceId.remove(QLatin1Char('-'));
    UiBridge::showProgress();
    exchangeCode = code;
    // Length is the sole test made here: "12a4" goes on to the exchange, while "123" is turned
    // away without a request.
    if (code.size() != 4) {
        setLoadingFalse();
        UiBridge::showToast(kBadCode);
        co_return;
    }
    // A national number typed with its trunk 0 ("0300...") loses it once the
    // dial code stands in front; the account is "92300...", not "920300...".
    QString national = QString(m_mobileField).remove(QLatin1Char('+'));
    // The loop strips every leading zero: with dial code "+92" and "00300123" typed, national
    // becomes "300123" and loginNumber "92300123". The plus is removed last because the dial code
    // may bring one.
    while (national.startsWith(QLatin1Char('0')))
        national.remove(0, 1);
    loginNumber = CommonService::dialCodeGlobal + national;
    loginNumber.remove(QLatin1Char('+'));
    UiBridge::releaseFocus();
    const Exchange result = co_await tokenExchange(Road::Password, screen, deviceId, {});
    // A service that does not answer (down, refused connection, time-out) is
    // told the same way as one that refuses.
    if (self && (result == Exchange::Refused || result == Exchange::NoAnswer))
        UiBridge::showToast(kRefusedToast);
}

// Sends the number with the scanned id or typed code and, when the account is migrated, stores the
// session and starts the download. No answer, a refusal and malformed data take the indicator down
// before returning; a dropped exchange leaves it up.
QCoro::Task<LoginService::Exchange> LoginService::tokenExchange(Road road, QObject *context,
                                                                 QString deviceId,
                                                                 QString phoneDeviceId)
{
    const QPointer<LoginService> self(this);
    const QPointer<QObject> screen(context);
    // This exchange's own number: another login may change loginNumber while
    // the answer is awaited.
    const QString number = loginNumber;
    QList<QPair<QString, QString>> query;
    query << qMakePair(QStringLiteral("uid"), number);
    // exchangeCode is read before the wait, so a later login that overwrites it does not change
    // this request.
    if (road == Road::Qr) {
        query << qMakePair(QStringLiteral("qr_id"), exchangeCode)
              << qMakePair(QStringLiteral("deviceId"), deviceId)
              << qMakePair(QStringLiteral("app_deviceId"), phoneDeviceId);
    } else {
        query << qMakePair(QStringLiteral("otp"), exchangeCode)
              << qMakePair(QStringLiteral("deviceId"), deviceId);
    }
    const QString path = QStringLiteral("v2/jwt/FBAtoken?") + UrlQuery::of(query);
    FormFields form;
    form.append(qMakePair(QStringLiteral("number"), number));
    const auto response =
        co_await NetworkManager::instance().callApi(true, false, path, form, false);
    if (!self)
        co_return Exchange::NoAnswer;
    if (!response) {
        qCDebug(lcLogin) << "login: the token exchange got no answer";
        setLoadingFalse();
        co_return Exchange::NoAnswer;
    }
    const QJsonObject answer = QJsonDocument::fromJson(response->body).object();
    const QJsonValue code = answer.value(QLatin1String("code"));
    // The code in the body decides, not the HTTP status, which is merely logged. A missing or
    // non-numeric code counts as a refusal.
    if (!code.isDouble() || code.toDouble() != 200) {
        qCDebug(lcLogin) << "login: the token exchange was refused, status" << response->status;
        setLoadingFalse();
        co_return Exchange::Refused;
    }
    // Asked again because a download may have started since refuseWhileDownloading() ran at the
    // start of this login.
    if (Session::downloadRunning) {
        // Another login got there first; its download keeps its tokens.
        qCDebug(lcLogin) << "login: an exchange answered while a download runs; dropped";
        co_return Exchange::Dropped;
    }
    // Not a coroutine: the stores happen in one go, with no await between.
    const auto store = [&]() {
        const auto malformed = [this](const char *why) {
            qCDebug(lcLogin) << "login: unreadable token exchange answer:" << why;
            setLoadingFalse();
            return Exchange::Malformed;
        };
        const QJsonObject data = answer.value(QLatin1String("data")).toObject();
        const QJsonValue fbToken = data.value(QLatin1String("fbToken"));
        const QJsonValue migrated = data.value(QLatin1String("is_migrated"));
        // Both types are checked before the first store, so a wrong fbToken or is_migrated leaves
        // Session and the preferences as they were.
        if (!fbToken.isString())
            return malformed("fbToken is not a text");
        if (!migrated.isBool())
            return malformed("is_migrated is not true or false");
        Session::isMigrated = migrated.toBool();
        const QJsonValue azureToken = data.value(QLatin1String("azureToken"));
        // A missing or null azureToken is accepted and stored as an empty string; a number or an
        // object is malformed.
        if (!azureToken.isString() && !azureToken.isNull() && !azureToken.isUndefined())
            return malformed("azureToken is not a text");
        Session::loginToken = azureToken.toString();
        AppSharedPref::saveInfo(QStringLiteral("LoginToken"), Session::loginToken);
        AppSharedPref::saveInfo(QStringLiteral("LoginId"),
                                textOf(data.value(QLatin1String("serverId"))));
        AppSharedPref::saveInfo(QStringLiteral("uuid"), textOf(data.value(QLatin1String("uuid"))));
        AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), Session::isMigrated);
        if (Session::isMigrated) {
            // Another login may have overwritten loginNumber during the wait; the download belongs
            // to this exchange's number.
            loginNumber = number;
            // The flag is raised before getLinks() because that coroutine starts running at once,
            // and other logins must be refused from then on.
            Session::downloadRunning = true;
            getLinks(fbToken.toString(), screen); // the loader stays up through the download
        } else {
            UiBridge::hideProgress();
            // No download starts for such an account. The screen can read accountNotMigrated() on
            // the notification, and the flag stays set until leaveNotMigratedNotice().
            m_accountNotMigrated = true;
            notifyListeners();
        }
        notifyListeners();
        return Exchange::Accepted;
    };
    co_return store();
}
