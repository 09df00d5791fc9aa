// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The forgot-PIN screen's requests: a new code by SMS or voice call, and the
// verification of the typed code.
class ForgotService : public QObject
{
    Q_OBJECT

public:
    explicit ForgotService(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

signals:
    void changed();
    // A verified code: the screen gives way to the new-PIN screen.
    void verified();
};
