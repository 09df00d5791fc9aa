// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The open ledger: its rows, totals, balance, search and the phone dialog's fields.
struct LedgerState
{
    // Back to the values of construction.
    void reset() { *this = LedgerState(); }
};
