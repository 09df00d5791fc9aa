// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// Puts the parties library's panes into the customers section's slots.
class PartiesPanes
{
public:
    static void registerAll();
};
