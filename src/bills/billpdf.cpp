// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billpdf.h"

#include "billbookservice.h"
#include "billslog.h"

#include <biditext.h>
#include <pdfpreviewpane.h>
#include <pdfrtl.h>
#include <statementtable.h>
#include <textform.h>

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Table = StatementTable;
using Cell = StatementTable::Cell;

// Turns bill rows and a ready-made total text into a PDF report and shows it in a preview pane.
// The pane's generator calls writeDocument with the rows and total held at that moment, so setRows
// only has to store new values and ask for another run. The first show event asks for the first
// document and sets m_built; before that, new inputs are just stored. writeDocument lays the page
// out from top to bottom: heading, summary box, table head, one line per row, grand total. The
// total is printed as handed in and is not summed from the rows.
const QList<int> kGrid = {9, 3, 3};
// The first cell of a line brings its own width, kDateBox, so a grid has one number fewer than its
// line has cells: three for the four cells of a bill, four for the five cells of the total line.
const QList<int> kTotalGrid = {9, 3, 3, 3};
constexpr qreal kNormal = 16;
constexpr qreal kMedium = 18;
constexpr qreal kLarge = 20;
constexpr qreal kDateBox = 100;

PdfFrame::TextStyle text(qreal size = kNormal, bool bold = false, const QColor &colour = Qt::black,
                         int maxLines = 0)
{
    return PdfFrame::style(size, bold, colour, Qt::AlignLeft, false, maxLines);
}

PdfFrame::Document billDocument()
{
    PdfFrame::Document d;
    d.title = QStringLiteral("Invoice PDF");
    d.filePrefix = QStringLiteral("Bill_Book");
    d.nameClass = PdfRtl::Class::N2;
    d.phoneClass = PdfRtl::Class::P2;
    d.path = PdfFrame::PathKept::Preference;
    d.phoneSize = kNormal;
    d.installSize = kNormal;
    return d;
}

// "yyyy-MM-dd HH:mm:ss" as "dd MMM yy"; a text that does not read as it is.
QString rowDate(const QString &stored)
{
    // A fixed locale, so that reading the text and writing the month name do not change with the
    // application's language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime when = english.toDateTime(stored, TextForm::kStorage);
    return when.isValid() ? english.toString(when, TextForm::kReportDate) : stored;
}

// Two halves in a bordered box: the number of bills and their total.
void addSummary(PdfFrame &frame, int count, const QString &total)
{
    constexpr qreal kEdge = Table::kEdge;
    constexpr qreal kInner = 20;
    constexpr qreal kGap = 5;
    constexpr qreal kRule = 35;
    const QColor grey = PdfFrame::secondaryColour();
    const qreal half = Table::width() / 2;
    struct Line
    {
        QString text;
        PdfFrame::TextStyle style;
    };
    const auto centred = [](PdfFrame::TextStyle s) {
        s.align = Qt::AlignHCenter | Qt::AlignTop;
        return s;
    };
    // The left half opens with an empty line that takes up height but prints no words, which moves
    // its two texts down.
    const QList<Line> left = {{QString(), centred(text(kNormal, false, grey))},
                              {QStringLiteral("Total Bills"), centred(text(kNormal, false, grey))},
                              {QString::number(count), centred(text(kMedium, true))}};
    const QList<Line> right = {{QStringLiteral("Total Amount"), centred(text(kNormal, false, grey))},
                               {total, centred(text(kNormal, true, PdfFrame::getColour()))}};
    // Each text line is followed by a gap of 5 but the empty first one.
    const auto height = [half](const QList<Line> &lines) {
        qreal h = 0;
        for (const Line &line : lines) {
            // An empty text is measured as a space, so it still counts as one line high. The width
            // has to be the one used for painting, or wrapped text would need another height than
            // the one reserved.
            h += PdfFrame::textHeight(line.text.isEmpty() ? QStringLiteral(" ") : line.text,
                                      line.style, half - 2);
            if (!line.text.isEmpty())
                h += kGap;
        }
        return h;
    };
    // The taller half sets the height, but never less than the dividing rule needs. Halves of 60
    // and 50 give a content of 60 and, with 20 above and below, a block of 100; the smallest
    // possible block is 35 + 40 = 75.
    const qreal content = std::max({height(left), height(right), kRule});
    // Everything is captured by value, so the painting does not depend on this function's locals
    // still being there when the frame calls it.
    frame.addBlock(content + 2 * kInner, [=](QPainter &painter, const QRectF &block) {
        const QRectF box(kEdge, block.top(), Table::width(), block.height());
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        const auto paintHalf = [&](const QList<Line> &lines, qreal x) {
            // Centres the shorter half: with a content of 60, a half that is 50 high starts 5
            // lower.
            qreal y = box.top() + kInner + (content - height(lines)) / 2;
            for (const Line &line : lines) {
                const QString shown = line.text.isEmpty() ? QStringLiteral(" ") : line.text;
                const qreal h = PdfFrame::textHeight(shown, line.style, half - 2);
                PdfFrame::drawText(painter, QRectF(x + 1, y, half - 2, h), line.text, line.style);
                y += h + (line.text.isEmpty() ? 0 : kGap);
            }
            // Each half draws a rule at its right end. For the left half that is the divider in
            // the middle of the box, for the right half it falls on the box's border.
            painter.setPen(QPen(grey, 1));
            const qreal middle = box.center().y();
            painter.drawLine(QPointF(x + half, middle - kRule / 2), QPointF(x + half, middle + kRule / 2));
        };
        paintHalf(left, box.left());
        paintHalf(right, box.left() + half);
        painter.restore();
    });
}

