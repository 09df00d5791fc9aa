// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"

QCoro::Task<bool> MoreService::logoutChecks()
{
    co_return false;
}

QCoro::Task<> MoreService::logout()
{
    co_return;
}
