// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlistmodel.h"
#include "partylistmodel.h"
#include "partyreportmodel.h"

#include <reportperiodservice.h>

HomeClassService::HomeClassService(QObject *parent)
    : Notifier(parent)
    , m_partyListModel(new PartyListModel(this))
    , m_ledgerListModel(new LedgerListModel(this))
    , m_partyReportModel(new PartyReportModel(this))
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
