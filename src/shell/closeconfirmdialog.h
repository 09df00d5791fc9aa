// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

// "Are you sure you want to close this window?" with "No" and "Yes". "Yes"
// ends the process; "No" or a click beside the card keeps the window.
class CloseConfirmDialog : public OverlayDialog
{
    Q_OBJECT

public:
    explicit CloseConfirmDialog(QWidget *window);
    static CloseConfirmDialog *open(QWidget *window);

    Layer layer() const override { return Layer::Exit; }
};
