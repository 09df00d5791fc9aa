// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "businessreportservice.h"

#include <uibridge.h>

void HomeClassService::CustomerTransRepot()
{
    // The statement opens over the report once its inputs are taken; the
    // progress shown while they are read goes after it is open.
    if (businessReport().takeStatement()) {
        showBusinesReport();
        UiBridge::hideProgress();
    }
    businessReport().notifyListeners();
    notifyListeners();
}

void HomeClassService::showBusinesReport()
{
    applyPane(PaneOp::ShowBusinesReport);
}

void HomeClassService::cancelBusinesReport()
{
    applyPane(PaneOp::CancelBusinesReport);
}

void HomeClassService::closePartiesPdf()
{
    applyPane(PaneOp::ClosePartiesPdf);
}
