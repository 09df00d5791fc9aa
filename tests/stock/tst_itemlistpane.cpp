// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstock.h>
#include <allstockservice.h>
#include <itemrowmodel.h>
#include <lowstock.h>
#include <stocklevel.h>
#include <unitcatalogue.h>

#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <paintrecorder.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QLineEdit>
#include <QPainter>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Checks the stock item list from database row to painted widget: the row model's texts and
// colours, the LowStock and AllStock tabs, and the count card. Items go in through SQLHelper, are
// read back into a single AllStockService, and reach the tabs through setService(). Timers are
// switched to manual in init(), so work that the tabs or the search field queue waits for
// AppTimer::advance(0). A tab is a local of its test and is gone before cleanup() drops the
// service it points to.
const QString kBizPath = QStringLiteral("biz1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");

// Adds an item of business 1 plus one stock movement that brings it to onHand. The sign picks the
// column: 6 is stored as 6 in and 0 out, -3 as 0 in and 3 out.
qint64 addItem(const QString &name, const QString &unit, double onHand)
{
    // Lives for the whole run, so the offline ids keep rising even though the database is renewed
    // between tests. The movement below reuses the number: item3 goes with m3.
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    const qint64 id = SQLHelper::insertItem(1, name, unit, 1.0, 2.0,
                                            kBizPath + QStringLiteral("/Inventory/") + offline,
                                            kCreated, offline);
    const QString m = QStringLiteral("m%1").arg(counter);
    SQLHelper::insertStock(QString::number(id), QString::number(qMax(onHand, 0.0)),
                           QString::number(qMax(-onHand, 0.0)), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("0"), QString(), QStringLiteral("2024-03-02 09:00:00"),
                           kBizPath + QStringLiteral("/Stock/") + m, kCreated, QString(),
                           QStringLiteral("Stock"), m);
    return id;
}

} // namespace

class tst_ItemListPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        S::load(QStringLiteral("en"));
        HelperFunctions::setConnectivityOverride(false);
    }
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void rowTexts_data();
    void rowTexts();
    void lowStockTabLoadsAZeroDelayLater();
    void typingFiltersAndATapOpensTheLedger();
    void emptyTabKeepsCardAndReports();
    void countCardChevronPointsOn_data();
    void countCardChevronPointsOn();

private:
    TestEnv m_env;
    RecordingPresenter m_messages;
    std::unique_ptr<AllStockService> m_service;
};

void tst_ItemListPane::init()
{
    // Closed before renew() replaces the environment, so no connection from the previous test is
    // carried over.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Must follow reset() and match the business id 1 that addItem() writes, or getItems() would
    // not find the rows.
    Session::businessId = QStringLiteral("1");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
    m_service = std::make_unique<AllStockService>();
    AppTimer::setManual(true);
}

void tst_ItemListPane::cleanup()
{
    m_service.reset();
    AppTimer::setManual(false);
    // The listener in lowStockTabLoadsAZeroDelayLater() captures a local list by reference, while
    // its context object lives for the whole run. Left subscribed, it would write to a dead list
    // on a later publish.
    EventBus::removeAll(QStringLiteral("showReport"));
    // countCardChevronPointsOn() loads other languages and initTestCase() runs only once, so
    // English has to be restored here.
    S::load(QStringLiteral("en"));
}

void tst_ItemListPane::rowTexts_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("updated");
    QTest::addColumn<QString>("qtyText");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QString>("time");

    const QString stamp = QStringLiteral("2024-03-02 15:05:00");
    const QString shown = QStringLiteral("Sat, 02 Mar 24 • 03:05 PM");
    QTest::newRow("6 green") << 6.0 << "kg" << stamp << "6" << StockLevel::plenty << shown;
    // The colour changes between 5 and 5.5: this row is still plenty, the next one, at exactly 5,
    // is low.
    QTest::newRow("5.5 green") << 5.5 << "pcs" << stamp << "5.5" << StockLevel::plenty << shown;
    QTest::newRow("5 orange") << 5.0 << "KG" << stamp << "5" << StockLevel::low << shown;
    QTest::newRow("0.5 orange") << 0.5 << "crate" << stamp << "0.5" << StockLevel::low << shown;
    QTest::newRow("0 red") << 0.0 << "" << stamp << "0" << StockLevel::none << shown;
    // Stored as a stock-out of 3. The text drops the sign, so only the colour tells this row from
    // 3 on hand.
    QTest::newRow("-3 red without its sign") << -3.0 << "kg" << stamp << "3" << StockLevel::none << shown;
    QTest::newRow("thousands grouped") << 1234.5 << "kg" << stamp << "1,234.5" << StockLevel::plenty << shown;
    // A stamp that cannot be read as a time is shown unchanged instead of being blanked.
    QTest::newRow("odd stored time as stored") << 1.0 << "kg" << "yesterday" << "1" << StockLevel::low
                                               << "yesterday";
}

