// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockpdftable.h"

#include <biditext.h>
#include <parentclass.h>
#include <pdfrtl.h>
#include <statementtable.h>
#include <stockrows.h>
#include <textform.h>

#include <algorithm>
#include <cmath>

namespace {

using Table = StatementTable;
using Cell = StatementTable::Cell;

// Both grids split a line into 19 parts: the first 9 hold the leading cells together, the rest the
// three figure cells. The total line swaps the last two widths, so its last cell starts after part
// 16 (9+3+4) where an entry's amount starts after part 15 (9+3+3).
const QList<int> kGrid = {9, 3, 3, 4};
const QList<int> kTotalGrid = {9, 3, 4, 3};
constexpr qreal kSize = 16;
constexpr qreal kDateBox = 60;
constexpr qreal kHeadItemBox = 40;
constexpr qreal kItemBox = 60;
constexpr qreal kTotalBox = 100;

PdfFrame::TextStyle plain(const QColor &colour = Qt::black, bool bold = false, int maxLines = 0)
{
    return PdfFrame::style(kSize, bold, colour, Qt::AlignLeft, false, maxLines);
}

// A fixed box of the first cell: `least`, or what `sample` needs on one line;
// the boxes were measured for a narrower face than the documents' one.
qreal slot(qreal least, const QString &sample, const PdfFrame::TextStyle &style)
{
    // With a least of 60, a sample measuring 71.3 gives 72 + 4 = 76, while one measuring 40 gives
    // 44 and the box stays 60. Only the sample is measured, so a longer text in the cell does not
    // widen the box.
    return std::max<qreal>(least, std::ceil(PdfFrame::textWidth(sample, style)) + 4);
}

// A stored null can arrive as the text kNull, so it counts as blank like the empty string. Spaces
// alone do not count as blank here, unlike in shownName().
bool isBlank(const QString &text)
{
    return text.isEmpty() || text == StockRows::kNull;
}

} // namespace

StockPdfTable::Move StockPdfTable::of(const CommonModel &row)
{
    // The reader keeps a move's figures as numbers beside their texts:
    // amountValue / subamountValue the quantities, runningGave / runningGot
    // the values.
    Move move;
    move.entryDate = row.date;
    move.name = row.name;
    move.details = row.details;
    move.bill = row.bill;
    move.stockOut = row.amountValue;
    move.stockIn = row.subamountValue;
    move.amount = row.runningGave;
    move.subamount = row.runningGot;
    // A price text that does not read as a number becomes 0, and rateText() then prints that 0
    // rather than leaving the cell empty.
    move.unitPrice = row.unitPrice.toDouble();
    return move;
}

QList<StockPdfTable::Move> StockPdfTable::movesOf(const QList<CommonModel> &rows)
{
    QList<Move> moves;
    moves.reserve(rows.size());
    for (const CommonModel &row : rows)
        moves.append(of(row));
    return moves;
}

PdfFrame::Document StockPdfTable::document(const QString &filePrefix, PdfFrame::PathKept path)
{
    PdfFrame::Document d;
    d.title = QStringLiteral("Customer PDF");
    d.filePrefix = filePrefix;
    d.nameClass = PdfRtl::Class::N1;
    d.phoneClass = PdfRtl::Class::P1;
    d.path = path;
    d.phoneSize = kSize;
    d.installSize = kSize;
    return d;
}

QString StockPdfTable::periodLine(const QString &startDate, const QString &endDate,
                                  const QList<Move> &rows, const QString &today)
{
    QString start;
    QString end;
    // Both bounds must be set for either to count: with only one of them the period runs from the
    // oldest row to today, as if none were given.
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        // A bound may carry a time after its day; the day is what is read.
        start = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kReportDate,
                                                  startDate);
        end = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kReportDate,
                                                endDate);
    } else {
        // The rows must come newest first, since the last one is taken as the oldest. With no rows
        // the start stays empty and only the end is printed.
        if (!rows.isEmpty()) {
            start = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kReportDate,
                                                      rows.constLast().entryDate);
        }
        // Goes in as it is, unlike the other dates, so the caller passes it already in the
        // report's date format.
        end = today;
    }
    return u'(' + start + QStringLiteral(" - ") + end + u')';
}

QString StockPdfTable::shownName(const QString &name)
{
    // Trimming serves only the test; a name with text in it keeps its outer spaces.
    return name.trimmed().isEmpty() ? QStringLiteral("??") : name;
}

bool StockPdfTable::nameRtl(const QString &name)
{
    return PdfRtl::isRtl(name, PdfRtl::Class::N2, 3);
}

// Joins details and bill number into one cell: "Red" and "12" give "Red Bill No.12". Both parts
// are wrapped as isolated runs when joined, so right-to-left text in one cannot reorder the label
// or the digits beside it. Without a bill there is nothing to mix with, and the details are
// returned unchanged.
QString StockPdfTable::detailsText(const QString &details, const QString &bill)
{
    if (isBlank(bill))
        return details;
    if (isBlank(details))
        return QStringLiteral("Bill No.") + BidiText::isolated(bill);
    return BidiText::isolated(details) + QStringLiteral(" Bill No.") + BidiText::isolated(bill);
}

