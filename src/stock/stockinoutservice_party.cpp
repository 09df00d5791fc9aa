// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The party picker of the stock entry form.
#include "stockinoutservice.h"

#include <commonservice.h>
#include <uibridge.h>
#include <validation.h>

void StockInOutService::partyDialog(QPointer<QObject> context)
{
    showClearSearch = false;
    addPartyMode = false;
    clearSearch();
    // Every opening starts from Pakistan, whatever an earlier dialog chose.
    CommonService().setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
    notifyListeners();
    emit partyDialogRequested(context);
}

void StockInOutService::clearSearch()
{
    filteredParties = partyList;
    showClearSearch = false;
    partySearchController.clear();
    notifyListeners();
}

void StockInOutService::filterSearchResults(const QString &text)
{
    partySearchController = text;
    if (text.isEmpty()) {
        // The clear button stays as it was.
        filteredParties = partyList;
    } else {
        showClearSearch = true;
        filteredParties = ContactsModels::matching(partyList, text);
    }
    notifyListeners();
}

void StockInOutService::AddClick()
{
    addPartyMode = true;
    notifyListeners();
}

bool StockInOutService::continueNewParty()
{
    const std::optional<Validation::TypedParty> party = Validation::typedParty(
        partySearchController, newPartyPhoneController, CommonService::dialCodeGlobal);
    if (!party)
        return false;
    UserSelected(party->name, QString(), QString(), party->phone);
    return true;
}

void StockInOutService::UserSelected(const QString &name, const QString &partyId,
                                     const QString &partyFbId, const QString &phone,
                                     QPointer<QObject> context)
{
    Q_UNUSED(context)
    this->partyId = partyId;
    this->partyFbId = partyFbId;
    partyPhone = phone;
    isNewParty = partyId.isEmpty();
    partyName = name;
    partyFieldText = name;
    emit partyDialogCloseRequested();
    notifyListeners();
}
