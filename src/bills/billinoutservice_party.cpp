// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Cash or credit, and the "Select Party" dialog.
#include "billinoutservice.h"

namespace {

// A bill loaded with a party loses it.
void markPartyDropped(BillInOutService &service)
{
    // Both an empty id and the text "null" count as no party, so a bill that was loaded without
    // one never sets partyChanged, however often its party is dropped.
    if (!service.originalPartyId.isEmpty() && service.originalPartyId != QLatin1String("null"))
        service.partyChanged = true;
}

// The chosen party's fields, without touching the switches.
void dropParty(BillInOutService &service)
{
    service.partyId.clear();
    service.partyFbId.clear();
    service.partyPath.clear();
    service.partyName.clear();
    service.partyLabel.clear();
    service.partyPhone.clear();
    service.isNewParty = false;
    service.showParty = false;
    markPartyDropped(service);
}

} // namespace

// The two names are references into cashCredit, so assigning to them changes the member. Index 0
// is the cash switch, any other index the credit switch.
void BillInOutService::seletedCash(int index, QPointer<QObject> context)
{
    auto &[cash, credit] = cashCredit;
    if (index == 0) {
        if (cash) {
            cash = credit = false;
            isCash = isCredit = showParty = false;
            // clearparty already notifies the listeners, so this branch returns before the call at
            // the end.
            clearparty();
            return;
        }
        cash = true;
        credit = false;
        isCash = true;
        isCredit = false;
        // dropParty is used here and not clearparty, because clearparty would put out the cash
        // switch that has just been set.
        dropParty(*this);
    } else if (credit) {
        clearparty();
        cash = credit = false;
    } else {
        // The switches move only once a party is taken.
        partyDialog(context);
        return;
    }
    notifyListeners();
}

void BillInOutService::partyDialog(QPointer<QObject> context)
{
    // The search is opened before the signal, so a directly connected slot finds it ready.
    partySearch->open();
    emit partyDialogRequested(context);
}

void BillInOutService::filterSearchResults(const QString &text)
{
    partySearch->filter(text);
}

void BillInOutService::clearSearch()
{
    partySearch->clear();
}

void BillInOutService::AddClick()
{
    partySearch->addNew();
}

bool BillInOutService::continueNewParty()
{
    return partySearch->continueNewParty();
}

void BillInOutService::UserSelected(const QString &name, const QString &id, const QString &fbId,
                                    const QString &phone, QPointer<QObject> context)
{
    Q_UNUSED(context)
    cashCredit = {false, true};
    isCredit = true;
    isCash = false;
    partyId = id;
    partyFbId = fbId;
    partyPath = fbId;
    partyPhone = phone;
    partyName = name;
    partyLabel = name;
    showParty = true;
    partyChanged = false;
    // An empty id marks a party typed by hand, which has no row yet; the save inserts it when this
    // flag is set.
    isNewParty = id.isEmpty();
    emit partyDialogCloseRequested();
    notifyListeners();
}

void BillInOutService::clearparty()
{
    dropParty(*this);
    cashCredit = {false, false};
    notifyListeners();
}
