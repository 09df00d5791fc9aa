// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <contactsmodels.h>

#include <QList>

// The entry form: amount and calculator, details, bill number, date and time, the counter-party choice.
struct EntryFormState
{
    // The pick lists of the counter-party pickers; getBanks fills both.
    QList<ContactsModels> pickList;
    QList<ContactsModels> allPickParties;
    bool pickerAddMode = false;

    // Back to the values of construction.
    void reset() { *this = EntryFormState(); }
};
