// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>
#include <QString>

// The new PIN's first entry. Four digits move on to the confirmation.
class LockScreenservice : public Notifier
{
    Q_OBJECT

public:
    explicit LockScreenservice(QObject *parent = nullptr);

    // The digits typed so far; never shown or logged.
    QString enteredPin;
    // A box of the PIN changed: the digits so far, then one notice.
    void setEnteredPin(const QString &typed);
    QString tag;

    void create(const QString &tag);
    void next();

signals:
    // The screen replaces itself by the confirmation of `newPin`.
    void confirmRequested(const QString &newPin, const QString &tag);
};
