// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebaseauth.h"
#include "corelog.h"

#include "appsharedpref.h"
#include "hostsettings.h"
#include "networkaccess.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <utility>

namespace {

// Holds the single client that trades a custom token for Firebase id and refresh tokens, keeps
// them in its store and renews them near expiry. setUp() must succeed before instance() gives a
// client, and tearDown() ends it. Signing in and refreshing both finish by writing the answer to
// the store, from which getIdToken() and the getters read. The client can be deleted while a
// request is awaited, so each coroutine takes a QPointer beforehand and checks it before touching
// the client again.
FirebaseAuth *s_client = nullptr;

QNetworkRequest requestTo(const QString &base, const QString &path, const char *contentType)
{
    QUrl url(base + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), HostSettings::firebaseApiKey());
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(contentType));
    return request;
}

// Text "1800" and number 1800 both give 1800; a missing, unreadable, zero or negative value falls
// back to 3600 seconds.
qint64 lifetimeOf(const QJsonValue &v)
{
    // The service sends the lifetime as a decimal text.
    const qint64 seconds = v.isString() ? v.toString().toLongLong() : v.toInteger();
    return seconds > 0 ? seconds : 3600;
}

} // namespace

FirebaseAuth::FirebaseAuth(std::unique_ptr<PreferencesStore> store)
    : m_store(std::move(store))
{
}

FirebaseAuth *FirebaseAuth::setUp(QString *error)
{
    // A repeated call returns the existing client and leaves `error` untouched.
    if (s_client)
        return s_client;
    // When no store can be made, s_client stays null, so a later call tries again.
    auto store = PreferencesStore::create(error);
    if (!store)
        return nullptr;
    s_client = new FirebaseAuth(std::move(store));
    return s_client;
}

FirebaseAuth *FirebaseAuth::instance()
{
    return s_client;
}

void FirebaseAuth::tearDown()
{
    // Awaited requests of the client see their QPointer go null and write nothing.
    delete std::exchange(s_client, nullptr);
}

QCoro::Task<> FirebaseAuth::renewStoredTokens()
{
    QString error;
    FirebaseAuth *auth = setUp(&error);
    if (!auth) {
        qCDebug(lcCore).noquote() << "firebase tokens not renewed:" << error;
        co_return;
    }
    const QPointer<FirebaseAuth> client(auth);
    const QString idToken = co_await auth->getIdToken();
    // A logout meanwhile took the client and the preferences: nothing to save into.
    if (!client)
        co_return;
    AppSharedPref::saveInfo(QStringLiteral("idToken"), idToken);
    // Read after the await, because getIdToken() may have stored a new refresh token on the way.
    AppSharedPref::saveInfo(QStringLiteral("refreshToken"), client->refreshToken());
}

// Tells only that an id token is stored; its expiry is not looked at, and getIdToken() deals with
// that.
bool FirebaseAuth::isSignedIn() const
{
    return m_store->token().has_value() && !m_store->token()->idToken.isEmpty();
}

QString FirebaseAuth::refreshToken() const
{
    return m_store->token() ? m_store->token()->refreshToken : QString();
}

QString FirebaseAuth::userId() const
{
    return m_store->token() ? m_store->token()->userId : QString();
}

void FirebaseAuth::signOut()
{
    m_store->clear();
}

// The token is taken by value, so the coroutine owns its copy however long it is suspended.
QCoro::Task<bool> FirebaseAuth::signInWithCustomToken(QString customToken)
{
    const QPointer<FirebaseAuth> self(this);
    QJsonObject body{{QStringLiteral("token"), customToken},
                     {QStringLiteral("returnSecureToken"), true}};
    const HttpResponse response = co_await NetworkAccess::send(
        "POST",
        requestTo(HostSettings::firebaseAuthBase(), QStringLiteral("/accounts:signInWithCustomToken"),
                  "application/json"),
        QJsonDocument(body).toJson(QJsonDocument::Compact), kTimeoutMs);
    if (!self)
        co_return false;
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    const QString idToken = answer.value(QLatin1String("idToken")).toString();
    // A refused or unreadable answer returns before setToken(), so what was stored before stays as
    // it was.
    if (!response.isSuccess() || idToken.isEmpty()) {
        qCDebug(lcCore) << "custom-token sign-in refused, status" << response.status;
        co_return false;
    }
    m_store->setToken(answer.value(QLatin1String("localId")).toString(), idToken,
                      answer.value(QLatin1String("refreshToken")).toString(),
                      lifetimeOf(answer.value(QLatin1String("expiresIn"))));
    co_return true;
}

QCoro::Task<QString> FirebaseAuth::getIdToken(bool forceRefresh)
{
    if (!m_store->token())
        co_return QString();
    // Renewing up to 30 seconds early leaves the caller time to use the token. With expiry at
    // 12:00:30, a call at 12:00:00 refreshes and one at 11:59:59 is served from the store; a past
    // expiry gives a negative number and refreshes too.
    const bool expiring =
        QDateTime::currentDateTime().secsTo(m_store->token()->expiry) <= 30;
    if (forceRefresh || expiring) {
        const QPointer<FirebaseAuth> self(this);
        const bool refreshed = co_await refresh();
        // `self` is tested first and ends the coroutine, since the line below reads m_store of a
        // client that may be gone.
        if (!self || !refreshed)
            co_return QString();
    }
    // Looked up anew, as a refresh has replaced the token seen above.
    co_return m_store->token() ? m_store->token()->idToken : QString();
}

QCoro::Task<bool> FirebaseAuth::refresh()
{
    // The local hides the method of the same name, hence `this->`. Without a stored refresh token
    // no request is sent.
    const QString refreshToken = this->refreshToken();
    if (refreshToken.isEmpty())
        co_return false;
    const QPointer<FirebaseAuth> self(this);
    // Percent-encoded by hand: a form body reads "+" as a blank.
    const QByteArray form =
        "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    const HttpResponse response = co_await NetworkAccess::send(
        "POST",
        requestTo(HostSettings::firebaseTokenBase(), QStringLiteral("/token"),
                  "application/x-www-form-urlencoded"),
        form, kTimeoutMs);
    if (!self)
        co_return false;
    // This endpoint names its fields id_token and expires_in, where the sign-in answer has idToken
    // and expiresIn.
    const QJsonObject answer = QJsonDocument::fromJson(response.body).object();
    const QString idToken = answer.value(QLatin1String("id_token")).toString();
    if (!response.isSuccess() || idToken.isEmpty()) {
        qCDebug(lcCore) << "id-token refresh refused, status" << response.status;
        co_return false;
    }
    // An answer without a user id keeps the stored one, which has to be read before setToken()
    // replaces it.
    QString userId = answer.value(QLatin1String("user_id")).toString();
    if (userId.isEmpty())
        userId = this->userId();
    m_store->setToken(userId, idToken, answer.value(QLatin1String("refresh_token")).toString(),
                      lifetimeOf(answer.value(QLatin1String("expires_in"))));
    co_return true;
}
