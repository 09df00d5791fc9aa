// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

// "Access Denied": a rounded card over the window; OK or a click outside closes it.
class AccessDeniedDialog : public OverlayDialog
{
    Q_OBJECT

public:
    explicit AccessDeniedDialog(QWidget *window);
    static AccessDeniedDialog *open(QWidget *window);
};