void tst_ItemListPane::rowTexts()
{
    QFETCH(double, qty);
    QFETCH(QString, unit);
    QFETCH(QString, updated);
    const qint64 id = addItem(QStringLiteral("Rice"), unit, qty);
    // Runs after both inserts and before getItems(), so the row is read with exactly this stamp.
    SqlExec::change(QStringLiteral("UPDATE Items SET updated_at = ? WHERE id = ?"), {updated, id});
    m_service->setItemList(SQLHelper::getItems(Session::businessId));
    ItemRowModel model;
    model.showRows(m_service->itemRows, m_service->shownItems);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    QTEST(row.data(ItemRowModel::QtyTextRole).toString(), "qtyText");
    // The role holds the colour as a number, so the comparison covers its alpha part too.
    QTEST(QRgb(row.data(ItemRowModel::QtyColorRole).toUInt()), "colour");
    QTEST(row.data(ItemRowModel::TimeRole).toString(), "time");
    // Units go through the catalogue by their exact code.
    QCOMPARE(row.data(ItemRowModel::UnitRole).toString(), UnitCatalogue::label(unit));
    QCOMPARE(row.data(KitListModel<int>::IdRole).toString(), QString::number(id));
}

// setService() only queues the load: the model stays empty until the zero-delay step runs, and
// then lists Few with 2 on hand but not Many with 60.
void tst_ItemListPane::lowStockTabLoadsAZeroDelayLater()
{
    addItem(QStringLiteral("Few"), QStringLiteral("kg"), 2);
    addItem(QStringLiteral("Many"), QStringLiteral("kg"), 60);
    LowStock tab;
    tab.resize(420, 700);
    tab.show();
    tab.setService(m_service.get());
    QCOMPARE(tab.model()->rowCount(), 0);
    AppTimer::advance(0);
    QCOMPARE(tab.model()->rowCount(), 1);
    QCOMPARE(tab.model()->index(0).data(ItemRowModel::NameRole).toString(), QStringLiteral("Few"));
    // Only the first three words are compared, because the card's text goes on with a chevron
    // after the count.
    QCOMPARE(tab.findChild<QPushButton *>("itemCountCard")->text().section(u' ', 0, 2),
             QStringLiteral("Total Items: 1"));

    QStringList published;
    EventBus::subscribe(QStringLiteral("showReport"), this,
                        [&published](const QString &message) { published << message; });
    QTest::mouseClick(tab.findChild<QPushButton *>("itemCountCard"), Qt::LeftButton);
    QTest::mouseClick(tab.findChild<QAbstractButton *>("stockOutReport"), Qt::LeftButton);
    // Waits in the event loop for the messages. The card asks for all low items, the button for
    // those out of stock, and they must arrive in click order. The extra parentheses keep the
    // comma from splitting the macro's arguments.
    QTRY_COMPARE(published, (QStringList{R"({"stock":"low","filter":"all"})",
                                         R"({"stock":"low","filter":"out"})"}));
}

