// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <commonservice.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>
#include <validation.h>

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
        const bool wasOn = form.counterToggles[0];
        form.cashLinked = !form.cashLinked;
        form.partyLinked = false;
        form.counterBoxVisible = false;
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
        partyDialog(context);
        return;
    }
    notifyListeners();
}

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
    if (form.pickListBusinessId == Session::businessId)
        return;
    form.pickListBusinessId = Session::businessId;
    form.allPickParties = SQLHelper::getAllPartiesAndBanks(Session::businessId);
    const QString search = partyList.addPartyNameController;
    form.pickList = search.isEmpty() ? form.allPickParties : ContactsModels::matching(form.allPickParties, search);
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
    partyList.searchClearVisible = false;
    form.pickerAddMode = false;
    CommonService().setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
    reloadPickListsIfStale();
    notifyListeners();
    emit pickerRequested(kind, context);
}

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
    form.counterPartyIsNew = id.isEmpty();
    form.counterLinkDropped = false;
    form.counterLabel = name;
    form.counterPartyName = name;
    form.counterBoxVisible = true;
    notifyListeners();
}

void HomeClassService::filterSearchResultsParty(const QString &text)
{
    partyList.addPartyNameController = text;
    if (text.isEmpty()) {
        form.pickList = form.allPickParties;
    } else {
        partyList.searchClearVisible = true;
        form.pickList = ContactsModels::matching(form.allPickParties, text);
    }
    notifyListeners();
}

void HomeClassService::filterSearchResultsParty2(const QString &text)
{
    filterSearchResultsParty(text);
}

void HomeClassService::clearPickerSearch()
{
    partyList.addPartyNameController.clear();
    form.pickList = form.allPickParties;
    partyList.searchClearVisible = false;
    UiBridge::releaseFocus();
    notifyListeners();
}

void HomeClassService::AddClick()
{
    form.pickerAddMode = true;
    notifyListeners();
}

void HomeClassService::setPickerPhone(const QString &text)
{
    partyList.addPartyPhoneController = text;
}

bool HomeClassService::continueNewParty()
{
    const std::optional<Validation::TypedParty> party =
        Validation::typedParty(partyList.addPartyNameController, partyList.addPartyPhoneController, CommonService::dialCodeGlobal);
    if (!party)
        return false;
    UserSelected(party->name, QString(), QString(), party->phone);
    return true;
}
