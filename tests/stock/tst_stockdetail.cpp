// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockdetailservice.h>
#include <stocklevel.h>

#include <accessdenieddialog.h>
#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QCoro/QCoroTask>
#include <QMainWindow>
#include <QtTest>

#include <cmath>

namespace {

// Three separate times, so a check can tell them apart: kStamp is written as created_at and
// updated_at of the test rows, kDate is the default entry date, and kNow is what the fixed clock
// returns. An updated_at equal to kNow therefore proves that the service wrote the row after it
// was set up.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");
const QString kDate = QStringLiteral("2024-05-01 14:05:00");
const QString kNow = QStringLiteral("2024-06-10 09:30:00");
const QString kBiz = QStringLiteral("users/9/Business/b1");
// Built from kBiz, so it must stay below it: globals of one source file are initialised in the
// order they are written.
const QString kItemPath = kBiz + QStringLiteral("/Items/rice");

using TestRows::col;

QString column(const QString &table, qint64 id, const char *name)
{
    const QVariantMap row = TestRows::row(table, id);
    return row.isEmpty() ? QStringLiteral("<none>") : col(row, name);
}

// Every row of the tables a delete touches: equal snapshots, nothing written.
QStringList snapshot()
{
    return TestRows::snapshot({"ItemsDetail", "Transactions", "Clients", "Items"});
}

// What a topic received, in order.
struct Heard
{
    // The handler captures this, so a Heard has to stay where it was built; its QObject member
    // already rules out copying. Build it before the action under test, since a message published
    // earlier is not in the list.
    explicit Heard(const QString &topic)
    {
        EventBus::subscribe(topic, &owner, [this](const QString &m) { messages << m; });
    }
    QObject owner;
    QStringList messages;
};

// Runs the event loop between a publish and its check, because the tests do not count on delivery
// inside publish(). Several passes let work that a handler queues in turn run as well. The number
// is fixed, so a check that nothing arrived also comes to an end.
void flushBus()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The stock entry detail pane's service: the movement's texts by direction,
// details and bill number, the linked party, the source and rights rules of
// edit and delete, the delete in one transaction, and a later movement
// replacing everything of the one before.
class tst_StockDetail : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots by name. initTestCase and cleanupTestCase run once around the whole
    // class, while init and cleanup run around every data row, so no row builds on the database or
    // the service of the row before.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // A slot ending in _data fills the table for the slot of the same name, which then runs once
    // per row and reads its values with QFETCH. The column names and types must match on both
    // sides, or the fetch aborts the test.
    void directionTexts_data();
    void directionTexts();
    void datesAndUnits_data();
    void datesAndUnits();
    void billSplit_data();
    void billSplit();
    void partyChip_data();
    void partyChip();
    void backupText();
    void aMissingEntryShowsTheDefaults();
    void aSecondMovementShowsNothingOfTheFirst();
    void sourceRule_data();
    void sourceRule();
    void rights_data();
    void rights();
    void editPublishesTheFormMap_data();
    void editPublishesTheFormMap();
    void deleteCascade_data();
    void deleteCascade();
    void aFailedWriteLeavesNothing_data();
    void aFailedWriteLeavesNothing();

private:
    qint64 addMove(const QVariantMap &columns);
    qint64 addParty(const QString &name, int type, const QString &key);
    // A ledger entry of the party made with the move `movePath`; its record path.
    QString addLedgerEntry(qint64 party, const QString &key, const QString &movePath,
                           const QString &amount, const QString &subamount);
    // Blocks until the coroutine has finished, so a test can read the service's fields on the next
    // line. The id travels as text, which is what oncreate takes.
    void load(qint64 id) { QCoro::waitFor(m_service->oncreate(QString::number(id), nullptr)); }
    // Searches the whole object tree below the test window, so it counts a dialog that has the
    // window as its parent or ancestor. Dialogs stay counted until they are deleted.
    int deniedDialogs() const { return int(m_window->findChildren<AccessDeniedDialog *>().size()); }

    TestEnv m_env;
    RecordingPresenter m_messages;
    QMainWindow *m_window = nullptr;
    // Made at the end of init and dropped in cleanup, so each row starts with a service that has
    // loaded nothing.
    std::unique_ptr<StockDetailService> m_service;
    // Row id of the item that init inserts; addMove uses it as the default itemId.
    qint64 m_item = 0;
    QStringList m_asked; // the confirmations asked for, title and buttons
    // Read when the confirmation is asked, not when init installs the handler, so a test may still
    // set it to false in its own body.
    bool m_answer = true;
};

