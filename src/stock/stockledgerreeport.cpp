// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockledgerreeport.h"

#include "itemreportledgerservice.h"
#include "stocklog.h"

#include <backrequest.h>
#include <biditext.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <navigator.h>
#include <parentclass.h>
#include <pdfpreviewpane.h>
#include <statementtable.h>
#include <textform.h>

#include <s.h>

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Table = StatementTable;

// Shows one item's statement and turns the same rows into a preview, a print or a saved PDF. The
// constructor keeps the moves and texts in m_inputs, which nothing here changes afterwards. The
// first show event makes the preview run its generator, which renders in memory and leaves the
// bytes in m_shown for share() to write. print() does not use those bytes: it lays m_inputs out
// again for the printer. Both ways go through fill(), so paper and preview get the same content.
constexpr int kBarHeight = 55;
constexpr qreal kLarge = 20;
constexpr qreal kMedium = 18;
constexpr qreal kSmall = 16;

// The arrow pointing towards the start of the reading direction.
QIcon backArrow(Qt::LayoutDirection direction)
{
    return QIcon(KitIcons::arrow(KitIcons::Arrow::Back, ColorClass::color(ColorClass::white), 24,
                                 direction));
}

} // namespace

StockLedgerReeport::StockLedgerReeport(const QList<CommonModel> &rows, double /*number*/,
                                       const QString & /*title*/, const QString &tvGot,
                                       const QString &fill, const QString &tvGave,
                                       const QString &startDate, const QString &endDate,
                                       QWidget *parent)
    : QWidget(parent)
    , m_inputs{StockPdfTable::movesOf(rows), tvGot, fill, tvGave, startDate, endDate}
{
    setObjectName(QStringLiteral("stockLedgerReport"));
    BackRequest::install(this, [this] { goBack(); });
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(setupBar());
    layout->addWidget(setupActions());

    m_preview = new PdfPreviewPane(QString(), this);
    // This screen has its own bar and its own Share button, so the pane's are hidden.
    m_preview->titleBar()->hide();
    m_preview->setDownloadVisible(false);
    // Runs at each regeneration. The bytes are kept for share(), and a failed rendering empties
    // them, so an older document is not shared in its place.
    m_preview->setGenerator([this] {
        std::optional<PdfFrame::Output> out = _generatePdf();
        m_shown = out ? out->bytes : QByteArray();
        return out;
    });
    layout->addWidget(m_preview, 1);
    // Needs m_title and m_back, so it has to come after setupBar().
    retranslateUi();
}

// Rows and texts are taken from the report at this moment; the screen keeps its own copies, so
// later changes of the report do not reach it. Without a navigator nothing is made.
void StockLedgerReeport::openFor(const ItemReportledgerService &report)
{
    Navigator *navigator = GlobalKey::navigatorKey();
    if (!navigator)
        return;
    navigator->push(new StockLedgerReeport(report.shownRowList(), 0, QStringLiteral("Title"),
                                           report.tvGot, report.fillText(), report.tvGave,
                                           report.startDate, report.endDate));
}

void StockLedgerReeport::goBack()
{
    // Pops only while this screen is on top; otherwise a back request reaching it late would close
    // whichever screen lies over it.
    if (Navigator *navigator = GlobalKey::navigatorKey(); navigator && navigator->top() == this)
        navigator->pop();
}

QWidget *StockLedgerReeport::setupBar()
{
    auto *bar = CommonHelper::gradiantContainer(this);
    bar->setObjectName(QStringLiteral("stockLedgerReportBar"));
    bar->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(12);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("stockLedgerReportBack"));
    KitStyle::iconButton(m_back);
    m_back->setIconSize(QSize(24, 24));
    m_back->setFocusPolicy(Qt::NoFocus);
    connect(m_back, &QToolButton::clicked, this, &StockLedgerReeport::goBack);
    row->addWidget(m_back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("stockLedgerReportTitle"));
    KitStyle::tint(m_title, ColorClass::color(ColorClass::white));
    row->addWidget(m_title, 1);
    return bar;
}

QWidget *StockLedgerReeport::setupActions()
{
    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("stockLedgerReportActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(10);
    row->addStretch(1);
    m_print = CommonHelper::buttonRed(QStringLiteral("Print"), [this] { print(); }, actions);
    m_print->setObjectName(QStringLiteral("stockLedgerReportPrint"));
    row->addWidget(m_print);
    m_share = CommonHelper::buttonRed(QStringLiteral("Share"), [this] { share(); }, actions);
    m_share->setObjectName(QStringLiteral("stockLedgerReportShare"));
    row->addWidget(m_share);
    return actions;
}

void StockLedgerReeport::retranslateUi()
{
    m_title->setText(S::of().report_());
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(20), QFont::Bold));
    // The icon is drawn for one reading direction, which is why changeEvent() also comes here when
    // only the direction changes.
    m_back->setIcon(backArrow(layoutDirection()));
}

void StockLedgerReeport::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void StockLedgerReeport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Its inputs never change: one document for the screen's life.
    if (m_built)
        return;
    // Set before the rendering starts, so another show event, even one arriving meanwhile, does
    // not start a second one.
    m_built = true;
    m_preview->regenerate();
}

std::optional<PdfFrame::Output> StockLedgerReeport::_generatePdf() const
{
    // The frame's inputs are read at each call and not kept with m_inputs, so a later print can
    // carry newer ones than the preview.
    return renderDocument(m_inputs, PdfFrame::readInputs());
}

