// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "qrcodeimage.h"
#include "loginlog.h"

#include <QDebug>
#include <QPainter>

#include <qrencode.h>

#include <memory>

// Encodes a text with libqrencode into a grid of modules and paints that grid in whole pixels.
// encode() fills the grid once; isDark() and toImage() only read it. A text that is empty, holds a
// zero byte or is refused by the library gives a null code, and toImage() then returns a null
// image.
QrCodeImage QrCodeImage::encode(const QString &text)
{
    QrCodeImage code;
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || bytes.contains('\0'))
        return code;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> raw(
        QRcode_encodeString8bit(bytes.constData(), kVersion, QR_ECLEVEL_M), &QRcode_free);
    if (!raw) {
        qCDebug(lcLogin) << "QR code: the text does not encode," << bytes.size() << "bytes";
        return code;
    }
    // libqrencode grows the version for a longer text; such a code still scans.
    if (raw->version != kVersion)
        qCDebug(lcLogin) << "QR code: version" << raw->version << "for" << bytes.size() << "bytes";
    code.m_version = raw->version;
    code.m_size = raw->width;
    code.m_modules.resize(qsizetype(raw->width) * raw->width);
    for (qsizetype i = 0; i < code.m_modules.size(); ++i)
        code.m_modules[i] = raw->data[i] & 0x01; // bit 0: dark module
    return code;
}

bool QrCodeImage::isDark(int x, int y) const
{
    // Without this check x = -1 in row 1 would read the last module of row 0.
    if (x < 0 || y < 0 || x >= m_size || y >= m_size)
        return false;
    return m_modules.at(qsizetype(y) * m_size + x);
}

QImage QrCodeImage::toImage(int pixelSize, int quietZone, qreal devicePixelRatio) const
{
    if (isNull() || pixelSize <= 0)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = qRound(pixelSize * ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int span = m_size + 2 * qMax(0, quietZone);
    // Rounded down to whole pixels: 200 at ratio 1.5 gives side 300, and 29 modules with quiet
    // zone 2 give span 33, so a module is 9 pixels and origin 19.
    const int module = qMax(1, side / span);
    const int origin = (side - module * m_size) / 2; // the margin takes the remainder
    QPainter painter(&image);
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (isDark(x, y))
                painter.fillRect(origin + x * module, origin + y * module, module, module, Qt::black);
    painter.end();
    // Set after painting, as the painter would otherwise scale its coordinates by the ratio.
    image.setDevicePixelRatio(ratio);
    return image;
}
