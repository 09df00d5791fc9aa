// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "itemlisttab.h"

// The "All Items" tab of the stock home's item lists.
class AllStock : public ItemListTab
{
    Q_OBJECT

public:
    explicit AllStock(QWidget *parent = nullptr);
};
