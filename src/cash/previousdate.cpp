// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "previousdate.h"

#include "cashreportservice.h"

#include <notbuiltpane.h>

PreviousDate::PreviousDate(QWidget *parent)
    : QWidget(parent)
{
    NotBuiltPane::fill(this, QStringLiteral("previousDate"), QStringLiteral("One day"));
}

void PreviousDate::setService(CashReportService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &CashReportService::changed, this, &PreviousDate::rebuild);
    rebuild();
}

void PreviousDate::rebuild() {}
