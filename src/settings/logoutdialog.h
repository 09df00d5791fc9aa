// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class MoreService;

// "Are you sure you want to logout?": its Logout starts the service's logout
// and leaves the dialog open; the logout replaces every screen.
class LogoutDialog : public OverlayDialog
{
    Q_OBJECT

public:
    LogoutDialog(QWidget *window, MoreService *service);
};
