// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QRgb>

// How much of an item is left, as the lists and the ledger colour it.
struct StockLevel
{
    static constexpr QRgb plenty = 0xFF44AB54;   // above 5
    static constexpr QRgb low = 0xFFE07639;      // above 0, up to 5
    static constexpr QRgb none = 0xFFF00000;     // 0 or below
    // The "Stock:" box of a ledger row: in hand, or oversold.
    static constexpr QRgb boxInHand = 0xFFE5FFF2;
    static constexpr QRgb boxOversold = 0xFFFFF7F7;
    static constexpr QRgb stockIn = 0xFF44AB54;
    static constexpr QRgb stockOut = 0xFFF00000;
    static constexpr QRgb inReport = 0xFF009900;
    static constexpr QRgb outReport = 0xFFF7333D;

    static constexpr QRgb colorOf(double quantity)
    {
        return quantity > 5 ? plenty : quantity > 0 ? low : none;
    }
};
