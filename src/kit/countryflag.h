// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPixmap>
#include <QString>

// Country flags for the picker, drawn from the colour emoji font's flag of the
// ISO code. Without that font, or for a code the font has no flag for, a
// small badge with the ISO code stands in.
class CountryFlag
{
public:
    CountryFlag() = delete;

    static bool hasFlagFont();
    // The code whose flag stands for `isoCode`: the currency catalogue names
    // Laos and Zambia by three letters and Serbia by its retired code.
    static QString flagCode(const QString &isoCode);
    // The emoji font draws `isoCode` as one flag, not as two letters.
    static bool hasFlag(const QString &isoCode);
    // The flag stretched to fill `size`.
    static QPixmap pixmap(const QString &isoCode, const QSize &size, qreal devicePixelRatio = 1.0);
};
