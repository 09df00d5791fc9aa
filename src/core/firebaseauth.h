// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "preferencesstore.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

// Client of the Firebase Authentication REST endpoints, keeping its token in a
// PreferencesStore: sign-in with a custom token, and id-token refresh.
// A logout deletes the client while requests of it may still be awaited; its
// operations then end without touching the store (an id token, a refresh
// token or false), and callers check their QPointer to it after each await.
class FirebaseAuth : public QObject
{
    Q_OBJECT

public:
    // The client of this run; set up once over a new token store, later calls
    // return the same client. nullptr when the stored token record is unreadable.
    static FirebaseAuth *setUp(QString *error = nullptr);
    static FirebaseAuth *instance();
    // Deletes the client of this run (logout, tests); the next setUp() makes a
    // new one over the stored token record.
    static void tearDown();

    // After a 401 of the realtime database: sets the client up over a new token
    // store and saves its id and refresh tokens into `idToken` and `refreshToken`.
    // A failure goes to the debug log only.
    static QCoro::Task<> renewStoredTokens();

    QCoro::Task<bool> signInWithCustomToken(QString customToken);
    // The id token, renewed through the refresh token first when it expires
    // within 30 seconds (or when `forceRefresh`). Empty when there is none.
    QCoro::Task<QString> getIdToken(bool forceRefresh = false);
    QString refreshToken() const;
    QString userId() const;
    bool isSignedIn() const;
    void signOut();

    static constexpr int kTimeoutMs = 600 * 1000;

private:
    explicit FirebaseAuth(std::unique_ptr<PreferencesStore> store);
    QCoro::Task<bool> refresh();

    std::unique_ptr<PreferencesStore> m_store;
};
