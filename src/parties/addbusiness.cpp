// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "addbusiness.h"

#include <homeclassservice.h>

AddBusiness::AddBusiness(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AddBusiness"));
}

void AddBusiness::setService(HomeClassService *service)
{
    m_service = service;
}
