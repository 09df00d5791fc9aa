// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

void HomeClassService::showLedger(const CommonModel &row)
{
    selectedPartyId = row.id;
    name = row.name;
    applyPane(PaneOp::ShowLedger);
}

QCoro::Task<> HomeClassService::getData(QString partyId, QPointer<QObject>)
{
    ledgerPartyId = partyId;
    co_return;
}
