// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lockscreenservice.h"

// Keeps the digits of a first PIN entry with a tag, and hands both on at exactly four digits.
LockScreenservice::LockScreenservice(QObject *parent)
    : Notifier(parent)
{
}

void LockScreenservice::create(const QString &tag)
{
    this->tag = tag;
    notifyListeners();
}

void LockScreenservice::setEnteredPin(const QString &typed)
{
    enteredPin = typed;
    notifyListeners();
}

void LockScreenservice::next()
{
    // At any other length only the notice goes out.
    if (enteredPin.size() == 4)
        emit confirmRequested(enteredPin, tag);
    notifyListeners();
}
