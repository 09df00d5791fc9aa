// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// The add-business pane's field.
struct AddBusinessState
{
    // The typed name, as typed; a save trims it.
    QString nameController;
};
