// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

class QObject;

// "Add Item": a card over the window with the item's name, unit, sale rate
// and purchase rate, and Save. Each opening makes an AllStockService of its
// own (a child of the dialog, gone with it), so nothing typed survives a
// close. A click beside the card closes it without saving.
class AddItemDialog
{
public:
    AddItemDialog() = delete;

    // Opens over the window of `context` (the root window when `context` is
    // no widget) and returns at once. `mode` "selection" is the item
    // picker's twin; "" the stock book's.
    static void open(QObject *context, const QString &mode);
};
