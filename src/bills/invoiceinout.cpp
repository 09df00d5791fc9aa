// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "invoiceinout.h"

#include "billinoutservice.h"

InvoiceInOut::InvoiceInOut(QWidget *parent)
    : QWidget(parent)
    , m_service(new BillInOutService(this))
{
    setObjectName(QStringLiteral("invoiceInOut"));
}

InvoiceInOut::~InvoiceInOut()
{
    m_service->dispose();
}