void tst_StockDetail::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 700);
    m_window->show();
    // A failure here, in initTestCase, makes QtTest skip the test functions, so none of them runs
    // without a shown window for its dialogs.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    S::load(QStringLiteral("en"));
    // Pins the clock to kNow, parsed with the storage format. Without this the updated_at check in
    // deleteCascade would depend on the moment of the run.
    AppClock::fixed = [] { return QDateTime::fromString(kNow, TextForm::kStorage); };
}

void tst_StockDetail::cleanupTestCase()
{
    AppClock::fixed = nullptr;
    // No service is left at this point, since cleanup resets it after every row, so the window can
    // go.
    delete m_window;
    SQLHelper::closeForTesting();
}

void tst_StockDetail::init()
{
    // The connection left from the row before is closed first, so that the environment is renewed
    // with no database open and the inserts below open their own.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    // Forces the offline answer, so the result of a row does not depend on the network of the
    // machine; cleanup lifts the override again.
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
    // A static list that outlives the service. Steps left in it by an earlier row would break the
    // exact comparisons in the delete tests.
    FirebaseData::startedSteps.clear();
    // Full rights by default, so tests on other subjects get past the rights check; rights()
    // overwrites this value in its own body.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    m_asked.clear();
    m_answer = true;
    // Stands in for the confirmation dialog and answers before it returns, so no test waits for a
    // click. Every question adds three texts, title, no and yes, which is why sourceRule expects a
    // size of 3 for one question.
    ServiceDialogs::setConfirm([this](QObject *, const QString &title, const QString &no,
                                      const QString &yes, std::function<void(bool)> answer) {
        m_asked << title << no << yes;
        answer(m_answer);
    });
    // Must come before the service is built: a handler left from an earlier row would also react
    // to messages, and the check for exactly one listener on stockDetails would fail.
    for (const char *topic : {"stockDetails", "showEditInOut", "newEntry"})
        EventBus::removeAll(QLatin1String(topic));
    // The id has to be 1, because Session::businessId above and the clients added later use the
    // text "1". The comparison also fails if the database was not empty.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBiz, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    m_item = SQLHelper::insertItem(1, QStringLiteral("Basmati Rice"), QStringLiteral("kg"), 100, 120,
                                   kItemPath, kStamp, QStringLiteral("rice"));
    QVERIFY(m_item > 0);
    // Built last, when the session, the rights, the bus and the item are in place.
    m_service = std::make_unique<StockDetailService>();
}

