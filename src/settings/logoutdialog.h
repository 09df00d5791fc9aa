// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class MoreService;

// "Are you sure you want to logout?": its Logout starts the service's logout
// and leaves the dialog open; the logout replaces every screen.
class LogoutDialog : public OverlayDialog
{
    Q_OBJECT

public:
    LogoutDialog(QWidget *window, MoreService *service);
    // Over `context`'s window. It goes with `context`: the logout's splash
    // screen takes the screen away, and the dialog with it.
    static LogoutDialog *open(QWidget *context, MoreService *service);

private:
    QPointer<MoreService> m_service;
};
