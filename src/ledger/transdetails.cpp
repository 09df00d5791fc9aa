// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "transdetails.h"

#include "homeclassservice.h"

TransDetails::TransDetails(QWidget *parent)
    : QWidget(parent)
{
}

void TransDetails::setService(HomeClassService *service)
{
    m_service = service;
}
