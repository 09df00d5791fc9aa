// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The splash's service: it holds nothing yet and is provided for the screens
// that will look it up.
class SplashProvider : public QObject
{
    Q_OBJECT

public:
    explicit SplashProvider(QObject *parent = nullptr);

signals:
    void changed();
};
