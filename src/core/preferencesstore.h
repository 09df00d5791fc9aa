// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

// The Firebase token record kept under `auth_token`.
struct FirebaseToken
{
    QString userId; // empty when the record held null
    QString idToken;
    QString refreshToken;
    QDateTime expiry;
};

// The token store the Firebase Authentication client keeps its token in.
class PreferencesStore
{
public:
    // Loads `auth_token`. Fails (nullptr, with `error` set) when the stored text
    // is not a record of the four fields.
    static std::unique_ptr<PreferencesStore> create(QString *error = nullptr);

    const std::optional<FirebaseToken> &token() const { return m_token; }
    void setToken(const QString &userId, const QString &idToken, const QString &refreshToken,
                  qint64 lifetimeSeconds);
    void clear();

private:
    PreferencesStore() = default;
    std::optional<FirebaseToken> m_token;
};
