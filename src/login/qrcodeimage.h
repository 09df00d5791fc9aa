// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QImage>
#include <QList>
#include <QString>

// A QR code as libqrencode lays it out: byte mode, error-correction level M,
// version 3 (29 modules a side) for texts of up to 42 bytes. The login screen
// draws the QR id with it.
class QrCodeImage
{
public:
    static constexpr int kVersion = 3;
    static constexpr int kQuietZone = 4; // modules of white around the code

    // Null when libqrencode refuses the text (empty, or too long for any version).
    static QrCodeImage encode(const QString &text);

    bool isNull() const { return m_size == 0; }
    int version() const { return m_version; }
    int moduleCount() const { return m_size; }
    bool isDark(int x, int y) const;

    // Black square modules on white, `pixelSize` logical pixels a side, the
    // quiet zone inside that square. Modules get whole device pixels each; the
    // rest of the width becomes white margin.
    QImage toImage(int pixelSize, int quietZone = kQuietZone, qreal devicePixelRatio = 1.0) const;

private:
    int m_version = 0;
    int m_size = 0;
    QList<bool> m_modules; // row by row
};
