// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>
#include <edititemactivity.h>
#include <ledgerrowmodel.h>
#include <stockhome.h>
#include <stockinout.h>
#include <stockinoutservice.h>
#include <stockledger.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <layoutdirections.h>
#include <navigator.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// Used for both timestamps of the business row and for the created time of items and moves, so the
// fixtures never read the real clock.
const QString kTime = QStringLiteral("2024-01-01 09:00:00");
// startSection() leaves exactly one listener on each of these topics, and the tests expect that
// count to hold after accepted and refused messages alike.
const QStringList kPersistent{"newEntry",         "stockEvent",    "inventoryEvent", "cancelStockInout",
                              "showEditInOut",    "stockReport",   "closePDF"};
// These have no listener until a pane opens. The subscription goes away once a closing message has
// been handled.
const QStringList kOneShot{"stockDetailsClose", "closeProfile"};

// The pane flags as letters ("-" off): Report, Detail, Form, Edit, Items PDF,
// Stock PDF; then the item and entry ids.
QString panesText(const AllStockService &s)
{
    // Each flag has a fixed place, so one string comparison covers the whole pane state. For
    // example "RD-EIS i1/e1" means that only the entry form is closed, with item i1 and entry e1
    // still selected.
    QString flags;
    flags += s.showReportPane ? u'R' : u'-';
    flags += s.showEntryDetail ? u'D' : u'-';
    flags += s.showEntryForm ? u'F' : u'-';
    flags += s.showEditItem ? u'E' : u'-';
    flags += s.showItemsPdf ? u'I' : u'-';
    flags += s.showStockPdf ? u'S' : u'-';
    return flags + u' ' + s.selectedItemId + u'/' + s.selectedEntryId;
}

// Writes the fields directly instead of going through switchPanes(), so nothing is published and
// no changed signal is emitted. With every flag on and both ids set, whatever a message closes
// shows up as a "-" or a missing id. pdfList is static and so shared by the services in a test.
void openEverything(AllStockService &s)
{
    s.selectedItemId = QStringLiteral("i1");
    s.selectedEntryId = QStringLiteral("e1");
    s.showReportPane = s.showEntryDetail = s.showEntryForm = s.showEditItem = true;
    s.showItemsPdf = s.showStockPdf = true;
    s.entryFormArgs = {{QStringLiteral("cId"), QStringLiteral("i1")}};
    s.stockPdfArgs = {{QStringLiteral("title"), QStringLiteral("allReport")}};
    ParentClass::pdfList = {CommonModel{}};
}

// Runs every listener step posted so far: a message posted after them
// reaches its own listener last.
void flushBus()
{
    QObject owner;
    bool reached = false;
    EventBus::subscribe(QStringLiteral("test.flush"), &owner,
                        [&reached](const QString &) { reached = true; });
    EventBus::publish(QStringLiteral("test.flush"), QStringLiteral("x"));
    // Spins the event loop until the message arrives, which is what lets the steps posted earlier
    // run first. Tests call this between publishing and checking.
    QTRY_VERIFY(reached);
    // Leaves the topic empty, so the next call starts with a single listener of its own.
    EventBus::removeAll(QStringLiteral("test.flush"));
}

// Records what is published on a topic.
struct Heard : QObject
{
    // The object is its own subscription owner. It must exist before the message is published, and
    // the bus has to be flushed before messages is read.
    explicit Heard(const QString &topic)
    {
        EventBus::subscribe(topic, this, [this](const QString &m) { messages << m; });
    }
    QStringList messages;
};

} // namespace

// Tests the stock section at two levels: AllStockService alone, driven by bus messages and direct
// calls, and the StockHome widget that shows the service's state as panes. Qt Test runs init() and
// cleanup() around each data row, so every row gets a renewed environment with one business and no
// leftover listeners on the section's topics. The bus, session, preferences and PDF list are
// static state, which is why those two functions reset so much.
class tst_StockHome : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void creationSubscribesTheSectionsTopics();
    void topics_data();
    void topics();
    void reloads_data();
    void reloads();
    void reloadsNeedTheNavigator_data();
    void reloadsNeedTheNavigator();
    void openingRetriesOnceWithoutTheCleanUp();
    void aDisposedServiceNeverActs();
    void oneShotCloseRunsOnceForEveryOpening();
    void openersPublish();
    void paneSequences();
    void backRule_data();
    void backRule();

    void paneRowKeepsPanesWhileTheirKeyStays();
    void anotherItemKeepsTheLedgerAndItsScroll();
    void downloadShowsOnlyTheSpinner();
    void formFollowsTheSecondPress_data();
    void formFollowsTheSecondPress();
    void tabBarEdge_data();
    void tabBarEdge();
    void tabsFollowTheLanguage();

private:
    // Returns a service that has already subscribed its topics and loaded its lists.
    std::unique_ptr<AllStockService> started();
    qint64 addItem(const QString &name);
    // Without an fbId the move gets one of its own. Passing the same fbId twice creates a repeated
    // move.
    void addMove(qint64 item, int day, const QString &fbId = {});

    // Renewed for each test, so rows and preferences written by one test do not reach the next.
    TestEnv m_env;
    RecordingPresenter m_presenter;
    // The row id of the test business as text, the form in which the session and the preferences
    // take it.
    QString m_business;
};

