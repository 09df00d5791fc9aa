// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The party list and its header: the loaded rows, the filter, sort and search, the totals.
struct PartyListState
{
    // Back to the values of construction.
    void reset() { *this = PartyListState(); }
};
