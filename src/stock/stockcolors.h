// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>

// The stock book's colours for a quantity on hand.
namespace StockColors {

inline constexpr QRgb plenty = 0xFF44AB54; // above 5
inline constexpr QRgb low = 0xFFE07639;    // above 0, up to 5
inline constexpr QRgb none = 0xFFF00000;   // 0 or below

inline QColor ofQuantity(double quantity)
{
    return QColor::fromRgba(quantity > 5 ? plenty : quantity > 0 ? low : none);
}

} // namespace StockColors