void tst_StockHome::initTestCase()
{
    // Loaded once for the whole run, so a test that loads another language has to load English
    // again itself.
    S::load(QStringLiteral("en"));
}

void tst_StockHome::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_StockHome::init()
{
    // The order matters: the previous test's database is closed before its environment is
    // replaced, and the tables are brought up to date before the first insert below.
    SQLHelper::closeForTesting();
    m_env.renew();
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    // Subscriptions live in the static bus and would otherwise carry over, upsetting the listener
    // counts. The two extra topics are the ones that the openers publish on.
    for (const QString &topic : kPersistent + kOneShot + QStringList{"stockInOut", "stockDetails"})
        EventBus::removeAll(topic);
    ParentClass::pdfList.clear();
    // Tests run as if offline, whatever the machine's network is doing. cleanup() lifts the
    // override.
    HelperFunctions::setConnectivityOverride(false);
    // Messages meant for the user are recorded instead of shown, which lets backRule() count them.
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The insert returns the new row id. Items added later refer to it, and their remote ids start
    // with the same b-Noor.
    m_business = QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, QStringLiteral("Noor"), QString(), QString(), QString(), QString(),
        QStringLiteral("Pakistan Rupee-₨"), QString(), QStringLiteral("b-Noor"), kTime, kTime,
        QString(), QString(), QString(), QStringLiteral("11"), QStringLiteral("b-Noor"), false));
    // The id goes into both the stored preferences and the live session, so that the two agree on
    // the current business.
    AppSharedPref::saveInfo(QStringLiteral("business_id"), m_business);
    Session::businessId = m_business;
    // With itemDone at 1 a started service does not go into its download state. One test sets it
    // back to 0 on purpose.
    SqlExec::change(QStringLiteral("UPDATE Business SET itemDone = 1"), {});
}

void tst_StockHome::cleanup()
{
    // backRule() installs a clock that refers to one of its local variables, so the clock must not
    // outlive that test, even when it fails halfway.
    AppClock::fixed = {};
    // The navigator is a local variable of the test that sets it, so the global pointer is cleared
    // before another test can use it.
    GlobalKey::setNavigator(nullptr);
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), false);
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // Undoes the language set by tabBarEdge(). It does not touch the loaded text catalogue, which
    // is separate state.
    Session::languageCode = QStringLiteral("en");
}

std::unique_ptr<AllStockService> tst_StockHome::started()
{
    auto service = std::make_unique<AllStockService>();
    // Tests read allItems straight after this call without flushing the bus, so they rely on the
    // first load having finished by the time startSection() returns.
    service->startSection();
    return service;
}

qint64 tst_StockHome::addItem(const QString &name)
{
    // The name is also the tail of the remote id and of the offline id, so Rice becomes
    // b-Noor/Inventory/Rice and off-Rice. Use different names within a test to keep those ids
    // distinct. The result is the item's row id.
    return SQLHelper::insertItem(m_business.toLongLong(), name, QStringLiteral("KG"), 10, 12,
                                 QStringLiteral("b-Noor/Inventory/") + name, kTime,
                                 QStringLiteral("off-") + name);
}

void tst_StockHome::addMove(qint64 item, int day, const QString &fbId)
{
    // Static, so the ids m1, m2 and so on keep rising through the whole run and two moves never
    // share an offline id.
    static int counter = 0;
    const QString offline = QStringLiteral("m%1").arg(++counter);
    // The day overwrites the two characters at position 8 of the timestamp, so day 3 gives
    // 2024-01-03 09:00:00. It is padded to two digits to keep the date's length, and must be a
    // valid day of January.
    SQLHelper::insertStock(QString::number(item), QStringLiteral("2"), QStringLiteral("0"),
                           QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("10"), QString(),
                           QStringLiteral("2024-01-01 09:00:00").replace(8, 2, QString::number(day).rightJustified(2, u'0')),
                           fbId.isEmpty() ? QStringLiteral("b-Noor/Stock/") + offline : fbId, kTime,
                           QString(), QStringLiteral("Stock"), offline);
}

void tst_StockHome::creationSubscribesTheSectionsTopics()
{
    const auto service = started();
    for (const QString &topic : kPersistent)
        QVERIFY2(EventBus::listenerCount(topic) == 1, qPrintable(topic));
    // Subscribed only when their panes open.
    for (const QString &topic : kOneShot)
        QCOMPARE(EventBus::listenerCount(topic), 0);
    QVERIFY(!service->isDownloading);
}

