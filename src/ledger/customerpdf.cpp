// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerpdf.h"

#include <appclock.h>
#include <biditext.h>
#include <parentclass.h>
#include <pdfpreviewpane.h>
#include <pdfrtl.h>
#include <reportperiodservice.h>
#include <session.h>
#include <textform.h>

#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <array>

namespace {

// Prints one party's statement as a PDF in a preview pane. The service's change signal reaches
// follow(), which copies the prepared inputs and asks the preview to regenerate; the preview's
// generator then calls _generatePdf(). That method works out the balances and adds blocks to a
// PdfFrame from the top down: heading, summary box, entry count, column band, one block per row
// and the total band. A block's height is fixed when it is added, so its text must be measured
// with the same style and width it is painted with.
constexpr qreal kLarge = 20;
constexpr qreal kMedium = 18;
constexpr qreal kSmall = 16;
constexpr qreal kInset = 20;  // the boxes and bands from both page edges
constexpr qreal kCellPad = 5;
// Date and details share the first grid column: the date takes this fixed width and the details
// start right after it.
constexpr qreal kDateSlot = 70;
constexpr qreal kDetailsSlot = 200;

// One entry per table column: date with details, debit, credit, balance.
const QList<int> kGrid = {9, 3, 3, 3};

using Style = PdfFrame::TextStyle;

// The rest of the name class decides a party text's direction.
bool nameRtl(const QString &text)
{
    return PdfRtl::isRtl(text, PdfRtl::Class::N1);
}

// A text block across the content width, measured.
void addLine(PdfFrame &frame, const QString &text, const Style &s, qreal left = 0, qreal right = 0)
{
    // One width serves both measuring and drawing, so the text wraps the same way in both. The
    // painter callback copies what it needs, because it may run after this helper has returned.
    const qreal width = PdfFrame::kPageWidth - left - right;
    frame.addBlock(PdfFrame::textHeight(text, s, width), [=](QPainter &painter, const QRectF &box) {
        PdfFrame::drawText(painter, QRectF(box.left() + left, box.top(), width, box.height()), text, s);
    });
}

// One text of a summary column with its own style; a column is a list of these, stacked from the
// top.
struct Line
{
    QString text;
    Style style;
};

} // namespace

CustomerPDF::CustomerPDF(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerPdf"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PdfPreviewPane(QStringLiteral("Party Report"), this);
    m_preview->setDownloadVisible(true);
    // The generator reads m_inputs when it runs, not when it is set, so follow() has to store new
    // inputs before it calls regenerate().
    m_preview->setGenerator([this] { return _generatePdf(m_inputs); });
    // Closing goes through the service, which owns the flag that shows this pane. The service is
    // tested at the click because the pane exists before it is given one.
    m_preview->setCloseAction([this] {
        if (m_service)
            m_service->cancelCustomerTranReportPdf();
    });
    layout->addWidget(m_preview);
}

void CustomerPDF::setService(HomeClassService *service)
{
    // Without this a replaced service would go on calling follow().
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (service)
        connect(service, &HomeClassService::changed, this, &CustomerPDF::follow);
    // The pane may be built while the service is already sending the change that shows it, and a
    // connection made during a signal is not called for that signal. This direct call prints the
    // first statement.
    follow();
}

void CustomerPDF::follow()
{
    // A repaint, a search or a hover notifies too: only a new PDF action prints again.
    if (!m_service || !m_service->flags.partyPdfVisible || m_service->partyReport().pdfSerial == m_generated)
        return;
    // The serial is stored before regenerating, so a further change with the same serial finds the
    // work done. The inputs are copied, and later changes in the service do not alter what this
    // print uses.
    m_generated = m_service->partyReport().pdfSerial;
    m_inputs = m_service->partyReport().pdfInputs;
    m_preview->regenerate();
}

