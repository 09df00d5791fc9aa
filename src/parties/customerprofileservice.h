// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The bank account profile's state and saves; lives as long as its pane.
class CustomerProfileService : public QObject
{
    Q_OBJECT

public:
    explicit CustomerProfileService(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
