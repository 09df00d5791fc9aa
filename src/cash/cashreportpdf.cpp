// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportpdf.h"

#include "cashlog.h"
#include "cashreportservice.h"

#include <commonhelper.h>
#include <datepattern.h>
#include <kitbutton.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <pdfpreviewpane.h>
#include <pdfrtl.h>
#include <reportperiodservice.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using Table = StatementTable;
using Cell = StatementTable::Cell;

// Lays out the cash statement of a period and saves it as a PDF or prints it. takeInputs() keeps a
// snapshot of the service's state in m_printed, and both _generatePdf() and print() work from it,
// so they show the same day figures. Either way fill() adds the heading, the summary, a row for
// each day and the grand total to a PdfFrame; a detailed report also gets the entries that
// periodEntries() reads from the database. The frame is then written to a file or painted on the
// printer.
const QString kPaneTitle = QStringLiteral("CashBook Report");
const QString kTitle = QStringLiteral("Cashbook Statement");
// A grid has one number for the leading pair of cells and one for each figure cell after it. The
// entry grid's 8 stands for the day grid's last 4 + 4, so both add up to 25; keep them in step
// when changing either.
const QList<int> kDayGrid = {9, 4, 4, 4, 4};
const QList<int> kTotalGrid = {9, 3, 3, 3, 3};
const QList<int> kEntryGrid = {9, 4, 4, 8};
constexpr qreal kReportSize = 16;

PdfFrame::TextStyle reportPlain(const QColor &colour = Qt::black, bool bold = false, int maxLines = 0)
{
    return PdfFrame::style(kReportSize, bold, colour, Qt::AlignLeft, false, maxLines);
}

// The prefixes that read the period: one per calendar month it touches (a
// whole year at once), each the longest one the month's days share, so a
// period inside one month is one read and no read leaves its months.
QStringList periodPrefixes(QDate first, QDate last)
{
    QStringList prefixes;
    // Steps from the 1st of each month, as a month added to a 31st would be cut to a shorter
    // month's end. An invalid `first` gives an invalid month and so no prefixes.
    for (QDate month(first.year(), first.month(), 1); month.isValid() && month <= last;) {
        QDate next = month.addMonths(1);
        const QDate from = std::max(first, month);
        // With days written like 2022-11-15, a period from 15 Nov 2022 to 10 Feb 2024 gives
        // 2022-11-, 2022-12-, 2023-, 2024-01- and 2024-02-. January 2024 stays a month of its own
        // because `last` does not reach that year's end.
        if (from.month() == 1 && from.day() == 1 && last >= QDate(from.year(), 12, 31)) {
            prefixes << QString::number(from.year()) + u'-';
            month = QDate(from.year() + 1, 1, 1);
            continue;
        }
        const QString a = ReportPeriodService::dayText(from);
        const QString b = ReportPeriodService::dayText(std::min(last, next.addDays(-1)));
        // The 12th to the 15th of March 2024 share 2024-03-1, which also fits the 10th, the 11th
        // and the 16th to 19th; periodEntries() drops such extra days. A single day shares its
        // full text.
        qsizetype shared = 0;
        while (shared < a.size() && shared < b.size() && a.at(shared) == b.at(shared))
            ++shared;
        prefixes << a.left(shared);
        month = next;
    }
    return prefixes;
}

} // namespace

// ---- The frame both cash statements share ----

PdfFrame::Document CashReportPDF::document(const QString &filePrefix, qreal barTextSize)
{
    PdfFrame::Document d;
    d.title = kTitle;
    d.filePrefix = filePrefix;
    d.nameClass = PdfRtl::Class::N1;
    d.phoneClass = std::nullopt; // the phone is digits
    d.path = PdfFrame::PathKept::Preference;
    d.phoneSize = barTextSize;
    d.installSize = barTextSize;
    return d;
}

void CashReportPDF::addStamp(PdfFrame &frame, qreal size)
{
    frame.addBlock(5, {}, true);
    frame.addClosingLine(size);
}

// Rounds the sample's width up and adds 4, unless `least` is more: a sample 61.3 wide gets 66, or
// 100 when `least` is 100.
qreal CashReportPDF::slotWidth(const QString &sample, const PdfFrame::TextStyle &style,
                               qreal least)
{
    // The boxes were made for a narrower face than the documents' one.
    return std::max<qreal>(least, std::ceil(PdfFrame::textWidth(sample, style)) + 4);
}

bool CashReportPDF::textRtl(const QString &text)
{
    return PdfRtl::isRtl(text, PdfRtl::Class::N1);
}

