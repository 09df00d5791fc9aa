// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPixmap>
#include <QString>

// Country flags for the picker, drawn from the colour emoji font's flag of the
// ISO code. Without that font a small badge with the ISO code stands in.
class CountryFlag
{
public:
    CountryFlag() = delete;

    static bool hasFlagFont();
    // The flag stretched to fill `size`.
    static QPixmap pixmap(const QString &isoCode, const QSize &size, qreal devicePixelRatio = 1.0);
};
