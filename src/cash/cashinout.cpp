// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashinout.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

CashInOut::CashInOut(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("cashInOut"), QStringLiteral("Cash entry"));
}

void CashInOut::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &CashReportService::changed, this, &CashInOut::rebuild);
    rebuild();
}

void CashInOut::rebuild() {}
