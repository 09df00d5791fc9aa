// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partysearch.h"

#include "commonservice.h"

#include <notifier.h>
#include <uibridge.h>
#include <validation.h>

// Fields holds references, so the variables behind them must outlive this object; the owner, being
// its parent, deletes it. Connecting here puts the owner's listeners ahead of slots connected
// later, such as the dialog's rebuild().
PartySearch::PartySearch(Fields fields, Rules rules, Notifier *owner)
    : QObject(owner)
    , m_fields(fields)
    , m_rules(rules)
{
    connect(this, &PartySearch::changed, owner, &Notifier::notifyListeners);
}

void PartySearch::open()
{
    m_fields.clearVisible = false;
    m_fields.adding = false;
    CommonService().setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
    emit changed();
}

// Emits nothing: an open picker shows the new rows only at the next changed(). With Shown::All a
// name still in the query is not applied.
void PartySearch::setParties(const QList<ContactsModels> &parties, Shown shown)
{
    m_fields.all = parties;
    m_fields.shown = shown == Shown::All || m_fields.query.isEmpty()
                         ? parties
                         : ContactsModels::matching(parties, m_fields.query);
}

void PartySearch::filter(const QString &text)
{
    m_fields.query = text;
    if (text.isEmpty()) {
        m_fields.shown = m_fields.all;
    } else {
        // Stays set when the text is deleted by hand; only clear() and open() reset it.
        m_fields.clearVisible = true;
        m_fields.shown = ContactsModels::matching(m_fields.all, text);
    }
    emit changed();
}

void PartySearch::clear()
{
    m_fields.query.clear();
    m_fields.shown = m_fields.all;
    m_fields.clearVisible = false;
    if (m_rules.clearReleasesFocus)
        UiBridge::releaseFocus();
    emit changed();
}

void PartySearch::addNew()
{
    m_fields.adding = true;
    emit changed();
}

void PartySearch::setPhone(const QString &text)
{
    m_fields.phone = text;
}

bool PartySearch::continueNewParty()
{
    const std::optional<Validation::TypedParty> party =
        Validation::typedParty(m_fields.query, m_fields.phone, CommonService::dialCodeGlobal);
    if (!party)
        return false;
    // Only name and phone are filled in. The row then leaves through pick(), so receivers handle
    // typed and listed parties through one signal.
    ContactsModels row;
    row.name = party->name;
    row.phone = party->phone;
    pick(row);
    return true;
}

void PartySearch::pick(const ContactsModels &row)
{
    emit picked(row);
}