// QtTest also calls this after a failed row, so what init installed is taken back either way. The
// service goes first, while the presenter and the confirmation handler it may use are still set.
void tst_StockDetail::cleanup()
{
    m_service.reset();
    // The dialogs belong to the window, which lives for the whole run. Left alone, they would be
    // counted by deniedDialogs in the next row.
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
    ServiceDialogs::setConfirm({});
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Inserts a movement from defaults, then lays the caller's columns over them. With {{"stockOUT",
// 5}} the row has stockIN 0, stockOUT 5 and the default item, date and source. A null QVariant
// replaces a default too, which is how a test stores a missing source.
qint64 tst_StockDetail::addMove(const QVariantMap &defaults)
{
    // The counter is static and runs on across the tests, giving m1, m2 and so on, so two
    // movements in one row get different paths unless the caller passes fbId.
    static int n = 0;
    const QString key = QStringLiteral("m%1").arg(++n);
    QVariantMap columns{{QStringLiteral("itemId"), m_item},
                        {QStringLiteral("stockIN"), 0},
                        {QStringLiteral("stockOUT"), 0},
                        {QStringLiteral("unitPrice"), 0},
                        {QStringLiteral("amount"), 0},
                        {QStringLiteral("subamount"), 0},
                        {QStringLiteral("entryDate"), kDate},
                        {QStringLiteral("fbId"), kItemPath + QStringLiteral("/Stock/") + key},
                        {QStringLiteral("source"), QStringLiteral("Stock")},
                        {QStringLiteral("created_at"), kStamp},
                        {QStringLiteral("updated_at"), kStamp}};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        columns.insert(it.key(), it.value());
    const qint64 id = TestRows::insert(QStringLiteral("ItemsDetail"), columns);
    // QVERIFY leaves its function with a plain return, which does not compile in a function that
    // returns a value. The void lambda takes that return: the failure is recorded, but addMove
    // still goes on and hands back the id.
    [&] { QVERIFY(id > 0); }();
    return id;
}

// The key serves both as the end of the party's path and as its own column. Ledger entries build
// on that path, so the party has to exist before addLedgerEntry is called.
qint64 tst_StockDetail::addParty(const QString &name, int type, const QString &key)
{
    const qint64 id = SQLHelper::insertClient(QStringLiteral("1"), type, name,
                                              kBiz + QStringLiteral("/Clients/") + key, kStamp,
                                              QStringLiteral("923001112223"), key);
    [&] { QVERIFY(id > 0); }();
    return id;
}

// Joins ledger and stock in both directions: movePath is stored in the entry, and the returned
// path is meant for the local_path of the movement. A test has to pass the same movePath as fbId
// to addMove, or the two rows do not point at each other.
QString tst_StockDetail::addLedgerEntry(qint64 party, const QString &key, const QString &movePath,
                                        const QString &amount, const QString &subamount)
{
    const QString path =
        column(QStringLiteral("Clients"), party, "fb_id") + QStringLiteral("/Transactions/") + key;
    [&] {
        QVERIFY(SQLHelper::insertTransaction(QString::number(party), amount, subamount, QString(),
                                             kDate, path, movePath, kStamp, key)
                > 0);
    }();
    return path;
}

void tst_StockDetail::directionTexts_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("subamount");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QRgb>("qtyColour");
    QTest::addColumn<QString>("rateLabel");
    QTest::addColumn<QRgb>("figureColour"); // rate and amount as drawn
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<bool>("stockIn");

    const QRgb green = 0xFF009900;
    const QRgb red = 0xFFF00000;
    // The amount and subamount columns hold different values on purpose. Here 999 must not appear,
    // since a stock in takes its figure from subamount, 125; in the next row 7 must not appear,
    // since a stock out takes amount, 500.
    QTest::newRow("stock in: subamount shown") << 10.0 << 0.0 << 12.5 << 999.0 << 125.0 << "+10" << green
                                               << "Rate (Purchase)" << green << "Rs 12.5" << "Rs 125" << true;
    QTest::newRow("stock out 5: amount shown") << 0.0 << 5.0 << 100.0 << 500.0 << 7.0 << "-5" << red
                                               << "Rate (Sale)" << red << "Rs 100" << "Rs 500" << false;
    // Quantities are rounded to three decimals and grouped, so 1234.5678 reads +1,234.568, while
    // trailing zeros are dropped, so 1543210.5 keeps one decimal.
    QTest::newRow("grouped, three decimals") << 1234.5678 << 0.0 << 1250.125 << 0.0 << 1543210.5
                                             << "+1,234.568" << green << "Rate (Purchase)" << green
                                             << "Rs 1,250.125" << "Rs 1,543,210.5" << true;
    QTest::newRow("nothing moved reads as a stock in") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << "+0" << green
                                                       << "Rate (Purchase)" << green << "Rs 0" << "Rs 0" << true;
    // Any out but 0 is a stock out; only a positive one is a sale.
    QTest::newRow("negative out") << 0.0 << -2.0 << 10.0 << 20.0 << 0.0 << "--2" << red
                                  << "Rate (Purchase)" << red << "Rs 10" << "Rs 20" << false;
}

void tst_StockDetail::directionTexts()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(double, rate);
    QFETCH(double, amount);
    QFETCH(double, subamount);
    QFETCH(QString, qty);
    QFETCH(QRgb, qtyColour);
    QFETCH(QString, rateLabel);
    QFETCH(QRgb, figureColour);
    QFETCH(QString, rateText);
    QFETCH(QString, amountText);
    QFETCH(bool, stockIn);
    const qint64 id = addMove({{"stockIN", in}, {"stockOUT", out}, {"unitPrice", rate},
                               {"amount", amount}, {"subamount", subamount}});
    load(id);
    const StockDetailService &s = *m_service;
    QCOMPARE(s.qtyText, qty);
    QCOMPARE(StockDetailService::drawn(s.qtyColour).rgba(), qtyColour);
    QCOMPARE(s.rateLabel(), rateLabel);
    // drawn() turns the stored colour into the one painted. For a stock out the stored colour is
    // invalid and the painted one is red, so both are checked, here and with isValid() below.
    QCOMPARE(StockDetailService::drawn(s.rateColour).rgba(), figureColour);
    QCOMPARE(StockDetailService::drawn(s.amountColour).rgba(), figureColour);
    // A stock out leaves the figures' colours unset.
    QCOMPARE(s.rateColour.isValid(), stockIn);
    QCOMPARE(s.rateText, rateText);
    QCOMPARE(s.amountText, amountText);
    QCOMPARE(s.isStockIn, stockIn);
    QCOMPARE(s.itemName, QStringLiteral("Basmati Rice"));
    QCOMPARE(s.itemId, QString::number(m_item));
    QCOMPARE(Session::currentRecord, QStringLiteral("item_stock_detail"));
}

