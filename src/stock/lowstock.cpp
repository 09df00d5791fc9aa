// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lowstock.h"

LowStock::LowStock(QWidget *parent)
    : ItemListTab(Set::Low, parent)
{
    setObjectName(QStringLiteral("lowstock"));
}
