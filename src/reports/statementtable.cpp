// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "statementtable.h"

#include "pdfrtl.h"

#include <QPainter>

#include <algorithm>

namespace {

// Builds a statement's body as blocks appended to a PdfFrame in the order of the calls. The add
// methods with text first measure it to get the block's height, then hand over a callback that
// paints inside the rectangle the frame passes in. The callbacks capture their values by copy, so
// they do not depend on the caller's arguments still being there. A table line gets its first
// cell's columns from leadWidths and its texts from layCell, and drawCell later paints those same
// layouts.
constexpr qreal kPad = 4;        // inside a table cell, above, below and beside its text
constexpr qreal kLeadStart = 5;  // before the first cell's columns
constexpr qreal kLeadEnd = 10;   // after them
constexpr qreal kGap = 20;       // the summary box's inner space above and below
constexpr qreal kSeparator = 35; // the summary's separators' height

// Goes with the fixed array of three amounts in the shorter addLine: one wide part for the lead,
// then one part per amount.
const QList<int> kParts = {9, 3, 3, 3};

// The widths of the first cell's columns: a 0 takes what the others leave.
QList<qreal> leadWidths(const QList<StatementTable::Cell> &lead, qreal cellWidth)
{
    qreal fixed = 0;
    int flexible = 0;
    for (const StatementTable::Cell &cell : lead) {
        fixed += cell.width;
        flexible += cell.width == 0 ? 1 : 0;
    }
    // With a cell of 300 and columns of 40, 0 and 0, 300 - 5 - 10 - 40 leaves 245, so the two open
    // columns get 122.5 each. Fixed columns that already fill the cell leave the open ones 0, not
    // a negative width.
    const qreal rest = std::max<qreal>(0, cellWidth - kLeadStart - kLeadEnd - fixed);
    QList<qreal> widths;
    for (const StatementTable::Cell &cell : lead) {
        qreal w = cell.width == 0 ? rest / std::max(flexible, 1) : cell.width;
        widths.append(w);
    }
    // Fixed columns wider than the cell give way from the last one.
    qreal over = kLeadStart + kLeadEnd - cellWidth;
    for (qreal w : widths)
        over += w;
    // A cell of 100 with fixed columns of 60 and 50 is 25 over, so the last one shrinks to 25 and
    // the first stays. A column is cut to 0 at the lowest, and what is still over moves on to the
    // one before it.
    for (qsizetype i = widths.size() - 1; i >= 0 && over > 0; --i) {
        const qreal cut = std::min(over, widths[i]);
        widths[i] -= cut;
        over -= cut;
    }
    return widths;
}

// A cell's text and the one under it, laid out in `width` and stacked.
struct LaidCell
{
    PdfFrame::LaidText text;
    PdfFrame::LaidText under;
    qreal height() const { return text.height() + under.height(); }
};

// `style` is the one the text is painted in; the text under it keeps its
// own, set to the top of what is left.
LaidCell layCell(PdfFrame &frame, const StatementTable::Cell &cell, const PdfFrame::TextStyle &style,
                 qreal width)
{
    LaidCell laid;
    // Empty cells are many in long tables: nothing to lay out.
    if (!cell.text.isEmpty())
        laid.text = frame.lay(cell.text, style, width);
    if (!cell.under.isEmpty()) {
        PdfFrame::TextStyle under = cell.underStyle;
        // Only the horizontal half of the alignment is kept. A centred or bottom alignment would
        // move this text away from the first one when a taller neighbour makes the box higher.
        under.align = (under.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        laid.under = frame.lay(cell.under, under, width);
    }
    return laid;
}

// The second text's box starts lower by the laid-out height of the first, which matches the sum in
// LaidCell::height().
void drawCell(QPainter &painter, const QRectF &box, const LaidCell &cell)
{
    cell.text.draw(painter, box);
    cell.under.draw(painter, box.adjusted(0, cell.text.height(), 0, 0));
}

// The width left for text after the padding on both sides: 30 gives 22, and anything under 8 gives
// 0 rather than a negative width.
qreal innerWidth(qreal width)
{
    return std::max<qreal>(0, width - 2 * kPad);
}

// The first cell's columns have its 5 of space before them: only a small gap after each.
constexpr qreal kColumnGap = 2;

// Used for both layout and painting in addLine, so a text is painted in the width it was wrapped
// for. A column that leadWidths cut to 0 stays at 0.
qreal columnWidth(qreal width)
{
    return std::max<qreal>(0, width - kColumnGap);
}

} // namespace

// The text is measured over the full page width, not the narrower table width, and the alignment
// of the passed style is replaced.
void StatementTable::addCentred(PdfFrame &frame, const QString &text,
                                const PdfFrame::TextStyle &textStyle)
{
    PdfFrame::TextStyle s = textStyle;
    s.align = Qt::AlignHCenter | Qt::AlignTop;
    const qreal height = PdfFrame::textHeight(text, s, PdfFrame::kPageWidth);
    frame.addBlock(height, [text, s](QPainter &painter, const QRectF &box) {
        PdfFrame::drawText(painter, box, text, s);
    });
}

// Goes over the columns twice: here for the tallest caption and value, which sets the block's
// height, and again in the callback to place each column within that height.
void StatementTable::addSummary(PdfFrame &frame, const std::array<Summary, 3> &columns,
                                qreal valueGap)
{
    const QList<qreal> widths = PdfFrame::columns(width(), {1, 1, 1});
    qreal content = 0;
    for (int i = 0; i < 3; ++i) {
        const Summary &c = columns[i];
        const qreal w = innerWidth(widths[i]);
        // These styles and widths must stay equal to the ones in the callback, or the texts
        // painted there no longer fit the height measured here.
        const PdfFrame::TextStyle caption = PdfFrame::style(16, false, PdfFrame::secondaryColour(),
                                                            Qt::AlignHCenter);
        const PdfFrame::TextStyle value = PdfFrame::style(c.size, true, c.colour, Qt::AlignHCenter);
        content = std::max(content, PdfFrame::textHeight(c.caption, caption, w) + valueGap
                                        + PdfFrame::textHeight(c.value, value, w));
    }
    frame.addBlock(content + 2 * kGap, [columns, widths, content, valueGap](QPainter &painter,
                                                                            const QRectF &block) {
        // Only the top and the height come from the frame's block; the sides are set by kEdge and
        // width().
        const QRectF box(kEdge, block.top(), width(), block.height());
        // The save and restore keep the pen and brush set here from carrying over to whatever the
        // same painter draws next.
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        qreal x = box.left();
        for (int i = 0; i < 3; ++i) {
            const Summary &c = columns[i];
            const qreal w = widths[i];
            const PdfFrame::TextStyle caption = PdfFrame::style(16, false, PdfFrame::secondaryColour(),
                                                                Qt::AlignHCenter);
            const PdfFrame::TextStyle value = PdfFrame::style(c.size, true, c.colour, Qt::AlignHCenter);
            const qreal captionHeight = PdfFrame::textHeight(c.caption, caption, innerWidth(w));
            const qreal valueHeight = PdfFrame::textHeight(c.value, value, innerWidth(w));
            // Centres a shorter column within the tallest one: with content 60, a caption of 20, a
            // value of 30 and no gap, it starts 5 below the inner top.
            const qreal top =
                box.top() + kGap + (content - captionHeight - valueGap - valueHeight) / 2;
            PdfFrame::drawText(painter, QRectF(x + kPad, top, innerWidth(w), captionHeight),
                               c.caption, caption);
            PdfFrame::drawText(painter,
                               QRectF(x + kPad, top + captionHeight + valueGap, innerWidth(w),
                                      valueHeight),
                               c.value, value);
            // A separator stands on the left edge of the second and third columns, 17.5 above and
            // below the box's middle; the first column already has the border there.
            if (i > 0) {
                painter.setPen(QPen(PdfFrame::secondaryColour(), 1));
                const qreal middle = box.center().y();
                painter.drawLine(QPointF(x, middle - kSeparator / 2),
                                 QPointF(x, middle + kSeparator / 2));
            }
            x += w;
        }
        painter.restore();
    });
}

void StatementTable::addCountLine(PdfFrame &frame, const QString &text, const QString &tailText,
                                  bool tailRtl)
{
    // The reordering comes before measuring, so the height and the painting use the same string.
    const QString tail = tailRtl ? PdfRtl::readingOrder(tailText) : tailText;
    const PdfFrame::TextStyle lead = PdfFrame::style(18, true);
    PdfFrame::TextStyle after = lead;
    after.rtl = tailRtl;
    const qreal height = std::max(PdfFrame::textHeight(text, lead, width()),
                                  tail.isEmpty() ? 0 : PdfFrame::textHeight(tail, after, width()));
    frame.addBlock(height, [text, tail, lead, after](QPainter &painter, const QRectF &block) {
        // A text wider than the line is capped at width(), which leaves the tail a width of 0. The
        // lead's box is 1 wider than measured, but the tail still starts at the measured width, so
        // the extra does not shift it.
        const qreal leadWidth = std::min<qreal>(width(), PdfFrame::textWidth(text, lead));
        PdfFrame::drawText(painter, QRectF(kEdge, block.top(), leadWidth + 1, block.height()), text,
                           lead);
        if (!tail.isEmpty()) {
            PdfFrame::drawText(painter,
                               QRectF(kEdge + leadWidth, block.top(), width() - leadWidth,
                                      block.height()),
                               tail, after);
        }
    });
}

// Maps the look to a LineLook: Header gets the band, borders and keepWithNext, Row only borders,
// and Total the band and keepWithNext without borders.
void StatementTable::addLine(PdfFrame &frame, Look look, const QList<Cell> &lead,
                             const std::array<Cell, 3> &amounts)
{
    LineLook lineLook;
    if (look != Look::Row)
        lineLook.fill = PdfFrame::bandColour();
    lineLook.borders = look != Look::Total;
    // The header stays with the first row, the Grand Total with the closing line.
    lineLook.keepWithNext = look != Look::Row;
    addLine(frame, kParts, lineLook, lead, QList<Cell>(amounts.begin(), amounts.end()));
}

void StatementTable::addLine(PdfFrame &frame, const QList<int> &grid, const LineLook &look,
                             const QList<Cell> &lead, const QList<Cell> &amounts)
{
    const QList<qreal> parts = PdfFrame::columns(width(), grid);
    const QList<qreal> leadColumns = leadWidths(lead, parts[0]);
    // Amounts beyond the grid's further parts are dropped, and missing ones leave their parts
    // blank: a grid of four parts draws three amounts at most. The grid needs at least one entry,
    // since parts[0] is read without a check.
    const qsizetype amountCount = std::min<qsizetype>(amounts.size(), parts.size() - 1);
    // Each text is laid out here once, for its height, and painted from that layout.
    QList<LaidCell> leadCells;
    leadCells.reserve(lead.size());
    qreal content = 0;
    for (qsizetype i = 0; i < lead.size(); ++i) {
        leadCells.append(layCell(frame, lead[i], lead[i].style, columnWidth(leadColumns[i])));
        content = std::max(content, leadCells.constLast().height());
    }
    QList<LaidCell> amountCells;
    amountCells.reserve(amountCount);
    for (qsizetype i = 0; i < amountCount; ++i) {
        PdfFrame::TextStyle s = amounts[i].style;
        // Replaces the amount's own alignment so that figures line up at the right edge; a text
        // under it keeps the horizontal alignment of its underStyle.
        s.align = Qt::AlignRight | Qt::AlignTop;
        amountCells.append(layCell(frame, amounts[i], s, innerWidth(parts[i + 1])));
        content = std::max(content, amountCells.constLast().height());
    }
    // The tallest cell, lead or amount, sets the height of the whole line: content of 30 makes a
    // block of 38.
    const qreal height = content + 2 * kPad;
    frame.addBlock(
        height,
        [look, leadCells, amountCells, parts, leadColumns](QPainter &painter, const QRectF &block) {
            const QRectF box(kEdge, block.top(), width(), block.height());
            // The band is filled first and the borders are drawn last, so neither texts nor
            // borders are covered by it.
            if (look.fill.isValid())
                painter.fillRect(box, look.fill);
            qreal x = box.left() + kLeadStart;
            for (qsizetype i = 0; i < leadCells.size(); ++i) {
                drawCell(painter,
                         QRectF(x, box.top() + kPad, columnWidth(leadColumns[i]),
                                box.height() - 2 * kPad),
                         leadCells[i]);
                x += leadColumns[i];
            }
            // Amounts start from the first part's full width, not from where the lead columns
            // ended, so unused room in the lead does not shift them.
            x = box.left() + parts[0];
            for (qsizetype i = 0; i < amountCells.size(); ++i) {
                drawCell(painter,
                         QRectF(x + kPad, box.top() + kPad, innerWidth(parts[i + 1]),
                                box.height() - 2 * kPad),
                         amountCells[i]);
                x += parts[i + 1];
            }
            if (look.borders)
                PdfFrame::drawCellBorders(painter, box, parts);
        },
        look.keepWithNext);
}

void StatementTable::addClosing(PdfFrame &frame)
{
    // An empty block that only takes up space. It is kept with the next one, so together with the
    // Total line's own flag the total, this space and the closing line form one chain.
    frame.addBlock(5, {}, true);
    frame.addClosingLine(12);
}
