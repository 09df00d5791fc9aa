// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>
#include <stocklevel.h>

#include <accessdenieddialog.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QMainWindow>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString kBizPath = QStringLiteral("biz1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");

// Adds an item to business 1 and returns its row id. The counter is static and runs on through all
// tests, so no two items share a path or an offline id.
qint64 addItem(const QString &name, const QString &unit = QStringLiteral("kg"))
{
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    return SQLHelper::insertItem(1, name, unit, 90.0, 120.0,
                                 kBizPath + QStringLiteral("/Inventory/") + offline, kCreated,
                                 offline);
}

// "in,out,value[,link]": a stock in keeps its value in subamount, a stock out
// in amount (which the ledger does not use: it values a sale at the average).
void addMoves(qint64 item, const QStringList &moves)
{
    // Two counters on purpose: this one is static and keeps the move ids unique across calls,
    // while day starts again at 1 in each call, so that an item's moves are dated in the order
    // they are listed.
    static int counter = 0;
    int day = 0;
    for (const QString &move : moves) {
        // The first three fields must be present, as at() needs a valid index. The link is
        // optional and read further down with value(3), which gives an empty string when the field
        // is missing.
        const QStringList f = move.split(u',');
        const double in = f.at(0).toDouble();
        const double out = f.at(1).toDouble();
        const double value = f.at(2).toDouble();
        // The quantity is the in figure when that is above zero, else the out figure. "0,5,750"
        // gives quantity 5, price 750 / 5 = 150, amount 750 and subamount 0.
        const double qty = in > 0 ? in : out;
        const QString offline = QStringLiteral("move%1").arg(++counter);
        // The price is worked out from the value, and a quantity of zero gives price 0 instead of
        // a division by zero. The day is padded to two digits, so day 3 becomes 2024-03-03.
        SQLHelper::insertStock(QString::number(item), f.at(0), f.at(1),
                               QString::number(qty > 0 ? value / qty : 0.0),
                               QString::number(out > 0 ? value : 0.0),
                               QString::number(in > 0 ? value : 0.0), QString(),
                               QStringLiteral("2024-03-%1 09:00:00").arg(++day, 2, 10, QLatin1Char('0')),
                               kBizPath + QStringLiteral("/Inventory/x/Stock/") + offline, kCreated,
                               f.value(3), QStringLiteral("Stock"), offline);
    }
}

// Reads the item straight from the database, past the service, so the tests see what was stored
// and not what the service holds in memory. An id without a row gives an empty map, whose values
// read as 0.
QVariantMap itemRow(qint64 id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM Items WHERE id = ?"), {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Newest first, as the pane lists them: "running quantity/running value".
QStringList shownFigures(const AllStockService &s)
{
    QStringList out;
    for (int at = 0; at < s.shownLedgerCount(); ++at) {
        const CommonModel &row = s.shownLedgerRow(at);
        // runningBalance carries the quantity and balance the value: 15 units worth 1650 read
        // "15/1650".
        out << QStringLiteral("%1/%2").arg(row.runningBalance).arg(row.balance);
    }
    return out;
}

} // namespace

// Checks the stock ledger of AllStockService against a real database. A test adds an item and its
// moves through SQLHelper, has the service load the ledger, then compares the rows, header and
// rate it offers with the figures in the Items table. Qt Test calls init() and cleanup() around
// each data row, so a row starts with a new service and window. What lives outside the fixture,
// such as the session, the confirm hook and the event bus, is shared by the whole process and has
// to be put back between tests.
class tst_StockLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests compare texts such as "Item deleted!" and "Delete Item" word for word, so the
        // language is fixed first.
        S::load(QStringLiteral("en"));
        // Connectivity is pinned to false for the whole run, so that no result hangs on the
        // network of the machine.
        HelperFunctions::setConnectivityOverride(false);
    }
    void init();
    void cleanup();
    // init() closes the database left by the test before it; this closes the one left by the last
    // test.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    // Qt Test finds the data function by its name, the test's name plus "_data", so the two must
    // be renamed together.
    void valuation_data();
    void valuation();
    void headerColour_data();
    void headerColour();
    void searchShowsButStoresNothing();
    void failedReadWritesNothing();
    void inOutButtonsCarryTheAverage();
    void deleteNeedsTheDeleteRight_data();
    void deleteNeedsTheDeleteRight();
    void profileClosesOnceOnTrue();

