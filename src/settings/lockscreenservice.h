// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QString>

class LockScreenservice : public QObject
{
    Q_OBJECT

public:
    explicit LockScreenservice(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
