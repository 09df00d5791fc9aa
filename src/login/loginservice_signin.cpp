// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// From an accepted token exchange to the home screen: the Firebase sign-in,
// the start of the download, the account flags, link repair and the end of
// login (or the first business of an account without one).
#include "loginservice.h"
#include "loginlog.h"

#include <firebasedata.h>
#include <mergesupport.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <apimanager.h>
#include <appsharedpref.h>
#include <firebaseauth.h>
#include <hostsettings.h>
#include <networkaccess.h>
#include <parentclass.h>
#include <pusherclient.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>

#include <owntexts.h>

#include <QDateTime>
#include <QDir>
#include <QDebug>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// The second try of a failed sign-in: a one-off client whose token record
// stays in memory, so an unreadable stored record cannot stop it. Stores the
// id and refresh tokens; false when the service refused.
QCoro::Task<bool> signInInMemory(QString customToken)
{
    QUrl url(HostSettings::firebaseAuthBase() + QStringLiteral("/accounts:signInWithCustomToken"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), HostSettings::firebaseApiKey());
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("token"), customToken},
                           {QStringLiteral("returnSecureToken"), true}};
    const HttpResponse response = co_await NetworkAccess::send(
        "POST", request, QJsonDocument(body).toJson(QJsonDocument::Compact),
        FirebaseAuth::kTimeoutMs);
    // A body that is not a JSON object parses to an empty one, so idToken comes out empty and the
    // test below refuses it.
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    const QString idToken = answer.value(QLatin1String("idToken")).toString();
    if (!response.isSuccess() || idToken.isEmpty())
        co_return false;
    // Stored only after both tests, so a refused sign-in leaves the earlier tokens in place.
    AppSharedPref::saveInfo(QStringLiteral("idToken"), idToken);
    AppSharedPref::saveInfo(QStringLiteral("refreshToken"),
                            answer.value(QLatin1String("refreshToken")).toString());
    co_return true;
}

// Milliseconds scaled up, so the last three digits are 000: 1700000000123 gives 1700000000123000.
QString microsecondsNow()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
}

} // namespace

// Runs the first sign-in, then starts the download whether it worked or not; a failed sign-in is
// tried once more while the download runs. fbToken is held by value because the second try still
// needs it after the first await.
QCoro::Task<> LoginService::getLinks(QString fbToken, QObject *context)
{
    const QPointer<LoginService> self(this);
    const QPointer<QObject> screen(context);
    UiBridge::showProgress();
    // Example: "+15550100" becomes "15550100". Session::phone is trimmed as well, loginNumber
    // keeps its blanks.
    loginNumber.remove(QLatin1Char('+'));
    Session::phone = loginNumber.trimmed();

    QString error;
    // A logout may delete the client while it is awaited.
    const QPointer<FirebaseAuth> auth(FirebaseAuth::setUp(&error));
    bool signedIn = false;
    if (auth) {
        signedIn = co_await auth->signInWithCustomToken(fbToken);
        // The client is tested again after each await; once it is gone, neither token is stored.
        if (signedIn && auth) {
            const QString idToken = co_await auth->getIdToken();
            if (auth) {
                AppSharedPref::saveInfo(QStringLiteral("idToken"), idToken);
                AppSharedPref::saveInfo(QStringLiteral("refreshToken"), auth->refreshToken());
            }
        }
    }
    if (!self)
        co_return;
    // Not awaited. Nothing suspends before the request in getUserById, so the wipe and the new
    // user row are done before the next line runs. A screen closed meanwhile is passed as null.
    getDataFromApi(screen);
    if (!signedIn) {
        qCDebug(lcLogin).noquote() << "login: Firebase sign-in failed" << error
                           << "- trying once more with a client in memory";
        const bool second = co_await signInInMemory(fbToken);
        // The outcome is only logged, which touches no member and so may come before the check of
        // self.
        if (!second)
            qCDebug(lcLogin) << "login: the second Firebase sign-in failed too; the download goes on";
        if (!self)
            co_return;
    }
    // The download may already be over while the second sign-in was awaited.
    if (Session::downloadRunning)
        UiBridge::showProgress();
}

