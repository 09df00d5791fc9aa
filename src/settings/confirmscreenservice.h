// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QString>

class ConfirmScreenservice : public QObject
{
    Q_OBJECT

public:
    explicit ConfirmScreenservice(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
