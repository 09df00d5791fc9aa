// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of cash entries: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::checkCashSocket(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveCashRegister(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
