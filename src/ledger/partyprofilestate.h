// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The party profile: its fields, editors, SMS settings and the city lists.
struct PartyProfileState
{
};
