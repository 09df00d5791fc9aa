// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

class QWidget;

// The honest pane of a section whose book is not built yet: a card with the
// section's title over the kit's background.
class NotBuiltPane
{
public:
    NotBuiltPane() = delete;

    // Lays the pane into `screen`, which takes `objectName` for its background rule.
    static void fill(QWidget *screen, const QString &objectName, const QString &title);
};
