// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookhome.h"

#include "billbookservice.h"

#include <notbuiltpane.h>

BillBookHome::BillBookHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new BillBookService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("billbookhome"), QStringLiteral("Bill book"));
}

BillBookHome::~BillBookHome()
{
    m_service->dispose();
}
