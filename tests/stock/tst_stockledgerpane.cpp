// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>
#include <ledgerrowmodel.h>
#include <stockledger.h>

#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kBizPath = QStringLiteral("biz1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");

// The unit is fixed to kg, which is why the expected headers end in "(kg)".
qint64 addItem(const QString &name)
{
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    return SQLHelper::insertItem(1, name, QStringLiteral("kg"), 1.0, 2.0,
                                 kBizPath + QStringLiteral("/Inventory/") + offline, kCreated, offline);
}

// Adds one move at a fixed price of 10, so the value is ten times the quantity: "4" in is stored
// with subamount 40 and gives a rate of Rs 10. Returns the row id, which the tap test expects back
// as the selected entry.
qint64 addMove(qint64 item, const QString &in, const QString &out, const QString &date,
               const QString &link = {}, const QString &details = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("m%1").arg(++counter);
    return SQLHelper::insertStock(QString::number(item), in, out, QStringLiteral("10"),
                                  QString::number(out.toDouble() * 10),
                                  QString::number(in.toDouble() * 10), details, date,
                                  kBizPath + QStringLiteral("/Stock/") + offline, kCreated, link,
                                  QStringLiteral("Stock"), offline);
}

} // namespace

// Drives the StockLedger pane as a user would and checks it against the service behind it. A test
// writes an item and moves to the database, open() loads the ledger and shows the pane on it, and
// the checks then read the row model, the labels found by object name, or the service after clicks
// and typing. The pane is handed a raw pointer to the service, so the service must be made first
// and go last.
class tst_StockLedgerPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Labels such as "Stock: 2" and "Add first entry" are compared in English.
        S::load(QStringLiteral("en"));
        HelperFunctions::setConnectivityOverride(false);
    }
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void rowTexts_data();
    void rowTexts();
    void headerAndRowsNewestFirst();
    void rowsAreSharedNotCopied();
    void tapOpensTheEntryAndButtonsTheForm();
    void searchFieldFiltersOnceAndShowsNothingFound();
    void itemWithoutMovesShowsTheEmptyState();

private:
    // Called by the tests themselves once their moves are in the database, as the ledger is read
    // here and not again later.
    void open(qint64 item);

    TestEnv m_env;
    RecordingPresenter m_messages;
    std::unique_ptr<AllStockService> m_service;
    // Declared after the service, so that it is destroyed before the service it points to.
    std::unique_ptr<StockLedger> m_pane;
};

// The session is reset and then pointed at business 1, whose row is added next. The currency
// prefix is not set here, so the "Rs 10" expected in a later test rests on what Session::reset()
// leaves.
void tst_StockLedgerPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
    UiBridge::setPresenter(&m_messages);
    m_service = std::make_unique<AllStockService>();
}

void tst_StockLedgerPane::cleanup()
{
    // The pane goes before the service it uses.
    m_pane.reset();
    m_service.reset();
    // Put back here and not at the end of the search test, because a failing check leaves that
    // test early and the timers would stay manual for the tests after it.
    AppTimer::setManual(false);
    EventBus::removeAll(QStringLiteral("stockInOut"));
    EventBus::removeAll(QStringLiteral("stockDetails"));
}

void tst_StockLedgerPane::open(qint64 item)
{
    m_service->loadLedger(QString::number(item));
    // The service has already loaded the item when the pane is made, so the pane has rows from the
    // moment it gets the service.
    m_pane = std::make_unique<StockLedger>(QString::number(item));
    m_pane->setService(m_service.get());
    m_pane->resize(700, 640);
    // isVisible() is true only when the widget's parents are shown as well, so the visibility
    // checks need the pane on screen.
    m_pane->show();
}

