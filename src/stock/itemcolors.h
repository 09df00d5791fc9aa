// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QRgb>

// Colours of the item dialogs and the unit grid beside the kit's.
struct ItemColors
{
    ItemColors() = delete;

    // The item picker's dialogs dim the window only lightly: the picker
    // stays readable beneath them.
    static constexpr QRgb pickerVeil = 0x1A000000;
    // The stock book's add-item dialog.
    static constexpr QRgb stockVeil = 0x80000000;
    // A unit tile: grey at 10 % fill and outline; the chosen one in the accent.
    static constexpr QRgb unitTile = 0x1A757575;
    static constexpr QRgb unitMark = 0xFFE74425;
    // The check that closes the unit grid.
    static constexpr QRgb unitCheck = 0xFF0AA5EC;
};
