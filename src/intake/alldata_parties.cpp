// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of parties: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::checkClientSocket(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveClients(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