void CashReportPDF::addHeading(PdfFrame &frame, const QString &subtitle, qreal subtitleSize,
                               bool subtitleRtl)
{
    frame.addSpace(20);
    Table::addCentred(frame, kTitle, PdfFrame::style(22, true));
    frame.addSpace(5);
    // The caller judges the direction; the reordering and the style's flag follow the same bool,
    // so that they agree.
    Table::addCentred(frame, subtitleRtl ? PdfRtl::readingOrder(subtitle) : subtitle,
                      PdfFrame::style(subtitleSize, true, PdfFrame::secondaryColour(),
                                      Qt::AlignHCenter, subtitleRtl));
    frame.addSpace(10);
}

void CashReportPDF::addSummary(PdfFrame &frame, double totalIn, double totalOut,
                               const SummaryLook &look)
{
    constexpr qreal kEdge = Table::kEdge;
    constexpr qreal kInner = 20; // above and below the cells
    constexpr qreal kEnds = 10;  // before the first cell and after the last
    // Net is OUT minus IN: 300 in and 800 out give 500, while 800 in and 300 out give -500.
    const double net = totalOut - totalIn;
    struct Column
    {
        QString caption;
        PdfFrame::TextStyle captionStyle;
        QString value;
        PdfFrame::TextStyle valueStyle;
    };
    const auto centred = [](qreal size, bool bold, const QColor &colour) {
        return PdfFrame::style(size, bold, colour, Qt::AlignHCenter);
    };
    const PdfFrame::TextStyle separator = centred(12, false, Qt::black);
    const QList<Column> columns = {
        {QStringLiteral("Total IN (+)"), centred(look.size, false, look.inCaption),
         frame.money(totalIn), centred(look.size, false, PdfFrame::giveColour())},
        {QString(), separator, QStringLiteral("_"), separator},
        {QStringLiteral("Total OUT (-)"), centred(look.size, false, look.outCaption),
         frame.money(totalOut), centred(look.size, true, PdfFrame::getColour())},
        {QString(), separator, QStringLiteral("="), separator},
        {QStringLiteral("Net Balance"), centred(look.size, false, Qt::black), frame.money(net),
         centred(look.size, true, PdfFrame::balanceColour(net, Qt::black))},
    };
    const qreal cellWidth = (Table::width() - 2 * kEnds) / columns.size();
    qreal content = 0;
    for (const Column &c : columns) {
        content = std::max(content, PdfFrame::textHeight(c.caption, c.captionStyle, cellWidth)
                                        + PdfFrame::textHeight(c.value, c.valueStyle, cellWidth));
    }
    // Captured by value, since the frame can run this painter after addSummary() has returned and
    // its locals are gone.
    frame.addBlock(content + 2 * kInner, [columns, cellWidth, content](QPainter &painter,
                                                                        const QRectF &block) {
        const QRectF box(kEdge, block.top(), Table::width(), block.height());
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.restore();
        qreal x = box.left() + kEnds;
        for (const Column &c : columns) {
            const qreal captionHeight = c.caption.isEmpty()
                                            ? 0
                                            : PdfFrame::textHeight(c.caption, c.captionStyle,
                                                                   cellWidth);
            const qreal valueHeight = PdfFrame::textHeight(c.value, c.valueStyle, cellWidth);
            // Centres each column in the common height. With content 40, a column of 20 + 20
            // starts 20 below the box's top, and a lone sign 16 high starts at 20 + (40 - 16) / 2
            // = 32.
            const qreal top = box.top() + kInner + (content - captionHeight - valueHeight) / 2;
            if (!c.caption.isEmpty())
                PdfFrame::drawText(painter, QRectF(x, top, cellWidth, captionHeight), c.caption,
                                   c.captionStyle);
            PdfFrame::drawText(painter, QRectF(x, top + captionHeight, cellWidth, valueHeight),
                               c.value, c.valueStyle);
            x += cellWidth;
        }
    });
}

// ---- The period statement ----

CashReportPDF::Inputs CashReportPDF::inputsOf(const CashReportService &service)
{
    // The braces fill Inputs in the order of its fields, so a change there must be matched here.
    // The day rows are an implicitly shared QList: the snapshot copies no rows, and a later change
    // to the service's list leaves it as it was.
    return {service.dayRowsAscending, service.reportTitle.trimmed(), service.runningBalance,
            service.reportDetailed,
            service.businessId.isEmpty() ? Session::businessId : service.businessId};
}