private:
    TestEnv m_env;
    // UiBridge is given the address of this member, so it has to outlive the service that reports
    // through it.
    RecordingPresenter m_messages;
    std::unique_ptr<QMainWindow> m_window;
    // Declared after the window, so that it is also destroyed before it, the order cleanup()
    // keeps.
    std::unique_ptr<AllStockService> m_service;
};

// Builds the state each test relies on: an empty session for business 1, one Business row with
// that id and the path kBizPath, and a service made last, when all it may read is in place.
void tst_StockLedger::init()
{
    // The old database is closed before the environment under it is renewed.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // This prefix shows up in the expected rates, as in "Rs 130".
    Session::currencyPrefix = QStringLiteral("Rs ");
    Session::businessId = QStringLiteral("1");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
    m_window = std::make_unique<QMainWindow>();
    KitPresenter::install(m_window.get());
    UiBridge::setPresenter(&m_messages);
    // The presenter lives as long as the test class, so messages of an earlier test would
    // otherwise still be in the list that deleteNeedsTheDeleteRight() compares.
    m_messages.messages.clear();
    m_service = std::make_unique<AllStockService>();
}

void tst_StockLedger::cleanup()
{
    // The service goes first, while the window and the hooks it may use still exist.
    m_service.reset();
    // The confirm hook captures a local counter of the test by reference. That counter is gone
    // once the test returns, so the hook must not stay installed.
    ServiceDialogs::setConfirm({});
    // The same holds for the "newEntry" listener, which writes to a local list. Listeners left on
    // "closeProfile" would also upset the counts in profileClosesOnceOnTrue().
    EventBus::removeAll(QStringLiteral("newEntry"));
    EventBus::removeAll(QStringLiteral("closeProfile"));
    m_window.reset();
}

void tst_StockLedger::valuation_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QStringList>("rows");     // newest first
    // The header gives the quantity without its sign, so a stored -2 reads "2 (kg)".
    QTest::addColumn<QString>("header");
    QTest::addColumn<double>("storedValue");
    QTest::addColumn<double>("storedQty");
    // Empty whenever the final quantity is zero or below, as there is then no average to offer.
    QTest::addColumn<QString>("rate");         // the form's "tId"

    // The average after two purchases is 2200 / 20 = 110. Selling 5 takes off 550 and leaves 1650,
    // selling 15 takes off the rest. The last purchase starts afresh at 520 / 4 = 130. The sale
    // values 750 and 2400 leave no trace.
    QTest::newRow("five moves, sales at the average")
        << QStringList{"10,0,1000", "10,0,1200", "0,5,750", "0,15,2400", "4,0,520"}
        << QStringList{"4/520", "0/0", "15/1650", "20/2200", "10/1000"}
        << "4 (kg)" << 520.0 << 4.0 << "Rs 130";
    // The sale takes 4 x 10 from 100 and leaves 60 for 6. Adding 60 for 5 makes 120 for 11, or
    // 10.909, shown as 10.91.
    QTest::newRow("in, out, in")
        << QStringList{"10,0,100", "0,4,60", "5,0,60"}
        << QStringList{"11/120", "6/60", "10/100"} << "11 (kg)" << 120.0 << 11.0 << "Rs 10.91";
    // The whole sale is costed at the last average, even the part beyond the stock: 30 - 5 x 10 =
    // -20 for a quantity of -2.
    QTest::newRow("a sale beyond the stock")
        << QStringList{"3,0,30", "0,5,80"} << QStringList{"-2/-20", "3/30"} << "2 (kg)" << -20.0
        << -2.0 << "";
    // At zero stock the average is gone, so the further 2 are taken out at cost 0 and the value
    // stays 0 while the quantity falls to -2.
    QTest::newRow("sold out, then sold more at no cost")
        << QStringList{"10,0,100", "0,10,150", "0,2,40"} << QStringList{"-2/0", "0/0", "10/100"}
        << "2 (kg)" << 0.0 << -2.0 << "";
    // The hidden repeat still moved the stock: header and stored figures count it.
    QTest::newRow("a repeated link last")
        << QStringList{"10,0,100", "5,0,50,biz1/Invoice/b1", "5,0,50,biz1/Invoice/b1"}
        << QStringList{"15/150", "10/100"} << "20 (kg)" << 200.0 << 20.0 << "Rs 10";
    // The second move is hidden but counted: 5/50 becomes 10/100 unseen, and the third move lands
    // on 12/130. The rate is 130 / 12 = 10.83.
    QTest::newRow("a repeated link, then another move")
        << QStringList{"5,0,50,biz1/Invoice/b1", "5,0,50,biz1/Invoice/b1", "2,0,30"}
        << QStringList{"12/130", "5/50"} << "12 (kg)" << 130.0 << 12.0 << "Rs 10.83";
    // An unlinked move between does not end the repeat.
    QTest::newRow("a repeated link after an unlinked move")
        << QStringList{"5,0,50,biz1/Invoice/b1", "2,0,30", "5,0,50,biz1/Invoice/b1"}
        << QStringList{"7/80", "5/50"} << "12 (kg)" << 130.0 << 12.0 << "Rs 10.83";
    // Even without moves the stored figures are written: the 999 put there by the test must become
    // 0.
    QTest::newRow("no moves") << QStringList{} << QStringList{} << "0 (kg)" << 0.0 << 0.0 << "";
}