void tst_StockDetail::datesAndUnits_data()
{
    QTest::addColumn<QString>("entryDate");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("dateText");
    QTest::addColumn<QString>("unitLabel");
    QTest::addColumn<QString>("rateText");

    // 14:05 becomes 02:05 PM and a unit from the catalogue gets its long name. The rows below
    // cover midnight, which reads 12:00 AM, a unit outside the catalogue, shown as typed, and a
    // date that cannot be parsed, shown as stored.
    QTest::newRow("catalogue unit") << kDate << "kg" << "Rs " << "Wed, 01 May 24 • 02:05 PM"
                                    << "Kilogram (kg)" << "Rs 7.5";
    QTest::newRow("custom unit, other prefix") << "2024-12-31 00:00:09" << "sack" << "$ "
                                               << "Tue, 31 Dec 24 • 12:00 AM" << "sack" << "$ 7.5";
    QTest::newRow("a date that does not read") << "31/12/2024" << "pcs" << "Rs " << "31/12/2024"
                                               << "Pieces (pcs)" << "Rs 7.5";
}

void tst_StockDetail::datesAndUnits()
{
    QFETCH(QString, entryDate);
    QFETCH(QString, unit);
    QFETCH(QString, prefix);
    QFETCH(QString, dateText);
    QFETCH(QString, unitLabel);
    QFETCH(QString, rateText);
    // The prefix and the unit are set before load, because the texts under test are read straight
    // after it. The prefix brings its own trailing space.
    Session::currencyPrefix = prefix;
    SqlExec::change(QStringLiteral("UPDATE Items SET unit = ?"), {unit});
    load(addMove({{"entryDate", entryDate}, {"stockIN", 1}, {"unitPrice", 7.5}}));
    QCOMPARE(m_service->dateText, dateText);
    QCOMPARE(m_service->unitLabel(), unitLabel);
    QCOMPARE(m_service->rateText, rateText);
}

void tst_StockDetail::billSplit_data()
{
    QTest::addColumn<QVariant>("details");
    QTest::addColumn<QString>("detailsText");
    QTest::addColumn<QString>("billNumber");

    // Details of a single character are not shown at all, unlike the longer text in "details
    // alone".
    QTest::newRow("one character") << QVariant("x") << "" << "";
    QTest::newRow("bill alone") << QVariant("_bill_42") << "" << "42";
    // The text before the first "_bill_" is the details and the text after the last one is the
    // number, so "a_bill_b_bill_c" gives a and c, and the b in between appears in neither.
    QTest::newRow("two suffixes: the last bill") << QVariant("a_bill_b_bill_c") << "a" << "c";
    QTest::newRow("details and bill") << QVariant("Rice sacks_bill_7") << "Rice sacks" << "7";
    QTest::newRow("details alone") << QVariant("for the shop") << "for the shop" << "";
    // A missing value reads as "null": no block shows it.
    QTest::newRow("missing") << QVariant() << "null" << "";
    QTest::newRow("empty") << QVariant("") << "" << "";
}

void tst_StockDetail::billSplit()
{
    QFETCH(QVariant, details);
    QFETCH(QString, detailsText);
    QFETCH(QString, billNumber);
    load(addMove({{"stockIN", 1}, {"details", details}}));
    QCOMPARE(m_service->detailsText, detailsText);
    QCOMPARE(m_service->billNumber, billNumber);
}

void tst_StockDetail::partyChip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("ledgerTap");

    QTest::newRow("customer") << 0 << false << "Customer" << QStringList{};
    QTest::newRow("supplier") << 1 << false << "Supplier" << QStringList{};
    QTest::newRow("type 2: no label") << 2 << false << "" << QStringList{};
    // The deletion shows when the ledger is opened: name and label stay on the pane, but
    // nextGoLedger answers with a message. For the live parties above, the empty list means that
    // no message comes.
    QTest::newRow("deleted party still shows") << 0 << true << "Customer"
                                               << QStringList{"Ledger not found."};
}

