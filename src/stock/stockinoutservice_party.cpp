// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The party picker of the stock entry form.
#include "stockinoutservice.h"

// The context is not kept here: it goes out with the signal, and the receiver hands a choice back
// through UserSelected().
void StockInOutService::partyDialog(QPointer<QObject> context)
{
    // Every opening starts from the whole list.
    partySearch->clear();
    partySearch->open();
    emit partyDialogRequested(context);
}

void StockInOutService::clearSearch()
{
    partySearch->clear();
}

void StockInOutService::filterSearchResults(const QString &text)
{
    partySearch->filter(text);
}

void StockInOutService::AddClick()
{
    partySearch->addNew();
}

bool StockInOutService::continueNewParty()
{
    return partySearch->continueNewParty();
}

// An empty partyId means a name typed in the picker: isNewParty then tells the save to insert the
// client row and fill in both ids. The parameter hides the member of that name, hence this->. The
// fields are set before the close signal, so a slot that reads them finds the new party.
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
