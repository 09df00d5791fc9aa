// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

// The splash's service: it holds nothing yet and is provided for the screens
// that will look it up.
class SplashProvider : public Notifier
{
    Q_OBJECT

public:
    explicit SplashProvider(QObject *parent = nullptr);
};