void tst_StockDetail::partyChip()
{
    QFETCH(int, type);
    QFETCH(bool, deleted);
    QFETCH(QString, label);
    QFETCH(QStringList, ledgerTap);
    const qint64 party = addParty(QStringLiteral("Ali Traders"), type, QStringLiteral("c1"));
    if (deleted)
        SqlExec::change(QStringLiteral("UPDATE Clients SET isDeleted = 1 WHERE id = ?"), {party});
    // The same path goes into the ledger entry and into the movement's fbId, and the entry's own
    // path into local_path, so the link holds from both ends.
    const QString movePath = kItemPath + QStringLiteral("/Stock/linked");
    const QString link = addLedgerEntry(party, QStringLiteral("t1"), movePath, QStringLiteral("0"),
                                        QStringLiteral("500"));
    load(addMove({{"stockOUT", 5}, {"fbId", movePath}, {"local_path", link}}));
    QVERIFY(m_service->hasParty);
    QCOMPARE(m_service->partyName, QStringLiteral("Ali Traders"));
    QCOMPARE(m_service->partyTypeLabel, label);
    QCOMPARE(m_service->partyDeleted, deleted);
    m_service->nextGoLedger();
    QCOMPARE(m_messages.messages, ledgerTap);

    // No link, a "null" link or a link without its entry: no party.
    for (const QVariant &other : {QVariant(), QVariant("null"), QVariant("b/Clients/x/Transactions/gone")}) {
        load(addMove({{"stockIN", 1}, {"local_path", other}}));
        QVERIFY2(!m_service->hasParty, qPrintable(other.toString()));
        QCOMPARE(m_service->partyName, QString());
    }
}

void tst_StockDetail::backupText()
{
    load(addMove({{"stockIN", 1}, {"isSynced", 1}}));
    QCOMPARE(m_service->backupText, QStringLiteral("Entry is backed up"));
    load(addMove({{"stockIN", 1}, {"isSynced", 0}}));
    QCOMPARE(m_service->backupText, QStringLiteral("Entry is not backed up"));
}

// An id without a row keeps its entryId, while the texts stay empty and imageCount stays at -1.
// The changed signal still comes once, so a view is told that loading has ended.
void tst_StockDetail::aMissingEntryShowsTheDefaults()
{
    QSignalSpy changed(m_service.get(), &StockDetailService::changed);
    QCoro::waitFor(m_service->oncreate(QStringLiteral("9999"), nullptr));
    const StockDetailService &s = *m_service;
    QCOMPARE(s.entryId, QStringLiteral("9999"));
    QVERIFY(s.qtyText.isEmpty() && s.rateText.isEmpty() && s.amountText.isEmpty());
    QVERIFY(s.backupText.isEmpty());
    QVERIFY(!s.hasParty && !s.showImages);
    QCOMPARE(s.imageCount, -1);
    QCOMPARE(changed.count(), 1);
}

void tst_StockDetail::aSecondMovementShowsNothingOfTheFirst()
{
    const qint64 party = addParty(QStringLiteral("Ali"), 0, QStringLiteral("c1"));
    const QString movePath = kItemPath + QStringLiteral("/Stock/first");
    const QString link = addLedgerEntry(party, QStringLiteral("t1"), movePath, QStringLiteral("0"),
                                        QStringLiteral("50"));
    // This movement fills what the second one lacks: bill, party, image and backup mark. Anything
    // that a reload failed to reset would show up in the checks after the switch.
    const qint64 first = addMove({{"stockOUT", 5}, {"amount", 50}, {"details", "note_bill_9"},
                                  {"fbId", movePath}, {"local_path", link}, {"isSynced", 1},
                                  {"ImageCount", 2}});
    SQLHelper::insertTransactionImages(first, QStringLiteral("p1"), movePath + QStringLiteral("/Images/p1"),
                                       kStamp, QStringLiteral("p1"));
    const qint64 second = addMove({{"stockIN", 3}, {"subamount", 30}, {"source", QVariant()}});

    ParentClass::selectedItems = {ItemModel{}};
    // Unlike oncreate, start is not awaited here, yet the fields are read on the following lines,
    // so the load has to be complete when it returns. It also empties the static selectedItems,
    // given one element above to make that visible.
    m_service->start(QString::number(first), nullptr);
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(m_service->billNumber, QStringLiteral("9"));
    QVERIFY(m_service->hasParty);
    QCOMPARE(m_service->images.size(), 1);
    QVERIFY(m_service->showImages);

    // The stock home opens the next movement over the bus; an empty message is passed over.
    EventBus::publish(QStringLiteral("stockDetails"), QString());
    flushBus();
    QCOMPARE(m_service->entryId, QString::number(first));
    EventBus::publish(QStringLiteral("stockDetails"), QString::number(second));
    flushBus();
    const StockDetailService &s = *m_service;
    QCOMPARE(s.entryId, QString::number(second));
    QCOMPARE(s.qtyText, QStringLiteral("+3"));
    QCOMPARE(s.detailsText, QStringLiteral("null")); // none stored: no block
    QVERIFY(s.billNumber.isEmpty());
    QVERIFY(!s.hasParty && s.partyName.isEmpty() && s.partyTypeLabel.isEmpty());
    QVERIFY(s.images.isEmpty() && !s.showImages);
    QVERIFY(s.photoSlots[0].file.isEmpty() && !s.photoSlots[0].expect && !s.photoSlots[1].expect);
    QCOMPARE(s.imageCount, -1);
    QCOMPARE(s.backupText, QStringLiteral("Entry is not backed up"));
    QVERIFY(s.isStockIn);
    QCOMPARE(s.source, QString());
    // It keeps listening, one handler for the topic.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockDetails")), 1);
    // Going back to the first movement proves that the handler still works after it has been used,
    // and that a bill number cleared by the second movement is filled again.
    EventBus::publish(QStringLiteral("stockDetails"), QString::number(first));
    flushBus();
    QCOMPARE(s.billNumber, QStringLiteral("9"));
}

