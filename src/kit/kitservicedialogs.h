// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// The kit's answers to the services' dialogs (ServiceDialogs): the platform's
// file-open dialog and a confirmation drawn inside the window.
class KitServiceDialogs
{
public:
    KitServiceDialogs() = delete;
    static void install();
};
