// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashpartydialog.h"

#include "cashreportservice.h"

#include <picklistmodel.h>
#include <s.h>

// Builds the party picker over the service's partySearch, or over a null search without a service,
// and has its model title rows by name.
CashPartyDialog::CashPartyDialog(QWidget *window, CashReportService *service)
    : PartyPickerDialog(window, service ? service->partySearch : nullptr, S::of().selectParty(),
                        true, false)
{
    setObjectName(QStringLiteral("cashPartyDialog"));
    model()->setTitlesByName(true);
}
