// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "addpartypane.h"

#include <homeclassservice.h>

AddPartyPane::AddPartyPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddPartyPane"));
}

void AddPartyPane::setService(HomeClassService *service)
{
    m_service = service;
}