void tst_ItemListPane::typingFiltersAndATapOpensTheLedger()
{
    addItem(QStringLiteral("Apple"), QStringLiteral("kg"), 2);
    const qint64 banana = addItem(QStringLiteral("Banana"), QStringLiteral("kg"), 8);
    addItem(QStringLiteral("Cherry"), QStringLiteral("kg"), 9);
    AllStock tab;
    tab.resize(420, 700);
    tab.show();
    // The list is loaded by hand before the tab gets the service, so its three rows are there
    // without advancing the timers.
    m_service->setItemList(SQLHelper::getItems(Session::businessId));
    m_service->loadAllItemsData(QStringLiteral("a-z"));
    tab.setService(m_service.get());
    QCOMPARE(tab.model()->rowCount(), 3);

    auto *search = tab.findChild<QLineEdit *>("itemSearch");
    // Loading may already have run the filter, so only the difference from this count matters: two
    // keys give one run.
    const int runs = m_service->itemFilterRuns;
    QTest::keyClicks(search, QStringLiteral("AN"));
    QCOMPARE(m_service->itemFilterRuns, runs);
    AppTimer::advance(0);
    QCOMPARE(m_service->itemFilterRuns, runs + 1);
    QCOMPARE(tab.model()->rowCount(), 1);
    QVERIFY(tab.findChild<QToolButton *>("itemSearchClear")->isVisible());

    QListView *rows = tab.rows();
    // Item views take mouse events on their viewport, and visualRect() is in its coordinates. Row
    // 0 of the filtered list is Banana; opening Apple here would mean the row was looked up in the
    // full list.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualRect(tab.model()->index(0)).center());
    QCOMPARE(m_service->selectedItemId, QString::number(banana));
    QCOMPARE(m_service->itemName, QStringLiteral("Banana"));

    QTest::mouseClick(tab.findChild<QToolButton *>("itemSearchClear"), Qt::LeftButton);
    // The clear button works at once, with no timer step in between.
    QCOMPARE(tab.model()->rowCount(), 3);
    QCOMPARE(search->text(), QString());
}

// With no items the load still runs, and the first-use panel appears beside the count card, the
// report button and the add button rather than in their place.
void tst_ItemListPane::emptyTabKeepsCardAndReports()
{
    LowStock tab;
    tab.resize(420, 700);
    tab.show();
    tab.setService(m_service.get());
    AppTimer::advance(0);
    QVERIFY(tab.findChild<QWidget *>("itemsFirstUse")->isVisible());
    QVERIFY(tab.findChild<QPushButton *>("itemCountCard")->isVisible());
    QVERIFY(tab.findChild<QAbstractButton *>("stockInReport")->isVisible());
    QVERIFY(tab.findChild<QWidget *>("addItemButton")->isVisible());
    QVERIFY(tab.findChild<QPushButton *>("itemCountCard")->text().startsWith("Total Items: 0"));
}

void tst_ItemListPane::countCardChevronPointsOn_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("english") << QStringLiteral("en") << Qt::LeftToRight;
    QTest::newRow("urdu") << QStringLiteral("ur") << Qt::RightToLeft;
    QTest::newRow("arabic") << QStringLiteral("ar") << Qt::RightToLeft;
}

// The count card's chevron stands at the end of its text and points on, past
// it: to the right in English, to the left in Urdu.
void tst_ItemListPane::countCardChevronPointsOn()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    // Loaded before the tab is built, so the tab takes its texts from this language. The direction
    // is set on the tab separately.
    S::load(language);
    addItem(QStringLiteral("Few"), QStringLiteral("kg"), 2);
    LowStock tab;
    tab.setLayoutDirection(direction);
    tab.resize(420, 700);
    tab.show();
    tab.setService(m_service.get());
    AppTimer::advance(0);
    auto *card = tab.findChild<QPushButton *>("itemCountCard");
    PaintRecorder recorder(card->size());
    card->render(&recorder);
    // Reads the painted text in visual order, left to right. In a right-to-left layout the end of
    // the text is therefore its first character, which is why startsWith() is used there.
    const QString shown = recorder.lineAt(0, card->height()).visual.trimmed();
    const bool pointsOn = direction == Qt::RightToLeft ? shown.startsWith(u'‹') : shown.endsWith(u'›');
    QVERIFY2(pointsOn, qPrintable(QStringLiteral("the card shows \"%1\"").arg(shown)));
}

QTEST_MAIN(tst_ItemListPane)
#include "tst_itemlistpane.moc"