// Each item opens after one with an average of its own, so a rate left over
// from that one would show.
void tst_StockLedger::valuation()
{
    QFETCH(QStringList, moves);
    QFETCH(QStringList, rows);
    QFETCH(QString, header);
    QFETCH(double, storedValue);
    QFETCH(double, storedQty);
    QFETCH(QString, rate);

    // 200 for 4 units gives this item a rate of Rs 50, which is none of the rates expected for the
    // second item.
    const qint64 before = addItem(QStringLiteral("Rice"));
    addMoves(before, {"4,0,200"});
    const qint64 item = addItem(QStringLiteral("Sugar"));
    addMoves(item, moves);
    // The stored figures are set to a value that no row expects, so a match at the end shows that
    // loadLedger() wrote them.
    SQLHelper::updateStockValue(QString::number(item), 999, 999);

    m_service->loadLedger(QString::number(before));
    QCOMPARE(m_service->avgRateText.value_or(QString()), QStringLiteral("Rs 50"));
    m_service->loadLedger(QString::number(item));

    QCOMPARE(m_service->selectedItemId, QString::number(item));
    QCOMPARE(m_service->itemName, QStringLiteral("Sugar"));
    QCOMPARE(shownFigures(*m_service), rows);
    QCOMPARE(m_service->stockInHandText.value_or(QString()), header);
    // An unset rate is turned into an empty string here, so rows with "" accept both an unset and
    // an empty rate.
    QCOMPARE(m_service->avgRateText.value_or(QString()), rate);
    QCOMPARE(m_service->inOutArgs(true, QString::number(item)).value("tId"), rate);
    const QVariantMap stored = itemRow(item);
    QCOMPARE(stored.value("stockValue").toDouble(), storedValue);
    QCOMPARE(stored.value("qty").toDouble(), storedQty);
    QCOMPARE(Session::currentRecord, QStringLiteral("item_ledger"));
}

// The rows sit at the borders between the levels: 5.5 is plenty while exactly 5 is already low,
// and 0 and anything tested below it count as none.
void tst_StockLedger::headerColour_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("5.5 green") << QStringList{"5.5,0,55"} << StockLevel::plenty;
    QTest::newRow("5 orange") << QStringList{"5,0,50"} << StockLevel::low;
    QTest::newRow("0 red") << QStringList{"5,0,50", "0,5,50"} << StockLevel::none;
    QTest::newRow("-1 red") << QStringList{"5,0,50", "0,6,60"} << StockLevel::none;
}

void tst_StockLedger::headerColour()
{
    QFETCH(QStringList, moves);
    QFETCH(QRgb, colour);
    const qint64 item = addItem(QStringLiteral("Tea"));
    addMoves(item, moves);
    m_service->loadLedger(QString::number(item));
    // QVERIFY leaves the test when no colour is set, which guards the dereference on the next
    // line.
    QVERIFY(m_service->stockColor);
    QCOMPARE(m_service->stockColor->rgba(), colour);
}

