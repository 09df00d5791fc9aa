// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerhome.h"

#include "homeclassservice.h"

#include <notbuiltpane.h>

CustomerHome::CustomerHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new HomeClassService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("customerhome"), QStringLiteral("Party ledger"));
}