void tst_StockLedgerPane::rowTexts_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("detailsText");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<bool>("billChip");
    // 0 is no chip, 1 a cash register entry for stock in, 2 one for stock out.
    QTest::addColumn<int>("cashChip");
    QTest::addColumn<QString>("inText");
    QTest::addColumn<QString>("outText");

    // Covers the thousands separator, the trimming of details and the 12-hour clock: 15:05 becomes
    // 03:05 PM. The side that is zero shows no text.
    QTest::newRow("plain in") << "1500" << "0" << "2024-03-02 15:05:00" << "" << "  Sacks  "
                              << "Sat, 02 Mar 24 • 03:05 PM" << "Sacks" << "" << false << 0
                              << "1,500" << "";
    // The details are split at "_bill_": nothing stands before it, and " 77" after it is trimmed
    // to give "Bill No. 77". A link holding the word "null" brings up no chip.
    QTest::newRow("bill number only") << "0" << "2.5" << "2024-03-02 09:00:00" << "null"
                                      << "_bill_ 77" << "Sat, 02 Mar 24 • 09:00 AM" << ""
                                      << "Bill No. 77" << false << 0 << "" << "2.5";
    // "rice_bill_12" splits into details "rice" and bill 12. The chip comes from the Invoice part
    // of the link, as the row above has a bill number but no chip.
    QTest::newRow("details and bill from an invoice")
        << "0" << "1" << "2024-03-02 09:00:00" << "biz1/Invoice/i1" << "rice_bill_12"
        << "Sat, 02 Mar 24 • 09:00 AM" << "rice" << "Bill No. 12" << true << 0 << "" << "1";
    // Details holding the word "null" are shown as empty.
    QTest::newRow("cash register in") << "3" << "0" << "2024-03-02 09:00:00"
                                      << "biz1/CashRegister/c1" << "null"
                                      << "Sat, 02 Mar 24 • 09:00 AM" << "" << "" << false << 1
                                      << "3" << "";
    // An empty date shows as "daf", and the move is listed all the same.
    QTest::newRow("cash register out") << "0" << "3" << "" << "biz1/CashRegister/c2" << ""
                                       << "daf" << "" << "" << false << 2 << "" << "3";
}

void tst_StockLedgerPane::rowTexts()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, date);
    QFETCH(QString, link);
    QFETCH(QString, detailsText);
    const qint64 item = addItem(QStringLiteral("Rice"));
    addMove(item, in, out, date, link, detailsText);
    open(item);
    LedgerRowModel *model = m_pane->model();
    // Checked first, since the index taken below is valid only if the row exists.
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex row = model->index(0);
    // QTEST compares with the column of that name in the current data row, which is why the
    // expected columns are not fetched above.
    QTEST(row.data(LedgerRowModel::DateRole).toString(), "shownDate");
    QTEST(row.data(LedgerRowModel::DetailsRole).toString(), "details");
    QTEST(row.data(LedgerRowModel::BillNoRole).toString(), "billNo");
    QTEST(row.data(LedgerRowModel::BillChipRole).toBool(), "billChip");
    QTEST(row.data(LedgerRowModel::CashChipRole).toInt(), "cashChip");
    QTEST(row.data(LedgerRowModel::InRole).toString(), "inText");
    QTEST(row.data(LedgerRowModel::OutRole).toString(), "outText");
}

void tst_StockLedgerPane::headerAndRowsNewestFirst()
{
    const qint64 item = addItem(QStringLiteral("Sugar"));
    // 10 in and 12 out leave -2. The header and the newest row both read 2, without the sign.
    addMove(item, "10", "0", "2024-03-01 09:00:00");
    addMove(item, "0", "12", "2024-03-02 09:00:00");
    open(item);
    QCOMPARE(m_pane->findChild<QLabel *>("ledgerItemName")->text(), QStringLiteral("Sugar"));
    QCOMPARE(m_pane->findChild<QLabel *>("ledgerStockInHand")->text(), QStringLiteral("2 (kg)"));
    LedgerRowModel *model = m_pane->model();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0).data(LedgerRowModel::StockTextRole).toString(), QStringLiteral("Stock: 2"));
    // This role is what tells -2 from 2, since the row's text does not.
    QVERIFY(model->index(0).data(LedgerRowModel::OversoldRole).toBool());
    QCOMPARE(model->index(1).data(LedgerRowModel::StockTextRole).toString(), QStringLiteral("Stock: 10"));
    QVERIFY(!model->index(1).data(LedgerRowModel::OversoldRole).toBool());
    // grab() renders the pane, so the drawing of both an oversold and a normal row is run here.
    QVERIFY(!m_pane->grab().isNull());
}

