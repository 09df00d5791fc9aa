// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deletecurrentbusinessdialog.h"

#include "moreservice.h"

DeleteCurrentBusinessDialog::DeleteCurrentBusinessDialog(QWidget *window, MoreService *service, const QString &name)
    : OverlayDialog(window)
{
    Q_UNUSED(service);
    Q_UNUSED(name);
    setObjectName(QStringLiteral("deleteBusinessDialog"));
}
