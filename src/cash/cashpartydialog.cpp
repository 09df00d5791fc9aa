// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashpartydialog.h"

#include "cashreportservice.h"

#include <picklistmodel.h>
#include <s.h>

CashPartyDialog::CashPartyDialog(QWidget *window, CashReportService *service)
    : PartyPickerDialog(window, S::of().selectParty(), true, false)
    , m_service(service)
{
    setObjectName(QStringLiteral("cashPartyDialog"));
    model()->setTitlesByName(true);
    if (m_service) {
        setSearchText(m_service->partySearchController);
        setMobileText(m_service->partyPhoneController);
    }
    rebuild();
}

void CashPartyDialog::rebuild()
{
    if (m_service)
        showState(m_service->partySearchActive, m_service->addPartyMode, m_service->shownParties);
}

void CashPartyDialog::searchEdited(const QString &text)
{
    if (!m_service)
        return;
    m_service->filterSearchResults(text);
    rebuild();
}

void CashPartyDialog::mobileEdited(const QString &text)
{
    if (m_service)
        m_service->setPartyPhone(text);
}

void CashPartyDialog::clearClicked()
{
    if (!m_service)
        return;
    m_service->clearSearch();
    rebuild();
}

void CashPartyDialog::addNewClicked()
{
    if (!m_service)
        return;
    m_service->AddClick();
    rebuild();
}

void CashPartyDialog::continueClicked()
{
    if (m_service && m_service->continueNewParty())
        accept();
}

void CashPartyDialog::rowPicked(const ContactsModels &row)
{
    if (!m_service)
        return;
    m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
    accept();
}