void tst_StockLedgerPane::rowsAreSharedNotCopied()
{
    const qint64 item = addItem(QStringLiteral("Tea"));
    // The date pattern has a fixed leading zero, so the loop can go up to day 9 at most.
    for (int day = 1; day <= 5; ++day)
        addMove(item, "1", "0", QStringLiteral("2024-03-0%1 09:00:00").arg(day));
    open(item);
    const AllStockService &s = *m_service;
    // Compares addresses, not contents. Both calls must return a reference to the same row held by
    // the service; a model with equal copies would fail here.
    for (int at = 0; at < s.shownLedgerCount(); ++at)
        QCOMPARE(&m_pane->model()->record(at), &s.shownLedgerRow(at));
}

void tst_StockLedgerPane::tapOpensTheEntryAndButtonsTheForm()
{
    const qint64 item = addItem(QStringLiteral("Oil"));
    const qint64 move = addMove(item, "4", "0", "2024-03-01 09:00:00");
    open(item);
    QListView *rows = m_pane->rows();
    // visualRect() gives the row's place in viewport coordinates, so the click has to go to the
    // viewport and not to the list itself.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(m_pane->model()->index(0)).center());
    QCOMPARE(m_service->selectedEntryId, QString::number(move));

    QTest::mouseClick(m_pane->findChild<KitButton *>("ledgerOut"), Qt::LeftButton);
    // The button must pass on exactly what the service builds for a stock out, so the whole map is
    // compared and not single keys.
    QCOMPARE(m_service->entryFormArgs, m_service->inOutArgs(false, QString::number(item)));
    // 40 for 4 units gives a rate of 10.
    QCOMPARE(m_service->entryFormArgs.value("tId"), QStringLiteral("Rs 10"));
}

void tst_StockLedgerPane::searchFieldFiltersOnceAndShowsNothingFound()
{
    // Set before the pane exists, so that the delay between typing and filtering is under the
    // test's control from the start.
    AppTimer::setManual(true);
    const qint64 item = addItem(QStringLiteral("Salt"));
    addMove(item, "4", "0", "2024-03-01 09:00:00", {}, "blue sack");
    addMove(item, "2", "0", "2024-03-02 09:00:00", {}, "red sack");
    open(item);
    auto *search = m_pane->findChild<QLineEdit *>("ledgerSearch");
    // Taken after opening, so that only runs caused by typing are counted.
    const int runs = m_service->ledgerFilterRuns;
    QTest::keyClicks(search, QStringLiteral("blue"));
    // Four keys have been typed by now. Advancing the timer lets the pending work run, and the
    // four changes must add up to a single filter run.
    AppTimer::advance(0);
    QCOMPARE(m_service->ledgerFilterRuns, runs + 1);
    QCOMPARE(m_pane->model()->rowCount(), 1);
    QCOMPARE(m_service->searchController, QStringLiteral("blue"));

    // Typed after the text already there, so the search is now "bluezz" and matches neither move.
    QTest::keyClicks(search, QStringLiteral("zz"));
    AppTimer::advance(0);
    QCOMPARE(m_pane->model()->rowCount(), 0);
    QVERIFY(m_pane->findChild<QLabel *>("ledgerNoData")->isVisible());
    // Nothing matched: the header keeps the figures of the last search.
    QCOMPARE(m_pane->findChild<QLabel *>("ledgerStockInHand")->text(), QStringLiteral("4 (kg)"));

    // Both rows must be back without advancing the timer, so clearing does not wait for the typing
    // delay.
    QTest::mouseClick(m_pane->findChild<QToolButton *>("ledgerSearchClear"), Qt::LeftButton);
    QCOMPARE(m_pane->model()->rowCount(), 2);
    QCOMPARE(search->text(), QString());
}

void tst_StockLedgerPane::itemWithoutMovesShowsTheEmptyState()
{
    open(addItem(QStringLiteral("Soap")));
    QVERIFY(m_pane->findChild<QWidget *>("ledgerEmpty")->isVisible());
    QCOMPARE(m_pane->findChild<QLabel *>("ledgerFirstEntry")->text(), QStringLiteral("Add first entry"));
    QCOMPARE(m_pane->findChild<QLabel *>("ledgerStockInHand")->text(), QStringLiteral("0 (kg)"));
    // The button for stock in has to stay reachable, as an item without moves needs it for its
    // first entry.
    QVERIFY(m_pane->findChild<KitButton *>("ledgerIn")->isVisible());
}

QTEST_MAIN(tst_StockLedgerPane)
#include "tst_stockledgerpane.moc"
