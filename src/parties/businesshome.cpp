// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businesshome.h"

#include <homeclassservice.h>

BusinessHome::BusinessHome(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BusinessHome"));
}

void BusinessHome::setService(HomeClassService *service)
{
    m_service = service;
}