void tst_StockLedger::searchShowsButStoresNothing()
{
    // The path of this client is the start of the link on the second move below. That link is how
    // the ledger row gets "Asad" as its owner.
    const qint64 party = SQLHelper::insertClient(QStringLiteral("1"), 0, QStringLiteral("Asad"),
                                                 kBizPath + QStringLiteral("/Clients/c1"), kCreated,
                                                 QStringLiteral("92-3001234567"), QStringLiteral("c1"));
    QVERIFY(party > 0);
    const qint64 item = addItem(QStringLiteral("Oil"));
    addMoves(item, {"10,0,100", "0,4,60,biz1/Clients/c1/Transactions/t1", "5,0,60"});
    m_service->loadLedger(QString::number(item));
    // A copy of the text, taken before any search can touch it.
    const QString header = *m_service->stockInHandText;
    // The true figures are 11 and 120, so a search that stored anything would replace these
    // sevens.
    SQLHelper::updateStockValue(QString::number(item), 7, 7);

    m_service->filterSearchResults(QStringLiteral("nothing like it"));
    QCOMPARE(m_service->shownLedgerCount(), 0);
    QVERIFY(m_service->ledgerSearchOn);
    QCOMPARE(*m_service->stockInHandText, header);

    // The move has no details, so it is found through its owner's name, and regardless of case.
    // Its figures stay 6/60, as in the full ledger; counted over the matching row alone, a single
    // sale could not give them.
    m_service->filterSearchResults(QStringLiteral("ASA"));
    QCOMPARE(shownFigures(*m_service), QStringList{"6/60"});
    QCOMPARE(m_service->shownLedgerRow(0).owner.toString(), QStringLiteral("Asad"));
    // Still the rate of the whole ledger, 120 / 11, although the one row shown stands at 60 / 6 =
    // 10.
    QCOMPARE(m_service->avgRateText.value_or(QString()), QStringLiteral("Rs 10.91"));

    // Clearing runs the ledger search over the empty text, which keeps it on.
    m_service->clearSearch();
    QVERIFY(m_service->ledgerSearchOn);
    QCOMPARE(shownFigures(*m_service), (QStringList{"11/120", "6/60", "10/100"}));
    QCOMPARE(*m_service->stockInHandText, header);
    QCOMPARE(itemRow(item).value("stockValue").toDouble(), 7.0);
    QCOMPARE(itemRow(item).value("qty").toDouble(), 7.0);
}

void tst_StockLedger::failedReadWritesNothing()
{
    const qint64 item = addItem(QStringLiteral("Salt"));
    addMoves(item, {"10,0,100"});
    // 55 and 5 differ both from the true 100 and 10 and from zero, so either kind of write would
    // be noticed below.
    SQLHelper::updateStockValue(QString::number(item), 55, 5);
    // A move that does not read is only left out; a ledger whose moves cannot be read at all fails.
    QVERIFY(QSqlQuery(SQLHelper::db()).exec(QStringLiteral("DROP TABLE ItemsDetail")));
    m_service->loadLedger(QString::number(item));
    QCOMPARE(m_service->shownLedgerCount(), 0);
    QVERIFY(m_service->ledgerRows.isEmpty());
    // On screen the failed ledger looks like an empty one, but the zero must not reach the Items
    // table, where the last known figures stay.
    QCOMPARE(*m_service->stockInHandText, QStringLiteral("0 (kg)"));
    QCOMPARE(itemRow(item).value("stockValue").toDouble(), 55.0);
    QCOMPARE(itemRow(item).value("qty").toDouble(), 5.0);
}

