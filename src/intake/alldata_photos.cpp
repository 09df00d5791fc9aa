// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of entry photos: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::transAPIImages(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::cashImagesSocket(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::socketStockImageData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::socketInvoiceImageData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
