// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merge of cash entries: no guard, no bus message (the cash book
// reads its rows again when it next loads).
#include "intakeroads.h"

#include <parentclass.h>
#include <sqlhelper.h>

QCoro::Task<> ParentClass::checkCashSocket(QJsonValue payload)
{
    const auto records = IntakeRoads::recordsOf(payload, "CashRegister");
    if (!records)
        co_return;
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    IntakeRoads::logPage("cash entries", context.road, SQLHelper::mergeCashEntries(*records, context));
}