void tst_StockHome::topics_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // panesText() after the message, from everything open
    QTest::addColumn<bool>("pdfEmptied");  // stockPdfArgs and pdfList emptied

    // What a refused message has to leave behind: all six panes open and both ids kept.
    const QString untouched = QStringLiteral("RDFEIS i1/e1");
    // Cancelling closes the form alone. The ids stay, and the value has to be exactly "true", as
    // the next two rows show.
    QTest::newRow("cancelStockInout true") << "cancelStockInout" << "true" << "RD-EIS i1/e1" << false;
    QTest::newRow("cancelStockInout false") << "cancelStockInout" << "false" << untouched << false;
    QTest::newRow("cancelStockInout empty") << "cancelStockInout" << "" << untouched << false;
    // "home" closes the items PDF and nothing else, while "homeReport" closes both PDFs and also
    // drops the report's arguments and rows.
    QTest::newRow("closePDF home") << "closePDF" << "home" << "RDFE-S i1/e1" << false;
    QTest::newRow("closePDF homeReport") << "closePDF" << "homeReport" << "RDFE-- i1/e1" << true;
    // The capital letter is the point of this row: the message is compared with case.
    QTest::newRow("closePDF other") << "closePDF" << "Home" << untouched << false;
    // Opening the full report closes the detail and the form but keeps both ids and the edit pane.
    QTest::newRow("stockReport allReport")
        << "stockReport" << R"({"title":"allReport","tvGot":"5"})" << "R--EIS i1/e1" << false;
    // A well-formed map is still refused when its title is not allReport.
    QTest::newRow("stockReport another title")
        << "stockReport" << R"({"title":"oneItem"})" << untouched << false;
    QTest::newRow("stockReport not JSON") << "stockReport" << "allReport" << untouched << false;
    // An edit request leaves the form, the edit pane and the items PDF open. Report, detail and
    // stock PDF close, the entry id is cleared and the item id stays.
    QTest::newRow("showEditInOut map")
        << "showEditInOut" << R"({"phone":"","name":"Sugar","cId":"i1","types":"edit","from":"7"})"
        << "--FEI- i1/" << true;
    // Valid JSON that is an array, not an object. The next row is an object cut off in the middle.
    QTest::newRow("showEditInOut not a map") << "showEditInOut" << "[1,2]" << untouched << false;
    QTest::newRow("showEditInOut broken") << "showEditInOut" << "{\"name\":" << untouched << false;
}

void tst_StockHome::topics()
{
    QFETCH(QString, topic);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QFETCH(bool, pdfEmptied);

    const auto service = started();
    // Done after the start, because loading the lists sets the selection itself.
    openEverything(*service);
    EventBus::publish(topic, message);
    flushBus();
    QCOMPARE(panesText(*service), expected);
    // True only when both are empty, so a message that clears just one of them fails the rows that
    // expect true.
    QCOMPARE(service->stockPdfArgs.isEmpty() && ParentClass::pdfList.isEmpty(), pdfEmptied);
    // Accepted or not, exactly this service's one listener is left.
    QCOMPARE(EventBus::listenerCount(topic), 1);

    if (topic == QLatin1String("cancelStockInout") && message == QLatin1String("true"))
        QVERIFY(service->entryFormArgs.isEmpty());
    // openEverything() puts only a title into the arguments, so finding tvGot here proves that
    // they came from the message.
    if (topic == QLatin1String("stockReport") && expected != QStringLiteral("RDFEIS i1/e1"))
        QCOMPARE(service->stockPdfArgs.value(QStringLiteral("tvGot")).toString(), QStringLiteral("5"));
    // Only the accepted edit request has an expected text starting with "-", because refused
    // messages leave the report open.
    if (topic == QLatin1String("showEditInOut") && expected.startsWith(u'-')) {
        QCOMPARE(service->entryFormArgs.value(QStringLiteral("types")), QStringLiteral("edit"));
        QCOMPARE(service->entryFormArgs.value(QStringLiteral("from")), QStringLiteral("7"));
    }
}

void tst_StockHome::reloads_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reloads");

    // The accepted word depends on the topic: newEntry wants "true", the other two want
    // "newEntry". The refused rows include the word that belongs to the other kind of topic.
    QTest::newRow("newEntry true") << "newEntry" << "true" << true;
    QTest::newRow("newEntry false") << "newEntry" << "false" << false;
    QTest::newRow("stockEvent newEntry") << "stockEvent" << "newEntry" << true;
    QTest::newRow("stockEvent true") << "stockEvent" << "true" << false;
    QTest::newRow("inventoryEvent newEntry") << "inventoryEvent" << "newEntry" << true;
    QTest::newRow("inventoryEvent empty") << "inventoryEvent" << "" << false;
}

void tst_StockHome::reloads()
{
    QFETCH(QString, topic);
    QFETCH(QString, message);
    QFETCH(bool, reloads);

    addItem(QStringLiteral("Rice"));
    const auto service = started();
    QCOMPARE(service->allItems.size(), 1);
    // Inserted straight into the database with no message, so the service still counts one item
    // until something makes it reload.
    addItem(QStringLiteral("Sugar"));

    EventBus::publish(topic, message);
    flushBus();
    QCOMPARE(service->allItems.size(), reloads ? 2 : 1);
    QCOMPARE(EventBus::listenerCount(topic), 1);

    // A refused message leaves the handler in place: the right one still reloads.
    if (!reloads) {
        EventBus::publish(topic, topic == QLatin1String("newEntry") ? QStringLiteral("true")
                                                                   : QStringLiteral("newEntry"));
        flushBus();
        QCOMPARE(service->allItems.size(), 2);
    }
}

