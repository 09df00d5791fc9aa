// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffbookhome.h"

#include "staffhomeservice.h"

#include <notbuiltpane.h>

StaffBookHome::StaffBookHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new StaffHomeService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("staffbookhome"), QStringLiteral("Staff book"));
}
