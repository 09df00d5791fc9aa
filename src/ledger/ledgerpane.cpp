// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerpane.h"

#include "homeclassservice.h"

LedgerPane::LedgerPane(QWidget *parent)
    : QWidget(parent)
{
}

void LedgerPane::setService(HomeClassService *service)
{
    m_service = service;
}
