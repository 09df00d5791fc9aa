// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pdfbusinessreport.h"

#include "statementtable.h"

#include <parentclass.h>
#include <pdfpreviewpane.h>
#include <pdfrtl.h>
#include <textform.h>


namespace {

using Table = StatementTable;

// Prints the business report's rows as an account statement, in a pane that makes a new document
// when it opens or when the statement's take number changes. takeInputs keeps only that number;
// _generatePdf reads the statement from the service when it prints. writeDocument works from its
// arguments alone: it sums debit and credit, then adds headings, summary, entry count with period,
// table and grand total in page order, and writes the frame last. Amount texts that are empty, "0"
// or "null" become empty cells.
QString amountCell(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("null"))
        return QString();
    return text;
}

} // namespace

PdfBusinessReport::PdfBusinessReport(QWidget *parent)
    : StatementPane(QStringLiteral("pdfBusinessReport"), QStringLiteral("Report"), parent)
{
}

bool PdfBusinessReport::isOpen(const HomeClassService &service) const
{
    return service.flags.businessReportPdfVisible;
}

bool PdfBusinessReport::takeInputs(const HomeClassService &service, bool opening)
{
    // The PDF action took the inputs; a new take is a new document.
    const quint64 take = service.businessReport().statement.take;
    // One number stands in for comparing all rows, so rows that change without a new take do not
    // lead to a new document. Opening gets past the test even with a number already seen.
    if (!opening && take == m_take)
        return false;
    m_take = take;
    return true;
}

void PdfBusinessReport::close(HomeClassService &service)
{
    service.cancelBusinesReport();
}

std::optional<PdfFrame::Output> PdfBusinessReport::_generatePdf()
{
    // Without a service there is no statement to read, and the empty result says that no document
    // was made.
    if (!service())
        return std::nullopt;
    return writeDocument(service()->businessReport().statement, PdfFrame::readInputs());
}

// Text and direction come from the same bracketing call, so they always belong together. A caller
// that needs only the text can leave `rtl` null.
QString PdfBusinessReport::periodText(const QString &periodLabel, bool *rtl)
{
    const PdfRtl::Bracketed period = PdfRtl::bracketedPeriod(periodLabel);
    if (rtl)
        *rtl = period.rtl;
    return period.text;
}

bool PdfBusinessReport::nameRtl(const QString &name)
{
    // Blanks count: the name is not trimmed.
    return PdfRtl::isRtl(name, PdfRtl::Class::N2, 3, false);
}

// Unlike the name, the notes are judged with blanks at the ends left out.
bool PdfBusinessReport::notesRtl(const QString &notes)
{
    return PdfRtl::isRtl(notes, PdfRtl::Class::N2, 2, true);
}

std::optional<PdfFrame::Output> PdfBusinessReport::writeDocument(const Inputs &in,
                                                                 const PdfFrame::Inputs &frameInputs)
{
    PdfFrame frame({QStringLiteral("Customer PDF"), QStringLiteral("All_Transaction_Report_"),
                    PdfRtl::Class::P1, PdfRtl::Class::P1, PdfFrame::PathKept::Preference},
                   frameInputs);

    // The totals of the rows printed, whatever view the report had.
    double debit = 0;
    double credit = 0;
    for (const ReportModel &row : in.rows) {
        // A row without a value on one side adds 0 there, so an entry with only an amount of 500
        // raises the debit and leaves the credit alone.
        debit += row.amount.value_or(0);
        credit += row.subamount.value_or(0);
    }
    // Credit is subtracted here, where the parties list adds its signed give side: a debit of 500
    // and a credit of 200 leave 300.
    const double net = debit - credit;

    const QColor black = Qt::black;
    frame.addSpace(20);
    Table::addCentred(frame, QStringLiteral("Account Statement"), PdfFrame::style(22, true));
    frame.addSpace(10);
    Table::addCentred(frame, in.startLabel + QStringLiteral(" - ") + in.endLabel,
                      PdfFrame::style(16, false, PdfFrame::secondaryColour()));
    frame.addSpace(10);
    Table::addSummary(frame, {{
                                 {QStringLiteral("Total Debit(-)"), frame.money(debit),
                                  PdfFrame::getColour(), 18},
                                 {QStringLiteral("Total Credit(+)"), frame.money(credit),
                                  PdfFrame::giveColour(), 16},
                                 {QStringLiteral("Net Balance"), frame.money(net),
                                  PdfFrame::balanceColour(net), 18},
                             }});
    frame.addSpace(10);
    bool periodRtl = false;
    // Kept as a statement of its own because it also fills periodRtl. Inside the call below, C++
    // would not promise that the flag is set before it is read.
    const QString period = periodText(in.periodLabel, &periodRtl);
    Table::addCountLine(frame, QStringLiteral("No. of Entries: ") + QString::number(in.rows.size()),
                        period, periodRtl);
    frame.addSpace(10);

    const PdfFrame::TextStyle head = PdfFrame::style(16, true, black, Qt::AlignLeft, false, 2);
    Table::addLine(frame, Table::Look::Header,
                   {{QStringLiteral("Date"), head, 70},
                    {QStringLiteral("Customers"), head, 100},
                    {QStringLiteral("Details"), head, 0}},
                   {{{QStringLiteral("You'll Get"), head},
                     {QStringLiteral("You'll Give"), head},
                     {QStringLiteral("Balance"), head}}});

    for (const ReportModel &row : in.rows) {
        // Entry dates are read with kStorage, not with the kStorageDay pattern used for collection
        // dates.
        const QString date = ParentClass::dateFormat_month_eng(
            TextForm::kStorage, QStringLiteral("dd MMM yy"), row.date.toString());
        PdfFrame::TextStyle nameStyle = PdfFrame::style(16, false, black, Qt::AlignLeft, false, 2);
        nameStyle.rtl = nameRtl(row.name);
        PdfFrame::TextStyle notesStyle = PdfFrame::style(16, false, black, Qt::AlignLeft);
        notesStyle.rtl = notesRtl(row.notes);
        QString balance;
        QColor balanceColour = black;
        // A row without a balance gets an empty cell, while a balance of zero is a value and is
        // printed.
        if (row.balance) {
            balance = frame.money(*row.balance);
            balanceColour = PdfFrame::balanceColour(*row.balance);
        }
        // The two amount cells print the row's ready texts, but the totals add its numeric amount
        // and subamount. Whoever fills the rows must keep each pair in step, or the columns will
        // not add up to the Grand Total.
        Table::addLine(frame, Table::Look::Row,
                       {{date, PdfFrame::style(16, false, black, Qt::AlignLeft, false, 2), 70},
                        {row.name, nameStyle, 80},
                        {row.notes, notesStyle, 120}},
                       {{{amountCell(row.amountText), PdfFrame::style(16, true, PdfFrame::getColour())},
                         {amountCell(row.subamountText),
                          PdfFrame::style(16, true, PdfFrame::giveColour())},
                         {balance, PdfFrame::style(16, false, balanceColour)}}});
    }

    frame.addSpace(15);
    const PdfFrame::TextStyle total = PdfFrame::style(16, true, black, Qt::AlignLeft, false, 2);
    // The Balance column gets no total; the net stands in the summary instead.
    Table::addLine(frame, Table::Look::Total,
                   {{QStringLiteral("Grand Total"), total, 100}, {QString(), total, 0}},
                   {{{frame.money(debit), total}, {frame.money(credit), total}, {QString(), total}}});
    Table::addClosing(frame);
    return frame.write();
}
