// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "confirmscreenservice.h"

ConfirmScreenservice::ConfirmScreenservice(QObject *parent)
    : QObject(parent)
{
}