CashReportPDF::CashReportPDF(QWidget *parent)
    : CashStatementPane(QStringLiteral("cashReportPdf"), parent)
{
    // Printing sits under the title bar, above the pages.
    auto *printRow = new QWidget(preview());
    printRow->setObjectName(QStringLiteral("cashReportPrintRow"));
    auto *row = new QHBoxLayout(printRow);
    row->setContentsMargins(10, 6, 10, 6);
    row->addStretch(1);
    KitButton *printButton =
        CommonHelper::buttonRed(QStringLiteral("Print"), [this] { print(); }, printRow);
    printButton->setObjectName(QStringLiteral("cashReportPrint"));
    row->addWidget(printButton);
    // Index 1 puts the row right after the preview's first item. With any other kind of layout the
    // cast gives null and the insertion is skipped.
    if (auto *previewLayout = qobject_cast<QVBoxLayout *>(preview()->layout()))
        previewLayout->insertWidget(1, printRow);
}

bool CashReportPDF::isOpen(const CashReportService &service) const
{
    return service.showReportPdf;
}

// Tells whether there is something new to print. On opening, the snapshot is replaced without a
// comparison; later, a notification that leaves the compared values alike returns false and keeps
// the old snapshot.
bool CashReportPDF::takeInputs(const CashReportService &service, bool opening)
{
    Inputs now = inputsOf(service);
    if (!opening && samePrint(now, m_printed))
        return false;
    m_printed = std::move(now);
    return true;
}

void CashReportPDF::close(CashReportService &service)
{
    // Nothing is hidden here: the request goes to the service, whose showReportPdf flag isOpen()
    // reads.
    service.cancelHomeReport();
}

std::optional<PdfFrame::Output> CashReportPDF::_generatePdf()
{
    return writeDocument(m_printed, PdfFrame::readInputs());
}

bool CashReportPDF::samePrint(const Inputs &a, const Inputs &b)
{
    if (a.title != b.title || a.closingBalance != b.closingBalance || a.detailed != b.detailed
        || a.businessId != b.businessId || a.dayRows.size() != b.dayRows.size())
        return false;
    // Lists that share one storage hold the same rows, so the loop is spared; otherwise it can
    // rely on the equal sizes checked above.
    if (a.dayRows.isSharedWith(b.dayRows))
        return true;
    for (qsizetype i = 0; i < a.dayRows.size(); ++i) {
        const CashModel &x = a.dayRows.at(i);
        const CashModel &y = b.dayRows.at(i);
        // The optional amounts differ when one is missing and the other is 0, as they must: fill()
        // prints a missing cashIn as an empty cell and 0 as a figure.
        if (x.entryDate != y.entryDate || x.value != y.value || x.cashIn != y.cashIn
            || x.cashOut != y.cashOut || x.balance != y.balance || x.runningIn != y.runningIn
            || x.runningOut != y.runningOut)
            return false;
    }
    return true;
}

bool CashReportPDF::print()
{
    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the paper's corner instead of the printable area's, so the printer's own
    // margins do not shift the pages.
    printer.setFullPage(true);
    // When printDialog is set it stands in for the system dialog: it gets the printer to set up
    // and returns whether to go on. Otherwise the lambda runs at once and shows QPrintDialog.
    const bool chosen = printDialog ? printDialog(printer, this) : [&] {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!chosen)
        return false;
    return printDocument(m_printed, PdfFrame::readInputs(), printer);
}