void tst_StockHome::reloadsNeedTheNavigator_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("message");
    QTest::newRow("newEntry") << "newEntry" << "true";
    QTest::newRow("stockEvent") << "stockEvent" << "newEntry";
    QTest::newRow("inventoryEvent") << "inventoryEvent" << "newEntry";
}

void tst_StockHome::reloadsNeedTheNavigator()
{
    QFETCH(QString, topic);
    QFETCH(QString, message);

    addItem(QStringLiteral("Rice"));
    // Unlike the bare service in reloads(), the one inside the widget reloads only while a
    // navigator is set.
    StockHome home; // the section asks the kit's navigator
    AllStockService *service = home.service();
    flushBus(); // the tab's own start
    QCOMPARE(service->allItems.size(), 1);
    addItem(QStringLiteral("Sugar"));

    // No navigator yet (or any more): the message is dropped, the topic kept.
    GlobalKey::setNavigator(nullptr);
    EventBus::publish(topic, message);
    flushBus();
    QCOMPARE(service->allItems.size(), 1);
    QCOMPARE(EventBus::listenerCount(topic), 1);

    Navigator navigator;
    // The same message as before now gets through, which shows that the dropped one had not used
    // up the subscription.
    GlobalKey::setNavigator(&navigator);
    EventBus::publish(topic, message);
    flushBus();
    QCOMPARE(service->allItems.size(), 2);
    QCOMPARE(EventBus::listenerCount(topic), 1);
}

void tst_StockHome::openingRetriesOnceWithoutTheCleanUp()
{
    // The clean-up cannot read the moves: the lists load on the second try,
    // which leaves the clean-up out, so the repeated moves stay.
    const qint64 rice = addItem(QStringLiteral("Rice"));
    // Two moves sharing one remote id are what the clean-up looks for, and the doubleEntries
    // preference below asks for that clean-up.
    addMove(rice, 1, QStringLiteral("b-Noor/Stock/twice"));
    addMove(rice, 2, QStringLiteral("b-Noor/Stock/twice"));
    AppSharedPref::savebollInfo(QStringLiteral("doubleEntries"), true);
    // Dropping this column breaks the clean-up's read of the moves but not the reading of the
    // lists, so the first try fails and the second succeeds.
    QSqlQuery drop(SQLHelper::db());
    QVERIFY(drop.exec(QStringLiteral("ALTER TABLE ItemsDetail DROP COLUMN ImagesCount")));
    // This does more than silence the warning: Qt Test fails the test if the message never
    // appears.
    QTest::ignoreMessage(QtWarningMsg, "stock lists: the load failed, once more without the clean-up");
    const auto service = started();
    QCOMPARE(service->allItems.size(), 1);
    QCOMPARE(service->selectedItemId, QString::number(rice));
    // Both rows are still there, so the second try really did skip the clean-up.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM ItemsDetail"), {}).size(), 2);

    // A read that fails both times: empty lists, and no spinner left behind.
    SqlExec::change(QStringLiteral("UPDATE Items SET costPrice = 'abc'"), {});
    // Set by hand so that the check below proves the failed load switches the spinner off, rather
    // than finding it off already.
    service->isLoading = true;
    QSignalSpy changed(service.get(), &AllStockService::changed);
    QTest::ignoreMessage(QtWarningMsg, "stock lists: the load failed, once more without the clean-up");
    QTest::ignoreMessage(QtWarningMsg, "stock lists: the second load failed too");
    // Runs the event loop until the coroutine has finished, so both tries are over when the checks
    // begin.
    QCoro::waitFor(service->homeResume());
    QVERIFY(service->allItems.isEmpty());
    QVERIFY(service->shownItems.isEmpty());
    QVERIFY(!service->isLoading);
    QVERIFY(changed.count() > 0);
}

void tst_StockHome::aDisposedServiceNeverActs()
{
    // Three cases side by side: a service disposed but still alive, one disposed and then
    // destroyed, and a live one started last.
    const auto gone = started();
    gone->dispose();
    auto deleted = started();
    deleted->dispose();
    deleted.reset();
    const auto current = started();
    QSignalSpy goneChanged(gone.get(), &AllStockService::changed);

    // The second round shows that the live service keeps the topic after handling a message, and
    // that the disposed one does not come back.
    for (int round = 0; round < 2; ++round) {
        openEverything(*gone);
        openEverything(*current);
        EventBus::publish(QStringLiteral("cancelStockInout"), QStringLiteral("true"));
        flushBus();
        QCOMPARE(panesText(*gone), QStringLiteral("RDFEIS i1/e1"));
        QCOMPARE(panesText(*current), QStringLiteral("RD-EIS i1/e1"));
        // The new instance's handler took the topic over.
        QCOMPARE(EventBus::listenerCount(QStringLiteral("cancelStockInout")), 1);
    }
    // openEverything() emits no signal, so any count here would come from the disposed service
    // reacting to the bus.
    QCOMPARE(goneChanged.count(), 0);

    // A disposed service does not start a download either.
    SqlExec::change(QStringLiteral("UPDATE Business SET itemDone = 0"), {});
    EventBus::publish(QStringLiteral("newEntry"), QStringLiteral("true"));
    flushBus();
    QVERIFY(!gone->isDownloading);
}

