// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffhomeservice.h"
#include "stafflog.h"

#include <QDebug>

QCoro::Task<> StaffHomeService::getStaffPaginatedByBusinessId()
{
    // The book's pages are not fetched yet: the board stays empty.
    qCInfo(lcStaff) << "staff book: the first download is not built yet";
    loading = false;
    notifyListeners();
    co_return;
}
