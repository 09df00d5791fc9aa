// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashpartydialog.h"

#include "cashreportservice.h"

#include <picklistmodel.h>
#include <s.h>

namespace {

constexpr int s_cardWidth = 600;
constexpr int s_edge = 40;

} // namespace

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

QRect CashPartyDialog::cardGeometry() const
{
    const int width = qMin(s_cardWidth, this->width() - 2 * 16);
    const int height = qMax(240, this->height() - 2 * s_edge);
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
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
