// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The business profile's state and saves; lives as long as its screen.
class BusinessProvider : public QObject
{
    Q_OBJECT

public:
    explicit BusinessProvider(QObject *parent = nullptr);

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};