void tst_StockHome::oneShotCloseRunsOnceForEveryOpening()
{
    const auto service = started();
    // Each opening adds its own one-shot listener without replacing the earlier one, hence two
    // after two calls.
    service->loadDetails(QStringLiteral("e1"));
    service->loadDetails(QStringLiteral("e2"));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockDetailsClose")), 2);

    EventBus::publish(QStringLiteral("stockDetailsClose"), QStringLiteral("false"));
    flushBus();
    // The item id is empty because this test adds no items. The later opening has replaced e1 with
    // e2.
    QCOMPARE(panesText(*service), QStringLiteral("-D---- /e2"));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockDetailsClose")), 2);

    service->stockPdfArgs = {{QStringLiteral("title"), QStringLiteral("allReport")}};
    service->showStockPdf = true;
    EventBus::publish(QStringLiteral("stockDetailsClose"), QStringLiteral("true"));
    flushBus();
    // One "true" closes the detail, clears the entry id and also closes the stock PDF. Both
    // waiting listeners are used up by it.
    QCOMPARE(panesText(*service), QStringLiteral("------ /"));
    QVERIFY(service->stockPdfArgs.isEmpty());
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockDetailsClose")), 0);

    // Closed for good until the pane opens again.
    service->showEntryDetail = true;
    EventBus::publish(QStringLiteral("stockDetailsClose"), QStringLiteral("true"));
    flushBus();
    QVERIFY(service->showEntryDetail);

    // The ledger's edit pane takes the same helper.
    int closed = 0;
    service->listenOnce(QStringLiteral("closeProfile"), [&closed] { ++closed; });
    // Both messages are posted before either is delivered. The callback still runs once, so the
    // second one must find the listener spent.
    EventBus::publish(QStringLiteral("closeProfile"), QStringLiteral("true"));
    EventBus::publish(QStringLiteral("closeProfile"), QStringLiteral("true"));
    flushBus();
    QCOMPARE(closed, 1);
}

void tst_StockHome::openersPublish()
{
    const auto service = started();
    // Listening starts before the openers run, because a message reaches only those already
    // subscribed.
    Heard form(QStringLiteral("stockInOut"));
    Heard details(QStringLiteral("stockDetails"));
    QSignalSpy changed(service.get(), &AllStockService::changed);

    // The quotes in the name check the JSON escaping. The map sorts its keys as cId, color, name,
    // phone, yet the text expected below starts with phone, so the publisher sets the key order
    // itself.
    const QMap<QString, QString> args{{QStringLiteral("phone"), QString()},
                                      {QStringLiteral("name"), QStringLiteral("Sugar \"fine\"")},
                                      {QStringLiteral("cId"), QStringLiteral("3")},
                                      {QStringLiteral("color"), QStringLiteral("green")}};
    service->showInOutButton(args);
    QCOMPARE(service->entryFormArgs, args);
    // Once when the pane opens, once after the close topic is subscribed.
    QCOMPARE(changed.count(), 2);
    service->loadDetails(QStringLiteral("42"));
    flushBus();
    QCOMPARE(form.messages,
             QStringList{R"({"phone":"","name":"Sugar \"fine\"","cId":"3","color":"green"})"});
    QCOMPARE(details.messages, QStringList{"42"});
}

// The Part's walks through the panes, each step's flags after it.
void tst_StockHome::paneSequences()
{
    const auto service = started();
    const QMap<QString, QString> in{{QStringLiteral("phone"), QString()},
                                    {QStringLiteral("name"), QStringLiteral("Rice")},
                                    {QStringLiteral("cId"), QStringLiteral("i1")}};
    // Selects the item first, so that the steps below can show its id surviving each change of
    // pane.
    service->switchPanes(StockPanes::Switch::LoadLedger, QStringLiteral("i1"));

    // "In", a tap on a row, "In" again.
    service->showInOutButton(in);
    QCOMPARE(panesText(*service), QStringLiteral("--F--- i1/"));
    // Form and detail exclude each other: opening the detail closes the form, and pressing In
    // again closes the detail and clears its entry id.
    service->loadDetails(QStringLiteral("e5"));
    QCOMPARE(panesText(*service), QStringLiteral("-D---- i1/e5"));
    service->showInOutButton(in);
    QCOMPARE(panesText(*service), QStringLiteral("--F--- i1/"));

    // The detail's edit request: the detail closes, the form opens in edit mode.
    service->loadDetails(QStringLiteral("e5"));
    // The request arrives over the bus, so unlike the direct calls above it takes effect only
    // after a flush.
    EventBus::publish(QStringLiteral("showEditInOut"),
                      R"({"phone":"","name":"Rice","cId":"i1","types":"edit","from":"e5","entryCount":"1"})");
    flushBus();
    QCOMPARE(panesText(*service), QStringLiteral("--F--- i1/"));
    QCOMPARE(service->entryFormArgs.value(QStringLiteral("types")), QStringLiteral("edit"));

    // The items list PDF opened and closed twice in one visit.
    for (int round = 0; round < 2; ++round) {
        // The second round would fail if closing the PDF once used up the closePDF subscription.
        service->switchPanes(StockPanes::Switch::ItemsPdf);
        QVERIFY(service->showItemsPdf);
        EventBus::publish(QStringLiteral("closePDF"), QStringLiteral("home"));
        flushBus();
        QVERIFY2(!service->showItemsPdf, qPrintable(QString::number(round)));
    }

    // Closing the stock report PDF while the items list PDF is open closes both.
    service->switchPanes(StockPanes::Switch::ItemsPdf);
    // The report's rows are filled by hand, so that the check at the end can see the close empty
    // them.
    ParentClass::pdfList = {CommonModel{}};
    EventBus::publish(QStringLiteral("stockReport"), R"({"title":"allReport"})");
    flushBus();
    QCOMPARE(panesText(*service), QStringLiteral("----IS i1/"));
    EventBus::publish(QStringLiteral("closePDF"), QStringLiteral("homeReport"));
    flushBus();
    QCOMPARE(panesText(*service), QStringLiteral("------ i1/"));
    QVERIFY(ParentClass::pdfList.isEmpty());
}

