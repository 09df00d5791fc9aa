// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QCoro/QCoroTask>

class AllStockService;

// "Select Unit" over an add-item dialog's service: the service's unit list as
// tiles, its chosen unit outlined. A tile closes the grid and chooses that
// unit on the service; the check, Escape or a click beside the card close it
// with the earlier choice intact.
class UnitGridDialog
{
public:
    UnitGridDialog() = delete;

    // The stock book's grid dims the window as every dialog does; the item
    // picker's only lightly.
    enum class Twin { StockBook, ItemPicker };

    // Opens over the root window; completes when the grid closes.
    static QCoro::Task<> open(AllStockService *service, Twin twin);
};
