// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of invoices: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::socketInvoiceData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::saveInvoices(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
