// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Cash or credit, and the "Select Party" dialog.
#include "billinoutservice.h"

#include <commonservice.h>
#include <uibridge.h>
#include <validation.h>

namespace {

// A bill loaded with a party loses it.
void markPartyDropped(BillInOutService &service)
{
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

void BillInOutService::seletedCash(int index, QPointer<QObject> context)
{
    auto &[cash, credit] = cashCredit;
    if (index == 0) {
        if (cash) {
            cash = credit = false;
            isCash = isCredit = showParty = false;
            clearparty();
            return;
        }
        cash = true;
        credit = false;
        isCash = true;
        isCredit = false;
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
    addingParty = false;
    searching = false;
    CommonService().setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
    notifyListeners();
    emit partyDialogRequested(context);
}

void BillInOutService::filterSearchResults(const QString &text)
{
    searchController = text;
    if (text.isEmpty()) {
        shownParties = allParties;
    } else {
        searching = true;
        shownParties = ContactsModels::matching(allParties, text);
    }
    notifyListeners();
}

void BillInOutService::clearSearch()
{
    shownParties = allParties;
    searching = false;
    searchController.clear();
    UiBridge::releaseFocus();
    notifyListeners();
}

void BillInOutService::AddClick()
{
    addingParty = true;
    notifyListeners();
}

bool BillInOutService::continueNewParty()
{
    const std::optional<Validation::TypedParty> party =
        Validation::typedParty(searchController, mobileController, CommonService::dialCodeGlobal);
    if (!party)
        return false;
    UserSelected(party->name, QString(), QString(), party->phone);
    return true;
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