// Clears the ground for the account: old books put aside if needed, tables wiped, user row made,
// then the flags fetched. An early end must reset downloadRunning and the loading state itself, as
// no later step runs to do it.
QCoro::Task<> LoginService::getDataFromApi(QObject *context)
{
    // Taken before this login's first write, to tell later disk-full failures from earlier ones.
    m_fullFailuresAtStart = SqlExec::fullFailures();
    m_keptCopy.clear();
    screenContext = context;
    if (!keepBooksBeforeWipe()) {
        Session::downloadRunning = false;
        setLoadingFalse();
        co_return;
    }
    SQLHelper::deleteTables();
    const qint64 rowId = SQLHelper::newUser(loginNumber);
    if (rowId == -1) {
        // The phone has scanned: the user is told why nothing happens.
        tellStoreFailure(QStringLiteral("file_signin_not_stored"));
        Session::downloadRunning = false;
        setLoadingFalse();
        co_return;
    }
    AppSharedPref::savebollInfo(QStringLiteral("MultipleNumbers"), true);
    // Kept twice: saveBusines files businesses under Session::userId, while AddBussnies reads the
    // preference back.
    AppSharedPref::saveIntInfo(QStringLiteral("userId"), rowId);
    Session::userId = rowId;
    getUserById();
}

// True means the wipe may go ahead: nothing was at stake, or it was put aside. False leaves the
// tables as they are, and getDataFromApi ends the attempt.
bool LoginService::keepBooksBeforeWipe()
{
    // Asked first, since a row count needs a file that reads.
    const QString damage = SQLHelper::fileDamage(false);
    if (!damage.isEmpty()) {
        qCWarning(lcLogin).noquote() << "login: the database file does not read:" << damage;
        const QString kept = SQLHelper::keepDamagedFileAside();
        if (kept.isEmpty()) {
            addFileNotice(OwnTexts::text(QStringLiteral("file_db_not_kept")));
            return false;
        }
        // This path goes into the notice only, not into m_keptCopy, so finishLogin does not repeat
        // it.
        addFileNotice(OwnTexts::text(QStringLiteral("file_db_unreadable"), QDir::toNativeSeparators(kept)));
        return true;
    }
    // A normal sign-in finds the tables empty; rows are left only when the
    // preferences were lost, and those never uploaded exist nowhere else.
    if (SQLHelper::getCountOfNotSynced() == 0)
        return true;
    // Without a copy the wipe would lose rows that were never uploaded, so an empty path refuses
    // the login.
    const QString copy = SQLHelper::keepCopyAside();
    if (copy.isEmpty()) {
        tellStoreFailure(QStringLiteral("file_unsynced_not_kept"));
        return false;
    }
    qCInfo(lcLogin) << "login: rows never uploaded were copied aside before the wipe";
    m_keptCopy = copy;
    addFileNotice(OwnTexts::text(QStringLiteral("file_unsynced_kept"), QDir::toNativeSeparators(copy)));
    return true;
}