void tst_StockDetail::sourceRule_data()
{
    QTest::addColumn<QVariant>("source");
    QTest::addColumn<QString>("toast"); // "" with "opens": the form or the dialog
    QTest::addColumn<bool>("opens");

    // Case does not matter, for stock as for the ledgers, and an empty or missing source counts as
    // stock. Blanks are not trimmed, so " stock" falls in with the unknown sources: nothing opens
    // and no message appears.
    QTest::newRow("Stock") << QVariant("Stock") << "" << true;
    QTest::newRow("STOCK") << QVariant("STOCK") << "" << true;
    QTest::newRow("stock") << QVariant("stock") << "" << true;
    QTest::newRow("empty") << QVariant("") << "" << true;
    QTest::newRow("missing") << QVariant() << "" << true;
    QTest::newRow("Customer") << QVariant("Customer") << "Edit from Customer ledger only" << false;
    QTest::newRow("supplier") << QVariant("supplier") << "Edit from Supplier ledger only" << false;
    QTest::newRow("CashRegister") << QVariant("CashRegister") << "Edit from Cash Book only" << false;
    QTest::newRow("Invoice") << QVariant("Invoice") << "Edit from Bill Book only" << false;
    QTest::newRow("BankTrx") << QVariant("BankTrx") << "Edit from Bank Book only" << false;
    QTest::newRow("unknown") << QVariant("Staff") << "" << false;
    QTest::newRow("blank around stock") << QVariant(" stock") << "" << false;
}

void tst_StockDetail::sourceRule()
{
    QFETCH(QVariant, source);
    QFETCH(QString, toast);
    QFETCH(bool, opens);
    Heard edits(QStringLiteral("showEditInOut"));
    const qint64 id = addMove({{"stockIN", 1}, {"source", source}});
    load(id);
    // With the answer no, the delete gets as far as its question and stops there, so one movement
    // can serve for both edit and delete, and isDeleted must still read 0 at the end.
    m_answer = false; // the dialog asked, the delete declined

    QCoro::waitFor(m_service->editEntry());
    flushBus();
    QCOMPARE(edits.messages.size(), opens ? 1 : 0);
    QCOMPARE(m_messages.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});

    // Cleared between the two actions, so that edit and delete each have to give the message on
    // their own.
    m_messages.messages.clear();
    QCoro::waitFor(m_service->deleteEntry(nullptr));
    QCOMPARE(m_asked.size(), opens ? 3 : 0);
    QCOMPARE(m_messages.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(deniedDialogs(), 0);
}

void tst_StockDetail::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("deletes");

    QTest::newRow("r") << "r" << false << false;
    QTest::newRow("rw") << "rw" << true << false;
    QTest::newRow("rwd") << "rwd" << true << true;
    QTest::newRow("none stored") << "" << false << false;
}

