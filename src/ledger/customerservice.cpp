// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerservice.h"

CustomerService::CustomerService(QObject *parent)
    : Notifier(parent)
{
}