// Returns a position, not an amount: where the first printed row stands in the party's whole
// history. Rows are matched by running balance and date together, and the first match wins. No
// printed rows, or no match, gives 0, the same answer as a statement that starts at the first
// entry.
int CustomerPDF::startingBalance(const Inputs &in)
{
    if (in.rows.isEmpty())
        return 0;
    const CommonModel &first = in.rows.first();
    for (qsizetype i = 0; i < in.allRows.size(); ++i) {
        const CommonModel &row = in.allRows.at(i);
        if (row.runningBalance == first.runningBalance && row.date == first.date)
            return int(i);
    }
    return 0;
}

// The opening balance is the running balance of the entry just before the first printed row. With
// history balances 100, 150, 120 and a statement starting at the 150 row, the position is 1 and
// the result 100. Position 0 has no earlier entry, so the result is 0.
double CustomerPDF::openingBalance(const Inputs &in)
{
    const int at = startingBalance(in);
    return at > 0 ? in.allRows.at(at - 1).runningBalance : 0;
}

// Above zero the party "will give", below zero it "will get"; exactly zero gives "(settled)"
// without the name.
QString CustomerPDF::balanceWording(const QString &name, double balance)
{
    // The name came from outside: none of its direction marks reaches the words after it.
    if (balance > 0)
        return BidiText::isolated(name) + QStringLiteral(" (will give)");
    if (balance < 0)
        return BidiText::isolated(name) + QStringLiteral(" (will get)");
    return QStringLiteral("(settled)");
}

