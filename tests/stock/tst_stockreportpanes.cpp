// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportfixture.h"

#include <allstockservice.h>
#include <businessitemsreportactivity.h>
#include <itemledgerreportactivity.h>
#include <itemreportledgerservice.h>
#include <itemreportservice.h>
#include <stockhome.h>
#include <stockledger.h>
#include <stockreportheads.h>
#include <stockreportrowmodel.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <colorclass.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <navigator.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using namespace StockReportFixture;

// findChild() searches the whole tree below the parent and returns null unless both the object
// name and the type match, so the names given here are part of what the widgets must keep.
template<class T = QWidget>
T *child(const QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// What a row of the list shows, by role.
QString rowText(const StockReportRowModel *model, int row, int role)
{
    return model->index(row).data(role).toString();
}

} // namespace

// Drives the report widgets inside a real window and reads back what they show. init() gives a
// test its own database, window and navigator; a test then adds rows, builds a page and hands it
// to showWindow(). Expected figures come from the five moves of addSample(), so changing one of
// them changes the totals, row order and chips expected further down.
class tst_StockReportPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void homeReportPaneLivesAcrossRequests();
    void reportPaneRows();
    void reportPaneEmpty();
    void ledgerMenuOpensTheItemPage();
    void itemPageTabsAndTotals();
    void itemPageReopensOnAll();
    void screenshots();

private:
    void addSample();
    void showWindow(QWidget *page, Qt::LayoutDirection direction = Qt::LeftToRight);

    // Declared first and so destroyed last, after the window and the presenter that may still use
    // the environment.
    TestEnv m_env;
    // One recorder serves the whole run, which is why init() empties its list: the tests compare
    // the complete list of messages.
    RecordingPresenter m_messages;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
    // Row id of the item "Sugar". addSample() sets it, so a test must call that before it opens
    // this item's ledger or page.
    qint64 m_sugar = 0;
};

void tst_StockReportPanes::initTestCase()
{
    // Loaded once for all tests, because the expected titles and tab names are the English ones. A
    // test that loads another language has to put this one back.
    S::load(QStringLiteral("en"));
}

void tst_StockReportPanes::cleanupTestCase()
{
    // init() closes the connection before a test, not after it, so the one of the last test is
    // closed here.
    SQLHelper::closeForTesting();
}

void tst_StockReportPanes::init()
{
    // The connection of the previous test goes before the environment is renewed; the insert below
    // then works with the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    // Must come before the session fields are set, since a later reset would drop the prefix and
    // the business id. The prefix returns in totals such as "Rs 7,160", and id "1" is the Business
    // row inserted below.
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = QStringLiteral("1");
    HelperFunctions::setConnectivityOverride(false);
    // Fixes "now" at noon on 20 March 2028, after the last sample move of 5 March, so results do
    // not depend on the day of the run.
    AppClock::fixed = [] { return QDateTime(QDate(2028, 3, 20), QTime(12, 0)); };
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id, itemDone) "
                                   "VALUES (1, 'Shop', '92-300', ?, 1)"),
                    {kBizPath});
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1300, 800);
    m_navigator = new Navigator(m_window.get());
    // No layout manages the navigator, so it is given the window's size by hand.
    m_navigator->resize(m_window->size());
    GlobalKey::setNavigator(m_navigator);
}

