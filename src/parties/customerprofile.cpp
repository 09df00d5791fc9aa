// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofile.h"

#include <homeclassservice.h>

CustomerProfile::CustomerProfile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomerProfile"));
}

void CustomerProfile::setService(HomeClassService *service)
{
    m_service = service;
}
