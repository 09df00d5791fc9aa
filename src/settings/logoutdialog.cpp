// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "logoutdialog.h"

#include "more.h"
#include "moreservice.h"

LogoutDialog::LogoutDialog(QWidget *window, MoreService *service)
    : OverlayDialog(window)
{
    Q_UNUSED(service);
    setObjectName(QStringLiteral("logoutDialog"));
}

QCoro::Task<> More::logoutRow()
{
    co_return;
}

void More::showLogout(QWidget *context, MoreService *service)
{
    Q_UNUSED(context);
    Q_UNUSED(service);
}
