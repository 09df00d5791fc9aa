// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookdetails.h"

#include "billbookdetailsservice.h"

BillBookDetails::BillBookDetails(const QString &billId, const QString &source,
                                 const QString &businessId, const QString &partyId,
                                 QWidget *parent)
    : QWidget(parent)
    , m_service(new BillBookDetailsService(this))
{
    setObjectName(QStringLiteral("billBookDetails"));
    Q_UNUSED(billId) Q_UNUSED(source) Q_UNUSED(businessId) Q_UNUSED(partyId)
}

BillBookDetails::~BillBookDetails()
{
    m_service->dispose();
}
