// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "counterpartydialog.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <s.h>

namespace {

// Puts the party and bank pickers on PartyPickerDialog, with the kind chosen at construction
// deciding the title, the object name and which service filter runs. A keystroke only marks a
// filter as pending and posts a zero timer; runFilter() then reads the search field, so it works
// on the latest text. Continue runs a pending filter before the base class acts. The service is
// held weakly, and without it filtering and the icon step do nothing.
constexpr int s_cardWidth = 480;

} // namespace

CounterPartyDialog::CounterPartyDialog(QWidget *window, HomeClassService *service,
                                       HomeClassService::PickerKind kind)
    : PartyPickerDialog(
        window, service ? service->pickerSearch : nullptr,
        kind == HomeClassService::PickerKind::Party ? S::of().selectParty() : S::of().select_bank(),
        kind == HomeClassService::PickerKind::Party, kind == HomeClassService::PickerKind::Bank)
    , m_service(service)
    , m_kind(kind)
{
    setObjectName(kind == HomeClassService::PickerKind::Party ? QStringLiteral("partyPicker")
                                                              : QStringLiteral("bankPicker"));
    // The clear icon drops a filter still to run.
    if (QToolButton *clear = findChild<QToolButton *>(QStringLiteral("pickerSearchClear")))
        connect(clear, &QToolButton::clicked, this, [this] { m_filterPending = false; });
}

QRect CounterPartyDialog::cardGeometry() const
{
    // The card keeps 30 pixels free above and below but never gets lower than 240: a window 800
    // high gives 740, one 280 high gives 240.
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
    // The timer cannot be recalled, so the flag is tested again here: the clear icon or
    // continueClicked() may have settled this filter before the timer fires.
    if (!m_filterPending || !m_service)
        return;
    m_filterPending = false;
    ++m_filterRuns;
    if (m_kind == HomeClassService::PickerKind::Party)
        m_service->filterSearchResultsParty2(searchField()->text());
    else
        m_service->filterSearchResultsParty(searchField()->text());
}

void CounterPartyDialog::rowPicked(const ContactsModels &row)
{
    if (m_service && m_kind == HomeClassService::PickerKind::Bank)
        m_service->setFormBankIcon(row.bankIcon);
    PartyPickerDialog::rowPicked(row);
}

void CounterPartyDialog::continueClicked()
{
    // The name typed last counts, even within the turn of its keystroke.
    if (m_filterPending)
        runFilter();
    PartyPickerDialog::continueClicked();
}