// The OUT figure is tested first and wins if both are set. quantityColour() tests in the same
// order, so text and colour must be changed together; amountText() and amountColour() form the
// same kind of pair.
QString StockPdfTable::quantityText(const Move &move)
{
    if (move.stockOut > 0)
        return TextForm::amount(move.stockOut);
    if (move.stockIn > 0)
        return TextForm::amount(move.stockIn);
    return QString();
}

QString StockPdfTable::rateText(const Move &move)
{
    return TextForm::amount(move.unitPrice);
}

QString StockPdfTable::amountText(const Move &move)
{
    if (move.amount > 0)
        return TextForm::amount(move.amount);
    if (move.subamount > 0)
        return TextForm::amount(move.subamount);
    return QString();
}

// The colours run opposite to those of a single move: a positive net takes giveColour(), which
// quantityColour() uses for stock coming in, and a negative net takes getColour().
QColor StockPdfTable::netColour(double value)
{
    if (value > 0)
        return PdfFrame::giveColour();
    if (value < 0)
        return PdfFrame::getColour();
    return PdfFrame::zeroColour();
}

QColor StockPdfTable::quantityColour(const Move &move)
{
    if (move.stockOut > 0)
        return PdfFrame::getColour();
    if (move.stockIn > 0)
        return PdfFrame::giveColour();
    return Qt::white;
}

QColor StockPdfTable::amountColour(const Move &move)
{
    if (move.amount > 0)
        return PdfFrame::getColour();
    if (move.subamount > 0)
        return PdfFrame::giveColour();
    return Qt::white;
}

// Each call appends below what the frame already holds, so the order of the calls is the order on
// the page and the totals must have been added before. `moves` is printed in the order given,
// without sorting.
void StockPdfTable::addEntries(PdfFrame &frame, const QList<Move> &moves, const QString &fill,
                               const QString &tvGot, const QString &tvGave)
{
    frame.addSpace(10);
    Table::addCountLine(frame, QStringLiteral("No. of Entries: (") + QString::number(moves.size())
                                   + u' ' + fill + u')');
    frame.addSpace(10);

    const PdfFrame::TextStyle head = plain(Qt::black, true);
    const PdfFrame::TextStyle date = plain(Qt::black, false, 4);
    // Measured once and used for the head and for each move, so the item text starts at the same
    // place on all the lines.
    const qreal dateBox = slot(kDateBox, QStringLiteral("30 May 24"), date);
    // The first list shares the 9-part cell of kGrid, the second fills the three figure cells one
    // by one. A further figure column therefore needs a further part in the grid.
    Table::addLine(frame, kGrid, {PdfFrame::bandColour(), true, true},
                   {Cell(QStringLiteral("Date"), plain(Qt::black, true, 2), dateBox),
                    Cell(QStringLiteral("Item"), head, slot(kHeadItemBox, QStringLiteral("Item"), head)),
                    Cell(QStringLiteral("Details"), head)},
                   {Cell(QStringLiteral("Qty"), head), Cell(QStringLiteral("Rate"), head),
                    Cell(QStringLiteral("Amount"), head)});

    const PdfFrame::TextStyle details = plain(Qt::black, false, 5);
    for (const Move &move : moves) {
        PdfFrame::TextStyle name = plain(Qt::black, false, 4);
        // Set per name, so a right-to-left item name can stand among left-to-right ones in the
        // same table.
        name.rtl = nameRtl(move.name);
        // Quantity and rate share the colour chosen from the move's quantities; the amount picks
        // its own from the move's values.
        const PdfFrame::TextStyle figures = plain(quantityColour(move));
        Table::addLine(frame, kGrid, {QColor(), true, false},
                       {Cell(ParentClass::dateFormat_month_eng(TextForm::kStorage,
                                                               TextForm::kReportDate,
                                                               move.entryDate),
                             date, dateBox),
                        Cell(shownName(move.name), name, kItemBox),
                        Cell(detailsText(move.details, move.bill), details)},
                       {Cell(quantityText(move), figures), Cell(rateText(move), figures),
                        Cell(amountText(move), plain(amountColour(move)))});
    }

    frame.addSpace(15);
    const PdfFrame::TextStyle bold = plain(Qt::black, true);
    // The middle figure cell stays empty to keep the three figure cells of the grid filled. The
    // currency prefix is put before tvGot only; tvGave is printed exactly as the caller formatted
    // it.
    Table::addLine(frame, kTotalGrid, {PdfFrame::bandColour(), false, true},
                   {Cell(QStringLiteral("Grand Total"), plain(Qt::black, true, 2), kTotalBox)},
                   {Cell(frame.inputs().currencyPrefix + tvGot, bold), Cell(QString(), bold),
                    Cell(tvGave, plain())});
    Table::addClosing(frame);
}
