// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "bankprofile.h"

#include <homeclassservice.h>

BankProfile::BankProfile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BankProfile"));
}

void BankProfile::setService(HomeClassService *service)
{
    m_service = service;
}
