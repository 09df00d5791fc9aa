// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of businesses: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::feedBusinesses(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveBusines(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