void tst_StockLedger::inOutButtonsCarryTheAverage()
{
    const qint64 item = addItem(QStringLiteral("Flour"));
    addMoves(item, {"8,0,100"});
    m_service->loadLedger(QString::number(item));
    // The first argument picks the direction: false is stock out with colour red, true is stock in
    // with colour green. The rate is 100 / 8 = 12.5.
    const QMap<QString, QString> out = m_service->inOutArgs(false, QString::number(item));
    QCOMPARE(out.value("name"), QStringLiteral("Flour"));
    QCOMPARE(out.value("cId"), QString::number(item));
    QCOMPARE(out.value("tId"), QStringLiteral("Rs 12.5"));
    QCOMPARE(out.value("color"), QStringLiteral("red"));
    QCOMPARE(out.value("types"), QStringLiteral("new"));
    QCOMPARE(out.value("from"), QStringLiteral("0"));
    QCOMPARE(out.value("entryCount"), QStringLiteral("0"));
    QCOMPARE(out.value("phone"), QString());
    QCOMPARE(m_service->inOutArgs(true, QString::number(item)).value("color"), QStringLiteral("green"));
}

void tst_StockLedger::deleteNeedsTheDeleteRight_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("deletes");
    // Only the letter d in the access string allows deleting; reading and writing do not.
    QTest::newRow("rw") << "rw" << false;
    QTest::newRow("rwd") << "rwd" << true;
}

void tst_StockLedger::deleteNeedsTheDeleteRight()
{
    QFETCH(QString, access);
    QFETCH(bool, deletes);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    int asked = 0;
    // Stands in for the confirm dialog and answers OK at once. A QCOMPARE that fails in here
    // leaves just the lambda, so the answer is then never given and nothing is deleted.
    ServiceDialogs::setConfirm([&asked](QObject *, const QString &title, const QString &,
                                        const QString &ok, std::function<void(bool)> answer) {
        ++asked;
        QCOMPARE(title, QStringLiteral("Delete Item"));
        QCOMPARE(ok, QStringLiteral("OK"));
        answer(true);
    });
    QStringList published;
    EventBus::subscribe(QStringLiteral("newEntry"), this,
                        [&published](const QString &message) { published << message; });
    const qint64 item = addItem(QStringLiteral("Soap"));
    m_service->loadLedger(QString::number(item));
    // Opened by hand, so that closing it after the deletion is something the test can see.
    m_service->showEditItem = true;

    m_service->deleteDialog(m_window.get());
    // Waits for the deletion to reach the database. Without the right the expected value is 0,
    // which holds from the start, so the checks on the confirm count and the dialog carry that
    // case.
    QTRY_COMPARE(itemRow(item).value("isDeleted").toInt(), int(deletes));
    QCOMPARE(asked, int(deletes));
    // The refusal dialog is looked for among the children of the window passed to deleteDialog().
    QCOMPARE(int(m_window->findChildren<AccessDeniedDialog *>().size()), int(!deletes));
    if (deletes) {
        // Comparing the whole list also shows that the event came once and not twice.
        QTRY_COMPARE(published, QStringList{"true"});
        QCOMPARE(m_messages.messages, QStringList{"Item deleted!"});
        QVERIFY(!m_service->showEditItem);
    }
}

void tst_StockLedger::profileClosesOnceOnTrue()
{
    const qint64 item = addItem(QStringLiteral("Milk"));
    m_service->loadLedger(QString::number(item));
    m_service->showItemProfile();
    QVERIFY(m_service->showEditItem);
    // Exactly one listener is expected, which works because cleanup() clears this event after each
    // test.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("closeProfile")), 1);

    EventBus::publish(QStringLiteral("closeProfile"), QStringLiteral("false"));
    // Lets a queued delivery run; otherwise the next check could pass merely because the message
    // had not arrived yet.
    QCoreApplication::processEvents();
    QVERIFY(m_service->showEditItem);
    // Closing the profile is expected to close the entry form too, so it is opened first. The
    // selected item stays.
    m_service->showEntryForm = true;
    EventBus::publish(QStringLiteral("closeProfile"), QStringLiteral("true"));
    QTRY_VERIFY(!m_service->showEditItem);
    QVERIFY(!m_service->showEntryForm);
    QCOMPARE(m_service->selectedItemId, QString::number(item));
    // The listener is gone after "true", whereas "false" had left it in place for the next
    // message.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("closeProfile")), 0);
}

// The tests need a QApplication for their widgets, which this macro creates.
QTEST_MAIN(tst_StockLedger)
#include "tst_stockledger.moc"
