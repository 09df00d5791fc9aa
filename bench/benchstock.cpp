// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The stock book of the large business: 2,000 items over 100,000 moves, and
// one more item with a ledger of 10,000 moves (some linked to ledger entries,
// some links repeated). The item list's load until its model holds the rows
// (with the first item's ledger started), a sort and a search keystroke;
// then the long ledger until its header and first screen of rows are
// painted, and scrolling it top to bottom. Each beside a plain query of the
// same rows.

#include "benchaccount.h"
#include "benchdocument.h"

#include <allstock.h>
#include <allstockservice.h>
#include <itemspdf.h>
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

constexpr int kBusiness = 1;

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString verdict(double figure, double target)
{
    return figure < target ? QStringLiteral("met") : QStringLiteral("NOT MET");
}

// The three stock documents of 999 rows each, built and written (the
// statement to memory), each against a target of one second.
void benchStockDocuments(int runs, const QString &business, const QString &longItem)
{
    constexpr qsizetype kRows = 999;
    const QList<CommonModel> reportRows = SQLHelper::getAllItemsData(business, QStringLiteral("all")).mid(0, kRows);
    const QList<ItemModel> items = SQLHelper::getItems(business).mid(0, kRows);
    QList<CommonModel> statementRows = SQLHelper::getItemsReport(longItem);
    std::reverse(statementRows.begin(), statementRows.end());
    statementRows = statementRows.mid(0, kRows);

    int reportPages = 0;
    const double reportMs = BenchDocument::writtenMs(runs, [&] {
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
    const double plainList = BenchAccount::medianMs(runs, [&] {
        plainItems = BenchAccount::plainScan(
            QStringLiteral("SELECT i.*, s.o, s.n FROM Items i LEFT JOIN (SELECT itemId, SUM(stockOUT) o, "
                           "SUM(stockIN) n FROM ItemsDetail WHERE IFNULL(isDeleted, 0) = 0 GROUP BY itemId) s "
                           "ON s.itemId = i.id WHERE i.bId = ? AND IFNULL(i.isDeleted, 0) = 0"),
            {business});
    });

    AllStockService service;
    AllStock tab;
    tab.resize(420, 800);
    tab.show();
    tab.setService(&service);
    // What homeResume does once the items are downloaded: the list, then the
    // sort that opens the first item's ledger.
    const double listMs = BenchAccount::medianMs(runs, [&] {
        service.setItemList(SQLHelper::getItems(business));
        service.loadAllItemsData(service.sortKey);
        tab.rows()->grab();
    });
    const int listed = tab.model()->rowCount();

    const QStringList keys = {QStringLiteral("a-z"), QStringLiteral("highest"), QStringLiteral("oldest")};
    int turn = 0;
    const double sortMs = BenchAccount::medianMs(runs, [&] {
        service.filterData(keys.at(turn++ % keys.size()));
        tab.rows()->grab();
    });
    QLineEdit *search = tab.findChild<QLineEdit *>(QStringLiteral("itemSearch"));
    const double keystrokeMs = BenchAccount::medianMs(runs, [&] {
        service.clearSearch();
        QTest::keyClick(search, Qt::Key_7);
        QCoreApplication::processEvents(); // the queued filter run
        tab.rows()->grab();
    });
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
    bar->setValue(0);
    double scrollLongest = 0;
    int steps = 0;
    QElapsedTimer scroll;
    scroll.start();
    while (bar->value() < bar->maximum() && steps < 100000) {
        QElapsedTimer step;
        step.start();
        bar->setValue(bar->value() + bar->pageStep());
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        scrollLongest = qMax(scrollLongest, ms(step));
        ++steps;
    }

    // The item picker of the other books, opened over a window until painted.
    QWidget window;
    window.resize(1280, 800);
    window.show();
    int pickerRows = 0;
    const double pickerMs = BenchAccount::medianMs(runs, [&] {
        auto *picker = new SelectItems(&window, QStringLiteral("new"), QStringLiteral("trans"),
                                       QStringLiteral("new"), QStringLiteral("in"));
        picker->showOver();
        window.grab();
        pickerRows = picker->service()->shownCount();
        delete picker;
    });

    BenchAccount::say(QStringLiteral("plain query of the %1 items with their sums: %2 ms")
                          .arg(plainItems).arg(plainList, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("item list load until painted, first ledger opened (%1 rows): %2 ms; "
                                     "ratio %3; target < 200 ms %4")
                          .arg(listed).arg(listMs, 0, 'f', 1).arg(listMs / plainList, 0, 'f', 2)
                          .arg(verdict(listMs, 200)));
    BenchAccount::say(QStringLiteral("a sort (a-z / highest / oldest) with the first ledger, until painted: "
                                     "%1 ms; target < 50 ms %2")
                          .arg(sortMs, 0, 'f', 1).arg(verdict(sortMs, 50)));
    BenchAccount::say(QStringLiteral("a search keystroke (\"7\", %1 rows found) until painted: %2 ms; "
                                     "target < 50 ms %3")
                          .arg(found).arg(keystrokeMs, 0, 'f', 1).arg(verdict(keystrokeMs, 50)));
    BenchAccount::say(QStringLiteral("plain query of the long ledger's %1 moves: %2 ms")
                          .arg(plainMoves).arg(plainLedger, 0, 'f', 1));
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
    benchStockDocuments(runs, business, longItem);
    pane.reset();
    return 0;
}