// Lays the statement out from top to bottom: title, period, quantities, amounts, entries. An empty
// list returns false before anything is drawn, which constFirst() below also relies on; both
// callers then give up the frame.
bool StockLedgerReeport::fill(PdfFrame &frame, const Inputs &in)
{
    // The page never asks for an empty statement.
    if (in.rows.isEmpty())
        return false;
    double qtyIn = 0;
    double qtyOut = 0;
    double valueIn = 0;
    double valueOut = 0;
    for (const StockPdfTable::Move &move : in.rows) {
        qtyIn += move.stockIn;
        qtyOut += move.stockOut;
        valueIn += move.subamount;
        valueOut += move.amount;
    }
    // With one move of 10 in, subamount 500, and one of 4 out, amount 240, closing is 6 and net is
    // 260. Both turn negative when more went out than came in.
    const double closing = qtyIn - qtyOut;
    const double net = valueIn - valueOut;
    const QString &prefix = frame.inputs().currencyPrefix;
    // Drops the sign: a closing of -3 is written like 3, and only the colour, chosen from the
    // signed value, can tell them apart.
    const auto figure = [](double value) { return TextForm::decimalPattern(std::abs(value)); };
    const QColor green = PdfFrame::giveColour();
    const QColor red = PdfFrame::getColour();

    frame.addSpace(20);
    Table::addCentred(frame, BidiText::isolated(in.rows.constFirst().name) + QStringLiteral(" Report"),
                      PdfFrame::style(kLarge, true));
    frame.addSpace(10);
    Table::addCentred(frame,
                      StockPdfTable::periodLine(in.startDate, in.endDate, in.rows,
                                                frame.inputs().today),
                      PdfFrame::style(kSmall, false, PdfFrame::secondaryColour()));
    frame.addSpace(10);
    // A total of zero is red on both sides, because the IN test is strict and the OUT test is not.
    // The amounts below follow the same rule.
    Table::addSummary(frame,
                      {Table::Summary{QStringLiteral("Total Quantity IN"), figure(qtyIn),
                                      qtyIn > 0 ? green : red, kMedium},
                       Table::Summary{QStringLiteral("Total Quantity OUT"), figure(qtyOut),
                                      qtyOut >= 0 ? red : green, kSmall},
                       Table::Summary{QStringLiteral("Closing Stock"), figure(closing),
                                      StockPdfTable::netColour(closing), kMedium}},
                      5);
    frame.addSpace(10);
    // IN and OUT go through figure() and lose their sign, while the net is formatted signed. A net
    // of exactly zero skips the formatter and is written as a plain 0.
    Table::addSummary(frame,
                      {Table::Summary{QStringLiteral("Total Amount IN"), prefix + figure(valueIn),
                                      valueIn > 0 ? green : red, kMedium},
                       Table::Summary{QStringLiteral("Total Amount OUT"), prefix + figure(valueOut),
                                      valueOut >= 0 ? red : green, kSmall},
                       // The net keeps its sign after the prefix.
                       Table::Summary{QStringLiteral("Net Balance"),
                                      prefix + (net == 0 ? QStringLiteral("0")
                                                         : TextForm::decimalPattern(net)),
                                      StockPdfTable::netColour(net), kMedium}},
                      5);
    // The two net texts come ready-made from the report page and are not worked out from the sums
    // above, so they agree with them only if the report counted the same rows.
    StockPdfTable::addEntries(frame, in.rows, in.fill, in.tvGot, in.tvGave);
    return true;
}

// Depends on its arguments alone, not on a screen. No rows give nullopt; the message about it is
// at debug level, below the info threshold of lcStock, so it shows only when logging rules turn it
// on.
std::optional<PdfFrame::Output>
StockLedgerReeport::renderDocument(const Inputs &in, const PdfFrame::Inputs &frameInputs)
{
    PdfFrame frame(StockPdfTable::document(QString(), PdfFrame::PathKept::NoFile), frameInputs);
    if (!fill(frame, in)) {
        qCDebug(lcStock) << "item statement without rows";
        return std::nullopt;
    }
    return frame.render();
}

// Uses a fresh frame with the same layout as renderDocument(), but paints on the given device.
// Without rows paint() is not reached and the result is false.
bool StockLedgerReeport::printDocument(const Inputs &in, const PdfFrame::Inputs &frameInputs,
                                       QPagedPaintDevice &device)
{
    PdfFrame frame(StockPdfTable::document(QString(), PdfFrame::PathKept::NoFile), frameInputs);
    return fill(frame, in) && frame.paint(device);
}

bool StockLedgerReeport::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Puts the painter's origin at the corner of the paper instead of the printable area, so the
    // printer's own margins do not shift the page.
    printer.setFullPage(true);
    printer.setDocName(shareName());
    // The system dialog is built only when no replacement is set. It lives inside the lambda, so
    // it is gone before painting starts, while its choices stay in the printer.
    const bool chosen = printDialog ? printDialog(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return false;
    // Lays the statement out anew, so printing does not depend on the preview having succeeded.
    return printDocument(m_inputs, PdfFrame::readInputs(), printer);
}

bool StockLedgerReeport::share()
{
    // Empty until the first rendering is done and after a failed one; the save dialog is not
    // opened then.
    if (m_shown.isEmpty())
        return false;
    const QString suggested = QDir(PdfFrame::documentsFolder()).filePath(shareName());
    const QString target = saveDialog ? saveDialog(this, suggested)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Share"),
                                                                     suggested,
                                                                     QStringLiteral("PDF (*.pdf)"));
    // An empty name means the user cancelled.
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). After a
    // failed open, a short write or a failed commit, a file already at the target keeps its old
    // content.
    if (!file.open(QIODevice::WriteOnly) || file.write(m_shown) != m_shown.size() || !file.commit()) {
        qCWarning(lcStock) << "the statement could not be shared:" << file.errorString();
        return false;
    }
    return true;
}
