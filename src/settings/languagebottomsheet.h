// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

// "Select your language": six fixed rows; a tap stores the language,
// switches the locale and closes.
class LanguageBottomSheet : public OverlayDialog
{
    Q_OBJECT

public:
    explicit LanguageBottomSheet(QWidget *window);

    // Opens the sheet over the window of .
    static void show(QWidget *context);
};