// Builds the document, or returns nothing when there are no rows; the first and last row are read
// below without further tests, so that check must come first. Blocks appear in the order they are
// added.
std::optional<PdfFrame::Output> CustomerPDF::_generatePdf(const Inputs &in)
{
    if (in.rows.isEmpty())
        return std::nullopt;
    PdfFrame::Document document;
    document.title = in.name;
    document.filePrefix = QStringLiteral("PartyTransactionReport");
    document.nameClass = PdfRtl::Class::P1;
    document.phoneClass = PdfRtl::Class::P1;
    document.path = PdfFrame::PathKept::Preference;
    PdfFrame frame(document, PdfFrame::readInputs(Session::businessId));
    const PdfFrame::Inputs &common = frame.inputs();

    // Closing is the balance after the last printed row, while ledger is the balance after the
    // last entry of the whole history. They differ when the period ends early: with balances 100,
    // 150, 120 and a statement ending at the second entry, closing is 150 and ledger 120.
    const double opening = openingBalance(in);
    const double closing = in.rows.constLast().runningBalance;
    const double ledger = in.allRows.isEmpty() ? closing : in.allRows.constLast().runningBalance;
    const bool rtlName = nameRtl(in.name);
    const QColor grey = PdfFrame::secondaryColour();
    const QColor black(Qt::black);
    // AlignAbsolute keeps left and right as they are; without it Qt swaps the two sides for
    // right-to-left text.
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignAbsolute;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignAbsolute;

    // Heading.
    frame.addSpace(20);
    addLine(frame, BidiText::isolated(in.name) + QStringLiteral(" Statement"),
            PdfFrame::style(kLarge, true, black, Qt::AlignHCenter, rtlName), kInset, kInset);
    frame.addSpace(5);
    addLine(frame, QStringLiteral("Phone Number: ") + in.partyPhone,
            PdfFrame::style(kMedium, true, grey, Qt::AlignHCenter), kInset, kInset);
    frame.addSpace(10);
    addLine(frame, u' ' + in.fromLabel + QStringLiteral(" - ") + in.toLabel + u' ',
            PdfFrame::style(kSmall, false, grey, Qt::AlignHCenter), kInset, kInset);

    // Summary box: five columns, each a stack of small texts.
    double gave = 0;
    // The sums cover the printed rows only. amountValue feeds the debit total and subamountValue
    // the credit total, as in the table columns.
    double got = 0;
    for (const CommonModel &row : in.rows) {
        gave += row.amountValue;
        got += row.subamountValue;
    }
    // The opening day is the period's start when both ends are set. Otherwise it is the date of
    // the first entry in the history, or of the first printed row if the history is empty.
    const QString firstDay = in.allRows.isEmpty() ? in.rows.first().date : in.allRows.first().date;
    const QString openingDay = ReportPeriodService::dayLabel(
        !in.startText.isEmpty() && !in.endText.isEmpty() ? in.startText : firstDay);
    // The wording contains the party's name, so it takes the name's direction but stays at the
    // left of its column.
    const auto wording = [&](double balance) {
        return Line{balanceWording(in.name, balance), PdfFrame::style(kSmall, true, grey, left, rtlName)};
    };
    const auto total = [&](double balance) {
        return Line{frame.money(balance),
                    PdfFrame::style(kSmall, true, PdfFrame::balanceColour(balance, black))};
    };
    // One inner list per column. Their lengths differ, two lines for the debit and credit totals
    // and four for the balances, so the box height has to come from the tallest column.
    const QList<QList<Line>> summary = {
        {{QStringLiteral("Opening Balance"), PdfFrame::style(kSmall, false, grey)},
         {frame.money(opening), PdfFrame::style(kSmall, false, grey)},
         wording(opening),
         {QStringLiteral("on ") + openingDay, PdfFrame::style(kSmall, true, grey)}},
        {{QStringLiteral("Total Debit(-)"), PdfFrame::style(kSmall, false, grey)},
         {frame.money(gave), PdfFrame::style(kSmall, true, PdfFrame::getColour())}},
        {{QStringLiteral("Total Credit(+)"), PdfFrame::style(kSmall, false, grey)},
         {frame.money(got), PdfFrame::style(kSmall, true, PdfFrame::giveColour())}},
        {{QStringLiteral("Net Balance"), PdfFrame::style(kSmall, false, black)},
         total(closing),
         wording(closing),
         {QStringLiteral("on ") + in.toLabel, PdfFrame::style(kSmall, true, grey)}},
        {{QStringLiteral("Running Balance"), PdfFrame::style(kSmall, false, black)},
         total(ledger),
         wording(ledger),
         {QStringLiteral("on ") + common.today, PdfFrame::style(kSmall, true, grey)}},
    };
    const qreal boxWidth = PdfFrame::kPageWidth - 2 * kInset;
    const qreal columnWidth = boxWidth / summary.size();
    // Columns after the first give up 10 for the gap behind their divider, and each column gives
    // up 4 for a margin of 2 on both sides. A column 120 wide leaves 116 for text in the first
    // column and 106 in the others.
    const auto textWidth = [&](int column) { return columnWidth - (column > 0 ? 10 : 0) - 4; };
    // Starts at 35, the length of the dividers drawn below, so they fit even beside very short
    // texts.
    qreal content = 35;
    for (int c = 0; c < summary.size(); ++c) {
        qreal height = 0;
        for (const Line &line : summary.at(c))
            height += PdfFrame::textHeight(line.text, line.style, textWidth(c));
        content = qMax(content, height);
    }
    frame.addSpace(10);
    // The extra 50 is 30 above the texts and 20 below. With a content height of 80 the block is
    // 130 high and the texts run from 30 to 110.
    frame.addBlock(content + 2 * kInset + 10, [=](QPainter &painter, const QRectF &box) {
        const QRectF border(kInset, box.top(), boxWidth, box.height());
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(border);
        const qreal top = box.top() + kInset + 10;
        for (int c = 0; c < summary.size(); ++c) {
            // The first column starts at the box edge; the others start 10 after their divider,
            // matching what textWidth() subtracts.
            const qreal x = kInset + c * columnWidth + (c > 0 ? 10 : 0);
            if (c > 0) {
                painter.fillRect(QRectF(kInset + c * columnWidth, top, 1, 35), grey);
            }
            qreal y = top;
            for (const Line &line : summary.at(c)) {
                // Measured again with the width used for the box height, so the stacked lines add
                // up to the height reserved for them.
                const qreal h = PdfFrame::textHeight(line.text, line.style, textWidth(c));
                PdfFrame::drawText(painter, QRectF(x + 2, y, textWidth(c), h), line.text, line.style);
                y += h;
            }
        }
    });

    // Count line.
    const PdfRtl::Bracketed period = PdfRtl::bracketedPeriod(in.periodLabel);
    const QString count = QStringLiteral("No. of Entries: ") + QString::number(in.rows.size())
                          + period.text;
    frame.addSpace(10);
    addLine(frame, period.rtl ? PdfRtl::readingOrder(count) : count,
            PdfFrame::style(kMedium, true, black, left, period.rtl), kInset, kInset);

    // Column band, once, kept with the first row.
    const QList<qreal> grid = PdfFrame::columns(boxWidth, kGrid);
    const Style head = PdfFrame::style(kSmall, true, black);
    const Style headRight = PdfFrame::style(kSmall, true, black, right);
    // The heading's text height plus padding above and below; the painter takes the same padding
    // off again.
    const qreal bandHeight = PdfFrame::textHeight(QStringLiteral("Date"), head, kDateSlot) + 2 * kCellPad;
    frame.addSpace(10);
    frame.addBlock(bandHeight, [=](QPainter &painter, const QRectF &box) {
        const QRectF band(kInset, box.top(), boxWidth, box.height());
        painter.fillRect(band, PdfFrame::bandColour());
        PdfFrame::drawCellBorders(painter, band, grid);
        const qreal y = band.top() + kCellPad;
        const qreal h = band.height() - 2 * kCellPad;
        PdfFrame::drawText(painter, QRectF(kInset + kCellPad, y, kDateSlot, h), QStringLiteral("Date"), head);
        // Details get what is left of the first column after the date and the padding on both
        // sides: a column 280 wide leaves 280 - 70 - 10 = 200.
        PdfFrame::drawText(painter, QRectF(kInset + kCellPad + kDateSlot, y, grid[0] - kDateSlot - 2 * kCellPad, h),
                           QStringLiteral("Details"), head);
        qreal x = kInset + grid[0];
        // The titles belong to grid columns 1 to 3, hence grid[c + 1] in the loop; x moves on by
        // the full column width, padding included.
        const QStringList titles = {QStringLiteral("Debit(-)"), QStringLiteral("Credit(+)"),
                                    QStringLiteral("Balance")};
        for (int c = 0; c < 3; ++c) {
            PdfFrame::drawText(painter, QRectF(x + kCellPad, y, grid[c + 1] - 2 * kCellPad, h),
                               titles.at(c), headRight);
            x += grid[c + 1];
        }
    }, true);

    // The rows: the only blocks that break across pages.
    for (const CommonModel &row : in.rows) {
        const QString date = ReportPeriodService::dayLabel(row.date);
        const Style dateStyle = PdfFrame::style(kSmall, false, black, left, false, 2);
        const Style detailsStyle = PdfFrame::style(kSmall, false, black, left, nameRtl(row.details));
        // Wrapped at 200 even where the column has more room: a first column of 300 would leave
        // 220 but 200 is used, while one of 250 gives 170.
        const qreal detailsWidth = qMin(kDetailsSlot, grid[0] - kDateSlot - 2 * kCellPad);
        // An amount that is not above zero leaves its cell blank, so an entry with one amount
        // fills only that side. The balance is printed on each row, zero included.
        const QString debit = row.amountValue > 0 ? TextForm::decimalPattern(row.amountValue) : QString();
        const QString credit = row.subamountValue > 0 ? TextForm::decimalPattern(row.subamountValue) : QString();
        const QString balance = frame.money(row.runningBalance);
        const Style debitStyle = PdfFrame::style(kSmall, true, PdfFrame::getColour(), right);
        const Style creditStyle = PdfFrame::style(kSmall, true, PdfFrame::giveColour(), right);
        const Style balanceStyle =
            PdfFrame::style(kSmall, false, PdfFrame::balanceColour(row.runningBalance), right);
        // Each text laid out once, measured and painted from the same layout.
        const PdfFrame::LaidText laidDate = frame.lay(date, dateStyle, kDateSlot);
        const PdfFrame::LaidText laidDetails = frame.lay(row.details, detailsStyle, detailsWidth);
        // Kept in the order debit, credit, balance, because the painter pairs amounts[c] with
        // grid[c + 1].
        const std::array<PdfFrame::LaidText, 3> amounts = {
            frame.lay(debit, debitStyle, grid[1] - 2 * kCellPad),
            frame.lay(credit, creditStyle, grid[2] - 2 * kCellPad),
            frame.lay(balance, balanceStyle, grid[3] - 2 * kCellPad)};
        // The tallest of the five texts sets the row height. Details 48 high beside texts of 16
        // give 48 + 10 = 58 with the padding.
        qreal height = qMax(laidDate.height(), laidDetails.height());
        for (const PdfFrame::LaidText &amount : amounts)
            height = qMax(height, amount.height());
        height += 2 * kCellPad;
        // The laid-out texts are copied into the callback, since they belong to this turn of the
        // loop.
        frame.addBlock(height, [=](QPainter &painter, const QRectF &box) {
            const QRectF cells(kInset, box.top(), boxWidth, box.height());
            PdfFrame::drawCellBorders(painter, cells, grid);
            const qreal y = cells.top() + kCellPad;
            const qreal h = cells.height() - 2 * kCellPad;
            laidDate.draw(painter, QRectF(kInset + kCellPad, y, kDateSlot, h));
            laidDetails.draw(painter, QRectF(kInset + kCellPad + kDateSlot, y, detailsWidth, h));
            qreal x = kInset + grid[0];
            for (int c = 0; c < 3; ++c) {
                amounts[c].draw(painter, QRectF(x + kCellPad, y, grid[c + 1] - 2 * kCellPad, h));
                x += grid[c + 1];
            }
        });
    }

    // Total band: the sums of the rows printed above.
    const Style totalStyle = PdfFrame::style(kSmall, true, black, right);
    const Style closingStyle = PdfFrame::style(kSmall, false, black, right);
    const Style grandStyle = PdfFrame::style(kSmall, true, black, left, false, 2);
    // The first two are sums; the third is the closing balance, because adding up running balances
    // would mean nothing.
    const QStringList totals = {frame.money(gave), frame.money(got), frame.money(closing)};
    const qreal totalHeight = PdfFrame::textHeight(QStringLiteral("Grand Total"), grandStyle, 100) + 2 * kCellPad;
    frame.addSpace(15);
    // Column positions are stepped as in the header band, so each total stands under its own
    // column. The label has a fixed width of 100, the same width its height was measured with.
    frame.addBlock(totalHeight, [=](QPainter &painter, const QRectF &box) {
        const QRectF band(kInset, box.top(), boxWidth, box.height());
        painter.fillRect(band, PdfFrame::bandColour());
        const qreal y = band.top() + kCellPad;
        const qreal h = band.height() - 2 * kCellPad;
        PdfFrame::drawText(painter, QRectF(kInset + kCellPad, y, 100, h), QStringLiteral("Grand Total"),
                           grandStyle);
        qreal x = kInset + grid[0];
        for (int c = 0; c < 3; ++c) {
            // The closing balance takes the lighter style, which sets it apart from the two bold
            // sums.
            PdfFrame::drawText(painter, QRectF(x + kCellPad, y, grid[c + 1] - 2 * kCellPad, h), totals.at(c),
                               c == 2 ? closingStyle : totalStyle);
            x += grid[c + 1];
        }
    });
    frame.addSpace(5);
    frame.addClosingLine(kSmall);
    // Comes last because the output holds what has been added up to this call; its result goes
    // back to the preview.
    return frame.write();
}