PdfFrame::TextStyle rightAligned(PdfFrame::TextStyle s)
{
    s.align = Qt::AlignRight;
    return s;
}

// The details with the party's name under them; a bill without details
// shows no party either.
Cell detailsCell(const ItemModel &row, const PdfFrame::TextStyle &style)
{
    Cell cell(BillRow::details(row), style);
    if (!cell.text.isEmpty() && !BillRow::partyName(row).isEmpty()) {
        cell.under = BillRow::partyName(row);
        cell.underStyle = style;
    }
    return cell;
}

} // namespace

BillPDF::BillPDF(const QList<ItemModel> &rows, const QString &totalText, QWidget *parent)
    : QWidget(parent)
    , m_rows(rows)
    , m_totalText(totalText)
{
    setObjectName(QStringLiteral("billPdf"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new PdfPreviewPane(QStringLiteral("Bill Book Report"), this);
    // Runs anew for each document, so the frame inputs are read at that time and not kept from
    // construction.
    m_preview->setGenerator([this] {
        return writeDocument(m_rows, m_totalText, PdfFrame::readInputs());
    });
    // The service is looked up when close is pressed, because setService can only come after
    // construction. Without a service the button does nothing.
    m_preview->setCloseAction([this] {
        if (m_service)
            m_service->closePDF();
    });
    layout->addWidget(m_preview);
}

BillPDF::~BillPDF() = default;

// The pointer is not owned and not watched, so the service has to outlive this pane or be replaced
// with null first.
void BillPDF::setService(BillBookService *service)
{
    m_service = service;
}

void BillPDF::setRows(const QList<ItemModel> &rows, const QString &totalText)
{
    // Compares the id and the texts that reach the page. A row that differs in some other field
    // counts as the same, and the pane keeps its old copy. A field that is newly printed has to be
    // added here too, or its changes would not make a new document.
    const auto samePrint = [&rows, this] {
        // Has to come first: the loop below uses one index for both lists.
        if (rows.size() != m_rows.size())
            return false;
        // Two lists that share their data are equal, which saves walking the rows and formatting
        // their texts.
        if (rows.isSharedWith(m_rows))
            return true;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ItemModel &a = rows.at(i);
            const ItemModel &b = m_rows.at(i);
            if (BillRow::id(a) != BillRow::id(b) || BillRow::updatedTime(a) != BillRow::updatedTime(b)
                || BillRow::billNumber(a) != BillRow::billNumber(b)
                || detailsText(a) != detailsText(b) || amountText(a) != amountText(b))
                return false;
        }
        return true;
    };
    if (totalText == m_totalText && samePrint())
        return;
    m_rows = rows;
    m_totalText = totalText;
    // Before the first show it is enough to store the inputs, since build makes its document from
    // them.
    if (m_built)
        m_preview->regenerate();
}

void BillPDF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the pane again keeps the document, because m_built is not reset.
    if (!m_built)
        build();
}

