// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billpartydialog.h"

#include "billinoutservice.h"

#include <picklistmodel.h>
#include <s.h>

BillPartyDialog::BillPartyDialog(QWidget *window, BillInOutService *service)
    : PartyPickerDialog(window, S::of().selectParty(), true, false)
    , m_service(service)
{
    setObjectName(QStringLiteral("billPartyDialog"));
    model()->setTitlesByName(true);
    if (m_service) {
        setSearchText(m_service->searchController);
        setMobileText(m_service->mobileController);
        connect(m_service, &BillInOutService::partyDialogCloseRequested, this,
                &BillPartyDialog::accept);
    }
    rebuild();
}

void BillPartyDialog::rebuild()
{
    if (m_service)
        showState(m_service->searching, m_service->addingParty, m_service->shownParties);
}

void BillPartyDialog::searchEdited(const QString &text)
{
    if (!m_service)
        return;
    m_service->filterSearchResults(text);
    rebuild();
}

void BillPartyDialog::mobileEdited(const QString &text)
{
    if (m_service)
        m_service->setMobile(text);
}

void BillPartyDialog::clearClicked()
{
    if (!m_service)
        return;
    m_service->clearSearch();
    rebuild();
}

void BillPartyDialog::addNewClicked()
{
    if (!m_service)
        return;
    m_service->AddClick();
    rebuild();
}

void BillPartyDialog::continueClicked()
{
    // A taken party closes the dialog through the service.
    if (m_service)
        m_service->continueNewParty();
}

void BillPartyDialog::rowPicked(const ContactsModels &row)
{
    if (m_service)
        m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
}
