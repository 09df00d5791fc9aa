// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The PIN lock's logic, one instance per lock screen: the check of the typed
// PIN, the "Forgot PIN?" request and the wallet sign-in after a right PIN.
class EnterLockService : public Notifier
{
    Q_OBJECT

public:
    explicit EnterLockService(QObject *parent = nullptr);

    // ---- lock (enterlockservice.cpp) ----
    // The digits typed so far; never shown or logged.
    QString enteredPin;
    // A box of the PIN changed: the digits so far, then one notice.
    void setEnteredPin(const QString &typed);
    QString tag;
    QPointer<QObject> context;

    // A wallet sign-in started by the right PIN has not ended yet.
    bool walletSignInRunning = false;

    void create(const QString &tag, QPointer<QObject> context);
    // The check, when the field holds four digits. Started, not awaited.
    // No attempt limit and no delay: the slow salted hash is the guard.
    QCoro::Task<> next();
    void setLoadingFalse();
    // ---- end of lock ----

    // ---- one-time code (enterlockservice_otp.cpp) ----
    // "Forgot PIN?": asks the service for a one-time code; an accepted
    // request ends in showForgotPin.
    QCoro::Task<> OTPs(QPointer<QObject> context);
    // ---- end of one-time code ----

    // ---- wallet (enterlockservice_wallet.cpp) ----
    QCoro::Task<> airtimeLogin();
    // ---- end of wallet ----

signals:
    // The screen acts on these: a right PIN closes the lock; an accepted code
    // request replaces it by the forgot-PIN screen.
    void closeLock();
    void showForgotPin();
};
