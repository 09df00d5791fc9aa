// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlockservice.h"

QCoro::Task<> EnterLockService::airtimeLogin()
{
    co_return;
}
