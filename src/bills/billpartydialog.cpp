// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billpartydialog.h"

#include "billinoutservice.h"

#include <picklistmodel.h>
#include <s.h>

// Sets up the shared party picker over the service's party search, or over none when the service
// is null, and accepts the dialog as soon as the service asks for it to close.
BillPartyDialog::BillPartyDialog(QWidget *window, BillInOutService *service)
    : PartyPickerDialog(window, service ? service->partySearch : nullptr, S::of().selectParty(),
                        true, false)
{
    setObjectName(QStringLiteral("billPartyDialog"));
    model()->setTitlesByName(true);
    if (service)
        connect(service, &BillInOutService::partyDialogCloseRequested, this,
                &BillPartyDialog::accept);
}
