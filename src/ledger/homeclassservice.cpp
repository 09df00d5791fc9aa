// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "businessreportservice.h"
#include "ledgerlistmodel.h"
#include "partylistmodel.h"
#include "partyreportservice.h"

#include <reportperiodservice.h>

// Creates the section's list models and report services as its children, so they are destroyed
// with it, and switches panes: paneFlagsAfter derives the new flags from the old, then
// notifyListeners tells the listeners.
HomeClassService::HomeClassService(QObject *parent)
    : Notifier(parent)
    , m_businessReport(new BusinessReportService(this))
    , m_partyListModel(new PartyListModel(this))
    , m_ledgerListModel(new LedgerListModel(this))
    , m_partyReport(new PartyReportService(this))
{
    connect(pickerSearch, &PartySearch::picked, this, [this](const ContactsModels &row) {
        UserSelected(row.name, row.id, row.fbId, row.phone);
    });
}

HomeClassService::~HomeClassService() = default;

void HomeClassService::applyPane(PaneOp op)
{
    flags = paneFlagsAfter(flags, op);
    notifyListeners();
}

void HomeClassService::showBusinessReport()
{
    // Sets the flags itself instead of through applyPane, so get() runs between the change and the
    // single notice.
    flags = paneFlagsAfter(flags, PaneOp::ShowBusinessReport);
    businessReport().get();
    notifyListeners();
}

void HomeClassService::closeBusinessReport()
{
    applyPane(PaneOp::CloseBusinessReport);
}
