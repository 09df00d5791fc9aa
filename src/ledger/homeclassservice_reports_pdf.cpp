// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "ledgerlog.h"

void HomeClassService::showBusinesReport()
{
    applyPane(PaneOp::ShowBusinesReport);
}

void HomeClassService::cancelBusinesReport()
{
    applyPane(PaneOp::CancelBusinesReport);
}
