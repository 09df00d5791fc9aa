// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of entry photos: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::transAPI(QJsonValue payload)
{
    Q_UNUSED(payload);
    co_return;
}

QCoro::Task<> ParentClass::cashImagesSocket(QJsonValue payload)
{
    Q_UNUSED(payload);
    co_return;
}

QCoro::Task<> ParentClass::socketStockImageData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> ParentClass::socketInvoiceImageData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
