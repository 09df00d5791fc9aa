// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "confirmscreen.h"

#include "confirmscreenservice.h"

ConfirmScreen::ConfirmScreen(const QString &newPin, const QString &tag, QWidget *parent)
    : QWidget(parent)
    , m_service(new ConfirmScreenservice(this))
{
    Q_UNUSED(newPin);
    Q_UNUSED(tag);
    setObjectName(QStringLiteral("confirmScreen"));
}
