// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "biditext.h"

#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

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

namespace {

// A line as QPainter::drawText(rect, text, option) lays it out, kept so that a
// row painted again does not cut and shape its texts again.
struct LaidLine
{
    QString shown; // cut and isolated
    QTextLayout layout;
    qreal width = 0;   // natural, as the painter measures the line
    qreal height = 0;
    qreal advance = 0;

    LaidLine(const QString &text, const QFont &font)
        : shown(text)
        , layout(text, font)
    {
    }
};

struct LineKey
{
    QString text;
    QFont font;
    int width;
    int direction;
    int mode;
    int dpiX;
    int dpiY;
    qreal ratio;
    int deviceType;
    bool operator==(const LineKey &) const = default;
};

size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.direction, key.mode, key.dpiX, key.dpiY,
                      key.deviceType);
}

// Some screens of rows of a few texts each.
constexpr int kLaidLines = 4000;

QCache<LineKey, LaidLine> &laidLines()
{
    static QCache<LineKey, LaidLine> cache(kLaidLines);
    return cache;
}

// The texts the painter lays out other than as one plain line: breaks, tabs,
// length variants; fonts whose decorations it draws after the line.
bool laysOutPlainly(const QString &text, const QFont &font, Qt::Alignment alignment)
{
    if (font.underline() || font.overline() || font.strikeOut() || (alignment & Qt::AlignJustify))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x9c || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

void BidiText::drawLine(QPainter *painter, const QRectF &box, Qt::Alignment alignment,
                        const QString &text, Qt::LayoutDirection direction,
                        Qt::TextElideMode mode)
{
    if (direction == Qt::LayoutDirectionAuto)
        direction = directionOf(text);
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    const QFont &font = painter->font();
    const int width = qFloor(box.width());
    // On a scaled device the painter places a centred line a little
    // differently: there the line is laid out each time.
    if (text.isEmpty() || painter->pen().style() == Qt::NoPen || !laysOutPlainly(text, font, alignment)
        || painter->deviceTransform().type() > QTransform::TxTranslate) {
        // Cut first, so the ellipsis is not taken into the run, then isolated in
        // the line's own direction: the same order, and nothing left open.
        painter->drawText(box, isolated(elided(text, painter->fontMetrics(), width, mode), direction),
                          option);
        return;
    }
    const QPaintDevice *device = painter->device();
    const LineKey key{text, font, width, int(direction), int(mode), device->logicalDpiX(),
                      device->logicalDpiY(), device->devicePixelRatioF(), device->devType()};
    LaidLine *line = laidLines().object(key);
    if (!line) {
        const QString shown = isolated(elided(text, painter->fontMetrics(), width, mode), direction);
        if (shown.isEmpty())
            return;
        line = new LaidLine(shown, font);
        QTextOption laid = option;
        laid.setAlignment(Qt::AlignLeft); // placed below, as the painter places it
        line->layout.setTextOption(laid);
        line->layout.setCacheEnabled(true);
        line->layout.beginLayout();
        QTextLine first = line->layout.createLine();
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
        line->layout.endLayout();
        line->width = first.naturalTextWidth();
        line->height = first.height();
        line->advance = first.horizontalAdvance();
        laidLines().insert(key, line);
    }
    // Placed and clipped as QPainter::drawText places a line.
    const Qt::Alignment placed = option.alignment();
    qreal x = 0;
    qreal y = 0;
    if (placed & Qt::AlignBottom)
        y = box.height() - line->height;
    else if (placed & Qt::AlignVCenter)
        y = (box.height() - line->height) / 2;
    if (placed & Qt::AlignRight)
        x = box.width() - line->width;
    else if (placed & Qt::AlignHCenter)
        x = (box.width() - line->width) / 2;
    const bool clipped = !box.contains(QRectF(box.x() + x, box.y() + y, line->width, line->height));
    if (clipped) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    x = 0;
    if (placed & Qt::AlignRight)
        x = box.width() - line->advance;
    else if (placed & Qt::AlignHCenter)
        x = (box.width() - line->advance) / 2;
    line->layout.lineAt(0).draw(painter, QPointF(box.x() + x, box.y() + y));
    if (clipped)
        painter->restore();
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
