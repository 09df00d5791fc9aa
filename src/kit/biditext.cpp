// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "biditext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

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
    // Cut first, so the ellipsis is not taken into the run, then isolated in
    // the line's own direction: the same order, and nothing left open.
    painter->drawText(box,
                      isolated(elided(text, painter->fontMetrics(), qFloor(box.width()), mode), direction),
                      option);
}

namespace {

enum : char16_t {
    kLre = 0x202A, kRle = 0x202B, kPdf = 0x202C, kLro = 0x202D, kRlo = 0x202E,
    kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069,
};

} // namespace

QString BidiText::isolated(const QString &run, Qt::LayoutDirection direction)
{
    if (run.isEmpty())
        return run;
    const char16_t open = direction == Qt::LeftToRight   ? kLri
                          : direction == Qt::RightToLeft ? kRli
                                                         : kFsi;
    QString text;
    text.reserve(run.size() + 4);
    text += QChar(open);
    // The marks still open, innermost last: a closing mark closes the
    // innermost one of its kind, as the bidirectional algorithm reads it
    // (a PDI also closes the embeddings opened after its isolate).
    QList<char16_t> opened;
    for (const QChar c : run) {
        const char16_t u = c.unicode();
        switch (u) {
        case kLre: case kRle: case kLro: case kRlo:
        case kLri: case kRli: case kFsi:
            opened.append(u);
            break;
        case kPdf:
            if (opened.isEmpty() || opened.constLast() == kLri || opened.constLast() == kRli
                || opened.constLast() == kFsi)
                continue; // closes nothing of the run: it would close what is around it
            opened.removeLast();
            break;
        case kPdi: {
            const auto isolate = std::find_if(opened.crbegin(), opened.crend(), [](char16_t mark) {
                return mark == kLri || mark == kRli || mark == kFsi;
            });
            if (isolate == opened.crend())
                continue;
            opened.resize(opened.crend() - isolate - 1);
            break;
        }
        default:
            break;
        }
        text += c;
    }
    for (auto it = opened.crbegin(); it != opened.crend(); ++it)
        text += QChar(*it == kLri || *it == kRli || *it == kFsi ? kPdi : kPdf);
    text += QChar(kPdi);
    return text;
}
