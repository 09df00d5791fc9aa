// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "preferencesstore.h"

#include "appsharedpref.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Keeps one sign-in token both in memory and as JSON text in the shared preferences. create()
// reads the text once; after that token() answers from memory, and setToken() and clear() change
// memory first and then the stored text.
const QString kKey = QStringLiteral("auth_token");
}

// No stored text is not a failure: the store comes back without a token and `error` is untouched.
// nullptr is kept for a text that is there but malformed.
std::unique_ptr<PreferencesStore> PreferencesStore::create(QString *error)
{
    std::unique_ptr<PreferencesStore> store(new PreferencesStore());
    const QString stored = AppSharedPref::getInfo(kKey);
    if (stored.isEmpty())
        return store;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    const QJsonObject o = doc.object();
    const bool shaped = doc.isObject() && o.contains(QLatin1String("userId"))
                        && (o.value(QLatin1String("userId")).isString()
                            || o.value(QLatin1String("userId")).isNull())
                        && o.value(QLatin1String("idToken")).isString()
                        && o.value(QLatin1String("refreshToken")).isString()
                        && o.value(QLatin1String("expiry")).isString();
    // The text setToken() writes names no zone, so it is read back as local time, the same way it
    // was made.
    const QDateTime expiry =
        QDateTime::fromString(o.value(QLatin1String("expiry")).toString(), Qt::ISODateWithMs);
    if (!shaped || !expiry.isValid()) {
        if (error)
            *error = QStringLiteral("auth_token is not a token record");
        return nullptr;
    }
    store->m_token = FirebaseToken{o.value(QLatin1String("userId")).toString(),
                                   o.value(QLatin1String("idToken")).toString(),
                                   o.value(QLatin1String("refreshToken")).toString(), expiry};
    return store;
}

void PreferencesStore::setToken(const QString &userId, const QString &idToken,
                                const QString &refreshToken, qint64 lifetimeSeconds)
{
    const QDateTime expiry = QDateTime::currentDateTime().addSecs(lifetimeSeconds);
    m_token = FirebaseToken{userId, idToken, refreshToken, expiry};
    QJsonObject o;
    // An empty id is stored as null, which create() accepts and turns back into an empty text.
    o.insert(QLatin1String("userId"), userId.isEmpty() ? QJsonValue() : QJsonValue(userId));
    o.insert(QLatin1String("idToken"), idToken);
    o.insert(QLatin1String("refreshToken"), refreshToken);
    // Local date-time without a zone, as the record has always held it.
    o.insert(QLatin1String("expiry"),
             expiry.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    AppSharedPref::saveInfo(kKey, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

// Saves an empty text, which the next create() reads as no token.
void PreferencesStore::clear()
{
    m_token.reset();
    AppSharedPref::saveInfo(kKey, QString());
}
