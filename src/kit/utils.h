// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QString>

class Utils
{
public:
    Utils() = delete;

    // The snack bar of the root window with `text` on `background`; nothing
    // while no root window is showing.
    static void showGlobalSnackBar(const QString &text, const QColor &background);
};
