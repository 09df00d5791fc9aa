// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportpdf.h"

#include "stocklog.h"

#include <statementtable.h>
#include <textform.h>

namespace {

using Table = StatementTable;

} // namespace

// A key missing from the message yields an empty text rather than an error.
StockReportPDF::Inputs StockReportPDF::inputsOf(const QList<CommonModel> &rows,
                                                const QVariantMap &message)
{
    const auto text = [&message](const char *key) {
        return message.value(QLatin1String(key)).toString();
    };
    // The values fill Inputs by position. Five of them are strings, so swapping two would still
    // compile and print them in the wrong places.
    return {StockPdfTable::movesOf(rows), text("tvGot"),     text("fill"),
            text("startDate"),       text("endDate"),   text("tvGave")};
}

StockReportPDF::StockReportPDF(const QList<CommonModel> &rows, double /*number*/,
                               const QString & /*title*/, const QString &tvGot,
                               const QString &fill, const QString &startDate,
                               const QString &endDate, const QString &tvGave, QWidget *parent)
    : StockReportPDF(Inputs{StockPdfTable::movesOf(rows), tvGot, fill, startDate, endDate, tvGave},
                     parent)
{
}

StockReportPDF::StockReportPDF(Inputs inputs, QWidget *parent)
    : StockPdfPane(QStringLiteral("stockReportPdf"), QStringLiteral("Stock Report"),
                   QStringLiteral("homeReport"), parent)
    , m_inputs(std::move(inputs))
{
}

// Does nothing when the row count is not printable or the printed content is the same; the pane
// then keeps its earlier inputs.
void StockReportPDF::setInputs(Inputs inputs)
{
    if (!StockPdfTable::printable(inputs.rows.size()) || samePrint(inputs, m_inputs))
        return;
    // The inputs are stored before the change is announced, because _generatePdf() reads them from
    // `m_inputs`.
    m_inputs = std::move(inputs);
    inputsChanged();
}

std::optional<PdfFrame::Output> StockReportPDF::_generatePdf()
{
    // The frame inputs, such as the currency prefix and today's date, are read anew for each
    // document. samePrint() does not compare them, so a change in them alone does not make
    // setInputs() act.
    return writeDocument(m_inputs, PdfFrame::readInputs());
}

bool StockReportPDF::samePrint(const Inputs &a, const Inputs &b)
{
    // The sizes are compared here, before the rows, so the loop below can index both lists with
    // the same `i`.
    if (a.tvGot != b.tvGot || a.fill != b.fill || a.startDate != b.startDate
        || a.endDate != b.endDate || a.tvGave != b.tvGave || a.rows.size() != b.rows.size())
        return false;
    for (qsizetype i = 0; i < a.rows.size(); ++i) {
        const StockPdfTable::Move &x = a.rows.at(i);
        const StockPdfTable::Move &y = b.rows.at(i);
        // Rows are compared in order and by exact value, so the same moves in another order count
        // as a change. A field newly printed from Move has to be added here, or setInputs() would
        // ignore a change in it.
        if (x.entryDate != y.entryDate || x.name != y.name || x.details != y.details
            || x.bill != y.bill || x.stockOut != y.stockOut || x.stockIn != y.stockIn
            || x.amount != y.amount || x.subamount != y.subamount || x.unitPrice != y.unitPrice)
            return false;
    }
    return true;
}

// Depends only on its arguments for the figures and texts. The add calls run in page order:
// heading, period, summary, then entries.
std::optional<PdfFrame::Output> StockReportPDF::writeDocument(const Inputs &in,
                                                              const PdfFrame::Inputs &frameInputs)
{
    PdfFrame frame(StockPdfTable::document(QStringLiteral("stock_list_report_"),
                                           PdfFrame::PathKept::Preference),
                   frameInputs);
    double totalIn = 0;
    double totalOut = 0;
    for (const StockPdfTable::Move &move : in.rows) {
        // `subamount` is the value in and `amount` the value out: moves with 500 in and 200 out
        // give totals of 500 and 200 and a net of 300.
        totalIn += move.subamount;
        totalOut += move.amount;
    }
    const double net = totalIn - totalOut;
    const QString &prefix = frameInputs.currencyPrefix;

    frame.addSpace(20);
    Table::addCentred(frame, QStringLiteral("Stock Report"), PdfFrame::style(20, true));
    frame.addSpace(10);
    Table::addCentred(frame,
                      StockPdfTable::periodLine(in.startDate, in.endDate, in.rows, frameInputs.today),
                      PdfFrame::style(16, false, PdfFrame::secondaryColour()));
    frame.addSpace(10);
    // The two zero cases are chosen so that an empty report matches: a total in of 0 is not above
    // 0 and a total out of 0 passes `>= 0`, so both take getColour().
    Table::addSummary(
        frame,
        {Table::Summary{QStringLiteral("Total Amount IN"), prefix + TextForm::decimalPattern(totalIn),
                        totalIn > 0 ? PdfFrame::giveColour() : PdfFrame::getColour(), 18},
         Table::Summary{QStringLiteral("Total Amount OUT"),
                        prefix + TextForm::decimalPattern(totalOut),
                        totalOut >= 0 ? PdfFrame::getColour() : PdfFrame::giveColour(), 16},
         Table::Summary{QStringLiteral("Net Balance"), frame.money(net),
                        StockPdfTable::netColour(net), 18}});
    StockPdfTable::addEntries(frame, in.rows, in.fill, in.tvGot, in.tvGave);

    // A failed write is logged here and also returned as an empty optional, so the caller still
    // has to check the result.
    std::optional<PdfFrame::Output> out = frame.write();
    if (!out)
        qCWarning(lcStock) << "the stock report document was not written";
    return out;
}
