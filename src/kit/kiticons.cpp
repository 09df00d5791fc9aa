// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kiticons.h"

#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Turns SVG resources into pixmaps and icons, coloured on request, and remembers the results.
// Tinted icons start as a plain rendering that is then recoloured, and left-pointing arrows are
// mirrored from the forward one. Each finished icon is registered under its cache key, so its name
// can be looked up later from the icon alone.
QPixmap KitIcons::renderSvg(const QString &resourcePath, const QSize &size, qreal devicePixelRatio)
{
    QSvgRenderer renderer(resourcePath);
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // The pixmap is made in device pixels, 48 for a size of 24 at ratio 2. The ratio is set only
    // after rendering, so the painter's rectangle above counts device pixels too.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap KitIcons::cachedSvg(const QString &resourcePath, const QSize &size, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("kitsvg/%1/%2x%3/%4")
                            .arg(resourcePath)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = renderSvg(resourcePath, size, devicePixelRatio);
    // A failed rendering is not stored, so the next call tries again.
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap KitIcons::pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    // The colour's alpha is part of the key, so a translucent tint does not share an entry with
    // the opaque one.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(name, color.name(QColor::HexArgb))
                            .arg(size).arg(devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;

    QPixmap pixmap = renderSvg(QStringLiteral(":/kit/icons/%1.svg").arg(name), QSize(size, size),
                               devicePixelRatio);
    if (pixmap.isNull())
        return pixmap;
    {
        // The sources are black shapes: keep their coverage, take the colour.
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The pixmap carries its ratio by now and the painter works in logical units: 48 device
        // pixels at ratio 2 are filled as 24.
        painter.fillRect(QRect(QPoint(0, 0), pixmap.size() / devicePixelRatio), color);
    }
    cache.insert(key, pixmap);
    return pixmap;
}

QPixmap KitIcons::arrow(Arrow way, const QColor &color, int size, Qt::LayoutDirection direction,
                        qreal devicePixelRatio)
{
    const QPixmap forward = pixmap(QStringLiteral("arrow_forward"), color, size, devicePixelRatio);
    // True for back in left-to-right and for forward in right-to-left; the other two pairs use the
    // forward picture unchanged.
    const bool pointsLeft = (way == Arrow::Back) == (direction != Qt::RightToLeft);
    if (!pointsLeft || forward.isNull())
        return forward;
    // Delegates ask on every repaint: the mirrored one is kept beside the other.
    static QHash<qint64, QPixmap> mirrored;
    // The cache key works here because pixmap() hands out shared copies of one stored pixmap, so
    // equal requests give equal keys.
    if (const auto found = mirrored.constFind(forward.cacheKey()); found != mirrored.constEnd())
        return *found;
    QPixmap back = QPixmap::fromImage(forward.toImage().mirrored(true, false));
    back.setDevicePixelRatio(devicePixelRatio);
    mirrored.insert(forward.cacheKey(), back);
    return back;
}

namespace {

// Which kit icon each made icon shows, for the name of a control that shows
// only the icon. Icons are made a few at a time, when a screen is built.
QHash<qint64, QString> &madeIcons()
{
    static QHash<qint64, QString> made;
    return made;
}

QIcon named(QIcon icon, const QString &name)
{
    // Adding a pixmap to an icon changes its cache key, so this must come after the last one is
    // added. Later copies share the key and are found too.
    madeIcons().insert(icon.cacheKey(), name);
    return icon;
}

} // namespace

QString KitIcons::nameOf(const QIcon &icon)
{
    // An icon whose renderings all failed is null and has no key of its own, so it must not reach
    // the lookup.
    return icon.isNull() ? QString() : madeIcons().value(icon.cacheKey());
}

QIcon KitIcons::arrowIcon(Arrow way, const QColor &color, int size, Qt::LayoutDirection direction)
{
    QIcon icon;
    icon.addPixmap(arrow(way, color, size, direction, 1.0));
    icon.addPixmap(arrow(way, color, size, direction, 2.0));
    // The name follows the meaning, not the drawn side: forward stays "forward" when it points
    // left.
    return named(icon, way == Arrow::Forward ? QStringLiteral("forward") : QStringLiteral("back"));
}

QIcon KitIcons::icon(const QString &name, const QColor &color, int size)
{
    QIcon icon;
    // One pixmap for plain and one for doubled screens: a size of 24 gives 24 and 48 device
    // pixels.
    icon.addPixmap(pixmap(name, color, size, 1.0));
    icon.addPixmap(pixmap(name, color, size, 2.0));
    return named(icon, name);
}
