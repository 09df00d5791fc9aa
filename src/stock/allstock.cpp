// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstock.h"

AllStock::AllStock(QWidget *parent)
    : ItemListTab(Set::All, parent)
{
    setObjectName(QStringLiteral("allstock"));
}
