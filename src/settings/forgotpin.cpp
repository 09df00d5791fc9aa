// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "forgotpin.h"

#include "forgotservice.h"

ForgotPin::ForgotPin(QWidget *parent)
    : QWidget(parent)
    , m_service(new ForgotService(this))
{
    setObjectName(QStringLiteral("forgotPin"));
}
