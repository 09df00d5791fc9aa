// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// The party list and its header: the loaded rows, the filter, sort and search, the totals.
struct PartyListState
{
    // Shared with the counter-party pickers: their search field's clear icon,
    // the pickers' search / add-form name and the add form's mobile.
    bool searchClearVisible = false;
    QString addPartyNameController;
    QString addPartyPhoneController;

    // Back to the values of construction.
    void reset() { *this = PartyListState(); }
};