void tst_StockHome::backRule_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("secondCloses");

    // The limit includes its end: 2000 ms after the first press still closes, 2001 ms does not.
    QTest::newRow("1 s apart") << 1000 << true;
    QTest::newRow("exactly 2 s") << 2000 << true;
    QTest::newRow("just over 2 s") << 2001 << false;
    QTest::newRow("3 s apart") << 3000 << false;
}

void tst_StockHome::backRule()
{
    QFETCH(int, gapMs);
    QFETCH(bool, secondCloses);

    const QDateTime start(QDate(2024, 3, 1), QTime(10, 0));
    QDateTime now = start;
    // The clock reads the variable by reference, so assigning to it below moves the time without
    // waiting.
    AppClock::fixed = [&now] { return now; };
    StockHome home;
    QVERIFY(!home.backRequested());
    QCOMPARE(m_presenter.messages, QStringList{"Press again to exit"});
    now = start.addMSecs(gapMs);
    QCOMPARE(home.backRequested(), secondCloses);
    // A press in time closes without another message, leaving one. A late press counts as a first
    // press again and shows the hint a second time, making two.
    QCOMPARE(m_presenter.messages.size(), secondCloses ? 1 : 2);
}

void tst_StockHome::paneRowKeepsPanesWhileTheirKeyStays()
{
    StockHome home;
    // Wide enough to lay several panes side by side.
    home.resize(1400, 800);
    home.show();
    AllStockService *s = home.service();
    QVERIFY(!home.wideSlot());

    s->switchPanes(StockPanes::Switch::LoadLedger, QStringLiteral("7"));
    auto *ledger = qobject_cast<StockLedger *>(home.wideSlot());
    QVERIFY(ledger);
    QCOMPARE(ledger->itemId(), QStringLiteral("7"));

    const QMap<QString, QString> in{{QStringLiteral("phone"), QString()},
                                    {QStringLiteral("name"), QStringLiteral("Rice")},
                                    {QStringLiteral("cId"), QStringLiteral("7")}};
    s->showInOutButton(in);
    // A QPointer turns null when its widget is deleted, so later checks can tell a kept pane from
    // one that was destroyed and rebuilt.
    QPointer<QWidget> form = home.formPane();
    QVERIFY(qobject_cast<StockInOut *>(form.data()));
    QCOMPARE(home.wideSlot(), ledger);

    // Another map reaches the open form over the bus; the pane stays.
    QMap<QString, QString> out = in;
    out.insert(QStringLiteral("color"), QStringLiteral("red"));
    s->showInOutButton(out);
    QCOMPARE(home.formPane(), form.data());

    // Another item: the same ledger pane shows it; the edit pane follows the item.
    s->switchPanes(StockPanes::Switch::ItemProfile);
    // The ledger pane is reused for another item, but the edit pane belongs to one item: after the
    // switch to item 8 this pointer is null and a new edit pane stands in its place.
    QPointer<QWidget> edit = qobject_cast<EditItemActivity *>(home.editPane());
    QVERIFY(edit);
    QVERIFY(!form); // the profile closed the form
    s->switchPanes(StockPanes::Switch::LoadLedger, QStringLiteral("8"));
    QCOMPARE(home.wideSlot(), ledger);
    QCOMPARE(ledger->itemId(), QStringLiteral("8"));
    QVERIFY(!edit);
    QVERIFY(qobject_cast<EditItemActivity *>(home.editPane()));

    // The form without its item id shows an empty place rather than a form.
    s->showInOutButton({{QStringLiteral("phone"), QString()}, {QStringLiteral("name"), QString()}});
    QVERIFY(home.formPane());
    QVERIFY(!qobject_cast<StockInOut *>(home.formPane()));

    // The report takes the wide slot only without an item.
    s->switchPanes(StockPanes::Switch::ShowReport);
    QVERIFY(home.wideSlot());
    QCOMPARE(home.wideSlot()->objectName(), QStringLiteral("stockReportPane"));
    QVERIFY(!home.formPane());

    // The stock report PDF shows only with its arguments and rows.
    s->switchPanes(StockPanes::Switch::StockReport);
    QVERIFY(!home.stockPdfPane());
    s->stockPdfArgs = {{QStringLiteral("title"), QStringLiteral("allReport")}};
    ParentClass::pdfList = {CommonModel{}};
    // The two assignments above are plain writes that the widget cannot notice, so it has to be
    // told to rebuild.
    s->notifyListeners();
    QVERIFY(home.stockPdfPane());
    QVERIFY(home.stockPdfPane()->isVisible());
    QCOMPARE(home.findChild<QWidget *>(QStringLiteral("stockDivider"))->width(), 1);
}

