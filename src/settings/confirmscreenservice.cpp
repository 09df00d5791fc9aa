// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "confirmscreenservice.h"

#include <appsharedpref.h>
#include <parentclass.h>
#include <pinhash.h>
#include <uibridge.h>

namespace {

const QString kPin = QStringLiteral("pin");
const QString kEnabled = QStringLiteral("enabled");

// The new PIN's hash first, then the lock switched on, each read back. A
// lock that is on with a PIN that did not reach the store would shut the user
// out, so on any failure the lock goes off.
bool storeAndEnable(const QString &newPin)
{
    // The store keeps a hash as it is, so the read-back compares texts: one
    // slow hash, not two.
    const QString hashed = PinHash::hash(newPin);
    const bool pinStored = AppSharedPref::saveInfo(kPin, hashed) && AppSharedPref::getInfo(kPin) == hashed;
    const bool enabled = pinStored && AppSharedPref::savebollInfo(kEnabled, true)
                         && AppSharedPref::getboll(kEnabled);
    if (!enabled)
        AppSharedPref::savebollInfo(kEnabled, false);
    return enabled;
}

} // namespace

ConfirmScreenservice::ConfirmScreenservice(QObject *parent)
    : Notifier(parent)
{
}

ConfirmScreenservice::~ConfirmScreenservice()
{
    newPin.fill(u'\0');
    enteredPin.fill(u'\0');
}

void ConfirmScreenservice::create(const QString &newPin, const QString &tag)
{
    this->newPin = newPin;
    this->tag = tag;
    notifyListeners();
}

void ConfirmScreenservice::setEnteredPin(const QString &typed)
{
    enteredPin = typed;
    notifyListeners();
}

void ConfirmScreenservice::next()
{
    if (enteredPin != newPin) {
        UiBridge::showToast(QStringLiteral("Pin Not Matched!"));
    } else if (!storeAndEnable(newPin)) {
        UiBridge::showToast(kNotSaved);
    } else {
        UiBridge::showToast(QStringLiteral("Pin Enabled"));
        if (ParentClass::showHomeScreen)
            ParentClass::showHomeScreen();
    }
    notifyListeners();
}