void BillPDF::build()
{
    m_built = true;
    m_preview->regenerate();
}

QString BillPDF::amountText(const ItemModel &row)
{
    // A row without a readable amount and one with 0 both give an empty cell. The sign is dropped,
    // so -250 is formatted as 250.
    const std::optional<double> amount = BillBookService::reportAmount(row);
    if (!amount || *amount == 0)
        return QString();
    return TextForm::decimalPattern(std::abs(*amount));
}

// setRows compares rows by this text, while the page gets its cell from detailsCell. Both must
// keep the same rule, that a party is left out when there are no details.
QString BillPDF::detailsText(const ItemModel &row)
{
    const QString details = BillRow::details(row);
    const QString party = BillRow::partyName(row);
    if (details.isEmpty() || party.isEmpty())
        return details;
    return BidiText::isolated(details) + u'\n' + BidiText::isolated(party);
}

std::optional<PdfFrame::Output> BillPDF::writeDocument(const QList<ItemModel> &rows,
                                                       const QString &totalText,
                                                       const PdfFrame::Inputs &frameInputs)
{
    PdfFrame frame(billDocument(), frameInputs);

    frame.addSpace(20);
    Table::addCentred(frame, QStringLiteral("Bill Report"), text(kLarge, true));
    frame.addSpace(10);
    Table::addCentred(frame, QStringLiteral("(As of Today - ") + frameInputs.today + u')',
                      text(kNormal, false, PdfFrame::secondaryColour()));
    frame.addSpace(10);
    addSummary(frame, int(rows.size()), totalText);
    frame.addSpace(10);

    const PdfFrame::TextStyle head = text(kNormal, true);
    Table::addLine(frame, kGrid, {PdfFrame::bandColour(), true, true},
                   {Cell(QStringLiteral("Date"), text(kNormal, true, Qt::black, 2), kDateBox),
                    Cell(QStringLiteral("Bill#"), head)},
                   {Cell(QStringLiteral("Details"), rightAligned(head)),
                    Cell(QStringLiteral("Amount"), rightAligned(head))});

    const PdfFrame::TextStyle amountStyle = rightAligned(text(kNormal, true, PdfFrame::getColour()));
    for (const ItemModel &row : rows) {
        // Made for each row, since the direction depends on the row's own text. Details and party
        // are judged together, because detailsCell gives both lines this one style.
        PdfFrame::TextStyle detailsStyle = rightAligned(text(kNormal, true));
        detailsStyle.rtl = PdfRtl::isRtl(BillRow::details(row) + BillRow::partyName(row),
                                         PdfRtl::Class::N2);
        Table::addLine(frame, kGrid, {QColor(), true, false},
                       {Cell(rowDate(BillRow::updatedTime(row)), text(kNormal, false, Qt::black, 4),
                             kDateBox),
                        Cell(BillRow::billNumber(row), text(kNormal, false, Qt::black, 5))},
                       {detailsCell(row, detailsStyle), Cell(amountText(row), amountStyle)});
    }

    frame.addSpace(15);
    // The empty cells only hold their places, so that the total lands in the last column.
    Table::addLine(frame, kTotalGrid, {PdfFrame::bandColour(), false, true},
                   {Cell(QStringLiteral("Grand Total"), text(kNormal, true, Qt::black, 2), kDateBox),
                    Cell(QString(), head)},
                   {Cell(QString(), head), Cell(QString(), head), Cell(totalText, rightAligned(head))});
    Table::addClosing(frame);
    // A failed write is logged and passed on as an empty optional, which the caller has to check
    // for.
    std::optional<PdfFrame::Output> out = frame.write();
    if (!out)
        qCWarning(lcBills) << "the bill report was not written";
    return out;
}
