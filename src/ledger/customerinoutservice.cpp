// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerinoutservice.h"

CustomerInOutService::CustomerInOutService(QObject *parent)
    : Notifier(parent)
{
}

