// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "countryflag.h"

#include "colorclass.h"
#include "commonhelper.h"

#include <parentclass.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

// Turns an ISO code into a flag pixmap, or into a lettered badge when no flag can be drawn.
// pixmap() is the way in: it looks in its cache, maps the code with flagCode(), asks hasFlag()
// whether the emoji font has a flag for it, then draws, crops and scales the glyph. Font presence,
// known codes and finished pixmaps are kept in static locals without a lock, so calls belong on
// the GUI thread. The family named here must be the same for the check, the shaping and the
// drawing.
const QString s_flagFamily = QStringLiteral("Noto Color Emoji");

// The glyph drawn large on a clear sheet, cut to the pixels it covers.
QImage flagGlyph(const QString &isoCode)
{
    // The sheet is twice the glyph size each way, 256 by 256, so a glyph wider than its nominal
    // size still has room around it.
    constexpr int glyphSize = 128;
    QImage sheet(glyphSize * 2, glyphSize * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&sheet);
        QFont font(s_flagFamily);
        font.setPixelSize(glyphSize);
        painter.setFont(font);
        painter.drawText(sheet.rect(), Qt::AlignCenter, ParentClass::emoji(isoCode));
    }
    // The bounds start inside out, so the first covered pixel sets all four. If no pixel counts,
    // right stays at -1, which is the test for an empty sheet below.
    int left = sheet.width(), top = sheet.height(), right = -1, bottom = -1;
    for (int y = 0; y < sheet.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y));
        for (int x = 0; x < sheet.width(); ++x) {
            // Faint edge pixels are left out of the crop: an alpha of 24 is ignored, 25 counts.
            if (qAlpha(line[x]) > 24) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // Both corners belong to the rectangle: left 60 and right 195 give a width of 136.
    return sheet.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// The glyphs the emoji font shapes the code's regional letters to.
QList<quint32> flagGlyphs(const QString &isoCode)
{
    // The text has to be laid out in a line before glyphRuns() has anything to return.
    QTextLayout layout(ParentClass::emoji(isoCode), QFont(s_flagFamily));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns())
        glyphs += run.glyphIndexes();
    return glyphs;
}

QPixmap badge(const QString &isoCode, const QSize &size, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels but painted in logical ones: 35 by 30 at a ratio of 2
    // allocates 70 by 60.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so that the outline of width 1 covers whole pixels instead of
    // straddling two.
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter.fillPath(path, ColorClass::color(ColorClass::flagBlank));
    painter.strokePath(path, QPen(ColorClass::color(ColorClass::flagBlankEdge), 1));
    painter.setPen(ColorClass::color(ColorClass::greyText));
    // Two fifths of the height, at least 8: a height of 30 gives 12, a height of 15 would give 6
    // and is raised to 8.
    painter.setFont(CommonHelper::font(qMax(8, size.height() * 2 / 5), QFont::Bold));
    painter.drawText(box, Qt::AlignCenter, isoCode.isEmpty() ? QStringLiteral("PK") : isoCode);
    return pixmap;
}

} // namespace

bool CountryFlag::hasFlagFont()
{
    // Asked once and kept, so the font has to be registered before the first call.
    static const bool present = QFontDatabase::hasFamily(s_flagFamily);
    return present;
}

QString CountryFlag::flagCode(const QString &isoCode)
{
    // CS was Serbia and Montenegro; the Serbian dinar is Serbia's (RS).
    static const QHash<QString, QString> standIns = {
        {QStringLiteral("LAK"), QStringLiteral("LA")},
        {QStringLiteral("ZMK"), QStringLiteral("ZM")},
        {QStringLiteral("CS"), QStringLiteral("RS")},
    };
    if (isoCode.isEmpty())
        return QStringLiteral("PK"); // the kit's country when none is known
    return standIns.value(isoCode, isoCode);
}

bool CountryFlag::hasFlag(const QString &isoCode)
{
    // Callers pass the mapped code: LAK fails here by its length, while the LA that flagCode()
    // makes of it goes on. Lower case letters fail in the loop below.
    if (isoCode.size() != 2 || !hasFlagFont())
        return false;
    for (const QChar letter : isoCode) {
        if (letter < QLatin1Char('A') || letter > QLatin1Char('Z'))
            return false;
    }
    static QHash<QString, bool> known;
    if (const auto found = known.constFind(isoCode); found != known.constEnd())
        return *found;
    // A pair of regional letters the font knows as a country shapes to one
    // glyph of its own. The emoji font draws every other pair as the one
    // "unknown flag" glyph that a private-use pair (QQ) gives.
    static const QList<quint32> unknown = flagGlyphs(QStringLiteral("QQ"));
    const QList<quint32> glyphs = flagGlyphs(isoCode);
    const bool flag = glyphs.size() == 1 && glyphs != unknown;
    known.insert(isoCode, flag);
    return flag;
}

QPixmap CountryFlag::pixmap(const QString &isoCode, const QSize &size, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    // Size and ratio are part of the key, as in PK/35x30/2, so each combination has its own
    // pixmap.
    const QString key = QStringLiteral("%1/%2x%3/%4").arg(isoCode).arg(size.width())
                            .arg(size.height()).arg(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QPixmap result;
    if (const QString code = flagCode(isoCode); hasFlag(code)) {
        const QImage glyph = flagGlyph(code);
        if (!glyph.isNull()) {
            // The crop is stretched to the device size whatever its shape: one of 136 by 100
            // becomes 70 by 60 for a 35 by 30 flag at a ratio of 2.
            result = QPixmap::fromImage(glyph.scaled(size * devicePixelRatio, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation));
            result.setDevicePixelRatio(devicePixelRatio);
        }
    }
    if (result.isNull())
        result = badge(isoCode, size, devicePixelRatio);
    cache.insert(key, result);
    return result;
}
