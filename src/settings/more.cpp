// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "more.h"

#include "moreservice.h"

#include <notbuiltpane.h>

More::More(QWidget *parent)
    : QWidget(parent)
    , m_service(new MoreService(this))
{
    NotBuiltPane::fill(this, QStringLiteral("more"), QStringLiteral("More"));
}