void tst_StockHome::anotherItemKeepsTheLedgerAndItsScroll()
{
    const qint64 rice = addItem(QStringLiteral("Rice"));
    const qint64 salt = addItem(QStringLiteral("Salt"));
    // Two moves a day for 28 days gives each item 56 rows. Equal lengths keep the scroll range
    // alike, so a changed position could not be blamed on a shorter list.
    for (int day = 1; day <= 28; ++day) {
        addMove(rice, day);
        addMove(rice, day);
        addMove(salt, day);
        addMove(salt, day);
    }
    StockHome home;
    home.resize(1400, 700);
    home.show();
    // The window has to be on screen before the list is laid out and has a real scroll range.
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    AllStockService *s = home.service();
    s->loadLedger(QString::number(rice));
    auto *ledger = qobject_cast<StockLedger *>(home.wideSlot());
    QVERIFY(ledger);
    QCOMPARE(ledger->model()->rowCount(), 56);
    QScrollBar *scroll = ledger->rows()->verticalScrollBar();
    // Waits until the range goes beyond 400, since a scroll bar would clamp the value set next to
    // its maximum.
    QTRY_VERIFY(scroll->maximum() > 400);
    scroll->setValue(400);

    s->loadLedger(QString::number(salt));
    QCOMPARE(home.wideSlot(), ledger);
    QCOMPARE(ledger->itemId(), QString::number(salt));
    QCOMPARE(s->itemName, QStringLiteral("Salt"));
    QCOMPARE(ledger->model()->rowCount(), 56);
    QCOMPARE(scroll->value(), 400);
    // In / Out carry the item shown now.
    QCOMPARE(s->inOutArgs(true, ledger->itemId()).value(QStringLiteral("cId")), QString::number(salt));
}

void tst_StockHome::downloadShowsOnlyTheSpinner()
{
    StockHome home;
    home.resize(1200, 700);
    home.show();
    auto *panes = home.findChild<QWidget *>(QStringLiteral("stockPanes"));
    auto *spinner = home.findChild<QWidget *>(QStringLiteral("stockDownloading"));
    QVERIFY(panes && spinner);
    QVERIFY(panes->isVisible());
    // The flag is set directly, without a real download, and only the notification makes the
    // widget swap panes for spinner.
    home.service()->isDownloading = true;
    home.service()->notifyListeners();
    QVERIFY(!panes->isVisible());
    QVERIFY(spinner->isVisible());
    home.service()->isDownloading = false;
    home.service()->notifyListeners();
    QVERIFY(panes->isVisible());
}

void tst_StockHome::formFollowsTheSecondPress_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("oneTurn"); // both presses before the bus delivers
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("stockIn");
    QTest::addColumn<double>("stockOut");

    // The title wraps the item name in the Unicode isolates U+2068 and U+2069, so a name in
    // another script cannot reorder the text around it. The last two columns are the quantities
    // saved: 0 in and 2 out here.
    QTest::newRow("In, then Out") << "ledgerIn" << "ledgerOut" << false << QStringLiteral("\u2068Rice\u2069 - Out") << 0.0 << 2.0;
    QTest::newRow("Out, then In") << "ledgerOut" << "ledgerIn" << false << QStringLiteral("\u2068Rice\u2069 - In") << 2.0 << 0.0;
    QTest::newRow("In, then Out in one turn") << "ledgerIn" << "ledgerOut" << true << QStringLiteral("\u2068Rice\u2069 - Out") << 0.0 << 2.0;
}

