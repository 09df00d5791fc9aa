// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// Start-up: the toolkit, the window, the root and the toast and loading overlay.
class AppRoot
{
public:
    AppRoot() = delete;

    // Builds the root and shows its window; returns the event loop's exit code.
    static int run(int argc, char **argv);
};
