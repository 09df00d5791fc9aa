// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The stock book of the large business: 2,000 items over 100,000 moves, and
// one more item with a ledger of 10,000 moves (some linked to ledger entries,
// some links repeated). The item list's load until its model holds the rows
// (with the first item's ledger started), a sort and a search keystroke;
// then the long ledger until its header and first screen of rows are
// painted, and scrolling it top to bottom; the all-items stock report from
// its opening to its totals and first rows painted (its pages after the
// first read on later turns), a search keystroke and a filter switch in it,
// and the long item's report page. Each beside a plain query of the same rows.

#include "benchaccount.h"
#include "benchcapi.h"
#include "benchdocument.h"

#include <allstock.h>
#include <allstockservice.h>
#include <businessitemsreportactivity.h>
#include <itemledgerreportactivity.h>
#include <itemreportledgerservice.h>
#include <itemreportservice.h>
#include <itemspdf.h>
#include <stockreportrowmodel.h>
#include <itemrowmodel.h>
#include <ledgerrowmodel.h>
#include <selectitems.h>
#include <selectitemservice.h>
#include <stockledger.h>
#include <stockledgerreeport.h>
#include <stockpdftable.h>
#include <stockreportpdf.h>

#include <appsharedpref.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Measures the stock screens from the outside: each step drives a service or a widget, then grabs
// the widget so that painting is inside the time. One AllStockService feeds both the item list and
// the long ledger pane, so the list is loaded before the ledger is opened on it. The report panes
// bring services of their own. The figures collect in locals of main and are printed and recorded
// together near the end; the PDF documents are timed after that and print their own lines. Missed
// targets change the printed verdict and the recorded flag, not the exit code.
constexpr int kBusiness = 1;

double ms(const QElapsedTimer &timer)
{
    // Keeps the fraction: 1,234,567 ns gives 1.234567, where the timer's own millisecond reading
    // would give a whole 1.
    return timer.nsecsElapsed() / 1e6;
}

QString verdict(double figure, double target)
{
    // Strictly below the target counts as met, so a figure of exactly 50 against 50 is NOT MET.
    return figure < target ? QStringLiteral("met") : QStringLiteral("NOT MET");
}

// The three stock documents of 999 rows each, built and written (the
// statement to memory), each against a target of one second.
void benchStockDocuments(int runs, const QString &business, const QString &longItem)
{
    // A cap, not a promise: mid returns a shorter list whole, so the lines printed below give the
    // real sizes. The rows are read once here, before the timed calls, which leaves the database
    // reads of these lists out of the figures.
    constexpr qsizetype kRows = 999;
    const QList<CommonModel> reportRows = SQLHelper::getAllItemsData(business, QStringLiteral("all")).mid(0, kRows);
    const QList<ItemModel> items = SQLHelper::getItems(business).mid(0, kRows);
    QList<CommonModel> statementRows = SQLHelper::getItemsReport(longItem);
    // Reversed before the cut, so the rows kept are those from the end of the list as read. With
    // 10,000 rows read, these are indexes 9999 down to 9001; cutting first would keep 0 to 998
    // instead.
    std::reverse(statementRows.begin(), statementRows.end());
    statementRows = statementRows.mid(0, kRows);

    int reportPages = 0;
    const double reportMs = BenchDocument::writtenMs(runs, [&] {
        // Turning the rows into the document's inputs is part of the time, as is reading the frame
        // inputs for every document written. The totals and the filter name are fixed texts, so
        // they need not match the rows.
        StockReportPDF::Inputs in = StockReportPDF::inputsOf(
            reportRows, {{QStringLiteral("tvGot"), QStringLiteral("12")},
                         {QStringLiteral("tvGave"), QStringLiteral("Rs 1,000")},
                         {QStringLiteral("fill"), QStringLiteral("ALL")}});
        return StockReportPDF::writeDocument(in, PdfFrame::readInputs());
    }, &reportPages);
    int itemPages = 0;
    const double itemsMs = BenchDocument::writtenMs(runs, [&] {
        return ItemsPDF::writeDocument(items, PdfFrame::readInputs());
    }, &itemPages);
    int statementPages = 0;
    const double statementMs = BenchDocument::writtenMs(runs, [&] {
        // The moves are converted inside the lambda, so the conversion counts, while the reversing
        // and cutting above do not.
        const StockLedgerReeport::Inputs in{StockPdfTable::movesOf(statementRows), QStringLiteral("12"),
                                            QStringLiteral("ALL"), QStringLiteral("Rs 1,000"), {}, {}};
        return StockLedgerReeport::renderDocument(in, PdfFrame::readInputs());
    }, &statementPages);

    BenchAccount::say(QStringLiteral("stock report PDF of %1 rows built and written (%2 pages): %3 ms; "
                                     "target < 1000 ms %4")
                          .arg(reportRows.size()).arg(reportPages).arg(reportMs, 0, 'f', 1)
                          .arg(verdict(reportMs, 1000)));
    BenchAccount::say(QStringLiteral("items list PDF of %1 items built and written (%2 pages): %3 ms; "
                                     "target < 1000 ms %4")
                          .arg(items.size()).arg(itemPages).arg(itemsMs, 0, 'f', 1)
                          .arg(verdict(itemsMs, 1000)));
    BenchAccount::say(QStringLiteral("item statement PDF of %1 rows built in memory (%2 pages): %3 ms; "
                                     "target < 1000 ms %4")
                          .arg(statementRows.size()).arg(statementPages).arg(statementMs, 0, 'f', 1)
                          .arg(verdict(statementMs, 1000)));
}

} // namespace

