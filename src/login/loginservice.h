// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The login screen's state and the first download after login.
class LoginService : public QObject
{
    Q_OBJECT

public:
    explicit LoginService(QObject *parent = nullptr);

    // What a logout leaves on this device: empty local tables and an empty
    // preference store. The caller then shows the splash again.
    static void clearDeviceSession();

signals:
    void changed();
};
