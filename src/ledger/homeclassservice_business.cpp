// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

void HomeClassService::showbusiness()
{
    applyPane(PaneOp::Showbusiness);
}

void HomeClassService::showAddB()
{
    applyPane(PaneOp::ShowAddB);
}

void HomeClassService::cancleBusines()
{
    applyPane(PaneOp::CancleBusines);
}