// Reads the period's entries, grouped under the first 10 characters of their entryDate. A day
// without entries has no key, and unreadable or reversed bounds give an empty hash without a
// database read.
QHash<QString, QList<CashModel>> CashReportPDF::periodEntries(const QString &businessId,
                                                              const QString &firstDay,
                                                              const QString &lastDay)
{
    QHash<QString, QList<CashModel>> byDay;
    const DatePattern dayPattern(TextForm::kStorageDay);
    const auto first = dayPattern.parse(firstDay);
    const auto last = dayPattern.parse(lastDay);
    if (!first || !last || last->date() < first->date())
        return byDay;

    QList<QVariantMap> rows;
    // The prefixes stand for separate months or years, so no entry is read twice.
    for (const QString &prefix : periodPrefixes(first->date(), last->date()))
        rows += SQLHelper::getCashStatementEntries(businessId, prefix);

    // The parties named, deleted parties included, read together; a bank
    // gives its account number.
    QStringList partyPaths;
    // A first pass only gathers the party paths, so that one query serves all rows instead of one
    // for each entry.
    for (const QVariantMap &row : std::as_const(rows)) {
        const QString partyPath = LedgerRows::linkedPartyPath(
            TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path"))));
        if (!partyPath.isEmpty())
            partyPaths.append(partyPath);
    }
    partyPaths.removeDuplicates();
    const QHash<QString, QVariantMap> parties = SQLHelper::getClientNTPsFromTrxFbIds(partyPaths);
    QHash<QString, QString> names;
    for (const QVariantMap &row : std::as_const(rows)) {
        const QString entryDate = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("entryDate")));
        // A date shorter than a day belongs to no day.
        if (entryDate.size() < 10)
            continue;
        const QString day = entryDate.left(10);
        // The prefixes can bring in days outside the period. Comparing text works as long as days
        // are written year first and the bounds have the same form as `day`.
        if (day < firstDay || day > lastDay)
            continue;
        CashModel entry;
        entry.id = row.value(QStringLiteral("id"));
        entry.entryDate = entryDate;
        entry.dateText =
            ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListTime, entryDate);
        const LedgerRows::Notes notes =
            LedgerRows::splitNotes(TextForm::ofSqlOrEmpty(row.value(QStringLiteral("details"))));
        entry.details = notes.details;
        entry.bill = notes.bill;
        const double in = row.value(QStringLiteral("cashIN")).toDouble();
        const double out = row.value(QStringLiteral("cashOUT")).toDouble();
        entry.cashIn = in;
        entry.cashOut = out;
        // Only an amount above 0 gets a text, so an entry with 250 in and 0 out leaves its out
        // cell empty.
        entry.cashInText = in > 0 ? TextForm::amount(in) : QString();
        entry.cashOutText = out > 0 ? TextForm::amount(out) : QString();
        entry.localPath = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path")));
        const QString partyPath = LedgerRows::linkedPartyPath(entry.localPath);
        if (!partyPath.isEmpty()) {
            auto name = names.constFind(partyPath);
            // Each party's name is worked out once and kept by path. insert() returns the new
            // place, so `name` is valid below on either way.
            if (name == names.cend()) {
                const QVariantMap party = parties.value(partyPath);
                // A path without a party gives an empty map, whose type reads as 0; that leads to
                // the "name" column and an empty name, and fill() then prints the details in its
                // place.
                const QString column = party.value(QStringLiteral("type")).toLongLong() == 2
                                           ? QStringLiteral("phone")
                                           : QStringLiteral("name");
                name = names.insert(partyPath, TextForm::ofSqlOrEmpty(party.value(column)));
            }
            entry.setName(*name);
        }
        byDay[day].append(entry);
    }
    return byDay;
}

