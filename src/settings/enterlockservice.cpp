// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlockservice.h"

#include <appsharedpref.h>
#include <pinhash.h>
#include <uibridge.h>

namespace {

// Follows the wallet sign-in to its end. A service that its page let go of
// meanwhile (the lock closed) goes then.
QCoro::Task<> followSignIn(QPointer<EnterLockService> service, QCoro::Task<> signIn)
{
    co_await std::move(signIn);
    if (!service)
        co_return;
    service->walletSignInRunning = false;
    if (!service->parent())
        service->deleteLater();
}

} // namespace

EnterLockService::EnterLockService(QObject *parent)
    : Notifier(parent)
{
}

void EnterLockService::create(const QString &tag, QPointer<QObject> context)
{
    this->tag = tag;
    this->context = context;
    notifyListeners();
}

void EnterLockService::setEnteredPin(const QString &typed)
{
    enteredPin = typed;
    notifyListeners();
}

QCoro::Task<> EnterLockService::next()
{
    const QString stored = AppSharedPref::getInfo(QStringLiteral("pin"));
    if (enteredPin.size() != 4) {
        notifyListeners();
        co_return;
    }
    if (!PinHash::verify(enteredPin, stored)) {
        UiBridge::showToast(QStringLiteral("Wrong Pin"));
        // The boxes empty; the entry keeps its digits until the next change.
        enteredPin.clear();
        notifyListeners();
        co_return;
    }
    enteredPin.clear();
    if (tag.toLower() == QLatin1String("splash")
        && !AppSharedPref::getInfo(QStringLiteral("atUserId")).isEmpty()) {
        walletSignInRunning = true;
        followSignIn(QPointer<EnterLockService>(this), airtimeLogin()); // not awaited
    }
    emit closeLock();
    notifyListeners();
}

void EnterLockService::setLoadingFalse()
{
    notifyListeners();
}
