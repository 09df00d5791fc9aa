// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofileservice.h"

CustomerProfileService::CustomerProfileService(QObject *parent)
    : QObject(parent)
{
}
