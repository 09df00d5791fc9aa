// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The entry shown in the details pane.
struct EntryDetailsState
{
    // Back to the values of construction.
    void reset() { *this = EntryDetailsState(); }
};
