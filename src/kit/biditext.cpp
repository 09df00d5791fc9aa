// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "biditext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

Qt::LayoutDirection BidiText::directionOf(const QString &text)
{
    // The first strong letter outside any isolated run decides.
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

QString BidiText::elided(const QString &text, const QFontMetrics &metrics, int width,
                         Qt::TextElideMode mode)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, mode, qMax(0, width));
}

void BidiText::drawLine(QPainter *painter, const QRectF &box, Qt::Alignment alignment,
                        const QString &text, Qt::LayoutDirection direction,
                        Qt::TextElideMode mode)
{
    if (direction == Qt::LayoutDirectionAuto)
        direction = directionOf(text);
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    painter->drawText(box, elided(text, painter->fontMetrics(), qFloor(box.width()), mode), option);
}

QString BidiText::isolated(const QString &run)
{
    if (run.isEmpty())
        return run;
    return QChar(0x2068) + run + QChar(0x2069);
}
