// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The entry form: amount and calculator, details, bill number, date and time, the counter-party choice.
struct EntryFormState
{
    // Back to the values of construction.
    void reset() { *this = EntryFormState(); }
};
