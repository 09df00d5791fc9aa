// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// The application's one toast: the text at the bottom of the window for two
// seconds, through the loading overlay (a showing indicator gives way to it).
class AppToast
{
public:
    AppToast() = delete;

    static void showToast(const QString &text);
};
