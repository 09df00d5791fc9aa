// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "currencydialog.h"

#include "more.h"
#include "moreservice.h"

CurrencyDialog::CurrencyDialog(QWidget *window, MoreService *service)
    : OverlayDialog(window)
{
    Q_UNUSED(service);
    setObjectName(QStringLiteral("currencyDialog"));
}

void More::currencyDialog(QWidget *context, MoreService *service)
{
    Q_UNUSED(context);
    Q_UNUSED(service);
}