void tst_StockDetail::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, edits);
    QFETCH(bool, deletes);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    Heard edited(QStringLiteral("showEditInOut"));
    // A book's source would answer with its toast: the right comes first.
    const qint64 other = addMove({{"stockIN", 1}, {"source", "CashRegister"}});
    load(other);
    QCoro::waitFor(m_service->editEntry());
    QCoro::waitFor(m_service->deleteEntry(nullptr));
    // Each of the two actions ends in either a refusal dialog or the Cash Book message. With "rw"
    // the edit is allowed and the delete is not: refusedOther is 1, so one dialog and 2 - 1 = 1
    // message are expected.
    const int refusedOther = (edits ? 0 : 1) + (deletes ? 0 : 1);
    QCOMPARE(deniedDialogs(), refusedOther);
    QCOMPARE(m_messages.messages.size(), 2 - refusedOther);
    // The second half counts its dialogs and messages from zero, now with a movement whose source
    // is stock, so that an allowed action really runs.
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
    m_messages.messages.clear();

    const qint64 id = addMove({{"stockIN", 1}});
    load(id);
    QCoro::waitFor(m_service->editEntry());
    flushBus();
    QCOMPARE(edited.messages.size(), edits ? 1 : 0);
    QCoro::waitFor(m_service->deleteEntry(nullptr));
    QCOMPARE(m_asked.isEmpty(), !deletes);
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "isDeleted"), QString(deletes ? "1" : "0"));
    QCOMPARE(deniedDialogs(), (edits ? 0 : 1) + (deletes ? 0 : 1));
    QCOMPARE(m_messages.messages, QStringList{});
}

void tst_StockDetail::editPublishesTheFormMap_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("color");
    QTest::newRow("stock in") << "stockIN" << "green";
    QTest::newRow("stock out") << "stockOUT" << "red";
}

void tst_StockDetail::editPublishesTheFormMap()
{
    QFETCH(QString, direction);
    QFETCH(QString, color);
    Heard edits(QStringLiteral("showEditInOut"));
    SqlExec::change(QStringLiteral("UPDATE Items SET name = ?"), {QStringLiteral("Rice \"A\"")});
    // The data row names the column to fill; addMove leaves the other direction at 0, and that
    // decides the colour in the map.
    const qint64 id = addMove({{direction, 4}});
    load(id);
    QCoro::waitFor(m_service->editEntry());
    flushBus();
    // Keys in the form map's order; the name's quotes escaped.
    const QString expected =
        QStringLiteral("{\"phone\":\"\",\"name\":\"Rice \\\"A\\\"\",\"cId\":\"%1\",\"tId\":\"\","
                       "\"color\":\"%2\",\"types\":\"edit\",\"from\":\"%3\",\"entryCount\":\"1\"}")
            .arg(m_item)
            .arg(color)
            .arg(id);
    QCOMPARE(edits.messages, QStringList{expected});
}

void tst_StockDetail::deleteCascade_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("with its ledger entry") << true;
    QTest::newRow("without a party") << false;
}