// First download step, also restarted by refreshToken under the name "user". Each test ends the
// step before a flag is stored, so these preferences change only after a 200 with an acceptable
// uuid.
QCoro::Task<> LoginService::getUserById()
{
    if (Session::phone.isEmpty())
        Session::phone = loginNumber;
    // Read afresh at each start, so a restart after a renewal sends the token stored by then.
    const QString loginId = AppSharedPref::getInfo(QStringLiteral("LoginId"));
    const QString token = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    const QString endpoint = QStringLiteral("/users/getUserById/") + loginId;
    const ApiManager call(HostSettings::restV1() + endpoint, {},
                          {{QStringLiteral("authorization"), QStringLiteral("Bearer ") + token}});
    const QPointer<LoginService> self(this);
    const ApiResult result = co_await call.callArrayGetAPI(this);
    if (!self)
        co_return;
    // The first download's first step: a failure says so (stopDownload).
    const auto fail = [this](const QString &why) {
        stopDownload(QStringLiteral("user"), QStringLiteral("account flags not read: ") + why);
    };
    if (result.offline) {
        fail(QStringLiteral("no network"));
        co_return;
    }
    if (!result.ok) {
        fail(result.error);
        co_return;
    }
    // toInteger gives 0 for a fraction: 200.5 is compared with 0 and refused, as is the text
    // "200"; 200.0 passes.
    const QJsonValue code = result.map.value(QLatin1String("code"));
    if (!code.isDouble() || code.toDouble() != double(code.toInteger())) {
        fail(QStringLiteral("no whole-number code"));
        co_return;
    }
    if (!result.map.value(QLatin1String("message")).isString()) {
        fail(QStringLiteral("the message is not a text"));
        co_return;
    }
    // Ahead of the general refusal below: this step is to start again, not to stop the download.
    if (code.toInteger() == 401) {
        refreshToken(QStringLiteral("user"), QString());
        co_return;
    }
    if (code.toInteger() != 200) {
        fail(QStringLiteral("code ") + QString::number(code.toInteger()));
        // The answer's code and message; a record it might carry stays out.
        QJsonObject report;
        report.insert(QStringLiteral("code"), code);
        report.insert(QStringLiteral("message"), result.map.value(QLatin1String("message")));
        const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Compact);
        ParentClass::api_logs(endpoint, QString::fromUtf8(text));
        co_return;
    }
    // Data that is not an object turns into an empty one; no key is found then, and the download
    // goes on with the flags as they were.
    const QJsonObject data = result.data().toObject();
    // A missing uuid passes, a null one does not.
    if (data.contains(QLatin1String("uuid")) && !data.value(QLatin1String("uuid")).isString()) {
        fail(QStringLiteral("uuid is not a text"));
        co_return;
    }
    const auto has = [&data](const char *key) { return data.contains(QLatin1String(key)); };
    const auto text = [&data](const char *key) { return textOf(data.value(QLatin1String(key))); };
    // An absent key leaves the stored preference alone, while a null value overwrites it.
    if (has("gender"))
        AppSharedPref::saveInfo(QStringLiteral("gender"), TextForm::nullToEmpty(text("gender")));
    // Written only for "1"; another value does not set it back to false here. The same holds for
    // blacklist, which finaliseLogin reads.
    if (has("is_transaction") && text("is_transaction") == QLatin1String("1"))
        AppSharedPref::savebollInfo(QStringLiteral("transaction"), true);
    if (has("uuid"))
        AppSharedPref::saveInfo(QStringLiteral("uuid"), text("uuid"));
    if (has("blacklist") && text("blacklist") == QLatin1String("1"))
        AppSharedPref::savebollInfo(QStringLiteral("blacklist"), true);
    if (has("last_xq_cash_trx"))
        AppSharedPref::saveInfo(QStringLiteral("last_xq_cash_trx"),
                                TextForm::nullToEmpty(text("last_xq_cash_trx")));
    if (has("last_xq_cash_open"))
        AppSharedPref::saveInfo(QStringLiteral("last_xq_cash_open"),
                                TextForm::nullToEmpty(text("last_xq_cash_open")));
    if (has("offline_id"))
        AppSharedPref::saveInfo(QStringLiteral("userOfflineId"), TextForm::nullToEmpty(text("offline_id")));
    getBusinessClientsByUser();
}

// Link repair, then the end of login.
QCoro::Task<> LoginService::reRefClients()
{
    SQLHelper::repairBookLinks();
    downloadIndex = 0;
    finaliseLogin();
    co_return;
}

// Turns the stored books into a logged-in session. Reached after the download, and directly from a
// 404 for an account without businesses; with no business stored it goes on to AddBussnies, which
// ends the login itself.
QCoro::Task<> LoginService::finaliseLogin()
{
    setLoadingFalse();
    // A blacklisted account stops here: no session is set up and loginFinished is not emitted.
    if (AppSharedPref::getboll(QStringLiteral("blacklist"))) {
        Session::downloadRunning = false;
        co_return;
    }
    ParentClass::detectDevices();
    const QString now = ParentClass::current_date_time();
    AppSharedPref::savebollInfo(QStringLiteral("isMigrated"), true);
    AppSharedPref::saveInfo(QStringLiteral("device_login_date"), now);
    Session::isMigrated = true;
    AppSharedPref::saveInfo(QStringLiteral("lastSyncTime"), microsecondsNow());

    // Must come before businessList is cleared below, as its first entry names the business to
    // mark.
    if (!businessList.isEmpty())
        SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("trxDone"),
                                            businessList.first().id);
    const QList<QVariantMap> downloaded = SQLHelper::getFirstBusinessNew();
    m_mobileField.clear();
    businessList.clear();
    idListBody = QJsonArray();
    if (downloaded.isEmpty()) {
        co_await AddBussnies();
        co_return;
    }
    const QVariantMap &business = downloaded.first();
    bool wholeNumber = false;
    const qint64 userId =
        SqlExec::text(business, QStringLiteral("user_id")).toLongLong(&wholeNumber);
    // The id must read as a whole number: "17" does, an empty text does not. Nothing below is
    // written otherwise.
    if (!wholeNumber) {
        qCDebug(lcLogin) << "login: the current business has no whole-number user id";
        Session::downloadRunning = false;
        co_return;
    }
    const QString businessId = SqlExec::text(business, QStringLiteral("id"));
    AppSharedPref::saveInfo(QStringLiteral("business_id"), businessId);
    AppSharedPref::saveInfo(QStringLiteral("fb_status"), QStringLiteral("done"));
    Session::businessId = businessId;
    AppSharedPref::saveIntInfo(QStringLiteral("userId"), userId);
    AppSharedPref::saveInfo(QStringLiteral("timeBackup"), now);
    Session::userId = userId;
    ParentClass::useCurrencySymbol(MergeSupport::currencySymbol(SqlExec::text(business, QStringLiteral("currency"))));
    // Last: with these two a restart opens the home window rather than login.
    AppSharedPref::saveInfo(QStringLiteral("phone"), loginNumber);
    AppSharedPref::saveInfo(QStringLiteral("username"),
                            SqlExec::text(business, QStringLiteral("name")));
    finishLogin();
}

