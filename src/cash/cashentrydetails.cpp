// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashentrydetails.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

CashEntryDetails::CashEntryDetails(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("cashEntryDetails"), QStringLiteral("Cash entry details"));
}

void CashEntryDetails::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &CashReportService::changed, this, &CashEntryDetails::rebuild);
    rebuild();
}

void CashEntryDetails::rebuild() {}
