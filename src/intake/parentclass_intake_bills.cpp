// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of invoices: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::socketInvoiceData(QJsonArray records)
{
    Q_UNUSED(records);
    invoiceGuard = false;
    co_return;
}
