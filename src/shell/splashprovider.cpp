// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "splashprovider.h"

SplashProvider::SplashProvider(QObject *parent)
    : Notifier(parent)
{
}