// An item with no moves has no average rate: the open form follows a second
// press of In or Out all the same, and the save records that direction.
void tst_StockHome::formFollowsTheSecondPress()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, oneTurn);
    QFETCH(QString, title);
    QFETCH(double, stockIn);
    QFETCH(double, stockOut);

    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    // Timers now move only through the advance() calls below, so the test does not depend on real
    // delays.
    AppTimer::setManual(true);
    const qint64 rice = addItem(QStringLiteral("Rice"));
    {
        StockHome home;
        home.resize(1400, 800);
        home.show();
        home.service()->loadLedger(QString::number(rice));
        auto *ledger = qobject_cast<StockLedger *>(home.wideSlot());
        QVERIFY(ledger);
        // Waits for the ledger to finish loading before the buttons are pressed.
        QTRY_VERIFY(!home.service()->isLoading);

        QTest::mouseClick(ledger->findChild<KitButton *>(first), Qt::LeftButton);
        if (!oneTurn)
            flushBus();
        // The pane exists right after the click, even in the row that has not flushed the bus.
        // Only the direction of the second press has to travel as a message.
        QPointer<QWidget> pane = home.formPane();
        auto *form = qobject_cast<StockInOut *>(pane.data());
        QVERIFY(form);
        QTest::mouseClick(ledger->findChild<KitButton *>(second), Qt::LeftButton);
        flushBus();
        // The second press must change the open form in place. A rebuilt pane would have a
        // different address.
        QCOMPARE(home.formPane(), pane.data());
        const QString color = second == QLatin1String("ledgerIn") ? QStringLiteral("green") : QStringLiteral("red");
        QCOMPARE(form->service()->direction, color);
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("stockFormTitle"))->text(), title);

        // Only the quantity is typed, so the save has to work for an item that has no average
        // rate.
        auto *qty = form->findChild<QLineEdit *>(QStringLiteral("stockFormQty"));
        qty->setFocus();
        QTest::keyClicks(qty, QStringLiteral("2"));
        QTest::mouseClick(form->findChild<QWidget *>(QStringLiteral("stockFormSave")), Qt::LeftButton);
        // The save finishes some time after the click, so the row count is polled until the move
        // appears.
        QTRY_COMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM ItemsDetail"), {}).size(), 1);
        AppTimer::advance(1000);
    }
    // The widget is gone by now, so this reads what really reached the database and not what the
    // form shows.
    const QVariantMap move = SqlExec::maps(QStringLiteral("SELECT stockIN, stockOUT FROM ItemsDetail"), {}).value(0);
    QCOMPARE(move.value(QStringLiteral("stockIN")).toDouble(), stockIn);
    QCOMPARE(move.value(QStringLiteral("stockOUT")).toDouble(), stockOut);
    // Lets timers still pending run out under manual control before normal timing returns.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
}

void tst_StockHome::tabBarEdge_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("atRight");

    QTest::newRow("en") << "en" << Qt::LeftToRight << false;
    QTest::newRow("ur") << "ur" << Qt::RightToLeft << true;
    // Same layout direction as the ur row but the opposite edge, so the language decides the side
    // and not the direction.
    QTest::newRow("ar, right to left") << "ar" << Qt::RightToLeft << false;
}

void tst_StockHome::tabBarEdge()
{
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, atRight);

    // Changes the session's language code only. The text catalogue stays English, which is why the
    // tab names below are English in every row.
    Session::languageCode = language;
    QWidget window;
    // Set before the home is created, so the child inherits it from the start.
    window.setLayoutDirection(direction);
    auto *home = new StockHome(&window);
    window.resize(1600, 800);
    // The window has no layout to size its child, so the home gets the window's size by hand.
    home->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto *bar = home->findChild<QTabBar *>(QStringLiteral("stockTabBar"));
    auto *column = home->findChild<QWidget *>(QStringLiteral("stockTabs"));
    QVERIFY(bar && column);
    QCOMPARE(bar->count(), 2);
    // In the catalogue's language, not the code's.
    QCOMPARE(bar->tabText(0), QStringLiteral("All Items"));
    QCOMPARE(bar->tabText(1), QStringLiteral("Low Stock"));
    // The bar's rectangle in the column's coordinates, which makes its distance to either edge
    // directly comparable.
    const QRect box(bar->mapTo(column, QPoint(0, 0)), bar->size());
    // A bar as wide as its column would touch both edges and make the edge check meaningless.
    QVERIFY(box.width() < column->width() / 2);
    // Within 20 pixels counts as at the edge. QRect::right() is left plus width minus one, so a
    // bar flush with the right edge gives a difference of 1.
    if (atRight)
        QVERIFY2(column->width() - box.right() < 20, qPrintable(QString::number(box.right())));
    else
        QVERIFY2(box.left() < 20, qPrintable(QString::number(box.left())));
}

// A stock home made after a language change names its tabs in that language,
// and one made after the change back names them in the first again.
void tst_StockHome::tabsFollowTheLanguage()
{
    // Builds a new home on each call, because the test is about the names a tab bar gets when it
    // is made. Without a bar the list is empty, and the comparison fails instead of crashing.
    const auto tabs = [] {
        QWidget window;
        auto *home = new StockHome(&window);
        auto *bar = home->findChild<QTabBar *>(QStringLiteral("stockTabBar"));
        return bar ? QStringList{bar->tabText(0), bar->tabText(1)} : QStringList();
    };
    S::load(QStringLiteral("ur"));
    const QStringList urdu{S::of().all_items(), S::of().low_stock()};
    // Makes sure the catalogue really changed. Otherwise the comparison below would pass with
    // English on both sides.
    QVERIFY(urdu.first() != QStringLiteral("All Items"));
    QCOMPARE(tabs(), urdu);
    // Besides checking the way back, this returns the catalogue to the language that
    // initTestCase() loaded.
    S::load(QStringLiteral("en"));
    QCOMPARE(tabs(), QStringList({QStringLiteral("All Items"), QStringLiteral("Low Stock")}));
}

// Creates the application object that the widgets need, then runs the private slots as tests.
QTEST_MAIN(tst_StockHome)
#include "tst_stockhome.moc"