int main(int argc, char **argv)
{
    // The application object comes first because widgets need it, and it is destroyed last, after
    // the account and the widgets declared below.
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The stock book of the large business."), 5);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);

    // The item list plainly: the live items with the sums of their live moves.
    qint64 plainItems = 0;
    // The moves are summed per item before the join, so the result has one row per item; joining
    // the moves directly would repeat an item for each of its moves. The left join keeps items
    // without moves, with null sums, and IFNULL counts a null isDeleted as live.
    const QString itemsSql = QStringLiteral(
        "SELECT i.*, s.o, s.n FROM Items i LEFT JOIN (SELECT itemId, SUM(stockOUT) o, "
        "SUM(stockIN) n FROM ItemsDetail WHERE IFNULL(isDeleted, 0) = 0 GROUP BY itemId) s "
        "ON s.itemId = i.id WHERE i.bId = ? AND IFNULL(i.isDeleted, 0) = 0");
    const double plainList = BenchAccount::medianMs(runs, [&] {
        plainItems = BenchAccount::plainScan(itemsSql, {business});
    });
    const double cList = BenchAccount::medianMs(runs, [&] { BenchCApi::scan(itemsSql, {business}); });

    // Declared before the tab that is given its address, so the service outlives the tab when main
    // ends.
    AllStockService service;
    AllStock tab;
    tab.resize(420, 800);
    tab.show();
    tab.setService(&service);
    // What homeResume does once the items are downloaded: the list, then the
    // sort that opens the first item's ledger.
    const double listMs = BenchAccount::medianMs(runs, [&] {
        // The database read is inside the time, which makes the figure comparable with the plain
        // query above. The list must be set before loadAllItemsData works on it.
        service.setItemList(SQLHelper::getItems(business));
        service.loadAllItemsData(service.sortKey);
        tab.rows()->grab();
    });
    // Also a check on the figure: an empty list would paint quickly, so the recorded flag needs
    // this count to be above zero.
    const int listed = tab.model()->rowCount();

    const QStringList keys = {QStringLiteral("a-z"), QStringLiteral("highest"), QStringLiteral("oldest")};
    int turn = 0;
    const double sortMs = BenchAccount::medianMs(runs, [&] {
        // The counter walks a-z, highest, oldest and round again, so two runs in a row do not ask
        // for the same order. The median is therefore taken over a mix of the three sorts.
        service.filterData(keys.at(turn++ % keys.size()));
        tab.rows()->grab();
    });
    // Found by object name, so the name set in the tab and this text must stay the same; a
    // mismatch gives null, and the key click below needs a real field.
    QLineEdit *search = tab.findChild<QLineEdit *>(QStringLiteral("itemSearch"));
    const double keystrokeMs = BenchAccount::medianMs(runs, [&] {
        // Without this the second run would type into a field that already holds a 7 and search
        // for 77. The clearing is inside the time here, unlike in the report's keystroke further
        // down.
        service.clearSearch();
        QTest::keyClick(search, Qt::Key_7);
        QCoreApplication::processEvents(); // the queued filter run
        tab.rows()->grab();
    });
    // Read while the search is still in place. The clear that follows keeps the later steps from
    // running under it.
    const int found = tab.model()->rowCount();
    service.clearSearch();

    // The long ledger plainly.
    const QString longItem = QString::number(BenchAccount::ledgerItemId());
    qint64 plainMoves = 0;
    const double plainLedger = BenchAccount::medianMs(runs, [&] {
        plainMoves = BenchAccount::plainScan(
            QStringLiteral("SELECT d.* FROM ItemsDetail d WHERE d.itemId = ? AND IFNULL(d.isDeleted, 0) = 0 "
                           "ORDER BY d.entryDate ASC"),
            {longItem});
    });
    // The pane shares the service with the item list, so loadLedger below changes state that both
    // widgets look at. Just the pane is grabbed, which keeps the list's painting out of the
    // ledger's figure.
    auto pane = std::make_unique<StockLedger>(longItem);
    pane->resize(820, 800);
    pane->show();
    pane->setService(&service);
    const double ledgerMs = BenchAccount::medianMs(runs, [&] {
        service.loadLedger(longItem);
        pane->grab();
    });
    const int ledgerRows = pane->model()->rowCount();

    QListView *list = pane->rows();
    QScrollBar *bar = list->verticalScrollBar();
    // Begins at the top wherever the view stood, so that the loop covers the whole ledger.
    bar->setValue(0);
    double scrollLongest = 0;
    int steps = 0;
    QElapsedTimer scroll;
    scroll.start();
    // The maximum is read again on every pass, so a range that grows during scrolling is still
    // followed to its end. The step cap ends the loop if the bar cannot move, for example with a
    // page step of 0.
    while (bar->value() < bar->maximum() && steps < 100000) {
        QElapsedTimer step;
        step.start();
        // The bar clamps the value to its maximum: from 950 with a page of 400 and a maximum of
        // 1200 it lands on 1200, not 1350, and the loop ends.
        bar->setValue(bar->value() + bar->pageStep());
        // repaint draws at once, where update would just queue the drawing. The event pass after
        // it lets queued work finish inside the same step.
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        // The largest step is kept because a median would hide a single slow one.
        scrollLongest = qMax(scrollLongest, ms(step));
        ++steps;
    }

    // The item picker of the other books, opened over a window until painted.
    QWidget window;
    window.resize(1280, 800);
    window.show();
    int pickerRows = 0;
    const double pickerMs = BenchAccount::medianMs(runs, [&] {
        // Created and deleted within the run, so the figure includes taking the picker down.
        // Deleting it also removes it from the window, and the next run does not paint over a
        // leftover picker.
        auto *picker = new SelectItems(&window, QStringLiteral("new"), QStringLiteral("trans"),
                                       QStringLiteral("new"), QStringLiteral("in"));
        picker->showOver();
        window.grab();
        // Has to be read before the delete, as the service is reached through the picker.
        pickerRows = picker->service()->shownCount();
        delete picker;
    });

    // The all-items report plainly: the business's live moves of its live
    // items with the item's columns, oldest first.
    const QString reportSql = QStringLiteral(
        "SELECT d.*, i.bId, i.name, i.unit, i.qty FROM ItemsDetail d INNER JOIN Items i "
        "ON i.id = d.itemId WHERE i.bId = ? AND IFNULL(d.isDeleted, 0) = 0 "
        "AND IFNULL(i.isDeleted, 0) = 0 ORDER BY d.entryDate ASC, d.id ASC");
    qint64 plainReportRows = 0;
    // The reader alone, without the report's own steps and painting.
    qint64 readerRows = 0;
    const double readerMs = BenchAccount::medianMs(runs, [&] {
        readerRows = SQLHelper::getAllItemsData(business, QStringLiteral("all")).size();
    });
    // The report as the stock home opens it: the pane made (its service
    // reads the count, the totals and the first page), shown and painted,
    // beside the same rows read plainly, run by run; the pane is dropped
    // outside the time, its pages still to come with it.
    int reportRows = 0;
    QString reportTotals;
    // Builds the timed step for either scanner, QtSql or the C API, from a pointer to its
    // function. The pointer is captured by value because the parameter is gone once the inner
    // lambda is returned; the rest are references to locals of main that outlive the runs. Both
    // scanners write the same row count, so the last one to run leaves its value.
    const auto timedScan = [&](qint64 (*scan)(const QString &, const QVariantList &)) {
        return [scan, &reportSql, &business, &plainReportRows] {
            return BenchAccount::timedMs([&] { plainReportRows = scan(reportSql, {business}); });
        };
    };
    // The order of the three steps fixes the order of the medians: 0 is the opened report, 1 the
    // QtSql scan and 2 the C API scan. Moving a step means changing the indexes read below.
    const BenchAccount::Paired reportPaired = BenchAccount::paired(runs, {
        [&] {
            std::unique_ptr<BusinessItemsReportActivity> opened;
            const double openMs = BenchAccount::timedMs([&] {
                opened = std::make_unique<BusinessItemsReportActivity>(QStringLiteral("all"),
                                                                       QStringLiteral("all"));
                opened->resize(820, 800);
                opened->show();
                opened->grab();
            });
            // Read after the clock has stopped but before the pane goes out of scope with its
            // model and service.
            reportRows = opened->model()->rowCount();
            reportTotals = opened->service()->tvGot + QStringLiteral(" / ") + opened->service()->tvGave;
            return openMs;
        },
        timedScan(&BenchAccount::plainScan), timedScan(&BenchCApi::scan)});
    const double plainReport = reportPaired.medians.at(1);
    const double reportMs = reportPaired.medians.at(0);
    // Its parts: the aggregate of the count and totals, and the first page's keys.
    const double summaryMs = BenchAccount::medianMs(runs, [&] {
        // The result is dropped, as for the keys below; these two calls just show how the opening
        // time divides.
        SQLHelper::getStockReportSummary(business, QStringLiteral("all"), QStringLiteral("all"));
    });
    const double firstPageMs = BenchAccount::medianMs(runs, [&] {
        SQLHelper::getStockReportKeysNewest(business, QStringLiteral("all"), {}, 1000);
    });
    // One pane for the rest, read whole as the event loop reads it: the
    // longest turn meanwhile.
    auto report = std::make_unique<BusinessItemsReportActivity>(QStringLiteral("all"), QStringLiteral("all"));
    report->resize(820, 800);
    report->show();
    report->grab();
    ItemReportService *reportService = report->service();
    QElapsedTimer restTimer;
    restTimer.start();
    // The runs below rely on this wait: they search and filter rows held in memory, and before the
    // index is complete they would work on a part of the moves.
    const double reportLongestTurn = BenchAccount::longestHold([&] { return reportService->indexIsComplete(); });
    const double reportRestMs = ms(restTimer);
    QLineEdit *reportSearch = report->findChild<QLineEdit *>(QStringLiteral("stockReportSearch"));
    // The step returns its own time, so clearing the previous letter and painting the full list
    // again stay outside it. What is timed is one key press and the paint after it.
    const double reportKeyMs = BenchAccount::medianOfTimed(runs, [&] {
        reportService->clearSearch();
        report->grab();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(reportSearch, Qt::Key_S);
        report->grab();
        return ms(timer);
    });
    // Counted before the search is cleared, so it is the number of rows found for the letter.
    const int reportFound = report->model()->rowCount();
    reportService->clearSearch();
    // The in/out filter over the rows in memory, then the period (Last Month
    // of the dialog: both bounds set), each until painted.
    const QStringList filters = {QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("all")};
    // Starts again at the first filter; the counter still holds its value from the sorts.
    turn = 0;
    const double filterMs = BenchAccount::medianMs(runs, [&] {
        // LoadData takes no argument, so the filter has to be in the field before the call.
        reportService->filter = filters.at(turn++ % filters.size());
        reportService->LoadData();
        report->grab();
    });
    // The newest move's month (the list is every move again after the filters).
    const QDate lastDay = reportService->shownCount() == 0
                              ? QDate::currentDate()
                              : QDate::fromString(reportService->shownRow(0).date.left(10), Qt::ISODate);
    double periodFilterMs = 0;
    const double periodMs = BenchAccount::medianMs(runs, [&] {
        // The period runs from the first of the month to the newest move's day, not to the month's
        // end. A last day of 2025-05-17 gives 2025-05-01 to 2025-05-17.
        reportService->startDate = QStringLiteral("%1-01").arg(lastDay.toString(QStringLiteral("yyyy-MM")));
        reportService->endDate = lastDay.toString(Qt::ISODate);
        QElapsedTimer timer;
        timer.start();
        reportService->loadDateWiseData();
        // A second clock inside the run: it stops before the paint, while the outer median covers
        // both. Each run overwrites it, so it is a single reading and can differ from the median's
        // share.
        periodFilterMs = ms(timer);
        report->grab();
    });
    const int periodRows = report->model()->rowCount();
    // Drops the pane before the next page is timed, so its events do not run during that time.
    // reportService points into it and must not be used from here on.
    report.reset();

    // The long item's report page, from its opening to its rows and totals painted.
    qint64 plainItemReport = 0;
    const double plainItemReportMs = BenchAccount::medianMs(runs, [&] {
        plainItemReport = BenchAccount::plainScan(
            QStringLiteral("SELECT d.*, i.bId, i.name, i.unit FROM ItemsDetail d INNER JOIN Items i "
                           "ON i.id = d.itemId WHERE d.itemId = ? AND IFNULL(d.isDeleted, 0) = 0 "
                           "ORDER BY d.entryDate ASC"),
            {longItem});
    });
    int itemReportRows = 0;
    QString itemReportTotals;
    // The page lives on the lambda's stack, so its destruction falls inside the time, unlike the
    // all-items report, which is torn down after its clock stops.
    const double itemReportMs = BenchAccount::medianMs(runs, [&] {
        ItemLedgerReportActivity page(longItem);
        page.resize(1280, 800);
        page.show();
        page.grab();
        itemReportRows = page.model()->rowCount();
        itemReportTotals = page.service()->tvGot + QStringLiteral(" / ") + page.service()->tvGave;
    });
    double tabMs = 0;
    {
        // One page stays open for all the tab runs, so the opening is left out and the figure is
        // the filter and its paint. The block closes it before the results are printed.
        ItemLedgerReportActivity page(longItem);
        page.resize(1280, 800);
        page.show();
        page.grab();
        turn = 0;
        tabMs = BenchAccount::medianMs(runs, [&] {
            page.service()->applyfilter(filters.at(turn++ % filters.size()));
            page.grab();
        });
    }

    BenchAccount::say(QStringLiteral("plain query of the %1 items with their sums: %2 ms")
                          .arg(plainItems).arg(plainList, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("item list load until painted, first ledger opened (%1 rows): %2 ms; "
                                     "ratio %3; target < 200 ms %4")
                          .arg(listed).arg(listMs, 0, 'f', 1).arg(listMs / plainList, 0, 'f', 2)
                          .arg(verdict(listMs, 200)));
    // The two ratios follow the order of the two plain figures, QtSql first and then the C API:
    // 150 ms against 60 and 50 gives 2.5 and 3.
    BenchAccount::record({QStringLiteral("stock: item list load until painted (%1 items)").arg(listed),
                          BenchAccount::msText(listMs), BenchAccount::msText(plainList),
                          BenchAccount::msText(cList),
                          BenchAccount::ratioText(listMs / plainList) + QStringLiteral(" / ")
                              + BenchAccount::ratioText(listMs / cList),
                          QStringLiteral("< 200 ms"), listed > 0 && listMs < 200});
    BenchAccount::say(QStringLiteral("a sort (a-z / highest / oldest) with the first ledger, until painted: "
                                     "%1 ms; target < 50 ms %2")
                          .arg(sortMs, 0, 'f', 1).arg(verdict(sortMs, 50)));
    BenchAccount::say(QStringLiteral("a search keystroke (\"7\", %1 rows found) until painted: %2 ms; "
                                     "target < 50 ms %3")
                          .arg(found).arg(keystrokeMs, 0, 'f', 1).arg(verdict(keystrokeMs, 50)));
    BenchAccount::say(QStringLiteral("plain query of the long ledger's %1 moves: %2 ms")
                          .arg(plainMoves).arg(plainLedger, 0, 'f', 1));
    // The stock in hand comes from the shared service, where the long item's ledger was the last
    // one loaded; the picker and the reports use other services. If no value is set, an empty text
    // is printed.
    BenchAccount::say(QStringLiteral("long ledger until header and first rows painted (%1 rows listed, "
                                     "stock in hand %2): %3 ms; ratio %4; target < 300 ms %5")
                          .arg(ledgerRows).arg(service.stockInHandText.value_or(QString()))
                          .arg(ledgerMs, 0, 'f', 1).arg(ledgerMs / plainLedger, 0, 'f', 2)
                          .arg(verdict(ledgerMs, 300)));
    BenchAccount::say(QStringLiteral("scrolled the long ledger top to bottom in %1 steps, %2 ms; longest "
                                     "step %3 ms; target < 50 ms %4")
                          .arg(steps).arg(ms(scroll), 0, 'f', 1).arg(scrollLongest, 0, 'f', 1)
                          .arg(verdict(scrollLongest, 50)));
    BenchAccount::say(QStringLiteral("item picker over %1 items opened until painted: %2 ms; ratio %3; "
                                     "target < 200 ms %4")
                          .arg(pickerRows).arg(pickerMs, 0, 'f', 1).arg(pickerMs / plainList, 0, 'f', 2)
                          .arg(verdict(pickerMs, 200)));
    BenchAccount::say(QStringLiteral("plain query of the all-items report's %1 moves: %2 ms")
                          .arg(plainReportRows).arg(plainReport, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("the report's reader alone (getAllItemsData, %1 rows): %2 ms")
                          .arg(readerRows).arg(readerMs, 0, 'f', 1));
    // arg fills the lowest-numbered marker still left, so the calls must stay in the order of the
    // numbers in the text.
    BenchAccount::say(QStringLiteral("BusinessItemsReportActivity (all-items stock report) opened until totals "
                                     "and first rows painted (%1 rows, totals %2): %3 ms; the same rows plainly: "
                                     "QtSql %4 ms, C API %5 ms; paired ratios %6; target < 500 ms %7")
                          .arg(reportRows).arg(reportTotals).arg(reportMs, 0, 'f', 1)
                          .arg(plainReport, 0, 'f', 1).arg(reportPaired.medians.at(2), 0, 'f', 1)
                          .arg(BenchAccount::ratiosText(reportPaired)).arg(verdict(reportMs, 500)));
    BenchAccount::say(QStringLiteral("  of which the count and totals' aggregate %1 ms, the first page's keys %2 ms; "
                                     "the rest read in %3 ms, the longest turn %4 ms")
                          .arg(summaryMs, 0, 'f', 1).arg(firstPageMs, 0, 'f', 1).arg(reportRestMs, 0, 'f', 0)
                          .arg(reportLongestTurn, 0, 'f', 1));
    BenchAccount::record({QStringLiteral("stock: BusinessItemsReportActivity opened until first rows painted "
                                         "(%1 moves)").arg(reportRows),
                          BenchAccount::msText(reportMs), BenchAccount::msText(plainReport),
                          BenchAccount::msText(reportPaired.medians.at(2)), BenchAccount::ratiosText(reportPaired),
                          QStringLiteral("< 500 ms"), reportRows > 0 && reportMs < 500});
    // The fields are positional. This row has no plain query beside it, so empty texts hold the
    // places of the two plain figures and the ratios.
    BenchAccount::record({QStringLiteral("stock: all-items report, longest event-loop turn while the rest is read"),
                          BenchAccount::msText(reportLongestTurn), QString(), QString(), QString(),
                          QStringLiteral("< 50 ms"), reportLongestTurn < 50});
    BenchAccount::say(QStringLiteral("a search keystroke in the report (\"s\", %1 rows found) until painted: "
                                     "%2 ms; target < 200 ms %3")
                          .arg(reportFound).arg(reportKeyMs, 0, 'f', 1).arg(verdict(reportKeyMs, 200)));
    BenchAccount::say(QStringLiteral("an in/out filter switch of the report until painted: %1 ms; "
                                     "target < 200 ms %2")
                          .arg(filterMs, 0, 'f', 1).arg(verdict(filterMs, 200)));
    BenchAccount::say(QStringLiteral("a period of the report (the last move's month, %1 rows) until painted: "
                                     "%2 ms; target < 200 ms %3")
                          .arg(periodRows).arg(periodMs, 0, 'f', 1).arg(verdict(periodMs, 200)));
    BenchAccount::say(QStringLiteral("  of which the period's filter over the rows: %1 ms (last run)")
                          .arg(periodFilterMs, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("plain query of the long item's %1 report moves: %2 ms")
                          .arg(plainItemReport).arg(plainItemReportMs, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("the long item's report page opened until rows and totals painted "
                                     "(%1 rows, totals %2): %3 ms; ratio %4; target < 300 ms %5")
                          .arg(itemReportRows).arg(itemReportTotals).arg(itemReportMs, 0, 'f', 1)
                          .arg(itemReportMs / plainItemReportMs, 0, 'f', 2)
                          .arg(verdict(itemReportMs, 300)));
    BenchAccount::say(QStringLiteral("a tab (all / in / out) of the page until painted: %1 ms")
                          .arg(tabMs, 0, 'f', 1));
    // Runs after the screen figures are printed, and reads its rows again through SQLHelper, so it
    // depends on the business and the long item but not on the widgets above.
    benchStockDocuments(runs, business, longItem);
    // The pane was given the service's address, so it is destroyed here while the service and the
    // application still exist.
    pane.reset();
    return 0;
}
