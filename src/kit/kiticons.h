// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The kit's one-colour icons (resources under :/kit/icons), tinted on demand:
// "close", "search", "arrow_down", "message", "phone", "wifi_off", "warning",
// "filter", "pdf", "lock" and the others listed in the kit's CMakeLists.txt.
class KitIcons
{
public:
    KitIcons() = delete;

    static QPixmap pixmap(const QString &name, const QColor &color, int size,
                          qreal devicePixelRatio = 1.0);
    static QIcon icon(const QString &name, const QColor &color, int size = 24);

    // The arrow that points the way a layout reads ("next", "open", "forward")
    // or against it ("back"): the forward one points right in a left-to-right
    // layout and left in a right-to-left one, the back one the other way.
    enum class Arrow { Forward, Back };
    static QPixmap arrow(Arrow way, const QColor &color, int size, Qt::LayoutDirection direction,
                         qreal devicePixelRatio = 1.0);
    static QIcon arrowIcon(Arrow way, const QColor &color, int size, Qt::LayoutDirection direction);
    // The kit icon name `icon` was made from ("pdf", "close", "forward",
    // "back"), or empty for an icon not made here.
    static QString nameOf(const QIcon &icon);
    // Renders any SVG resource into a pixmap of the given size, stretched to fill.
    static QPixmap renderSvg(const QString &resourcePath, const QSize &size,
                             qreal devicePixelRatio = 1.0);
    // The same, kept in the application's bounded pixmap cache: for pictures
    // painted again on every repaint.
    static QPixmap cachedSvg(const QString &resourcePath, const QSize &size,
                             qreal devicePixelRatio = 1.0);
};
