// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <session.h>
#include <sqlhelper.h>
#include <textform.h>

// Keeps the entry form's link to a counter party: the two toggles, the chosen party and the flags
// that say what the entry is linked to. A press on the second toggle opens a picker for parties or
// banks, and UserSelected writes the choice into the form; a press on a toggle already on takes
// the link away. The search field's calls are passed on to pickerSearch, whose lists are loaded
// once per business.
void HomeClassService::seletedInout(int index, QPointer<QObject> context)
{
    if (index == 1 && !form.counterToggles[1]) {
        partyDialog2(context);
        return;
    }
    seletedCash(index, context);
}

/*!
    The Cash / Party (or Bank) toggles. Cash flips the cash link and drops a
    chosen party; the second button opens the picker, or drops the chosen
    party when it is already pressed in.
*/
void HomeClassService::seletedCash(int index, QPointer<QObject> context)
{
    if (index == 0) {
        // Read before the toggles are rewritten, since it decides between switching cash off and
        // on.
        const bool wasOn = form.counterToggles[0];
        form.cashLinked = !form.cashLinked;
        form.partyLinked = false;
        form.counterBoxVisible = false;
        // An earlier counter party is on record, so the form notes that its link was given up;
        // UserSelected takes this back when a party is chosen.
        if (TextForm::isSet(form.previousCounterPartyId))
            form.counterLinkDropped = true;
        if (wasOn) {
            form.counterToggles = {false, false};
            clearparty();
        } else {
            form.counterToggles = {true, false};
            form.counterPartyId.clear();
            form.counterPartyFbId.clear();
            form.counterPickedFbId.clear();
            form.counterLabel.clear();
            form.counterPartyName.clear();
        }
    } else if (form.counterToggles[1]) {
        clearparty();
        form.counterToggles = {false, false};
    } else {
        // Nothing in the form changes until a party is picked, so listeners aren't told here;
        // closing the picker without a choice leaves the toggles as they were.
        partyDialog(context);
        return;
    }
    notifyListeners();
}

// Clears the chosen party and both toggles, but leaves cashLinked and partyLinked alone. Callers
// that want a toggle on must set it afterwards.
void HomeClassService::clearparty()
{
    form.counterPartyId.clear();
    form.counterPartyFbId.clear();
    form.counterPickedFbId.clear();
    form.counterLabel.clear();
    form.counterPartyName.clear();
    if (TextForm::isSet(form.previousCounterPartyId))
        form.counterLinkDropped = true;
    form.counterToggles = {false, false};
    form.counterBoxVisible = false;
    notifyListeners();
}

void HomeClassService::reloadPickListsIfStale()
{
    // The lists are read again only when the business differs from the one they were loaded for,
    // so reopening the picker costs no query.
    if (form.pickListBusinessId == Session::businessId)
        return;
    form.pickListBusinessId = Session::businessId;
    pickerSearch->setParties(SQLHelper::getAllPartiesAndBanks(Session::businessId),
                             PartySearch::Shown::Matching);
}

void HomeClassService::partyDialog2(QPointer<QObject> context)
{
    openPicker(PickerKind::Bank, context);
}

void HomeClassService::partyDialog(QPointer<QObject> context)
{
    openPicker(PickerKind::Party, context);
}

void HomeClassService::openPicker(PickerKind kind, QPointer<QObject> context)
{
    // The lists must belong to the current business before the search opens and the view is asked
    // to show the picker.
    reloadPickListsIfStale();
    pickerSearch->open();
    emit pickerRequested(kind, context);
}

// Party and cash exclude each other, so choosing a party sets the second toggle and switches cash
// off in the same step.
void HomeClassService::UserSelected(const QString &name, const QString &id, const QString &fbId,
                                    const QString &phone)
{
    form.counterToggles = {false, true};
    form.counterPickedFbId = fbId;
    form.counterPartyId = id;
    form.counterPartyFbId = fbId;
    form.partyLinked = true;
    form.cashLinked = false;
    form.counterPartyPhone = phone;
    // A party without an id has no record yet, which marks it as new.
    form.counterPartyIsNew = id.isEmpty();
    form.counterLinkDropped = false;
    form.counterLabel = name;
    form.counterPartyName = name;
    form.counterBoxVisible = true;
    notifyListeners();
}

void HomeClassService::filterSearchResultsParty(const QString &text)
{
    pickerSearch->filter(text);
}

void HomeClassService::filterSearchResultsParty2(const QString &text)
{
    filterSearchResultsParty(text);
}

void HomeClassService::clearPickerSearch()
{
    pickerSearch->clear();
}

void HomeClassService::AddClick()
{
    pickerSearch->addNew();
}

void HomeClassService::setPickerPhone(const QString &text)
{
    pickerSearch->setPhone(text);
}

// The result comes from pickerSearch unchanged, so the caller learns from it whether to go on.
bool HomeClassService::continueNewParty()
{
    return pickerSearch->continueNewParty();
}
