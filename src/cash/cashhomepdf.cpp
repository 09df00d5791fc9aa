// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashhomepdf.h"

#include "cashlog.h"
#include "cashreportpdf.h"
#include "cashreportservice.h"

#include <statementtable.h>
#include <textform.h>


namespace {

using Table = StatementTable;
using Cell = StatementTable::Cell;

// The first number spans the left cells (time and details together) and the three fours take one
// money cell each. Heading, entry and total lines all pass this same grid, which keeps their
// columns under each other.
const QList<int> kGrid = {9, 4, 4, 4};
constexpr qreal kSize = 18;

// Gives all table text the one size and left alignment. It returns a fresh style on each call, so
// a caller may change its copy, as the details cell does with rtl.
PdfFrame::TextStyle plain(const QColor &colour = Qt::black, bool bold = false, int maxLines = 0)
{
    return PdfFrame::style(kSize, bold, colour, Qt::AlignLeft, false, maxLines);
}

} // namespace

// The label is trimmed here, before any comparison, so a label that differs only in outer spaces
// does not count as a new day in samePrint.
CashHomePDF::Inputs CashHomePDF::inputsOf(const CashReportService &service)
{
    return {service.dayEntries, service.dayDateLabel.trimmed()};
}

CashHomePDF::CashHomePDF(QWidget *parent)
    : CashStatementPane(QStringLiteral("cashHomePdf"), parent)
{
}

bool CashHomePDF::isOpen(const CashReportService &service) const
{
    return service.showDayPdf;
}

// Answers whether the document has to be made again. Opening skips the comparison and always
// answers yes; otherwise the answer is no while samePrint finds nothing changed, and m_printed
// then stays as it was.
bool CashHomePDF::takeInputs(const CashReportService &service, bool opening)
{
    Inputs now = inputsOf(service);
    if (!opening && samePrint(now, m_printed))
        return false;
    // Stored before the answer is given, because _generatePdf reads m_printed and not the service.
    m_printed = std::move(now);
    return true;
}

void CashHomePDF::close(CashReportService &service)
{
    service.closePDF();
}

// Works from the entries last stored by takeInputs, so that has to run first: a fresh pane's
// m_printed has no entries and yields no document. The frame's inputs are read anew on each call.
std::optional<PdfFrame::Output> CashHomePDF::_generatePdf()
{
    return writeDocument(m_printed, PdfFrame::readInputs());
}

// Entries are compared in order, so the same entries in another order count as a change. A field
// newly printed in the table needs a place in this comparison, or its change alone would not bring
// a new document.
bool CashHomePDF::samePrint(const Inputs &a, const Inputs &b)
{
    // Settling the sizes first lets the loop below index both lists with the one i.
    if (a.dayLabel != b.dayLabel || a.entries.size() != b.entries.size())
        return false;
    // Lists that share their data are equal without a walk. Not sharing proves nothing, since a
    // reload can build equal entries in a new list, so the loop still decides.
    if (a.entries.isSharedWith(b.entries))
        return true;
    for (qsizetype i = 0; i < a.entries.size(); ++i) {
        const CashModel &x = a.entries.at(i);
        const CashModel &y = b.entries.at(i);
        if (x.id != y.id || x.dateText != y.dateText || x.details != y.details
            || x.cashInText != y.cashInText || x.cashOutText != y.cashOutText
            || x.balance != y.balance)
            return false;
    }
    return true;
}

std::optional<PdfFrame::Output> CashHomePDF::writeDocument(const Inputs &in,
                                                           const PdfFrame::Inputs &frameInputs)
{
    // No entries is a day caught mid-reload or emptied meanwhile.
    if (in.entries.isEmpty()) {
        qCDebug(lcCash) << "one-day statement without entries";
        return std::nullopt;
    }
    PdfFrame frame(CashReportPDF::document(QStringLiteral("CashReport_"), 18), frameInputs);

    // The totals of the entries printed: with a search open, of the shown ones.
    double totalIn = 0;
    double totalOut = 0;
    for (const CashModel &entry : in.entries) {
        // A side without an amount adds 0. Entries of 500 in, 200 in and 150 out give totalIn 700
        // and totalOut 150.
        totalIn += entry.cashIn.value_or(0);
        totalOut += entry.cashOut.value_or(0);
    }

    // The day's label is always left to right.
    CashReportPDF::addHeading(frame, in.dayLabel, 20, false);
    const QColor grey = PdfFrame::secondaryColour();
    CashReportPDF::addSummary(frame, totalIn, totalOut, {kSize, grey, grey});
    frame.addSpace(10);
    Table::addCountLine(frame,
                        QStringLiteral("No. of Entries: ") + QString::number(in.entries.size()));
    frame.addSpace(10);

    // One width, measured from a sample time in the rows' style, serves the heading and every
    // entry, so the details start at the same place on each line.
    const qreal timeSlot = CashReportPDF::slotWidth(QStringLiteral("12:30 PM"), plain());
    const PdfFrame::TextStyle head = plain(Qt::black, true, 2);
    Table::addLine(frame, kGrid, {PdfFrame::bandColour(), true, true},
                   {Cell(QStringLiteral("Time"), head, timeSlot), Cell(QString(), head)},
                   {Cell(QStringLiteral("Total IN"), head), Cell(QStringLiteral("Total OUT"), head),
                    Cell(QStringLiteral("Cash In Hand"), head)});

    const PdfFrame::TextStyle inStyle = plain(PdfFrame::giveColour(), true);
    const PdfFrame::TextStyle outStyle = plain(PdfFrame::getColour(), true);
    for (const CashModel &entry : in.entries) {
        const QString details = entry.details.toString();
        PdfFrame::TextStyle detailsStyle = plain();
        // The reading direction follows each entry's own text, so it is set per row and not once
        // for the table.
        detailsStyle.rtl = CashReportPDF::textRtl(details);
        Table::addLine(frame, kGrid, {QColor(), true, false},
                       {Cell(entry.dateText, plain(Qt::black, false, 2), timeSlot),
                        Cell(details, detailsStyle, 140)},
                       {Cell(entry.cashInText, inStyle), Cell(entry.cashOutText, outStyle),
                        Cell(frame.money(entry.balance),
                             plain(PdfFrame::balanceColour(entry.balance)))});
    }

    frame.addSpace(15);
    const PdfFrame::TextStyle total = plain(Qt::black, true, 2);
    // Balances are not added up. The last cell is passed empty all the same, so that the three
    // right-hand cells still match the three money columns.
    Table::addLine(frame, kGrid, {PdfFrame::bandColour(), false, true},
                   {Cell(QStringLiteral("Grand Total"), total,
                         CashReportPDF::slotWidth(QStringLiteral("Grand Total"), total, 100)),
                    Cell(QString(), total)},
                   {Cell(TextForm::decimalPattern(totalIn), total),
                    Cell(TextForm::decimalPattern(totalOut), total), Cell(QString(), total)});
    CashReportPDF::addStamp(frame, 14);
    return frame.write();
}
