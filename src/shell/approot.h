// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QIcon>
#include <QRect>
#include <QSize>

// Start-up: the toolkit, the window, the root and the toast and loading overlay.
class AppRoot
{
public:
    AppRoot() = delete;

    // Builds the root and shows its window; returns the event loop's exit code.
    static int run(int argc, char **argv);

    // The first window's size on a screen whose available area is `available`.
    static QSize initialSize(const QRect &available);

    // The application's icon, the one the desktop file names.
    static QIcon icon();
};
