// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "itemlisttab.h"

// The "Low Stock" tab of the stock home's item lists.
class LowStock : public ItemListTab
{
    Q_OBJECT

public:
    explicit LowStock(QWidget *parent = nullptr);
};
