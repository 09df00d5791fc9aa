// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPalette>

// The application's two themes on the Fusion style.
class AppTheme
{
public:
    AppTheme() = delete;

    static QPalette light();
    static QPalette dark();
    static void apply(bool dark);
};
