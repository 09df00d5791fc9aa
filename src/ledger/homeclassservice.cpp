// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

HomeClassService::HomeClassService(QObject *parent)
    : QObject(parent)
{
}

