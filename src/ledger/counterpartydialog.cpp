// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "counterpartydialog.h"

#include <QLineEdit>
#include <QTimer>

#include <s.h>

namespace {

constexpr int s_cardWidth = 480;

} // namespace

CounterPartyDialog::CounterPartyDialog(QWidget *window, HomeClassService *service,
                                       HomeClassService::PickerKind kind)
    : PartyPickerDialog(window,
                        kind == HomeClassService::PickerKind::Party ? S::of().selectParty()
                                                                    : S::of().select_bank(),
                        kind == HomeClassService::PickerKind::Party,
                        kind == HomeClassService::PickerKind::Bank)
    , m_service(service)
    , m_kind(kind)
{
    setObjectName(kind == HomeClassService::PickerKind::Party ? QStringLiteral("partyPicker")
                                                              : QStringLiteral("bankPicker"));
    if (m_service) {
        setSearchText(m_service->partyList.addPartyNameController);
        setMobileText(m_service->partyList.addPartyPhoneController);
    }
    rebuild();
}

QRect CounterPartyDialog::cardGeometry() const
{
    const int height = qMax(240, this->height() - 60);
    return QRect((width() - s_cardWidth) / 2, (this->height() - height) / 2, s_cardWidth, height);
}

// Keystrokes of one event-loop turn give one filter run.
void CounterPartyDialog::searchEdited(const QString &)
{
    if (m_filterPending)
        return;
    m_filterPending = true;
    QTimer::singleShot(0, this, &CounterPartyDialog::runFilter);
}

void CounterPartyDialog::runFilter()
{
    if (!m_filterPending || !m_service)
        return;
    m_filterPending = false;
    ++m_filterRuns;
    if (m_kind == HomeClassService::PickerKind::Party)
        m_service->filterSearchResultsParty2(searchField()->text());
    else
        m_service->filterSearchResultsParty(searchField()->text());
    rebuild();
}

void CounterPartyDialog::mobileEdited(const QString &text)
{
    if (m_service)
        m_service->setPickerPhone(text);
}

void CounterPartyDialog::clearClicked()
{
    if (!m_service)
        return;
    m_filterPending = false;
    m_service->clearPickerSearch();
    rebuild();
}

void CounterPartyDialog::rebuild()
{
    if (!m_service)
        return;
    const EntryFormState &form = m_service->form;
    showState(m_service->partyList.searchClearVisible,
              form.pickerAddMode && m_kind == HomeClassService::PickerKind::Party, form.pickList);
}

void CounterPartyDialog::rowPicked(const ContactsModels &row)
{
    if (!m_service)
        return;
    if (m_kind == HomeClassService::PickerKind::Bank)
        m_service->setFormBankIcon(row.bankIcon);
    m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
    accept();
}

void CounterPartyDialog::addNewClicked()
{
    if (!m_service)
        return;
    m_service->AddClick();
    rebuild();
}

void CounterPartyDialog::continueClicked()
{
    if (!m_service)
        return;
    // The name typed last counts, even within the turn of its keystroke.
    if (m_filterPending)
        runFilter();
    if (m_service->continueNewParty())
        accept();
}
