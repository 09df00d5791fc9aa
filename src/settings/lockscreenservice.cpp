// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lockscreenservice.h"

LockScreenservice::LockScreenservice(QObject *parent)
    : QObject(parent)
{
}