void tst_StockReportPanes::cleanup()
{
    // The window goes first and takes its widgets with it, while the presenter and the fixed clock
    // are still in place. init() makes a new window and navigator for the next test.
    m_window.reset();
    // Handlers are removed by topic, whoever subscribed. That also covers a test that stopped at a
    // failed check before it could remove its own handler.
    for (const char *topic : {"showReport", "stockReport", "newEntry", "stockEvent", "inventoryEvent",
                              "cancelStockInout", "showEditInOut", "closePDF"})
        EventBus::removeAll(QLatin1String(topic));
    AppClock::fixed = {};
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Two items, five moves, dated in the order they are added, so a newest-first list shows them
// reversed: row 0 is the sugar of 5 March, row 4 the opening stock. Quantity: 82 in less 7.5 out
// is 74.5. Value: 8,060 in less 900 out is 7,160. Sugar alone gives 62 - 5 = 57 and 6,260 - 650 =
// 5,610.
void tst_StockReportPanes::addSample()
{
    m_sugar = addItem(QStringLiteral("Sugar"));
    const qint64 flour = addItem(QStringLiteral("Flour"));
    addMove(m_sugar, 50, 0, 5000, march(1), QStringLiteral("Opening stock"));
    addMove(flour, 20, 0, 1800, march(2), QStringLiteral("_bill_B-17"), QStringLiteral("biz1/Invoice/i1"));
    addMove(m_sugar, 0, 5, 650, march(3), QString(), QStringLiteral("biz1/CashRegister/c1"));
    addMove(flour, 0, 2.5, 250, march(4), QStringLiteral("Bakery_bill_88"));
    addMove(m_sugar, 12, 0, 1260, march(5, QStringLiteral("16:45:00")), QStringLiteral("paid in cash"),
            QStringLiteral("biz1/CashRegister/c2"));
}

void tst_StockReportPanes::showWindow(QWidget *page, Qt::LayoutDirection direction)
{
    // Child widgets without a direction of their own inherit the window's, so setting it here
    // turns the whole page.
    m_window->setLayoutDirection(direction);
    m_navigator->pushAndRemoveAll(page);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The report pane stays while reports are asked for: its service reloads
// from "showReport" with the new filter, keeping the period and the search.
void tst_StockReportPanes::homeReportPaneLivesAcrossRequests()
{
    addSample();
    auto *home = new StockHome;
    showWindow(home);
    // The opening shows the first item's ledger; the report is asked for after.
    QTRY_VERIFY(qobject_cast<StockLedger *>(home->wideSlot()));
    AllStockService *s = home->service();
    s->showReportButton(QStringLiteral("all"), QStringLiteral("in"));
    // Read without waiting, so the first request has to put the pane in place before it returns.
    // QPointer turns null when the widget is destroyed, which the end of this test relies on.
    QPointer<BusinessItemsReportActivity> pane = qobject_cast<BusinessItemsReportActivity *>(home->wideSlot());
    QVERIFY(pane);
    QCOMPARE(pane->objectName(), QStringLiteral("stockReportPane"));
    QCOMPARE(child<QLabel>(pane, "stockReportTitle")->text(), QStringLiteral("Stock IN Report"));
    QCOMPARE(pane->model()->rowCount(), 3);

    auto *search = child<QLineEdit>(pane, "stockReportSearch");
    // Of the three moves in, the two of sugar match; the flour bill drops out.
    QTest::keyClicks(search, QStringLiteral("sug"));
    QCOMPARE(pane->model()->rowCount(), 2);
    QVERIFY(child<QToolButton>(pane, "stockReportSearchClear")->isVisible());
    pane->service()->singleDate(QDate(2028, 3, 3), nullptr);

    // The pane already exists, so this request reaches it through the bus and the event loop,
    // hence the waiting check below. Two moves go out, sugar on 3 March and flour on the 4th; the
    // one-day period keeps the first.
    s->showReportButton(QStringLiteral("all"), QStringLiteral("out"));
    QTRY_COMPARE(child<QLabel>(pane, "stockReportTitle")->text(), QStringLiteral("Stock OUT Report"));
    // Same pointer as before: the pane was reloaded, not replaced.
    QCOMPARE(home->wideSlot(), pane.data());
    QCOMPARE(search->text(), QStringLiteral("sug"));
    QCOMPARE(child<QPushButton>(pane, "stockReportStart")->text(), QStringLiteral("03 Mar 28"));
    // The reload lists every move out of the period, whatever the search says.
    QCOMPARE(pane->model()->rowCount(), 1);

    // An item's ledger takes the place; the report comes back anew.
    s->loadLedger(QString::number(m_sugar));
    QTRY_VERIFY(!pane);
    s->showReportButton(QStringLiteral("all"), QStringLiteral("all"));
    pane = qobject_cast<BusinessItemsReportActivity *>(home->wideSlot());
    QVERIFY(pane);
    // A new pane starts with no period, so all five moves are back.
    QCOMPARE(pane->service()->startDate, QString());
    QCOMPARE(pane->model()->rowCount(), 5);
    // Only the living pane listens.
    QTRY_COMPARE(EventBus::listenerCount(QStringLiteral("showReport")), 1);
}

void tst_StockReportPanes::reportPaneRows()
{
    addSample();
    auto *pane = new BusinessItemsReportActivity(QStringLiteral("all"), QStringLiteral("all"));
    showWindow(pane);
    const StockReportRowModel *model = pane->model();
    QCOMPARE(model->rowCount(), 5);
    using M = StockReportRowModel;
    // Newest first: the cash-register purchase of sugar.
    QCOMPARE(rowText(model, 0, M::NameRole), QStringLiteral("Sugar"));
    // The move is stored with the time 16:45:00 and shown on a 12-hour clock.
    QCOMPARE(rowText(model, 0, M::DateRole), QStringLiteral("Sun, 05 Mar 28 • 04:45 PM"));
    QCOMPARE(model->index(0).data(M::CashChipRole).toInt(), 1); // Cash Out
    QCOMPARE(rowText(model, 0, M::QtyRole), QStringLiteral("12"));
    // Value over quantity: 1,260 / 12 = 105.
    QCOMPARE(rowText(model, 0, M::RateRole), QStringLiteral("105"));
    QCOMPARE(rowText(model, 0, M::AmountRole), QStringLiteral("1,260"));
    QCOMPARE(model->index(0).data(M::DirectionRole).toInt(), int(M::In));
    // The details are stored as "Bakery_bill_88". What stands before "_bill_" is shown as details,
    // what follows as the bill number.
    QCOMPARE(rowText(model, 1, M::BillNoRole), QStringLiteral("Bill No. 88"));
    QCOMPARE(rowText(model, 1, M::DetailsRole), QStringLiteral("Bakery"));
    QCOMPARE(rowText(model, 1, M::QtyRole), QStringLiteral("2.5"));
    QCOMPARE(model->index(1).data(M::DirectionRole).toInt(), int(M::Out));
    // A cash-register link on a move out gives chip 2, where the same kind of link on the move in
    // of row 0 gives chip 1.
    QCOMPARE(model->index(2).data(M::CashChipRole).toInt(), 2); // Cash In
    QCOMPARE(rowText(model, 3, M::BillNoRole), QStringLiteral("Bill No. B-17"));
    // Stored as "_bill_B-17": nothing precedes the mark, so the details are empty. The bill chip
    // goes with the Invoice link of this move.
    QCOMPARE(rowText(model, 3, M::DetailsRole), QString());
    QVERIFY(model->index(3).data(M::BillChipRole).toBool());

    auto *heads = child<StockReportHeads>(pane, "stockReportTotals");
    QCOMPARE(heads->qtyText(), QStringLiteral("74.5"));
    QCOMPARE(heads->qtyColour(), QColor::fromRgba(ColorClass::green));
    QCOMPARE(heads->valueText(), QStringLiteral("Rs 7,160"));

    // A tap on a row does nothing; the PDF icon hands the rows on.
    QTest::mouseClick(pane->rows()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    QCOMPARE(pane->model()->rowCount(), 5);
    QStringList published;
    // The handler writes to a local list by reference, so it must not outlive this function; it is
    // removed at the end of the test.
    EventBus::subscribe(QStringLiteral("stockReport"), this,
                        [&published](const QString &message) { published << message; });
    child<QToolButton>(pane, "stockReportPdf")->click();
    QTRY_COMPARE(published.size(), 1);
    // The rows travel in this shared list, beside the message on the bus.
    QCOMPARE(ParentClass::pdfList.size(), 5);
    EventBus::removeAll(QStringLiteral("stockReport"));
}

void tst_StockReportPanes::reportPaneEmpty()
{
    auto *pane = new BusinessItemsReportActivity(QStringLiteral("all"), QStringLiteral("all"));
    showWindow(pane);
    auto *none = child<QLabel>(pane, "stockReportRowsNone");
    QVERIFY(none->isVisible());
    QCOMPARE(none->text(), QStringLiteral("No data found!"));
    auto *heads = child<StockReportHeads>(pane, "stockReportTotals");
    QCOMPARE(heads->qtyText(), QStringLiteral("0"));
    QCOMPARE(heads->valueText(), QStringLiteral("0"));
    // With no rows the value is a bare "0" without the currency prefix, and red; grey is for rows
    // whose values cancel.
    QCOMPARE(heads->valueColour(), QColor::fromRgba(ColorClass::amountRed));
    // With nothing listed the icon leads to a message for the user.
    child<QToolButton>(pane, "stockReportPdf")->click();
    QCOMPARE(m_messages.messages, QStringList{QStringLiteral("No Data Found")});
}

void tst_StockReportPanes::ledgerMenuOpensTheItemPage()
{
    addSample();
    auto *home = new StockHome;
    showWindow(home);
    home->service()->loadLedger(QString::number(m_sugar));
    auto *ledger = qobject_cast<StockLedger *>(home->wideSlot());
    QVERIFY(ledger);
    auto *menu = child<QMenu>(ledger, "ledgerMenuList");
    QStringList texts;
    // Label and data are joined so that one comparison covers the wording, the number behind each
    // entry and their order.
    for (QAction *action : menu->actions())
        texts << action->text() + u'=' + action->data().toString();
    QCOMPARE(texts, (QStringList{"Item Profile=1", "View Report=2", "Delete Item=4"}));
    // Triggered directly; the menu need not be open.
    child<QAction>(ledger, "ledgerReportAction")->trigger();
    auto *page = qobject_cast<ItemLedgerReportActivity *>(m_navigator->top());
    QVERIFY(page);
    QCOMPARE(page->service()->itemId, QString::number(m_sugar));
    // The label has one character ahead of the service's title, skipped by mid(1). The item name
    // sits between the Unicode isolate marks U+2068 and U+2069.
    QCOMPARE(child<QLabel>(page, "itemReportTitle")->text().mid(1), QStringLiteral("\u2068Sugar\u2069 Report"));
    // The back arrow closes the page; the home stays.
    child<QToolButton>(page, "itemReportBack")->click();
    QTRY_COMPARE(m_navigator->top(), static_cast<QWidget *>(home));
}

// The fill colour tells which tab is chosen, so it is checked on both the tab that gains it and
// the one that loses it.
void tst_StockReportPanes::itemPageTabsAndTotals()
{
    addSample();
    auto *page = new ItemLedgerReportActivity(QString::number(m_sugar));
    showWindow(page);
    auto *tabAll = child<KitButton>(page, "itemReportTabAll");
    auto *tabOut = child<KitButton>(page, "itemReportTabOut");
    QCOMPARE(tabAll->text(), QStringLiteral("ALL"));
    QCOMPARE(child<KitButton>(page, "itemReportTabIn")->text(), QStringLiteral("IN"));
    const QColor chosen = QColor::fromRgba(ColorClass::redish);
    QCOMPARE(tabAll->decoration().fill, chosen);
    QCOMPARE(page->model()->rowCount(), 3);
    auto *heads = child<StockReportHeads>(page, "itemReportTotals");
    QCOMPARE(heads->entriesText(), QStringLiteral("3"));
    QCOMPARE(heads->qtyText(), QStringLiteral("57"));
    QCOMPARE(heads->valueText(), QStringLiteral("Rs 5,610"));
    QCOMPARE(child<QPushButton>(page, "itemReportDuration")->text(), QStringLiteral("All"));

    QTest::mouseClick(tabOut, Qt::LeftButton);
    QCOMPARE(tabOut->decoration().fill, chosen);
    QVERIFY(tabAll->decoration().fill != chosen);
    QCOMPARE(page->model()->rowCount(), 1);
    QCOMPARE(heads->entriesText(), QStringLiteral("1"));
    // The out tab leaves one move of 5 out, so more went out than came in and the quantity turns
    // red.
    QCOMPARE(heads->qtyColour(), QColor::fromRgba(ColorClass::amountRed));

    // A search that finds nothing: no totals band, "No data found!".
    QTest::keyClicks(child<QLineEdit>(page, "itemReportSearch"), QStringLiteral("zzz"));
    QVERIFY(!heads->isVisible());
    QVERIFY(child<QLabel>(page, "itemReportRowsNone")->isVisible());
    // The PDF button goes by the rows shown: the item has moves, but the search hides them, so the
    // message appears.
    child<KitButton>(page, "itemReportPdf")->click();
    QCOMPARE(m_messages.messages, QStringList{QStringLiteral("No Data Found")});
}

void tst_StockReportPanes::itemPageReopensOnAll()
{
    addSample();
    auto *page = new ItemLedgerReportActivity(QString::number(m_sugar));
    showWindow(page);
    QTest::mouseClick(child<KitButton>(page, "itemReportTabIn"), Qt::LeftButton);
    QCOMPARE(page->service()->filter, QStringLiteral("in"));
    m_navigator->pop();
    // open() takes no navigator, so it depends on the one that init() registered with GlobalKey.
    ItemLedgerReportActivity::open(QString::number(m_sugar));
    auto *again = qobject_cast<ItemLedgerReportActivity *>(m_navigator->top());
    // The old page is compared by address and not used otherwise, since pop() may already have
    // given it up.
    QVERIFY(again && again != page);
    QCOMPARE(again->service()->filter, QStringLiteral("all"));
    QCOMPARE(again->model()->rowCount(), 3);
}

// Pictures of the report pane and the item page, both languages and
// directions, when STOCK_REPORT_SHOTS names a folder.
void tst_StockReportPanes::screenshots()
{
    // Without this variable the test is skipped, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("STOCK_REPORT_SHOTS");
    if (folder.isEmpty())
        QSKIP("STOCK_REPORT_SHOTS not set");
    addSample();
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        // The language is loaded before the widgets are built, so that they take their texts from
        // it.
        S::load(language);
        Session::languageCode = language;
        const Qt::LayoutDirection direction = language == QLatin1String("ur") ? Qt::RightToLeft
                                                                               : Qt::LeftToRight;
        auto *home = new StockHome;
        showWindow(home, direction);
        // The opening shows the first item's ledger; the report comes after.
        QTRY_VERIFY(qobject_cast<StockLedger *>(home->wideSlot()));
        QTRY_VERIFY(!home->service()->isLoading); // the list tab's own load ends too
        home->service()->showReportButton(QStringLiteral("all"), QStringLiteral("all"));
        auto *report = qobject_cast<BusinessItemsReportActivity *>(home->wideSlot());
        QVERIFY(report);
        QTRY_VERIFY(report->model()->rowCount() > 0);
        // save() returns false when the file cannot be written, for instance when the folder does
        // not exist, and that fails the test.
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/stockreport-%1.png").arg(language)));
        auto *page = new ItemLedgerReportActivity(QString::number(m_sugar));
        showWindow(page, direction);
        QTRY_VERIFY(page->model()->rowCount() > 0);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/itemreport-%1.png").arg(language)));
    }
    // Texts and language code outlive the test, and the other tests expect English.
    S::load(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

// The class has Q_OBJECT but lives in a .cpp file, so its moc output has to be included below,
// after the class is complete.
QTEST_MAIN(tst_StockReportPanes)
#include "tst_stockreportpanes.moc"
