// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "forgotservice.h"

ForgotService::ForgotService(QObject *parent)
    : QObject(parent)
{
}
