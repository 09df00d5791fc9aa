// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The party report's and its statement's panes, opened and closed by the
// section; the report itself is PartyReportService.
#include "homeclassservice.h"
#include "partyreportservice.h"

#include <uibridge.h>

void HomeClassService::showCustomerReport()
{
    applyPane(PaneOp::ShowCustomerReport);
    partyReport().partyType = selectedPartyType;
    partyReport().getData(selectedPartyId, selectedPartyPhone, name);
    notifyListeners();
}

void HomeClassService::cancelCustomerReport()
{
    applyPane(PaneOp::CancelCustomerReport);
}

QCoro::Task<> HomeClassService::cReport_generateExampleDocument()
{
    if (!partyReport().takeStatement())
        co_return;
    applyPane(PaneOp::CReportGenerateExampleDocument);
    UiBridge::hideProgress();
    notifyListeners();
}

void HomeClassService::cancelCustomerTranReportPdf()
{
    applyPane(PaneOp::CancelCustomerTranReportPdf);
}

