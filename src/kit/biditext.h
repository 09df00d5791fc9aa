// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QRectF>
#include <QString>

class QFontMetrics;
class QPainter;

// One line of text set by its own direction rather than by the layout's: a
// text reads the way its first strong letter does, so a Latin name reads and
// elides left to right in a right-to-left row and an Urdu note right to left
// in a left-to-right one; a text of digits and signs alone reads left to
// right. The ellipsis always stands at the text's own end.
class BidiText
{
public:
    BidiText() = delete;

    static Qt::LayoutDirection directionOf(const QString &text);
    // `text` cut to `width` pixels; Qt::ElideRight puts the ellipsis at the
    // text's end, whichever side of the line that is.
    static QString elided(const QString &text, const QFontMetrics &metrics, int width,
                          Qt::TextElideMode mode = Qt::ElideRight);
    // Draws `text` on one line in `box` with the painter's font and pen,
    // elided to the box's width. `alignment` is taken as it is on screen
    // (map a leading or trailing one through QStyle::visualAlignment first);
    // Qt::LayoutDirectionAuto reads the text in its own direction, an explicit
    // direction forces one (dates and amounts read left to right).
    static void drawLine(QPainter *painter, const QRectF &box, Qt::Alignment alignment,
                         const QString &text,
                         Qt::LayoutDirection direction = Qt::LayoutDirectionAuto,
                         Qt::TextElideMode mode = Qt::ElideRight);
    // `run` between isolate marks (first-strong, or of the given direction),
    // for a name or note from outside or a number set into a label of the
    // other script: it keeps its own order, its neutral ends (a closing
    // bracket, a trailing dot) stay with it, and it does not decide the
    // direction of the line around it. Direction marks inside that are not
    // closed are closed at its end, and closing marks that close nothing are
    // left out, so no override or embedding of the run reaches past it. For
    // display and print only: the stored text stays as it came.
    static QString isolated(const QString &run,
                            Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);
};
