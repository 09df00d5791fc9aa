// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merge of invoices; the bill book's reload message comes from the
// invoice photos, not from here.
#include "intakeroads.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QScopeGuard>

QCoro::Task<> ParentClass::socketInvoiceData(QJsonArray records)
{
    const auto release = qScopeGuard([] { ParentClass::invoiceGuard = false; });
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    IntakeRoads::logPage("invoices", context.road, SQLHelper::mergeInvoices(records, context));
    co_return;
}
