// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>

// The colours that carry an entry's side: "You Gave" red, "You Got" green,
// each with the deeper tone of its dates, icons and gradient end. They stay
// the same in the dark theme.
struct SideColors
{
    SideColors() = delete;

    static constexpr QRgb gave = 0xFFF00000;
    static constexpr QRgb gaveDeep = 0xFFD02B2B;
    static constexpr QRgb got = 0xFF44AB54;
    static constexpr QRgb gotDeep = 0xFF009900;
    // The light grey of a pick-list badge.
    static constexpr QRgb badge = 0xFFEEEEEE;

    static QColor side(bool green) { return QColor::fromRgba(green ? got : gave); }
    // Dates, times and the camera icon.
    static QColor sideDeep(bool green) { return QColor::fromRgba(green ? gotDeep : gave); }
};