void tst_StockDetail::deleteCascade()
{
    QFETCH(bool, linked);
    // Set before the delete, because the expected list of uploads for the linked row contains the
    // ledger's step.
    Session::isMigrated = true; // the ledger's upload runs for migrated accounts only
    Heard reloads(QStringLiteral("newEntry"));
    const qint64 party = addParty(QStringLiteral("Ali"), 0, QStringLiteral("c1"));
    // A stock in of 10 stays; the stock out of 4 to Ali goes.
    addMove({{"stockIN", 10}, {"subamount", 100}, {"unitPrice", 10}});
    const QString movePath = kItemPath + QStringLiteral("/Stock/gone");
    const QString link = linked ? addLedgerEntry(party, QStringLiteral("t1"), movePath,
                                                 QStringLiteral("40"), QStringLiteral("0"))
                                : QString();
    // An entry of 15 that does not belong to the movement. Together with the 40 of the deleted one
    // it makes the cached 55, and it is what must remain: 55 - 40 = 15.
    addLedgerEntry(party, QStringLiteral("t2"), QString(), QStringLiteral("15"), QStringLiteral("0"));
    const qint64 id = addMove({{"stockOUT", 4}, {"amount", 40}, {"unitPrice", 10}, {"fbId", movePath},
                               {"local_path", link}});
    // Stale figures, as after a save on another device.
    SqlExec::change(QStringLiteral("UPDATE Items SET qty = 6"), {});
    SqlExec::change(QStringLiteral("UPDATE Clients SET amount = 'Rs.55', subamount = ''"), {});
    load(id);

    QCoro::waitFor(m_service->deleteEntry(nullptr));

    QCOMPARE(m_asked, (QStringList{"Delete Entry", "NO", "YES"}));
    QCOMPARE(m_messages.messages, QStringList{});
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "isSynced"), QStringLiteral("0"));
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "updated_at"), kNow);
    // Found by the path of the movement, not by the entry's key, so the row without a party gives
    // an empty list and the two checks below are skipped.
    const QList<QVariantMap> entries =
        SqlExec::maps(QStringLiteral("SELECT * FROM Transactions WHERE local_path = ?"), {movePath});
    QCOMPARE(entries.size(), linked ? 1 : 0);
    if (linked) {
        QCOMPARE(col(entries.first(), "isDeleted"), QStringLiteral("1"));
        // Besides the deleted mark, the delete changes storage_path of the ledger entry to this
        // text.
        QCOMPARE(col(entries.first(), "storage_path"), QStringLiteral("pDel"));
    }
    // The item counts its live moves again; the party's cache holds what is left.
    QCOMPARE(TestRows::row(QStringLiteral("Items"), m_item).value(QStringLiteral("qty")).toDouble(), 10.0);
    QCOMPARE(column(QStringLiteral("Clients"), party, "amount"),
             linked ? QStringLiteral("Rs.15") : QStringLiteral("Rs.55"));
    // The uploads start after the commit; the lists reload.
    const QStringList uploads = linked ? QStringList{"sendTransactionToFirebase", "stockAPI"}
                                       : QStringList{"stockAPI"};
    // The comparison covers the order too: the step for the ledger entry is started before the one
    // for the stock movement.
    QCOMPARE(FirebaseData::startedSteps, uploads);
    flushBus();
    QCOMPARE(reloads.messages, QStringList{"true"});

    // A second delete of the same movement writes nothing new and says so.
    FirebaseData::startedSteps.clear();
    // The row is removed outright, so deleteTrans finds nothing to mark. It is called directly
    // here, past the rights check and the confirmation, and reports the failure both by its return
    // value and by the message.
    SqlExec::change(QStringLiteral("DELETE FROM ItemsDetail WHERE id = ?"), {id});
    QVERIFY(!m_service->deleteTrans(QString::number(id)));
    QCOMPARE(m_messages.messages, QStringList{"Entry not deleted!"});
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_StockDetail::aFailedWriteLeavesNothing_data()
{
    // The text is put into the CREATE TRIGGER statement as it stands and picks the table whose
    // update fails, so a failure is tried on either of the two tables.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("the movement refused") << "BEFORE UPDATE ON ItemsDetail";
    QTest::newRow("its ledger entry refused") << "BEFORE UPDATE ON Transactions";
}

void tst_StockDetail::aFailedWriteLeavesNothing()
{
    QFETCH(QString, trigger);
    Heard reloads(QStringLiteral("newEntry"));
    const qint64 party = addParty(QStringLiteral("Ali"), 0, QStringLiteral("c1"));
    const QString movePath = kItemPath + QStringLiteral("/Stock/kept");
    const QString link = addLedgerEntry(party, QStringLiteral("t1"), movePath, QStringLiteral("40"),
                                        QStringLiteral("0"));
    const qint64 id = addMove({{"stockOUT", 4}, {"amount", 40}, {"fbId", movePath}, {"local_path", link}});
    load(id);
    // Taken after the load and before the trigger exists, so any difference later comes from the
    // delete itself.
    const QStringList before = snapshot();
    // RAISE(ABORT) makes SQLite undo the failing statement but keeps the open transaction and its
    // earlier writes. The snapshot can match only if the service itself rolls those back.
    QVERIFY(SqlExec::run(
        QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger)));

    QCoro::waitFor(m_service->deleteEntry(nullptr));

    // Dropped before the checks, so that the second attempt at the end runs against tables that
    // accept updates.
    QVERIFY(SqlExec::run(QStringLiteral("DROP TRIGGER refuse")));
    QCOMPARE(m_messages.messages, QStringList{"Entry not deleted!"});
    QCOMPARE(snapshot(), before);
    // Neither an upload nor a reload may follow a failed delete: both belong after the commit, and
    // there was none.
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    flushBus();
    QVERIFY(reloads.messages.isEmpty());

    // Once the cause is gone the same delete goes through, and says nothing.
    m_messages.messages.clear();
    QVERIFY(m_service->deleteTrans(QString::number(id)));
    QCOMPARE(m_messages.messages, QStringList{});
    QCOMPARE(column(QStringLiteral("ItemsDetail"), id, "isDeleted"), QStringLiteral("1"));
}

// Supplies main(), which creates the application object and runs the slots. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_StockDetail)
#include "tst_stockdetail.moc"