// Gives an account without a business its first one. The business id, phone and username are
// stored only if the row was written; an empty phone, an empty offline id or a row id of -1 leaves
// created false.
QCoro::Task<> LoginService::AddBussnies()
{
    const QString now = ParentClass::current_date_time();
    AppSharedPref::savebollInfo(QStringLiteral("bussniess_check"), true);
    // `phone` is written only once the business exists; until then the
    // number of this login stands in for it.
    QString phone = AppSharedPref::getInfo(QStringLiteral("phone"));
    if (phone.isEmpty())
        phone = loginNumber;
    Session::phone = phone.remove(QLatin1Char('+'));
    Session::userId = AppSharedPref::getintInfo(QStringLiteral("userId"));
    bool created = false;
    if (!Session::phone.isEmpty()) {
        const QString offlineId = ParentClass::newOfflineId();
        if (!offlineId.isEmpty()) {
            const bool rupee = ParentClass::countryIsPakistan();
            const qint64 id = SQLHelper::insertBusiness(
                Session::userId, QStringLiteral("Business 1"), QString(), offlineId, now,
                rupee ? QStringLiteral("Pakistan Rupee-\u20A8")
                      : QStringLiteral("United States Dollar-$"),
                offlineId);
            if (id != -1) {
                // Has to match the end of the currency text stored above, since finaliseLogin
                // derives the symbol from a business's stored text.
                const QString symbol = rupee ? QStringLiteral("\u20A8") : QStringLiteral("$");
                AppSharedPref::saveInfo(QStringLiteral("business_id"), QString::number(id));
                ParentClass::useCurrencySymbol(symbol);
                Session::businessId = QString::number(id);
                AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
                AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Business 1"));
                created = true;
                FirebaseData::businessAPI(false); // the one business upload, no chain
            }
        }
    }
    setLoadingFalse();
    if (created) {
        finishLogin();
    } else {
        // No loginFinished on this road; the user gets the same message as when the user row could
        // not be stored.
        Session::downloadRunning = false;
        tellStoreFailure(QStringLiteral("file_signin_not_stored"));
    }
    co_return;
}

// Common ending of finaliseLogin and AddBussnies. The signal comes last, so its receivers find the
// running flag down, the notice cleared and the scan client let go.
void LoginService::finishLogin()
{
    Session::downloadRunning = false;
    // The login screen said it; the home says it again as it opens.
    if (!m_keptCopy.isEmpty())
        UiBridge::showSnackBar(OwnTexts::text(QStringLiteral("file_unsynced_kept"),
                                              QDir::toNativeSeparators(m_keptCopy)));
    m_keptCopy.clear();
    clearFileNotice();
    // No scan may start a second login once this one is through.
    if (m_qrPusher) {
        // Disconnected at once but deleted later by the event loop, so a call still running in it
        // can return. The null pointer makes a second pass skip this block.
        m_qrPusher->disconnectFromService();
        m_qrPusher->deleteLater();
        m_qrPusher = nullptr;
    }
    emit loginFinished();
}
