// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>
#include <QString>

// The new PIN typed a second time. A match stores the PIN and turns the lock
// on, and only once both are stored does the home window open.
class ConfirmScreenservice : public Notifier
{
    Q_OBJECT

public:
    explicit ConfirmScreenservice(QObject *parent = nullptr);
    ~ConfirmScreenservice() override;

    QString tag;
    // The confirmation typed so far and the PIN of the screen before; never
    // shown or logged.
    QString enteredPin;
    // A box of the PIN changed: the digits so far, then one notice.
    void setEnteredPin(const QString &typed);
    QString newPin;

    static inline const QString kNotSaved =
        QStringLiteral("The PIN could not be saved. Please try again.");

    void create(const QString &newPin, const QString &tag);
    void next();
};
