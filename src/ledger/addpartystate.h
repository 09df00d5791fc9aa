// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The add-party pane's fields and the bank catalogue.
struct AddPartyState
{
};
