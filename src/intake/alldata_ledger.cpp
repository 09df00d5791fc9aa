// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of ledger entries: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::checkTransSocket(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveTransaction(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
