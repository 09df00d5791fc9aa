// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>

// The kit's colours, 32-bit ARGB. `primaryColor` only starts the orange
// gradients; `accent` ends them and colours most orange texts and outlines.
struct ColorClass
{
    ColorClass() = delete;

    static constexpr QRgb primaryColor = 0xFFFF6B2C;
    static constexpr QRgb white = 0xFFFFFFFF;
    static constexpr QRgb black = 0xFF000000;
    static constexpr QRgb colorBackground = 0xFFF2F2F2;
    static constexpr QRgb colorBackgroundDark = 0xFF151515;
    static constexpr QRgb cardDark = 0xFF222222;
    static constexpr QRgb appbarDark = 0xFF292929;
    static constexpr QRgb blue = 0xFF0AA5EC;
    static constexpr QRgb redish = 0xFFFFF7F7;
    // A party's balance and the section's totals: owed to the user, owed by him.
    static constexpr QRgb balanceRed = 0xFFF00000;
    static constexpr QRgb balanceGreen = 0xFF009900;

    // Colours the kit's controls share beside the named ones.
    static constexpr QRgb accent = 0xFFE74425;       // the theme's primary colour
    static constexpr QRgb green = 0xFF44AB54;
    static constexpr QRgb red = 0xFFF7333D;
    static constexpr QRgb cashOutStart = 0xFFF00000; // the "Cash Out" chip's gradient
    static constexpr QRgb cashOutEnd = 0xFFD02B2B;
    static constexpr QRgb yellow = 0xFFFFC300;
    static constexpr QRgb downloadOrange = 0xFFFF9800; // a first download running
    static constexpr QRgb stroke = 0xFFE7E5E5;
    static constexpr QRgb greyText = 0xFF667085;
    static constexpr QRgb greyTextDark = 0xFFB6B4B4;
    static constexpr QRgb appbarLight = 0xFFF2F0F0;
    static constexpr QRgb appbarInk = 0xFF757575;
    static constexpr QRgb cardShadow = 0x28000000;
    static constexpr QRgb titleInk = 0xFF101828;
    // Amounts and balances in lists: owed to the user, owed by the user, settled.
    static constexpr QRgb amountRed = 0xFFF00000;
    static constexpr QRgb amountGreen = 0xFF009900;
    static constexpr QRgb settled = 0xFF9494B8;
    static constexpr QRgb removeRed = 0xFFD02B2B;
    // The backup state: rows still to upload, everything uploaded.
    static constexpr QRgb notBackedUp = 0xFFB30000;
    static constexpr QRgb backedUp = 0xFF008000;
    static constexpr QRgb alertTitle = 0xFF1565C0;
    static constexpr QRgb accentWash = 0xFFFFF1EC;   // the accent's hover tint on light cards
    static constexpr QRgb chipCyan = 0xFFE0F7FA;     // the pale ground of a location chip
    static constexpr QRgb veil = 0x64000000;         // dims the window behind a dialog
    static constexpr QRgb flagBlank = 0xFFEEF1F6;    // the badge of a country without a flag
    static constexpr QRgb flagBlankEdge = 0xFFC9CFD9;
    static constexpr QRgb shimmer = 0xFFC8C8C8;      // the resting tone of a shimmering text
    static constexpr QRgb heavyVeil = 0x80000000;
    static constexpr QRgb faintVeil = 0x1E000000;    // under the loading indicator
    static constexpr QRgb busyVeil = 0x5A000000;
    static constexpr QRgb toastInk = 0xFF212121;
    static constexpr QRgb toastShadow = 0x46000000;
    static constexpr QRgb raisedShadow = 0x3C000000; // a card standing over a picture
    static constexpr QRgb rowInkDark = 0xFFBDBDBD;
    static constexpr QRgb rowHover = 0x0A000000;
    static constexpr QRgb rowHoverDark = 0x28000000;
    static constexpr QRgb rowRule = 0xFFE0E0E0;
    static constexpr QRgb scrollHandle = 0x3C000000;
    static constexpr QRgb scrollHandleHover = 0x64000000;

    static QColor color(QRgb argb) { return QColor::fromRgba(argb); }
};