// Lays out the whole statement for saving and printing alike. Without day rows it returns false
// before anything is added to the frame.
bool CashReportPDF::fill(PdfFrame &frame, const Inputs &in)
{
    // A period is never empty: no rows is a list caught mid-reload.
    if (in.dayRows.isEmpty())
        return false;
    // The rows ascend by day, so the last one's running figures are the totals of the period; a
    // missing figure counts as 0.
    const CashModel &lastDay = in.dayRows.constLast();
    const double totalIn = lastDay.runningIn.value_or(0);
    const double totalOut = lastDay.runningOut.value_or(0);

    addHeading(frame, in.title, 18, textRtl(in.title));
    addSummary(frame, totalIn, totalOut, {});
    frame.addSpace(10);
    Table::addCountLine(frame,
                        QStringLiteral("No. of Entries: ") + QString::number(in.dayRows.size()));
    frame.addSpace(10);

    // The slots are measured from samples, not from the rows, so they are the same on each line of
    // the table.
    const qreal dateSlot = slotWidth(QStringLiteral("30 May 24"), reportPlain());
    const qreal timeSlot = slotWidth(QStringLiteral("12:30 PM"), reportPlain());
    const PdfFrame::TextStyle head = reportPlain(Qt::black, true, 2);
    Table::addLine(frame, kDayGrid, {PdfFrame::bandColour(), true, true},
                   {Cell(QStringLiteral("Date"), head, dateSlot), Cell(QString(), head)},
                   {Cell(QStringLiteral("Total IN"), head), Cell(QStringLiteral("Total OUT"), head),
                    Cell(QStringLiteral("Daily Balance"), head),
                    Cell(QStringLiteral("Cash In Hand"), head)});

    QHash<QString, QList<CashModel>> entries;
    if (in.detailed) {
        entries = periodEntries(in.businessId, in.dayRows.constFirst().entryDate.toString(),
                                lastDay.entryDate.toString());
    }
    const PdfFrame::TextStyle inStyle = reportPlain(PdfFrame::giveColour(), true);
    const PdfFrame::TextStyle outStyle = reportPlain(PdfFrame::getColour(), true);
    for (const CashModel &day : in.dayRows) {
        const QString key = day.entryDate.toString();
        const qint64 count = day.value.toLongLong();
        // `value` holds the day's entry count. A count of 0 or a plain report skips the lookup,
        // and a day that the hash does not know gives an empty list, so its row stands alone.
        const QList<CashModel> shown = in.detailed && count > 0 ? entries.value(key)
                                                                : QList<CashModel>();
        // The daily balance prints without its sign, -250 as 250, while balanceColour() gets the
        // signed value; the colour alone tells the direction.
        const double net = day.runningDifference.value_or(0);
        PdfFrame::TextStyle label = reportPlain(Qt::black, false, 5);
        label.rtl = textRtl(day.dateText);
        Cell first = Cell(day.dateText, label, dateSlot);
        first.under = QStringLiteral("Entries ") + QString::number(count);
        first.underStyle = reportPlain(PdfFrame::noteColour(), false, 2);
        Table::addLine(
            frame, kDayGrid, {PdfFrame::paleBandColour(), true, !shown.isEmpty()},
            {first, Cell(QString(), label)},
            {Cell(day.cashIn ? TextForm::decimalPattern(*day.cashIn) : QString(), inStyle),
             Cell(day.cashOut ? TextForm::decimalPattern(*day.cashOut) : QString(), outStyle),
             Cell(TextForm::decimalPattern(std::abs(net)), reportPlain(PdfFrame::balanceColour(net))),
             Cell(frame.money(day.balance), reportPlain(PdfFrame::balanceColour(day.balance)))});
        // The day's entries stay with its row.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const CashModel &entry = shown.at(i);
            const QString details = entry.details.toString();
            PdfFrame::TextStyle detailsStyle = reportPlain(Qt::black, false, 10);
            detailsStyle.rtl = textRtl(details);
            Cell what;
            what.width = 120;
            // A named entry has its details under the name; without a name the details move up, so
            // no blank line stands above them.
            if (entry.name().isEmpty()) {
                what.text = details;
                what.style = detailsStyle;
            } else {
                what.text = entry.name();
                what.style = reportPlain(Qt::black, false, 10);
                what.under = details;
                what.underStyle = detailsStyle;
            }
            // The last flag holds a line to the one after it: for a day with 3 entries it is true
            // on the day's row, then true, true and false, so the next day may start on a new
            // page.
            Table::addLine(frame, kEntryGrid, {Qt::white, true, i + 1 < shown.size()},
                           {Cell(entry.dateText, reportPlain(Qt::black, false, 2), timeSlot), what},
                           {Cell(entry.cashInText, inStyle), Cell(entry.cashOutText, outStyle),
                            Cell(QString(), reportPlain())});
        }
    }

    frame.addSpace(15);
    const PdfFrame::TextStyle total = reportPlain(Qt::black, true, 2);
    // The daily balance has no total; its empty cell keeps the closing balance in the last column.
    Table::addLine(frame, kTotalGrid, {PdfFrame::bandColour(), false, true},
                   {Cell(QStringLiteral("Grand Total"), total,
                         slotWidth(QStringLiteral("Grand Total"), total, 100)),
                    Cell(QString(), total)},
                   {Cell(TextForm::decimalPattern(totalIn), total),
                    Cell(TextForm::decimalPattern(totalOut), total), Cell(QString(), total),
                    Cell(TextForm::decimalPattern(std::abs(in.closingBalance)), reportPlain())});
    addStamp(frame, 10);
    return true;
}

std::optional<PdfFrame::Output> CashReportPDF::writeDocument(const Inputs &in,
                                                             const PdfFrame::Inputs &frameInputs)
{
    // The prefix and text size must match those in printDocument(), or the saved and the printed
    // statement would differ.
    PdfFrame frame(document(QStringLiteral("CashReport"), 16), frameInputs);
    if (!fill(frame, in)) {
        qCDebug(lcCash) << "period statement without day rows";
        return std::nullopt;
    }
    return frame.write();
}

bool CashReportPDF::printDocument(const Inputs &in, const PdfFrame::Inputs &frameInputs,
                                  QPagedPaintDevice &device)
{
    PdfFrame frame(document(QStringLiteral("CashReport"), 16), frameInputs);
    // fill() has to come first, as it gives the frame its content; when it fails, && leaves the
    // device untouched.
    return fill(frame, in) && frame.paint(device);
}
