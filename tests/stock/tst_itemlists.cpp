// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <allstockservice.h>

#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <itemrowmodel.h>
#include <ledgerrowmodel.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QtTest>

namespace {

// Exercises the list logic of AllStockService without any widget: sorting, searching, opening
// ledgers, picking low stock, publishing reports and the limit on the items PDF. Lists come either
// from short text specs turned into ItemModel objects or from rows written to a fresh database. A
// test usually calls setItemList(), then loadAllItemsData() or filterData() with a sort key, then
// searches, and reads the outcome through shownCount() and shownItem(). Timers run normally except
// in the keystroke test, which steps them by hand.
const QString kBizPath = QStringLiteral("biz1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");

// "name|updated_at|stock value" (an empty value: none stored).
QList<ItemModel> items(const QStringList &specs)
{
    QList<ItemModel> out;
    // Ids count from 1 in the order of the specs, so they also record the load order that ties
    // fall back to.
    int id = 0;
    for (const QString &spec : specs) {
        const QStringList f = spec.split(u'|');
        ItemModel item;
        item.id = QString::number(++id);
        item.name = f.at(0);
        // value() gives an empty string when a spec has fewer fields, where at() would go out of
        // range.
        item.updatedAt = f.value(1);
        // Three cases result: "50" becomes the number 50, "x" stays a text that cannot be read as
        // a number, and an empty field leaves the value unset.
        if (!f.value(2).isEmpty())
            item.value = f.at(2) == QLatin1String("x") ? QVariant(QStringLiteral("x"))
                                                       : QVariant(f.at(2).toDouble());
        out << item;
    }
    return out;
}

// Collects the names in the order and selection the service currently shows, so a single
// comparison covers both sorting and filtering.
QStringList shownNames(const AllStockService &s)
{
    QStringList out;
    for (int at = 0; at < s.shownCount(); ++at)
        out << s.shownItem(at).name;
    return out;
}

// The columns disagree on order: names rise from apple to Elder berry, the newest stamp is date's
// and the oldest Elder berry's, and the values are 50, unset, 200, 0 and unreadable. A sort by the
// wrong column therefore gives a different list.
const QStringList kFruit{"apple|2024-03-02 10:00:00|50", "Banana|2024-03-03 10:00:00|",
                         "cherry|2024-03-01 10:00:00|200", "date|2024-03-04 10:00:00|0",
                         "Elder berry|2024-02-01 10:00:00|x"};

// Adds an item with no movement, so its ledger stays empty until addMove() is called for it.
qint64 addItem(const QString &name)
{
    static int counter = 0;
    const QString offline = QStringLiteral("item%1").arg(++counter);
    return SQLHelper::insertItem(1, name, QStringLiteral("kg"), 1.0, 2.0,
                                 kBizPath + QStringLiteral("/Inventory/") + offline, kCreated, offline);
}

// Takes the quantities as texts and passes them on untouched, so 5.99 reaches the database without
// a detour through a floating-point number. Its counter is separate from the one in addItem().
void addMove(qint64 item, const QString &in, const QString &out)
{
    static int counter = 0;
    const QString offline = QStringLiteral("m%1").arg(++counter);
    SQLHelper::insertStock(QString::number(item), in, out, QStringLiteral("1"), out, in, QString(),
                           QStringLiteral("2024-03-02 09:00:00"),
                           kBizPath + QStringLiteral("/Stock/") + offline, kCreated, QString(),
                           QStringLiteral("Stock"), offline);
}

} // namespace

class tst_ItemLists : public QObject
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

    void sorts_data();
    void sorts();
    void sortDuringSearchKeepsTheFullOrder_data();
    void sortDuringSearchKeepsTheFullOrder();
    void searchMatches_data();
    void searchMatches();
    void loadOpensTheFirstLedger();
    void listsFollowTheService();
    void burstOfKeystrokesFiltersOnce();
    void lowStockCountsTheMoves();
    void reportButtonPublishes();
    void itemsPdfLimit_data();
    void itemsPdfLimit();

private:
    TestEnv m_env;
    RecordingPresenter m_messages;
    std::unique_ptr<AllStockService> m_service;
};

void tst_ItemLists::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // addItem() writes to business 1, and getItems() is later asked for this id.
    Session::businessId = QStringLiteral("1");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', ?)"),
                    {kBizPath});
    UiBridge::setPresenter(&m_messages);
    m_messages.messages.clear();
    m_service = std::make_unique<AllStockService>();
}

void tst_ItemLists::cleanup()
{
    m_service.reset();
    // Undone here and not at the end of the test, because a failing QCOMPARE returns from the test
    // function at once and would leave the timers stopped for the tests that follow.
    AppTimer::setManual(false);
    // The listener refers to a list local to its test, so it must not outlive that test.
    EventBus::removeAll(QStringLiteral("showReport"));
}

void tst_ItemLists::sorts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("recent") << "recent" << QStringList{"date", "Banana", "apple", "cherry", "Elder berry"};
    // An unknown key sorts like recent, yet sorts() expects sortKey to keep the text as given,
    // here newest.
    QTest::newRow("unknown as recent") << "newest" << QStringList{"date", "Banana", "apple", "cherry", "Elder berry"};
    QTest::newRow("oldest") << "oldest" << QStringList{"Elder berry", "cherry", "apple", "Banana", "date"};
    QTest::newRow("a-z ignores case") << "a-z" << QStringList{"apple", "Banana", "cherry", "date", "Elder berry"};
    QTest::newRow("z-a ignores case") << "z-a" << QStringList{"Elder berry", "date", "cherry", "Banana", "apple"};
    // Missing, zero and unreadable values all rank as 0 (in load order, stably).
    QTest::newRow("highest") << "highest" << QStringList{"cherry", "apple", "Banana", "date", "Elder berry"};
    // The three items ranked as 0 lead here and trail in the row above, but keep their load order
    // in both. Least is therefore not highest reversed.
    QTest::newRow("least") << "least" << QStringList{"Banana", "date", "Elder berry", "apple", "cherry"};
}

void tst_ItemLists::sorts()
{
    QFETCH(QString, key);
    QFETCH(QStringList, order);
    m_service->setItemList(items(kFruit));
    // Sorting works straight after setItemList(), without loadAllItemsData().
    m_service->filterData(key);
    QCOMPARE(m_service->sortKey, key);
    QCOMPARE(shownNames(*m_service), order);
    QCOMPARE(m_service->allItemList().size(), 5);
    // Without a search, the shown list and the full list must have the same order, not just the
    // same items.
    QCOMPARE(m_service->shownItems, m_service->allItems);
}

void tst_ItemLists::sortDuringSearchKeepsTheFullOrder_data()
{
    QTest::addColumn<bool>("clearButton"); // else the field emptied by hand
    QTest::newRow("emptied by hand") << false;
    QTest::newRow("clear button") << true;
}

// A sort made during a search reorders only the matches. Once the search ends, the full list
// returns in the order it had before, a-z, and not in the oldest order chosen meanwhile.
void tst_ItemLists::sortDuringSearchKeepsTheFullOrder()
{
    QFETCH(bool, clearButton);
    m_service->setItemList(items(kFruit));
    m_service->loadAllItemsData(QStringLiteral("a-z"));
    // Matches on any e regardless of case, which leaves out only Banana.
    m_service->Search(QStringLiteral("E"));
    QCOMPARE(shownNames(*m_service), (QStringList{"apple", "cherry", "date", "Elder berry"}));
    m_service->filterData(QStringLiteral("oldest"));
    QCOMPARE(shownNames(*m_service), (QStringList{"Elder berry", "cherry", "apple", "date"}));
    if (clearButton)
        m_service->clearSearch();
    else
        m_service->Search(QString());
    QCOMPARE(shownNames(*m_service), (QStringList{"apple", "Banana", "cherry", "date", "Elder berry"}));
    // The two ways out differ in this flag: clearSearch() turns it off, while searching for an
    // empty text leaves the search on.
    QCOMPARE(m_service->itemSearchOn, !clearButton);
    // Without a search a sort orders the whole list again.
    m_service->filterData(QStringLiteral("z-a"));
    QCOMPARE(shownNames(*m_service).first(), QStringLiteral("Elder berry"));
}

void tst_ItemLists::searchMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("searchOn");
    QTest::newRow("any case") << "AN" << QStringList{"Banana", "two  blanks"} << true;
    // Blanks count as text and are not trimmed or merged: two of them match only the name that has
    // two in a row, one also matches Elder berry.
    QTest::newRow("two blanks") << "  " << QStringList{"two  blanks"} << true;
    QTest::newRow("one blank") << " " << QStringList{"Elder berry", "two  blanks"} << true;
    QTest::newRow("nothing") << "zz" << QStringList{} << true;
    // With no search before it, an empty text leaves the flag off, unlike emptying the field after
    // a search in the test above.
    QTest::newRow("empty") << "" << QStringList{"apple", "Banana", "cherry", "date", "Elder berry", "two  blanks"}
                           << false;
}

void tst_ItemLists::searchMatches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(bool, searchOn);
    m_service->setItemList(items(kFruit + QStringList{"two  blanks|2024-01-01 00:00:00|"}));
    m_service->loadAllItemsData(QStringLiteral("a-z"));
    const QString ledgerBefore = m_service->selectedItemId;
    m_service->Search(text);
    QCOMPARE(shownNames(*m_service), shown);
    QCOMPARE(m_service->itemSearchOn, searchOn);
    QCOMPARE(m_service->selectedItemId, ledgerBefore); // a search opens no ledger
}

void tst_ItemLists::loadOpensTheFirstLedger()
{
    const qint64 first = addItem(QStringLiteral("Zinc"));
    addItem(QStringLiteral("Alum"));
    // Set by hand so that the check below shows the load itself clearing it.
    m_service->isLoading = true;
    m_service->setItemList(SQLHelper::getItems(Session::businessId));
    m_service->loadAllItemsData(QStringLiteral("z-a"));
    QCOMPARE(m_service->selectedItemId, QString::number(first));
    QCOMPARE(m_service->itemName, QStringLiteral("Zinc"));
    QVERIFY(!m_service->isLoading);

    // An empty list leaves the slot as it was.
    m_service->setItemList({});
    m_service->loadAllItemsData(QStringLiteral("recent"));
    QCOMPARE(m_service->selectedItemId, QString::number(first));
}

void tst_ItemLists::listsFollowTheService()
{
    const qint64 zinc = addItem(QStringLiteral("Zinc"));
    addMove(zinc, QStringLiteral("5"), QStringLiteral("0"));
    addMove(zinc, QStringLiteral("0"), QStringLiteral("2"));
    addItem(QStringLiteral("Alum"));
    // The models are taken before the load and kept as references, so the service has to update
    // these objects in place. The name items hides the helper function of that name within this
    // test.
    const ItemRowModel &items = *m_service->itemModel();
    const LedgerRowModel &ledger = *m_service->ledgerModel();
    // Connected before anything is loaded, so the counts below are totals: setItemList() and
    // loadAllItemsData() together may cause only one reset.
    QSignalSpy itemResets(&items, &QAbstractItemModel::modelReset);
    QSignalSpy ledgerResets(&ledger, &QAbstractItemModel::modelReset);

    // A load lists the items in one reset and opens the first one's ledger in one.
    m_service->setItemList(SQLHelper::getItems(Session::businessId));
    m_service->loadAllItemsData(QStringLiteral("z-a"));
    QCOMPARE(itemResets.count(), 1);
    QCOMPARE(items.rowCount(), 2);
    QCOMPARE(items.index(0).data(ItemRowModel::NameRole).toString(), QStringLiteral("Zinc"));
    QCOMPARE(ledgerResets.count(), 1);
    // One row for each of Zinc's two movements.
    QCOMPARE(ledger.rowCount(), 2);

    // Each search lists its matches in one reset.
    m_service->Search(QStringLiteral("al"));
    QCOMPARE(itemResets.count(), 2);
    QCOMPARE(items.rowCount(), 1);
    QCOMPARE(items.item(0).name, QStringLiteral("Alum"));
    // On this service the call filters the open ledger, not the items, so the ledger's reset count
    // goes up and its rows drop to none.
    m_service->filterSearchResults(QStringLiteral("nothing like it"));
    QCOMPARE(ledgerResets.count(), 2);
    QCOMPARE(ledger.rowCount(), 0);
}

void tst_ItemLists::burstOfKeystrokesFiltersOnce()
{
    AppTimer::setManual(true);
    m_service->setItemList(items(kFruit));
    m_service->loadAllItemsData(QStringLiteral("a-z"));
    const int runs = m_service->itemFilterRuns;
    for (const char *typed : {"c", "ch", "che"})
        m_service->queueSearch(typed);
    // Queueing alone filters nothing; the three texts share one step and cost one run when it
    // fires.
    QCOMPARE(m_service->itemFilterRuns, runs);
    AppTimer::advance(0);
    QCOMPARE(m_service->itemFilterRuns, runs + 1);
    QCOMPARE(shownNames(*m_service), QStringList{"cherry"});

    // A clear before the step drops the queued text.
    m_service->queueSearch(QStringLiteral("ap"));
    m_service->clearSearch();
    // Taken after clearSearch(), so a filter run made by the clear itself is not counted against
    // the dropped text.
    const int cleared = m_service->itemFilterRuns;
    AppTimer::advance(0);
    QCOMPARE(m_service->itemFilterRuns, cleared);
    QCOMPARE(shownNames(*m_service).size(), 5);

    // The ledger search has its own queue and its own counter, and merges a burst in the same way.
    const int ledgerRuns = m_service->ledgerFilterRuns;
    m_service->queueLedgerSearch(QStringLiteral("a"));
    m_service->queueLedgerSearch(QStringLiteral("ab"));
    AppTimer::advance(0);
    QCOMPARE(m_service->ledgerFilterRuns, ledgerRuns + 1);
}

// The limit lies just under 6 and is taken from the movements: 5.99 is low, 6 is not, and 1 in
// with 3 out makes -2, which is low as well.
void tst_ItemLists::lowStockCountsTheMoves()
{
    const qint64 fewer = addItem(QStringLiteral("Fewer"));
    addMove(fewer, QStringLiteral("5.99"), QStringLiteral("0"));
    const qint64 six = addItem(QStringLiteral("Six"));
    addMove(six, QStringLiteral("6"), QStringLiteral("0"));
    const qint64 oversold = addItem(QStringLiteral("Oversold"));
    addMove(oversold, QStringLiteral("1"), QStringLiteral("3"));
    const qint64 cached = addItem(QStringLiteral("Cached"));
    addMove(cached, QStringLiteral("5.5"), QStringLiteral("0"));
    // Written after the movement, so the column says 10 while the movements add up to 5.5. The
    // item must still be listed as low.
    SqlExec::change(QStringLiteral("UPDATE Items SET qty = 10 WHERE id = ?"), {cached});

    m_service->getlowStockItems();
    QStringList names = shownNames(*m_service);
    // Sorted here because this test is about which items are listed, not in what order.
    names.sort();
    QCOMPARE(names, (QStringList{"Cached", "Fewer", "Oversold"}));
    QCOMPARE(m_service->shownItems, m_service->allItems);
    QVERIFY(!m_service->isLoading);
    QVERIFY(!m_service->selectedItemId.isEmpty());
}

void tst_ItemLists::reportButtonPublishes()
{
    QStringList published;
    EventBus::subscribe(QStringLiteral("showReport"), this,
                        [&published](const QString &message) { published << message; });
    // Filled in beforehand, so the checks below can tell that the report button empties the
    // selection and closes the entry form.
    m_service->selectedItemId = QStringLiteral("4");
    m_service->selectedEntryId = QStringLiteral("9");
    m_service->showEntryForm = true;
    m_service->showReportButton(QStringLiteral("low"), QStringLiteral("all"));
    QTRY_COMPARE(published, QStringList{R"({"stock":"low","filter":"all"})"});
    QVERIFY(m_service->selectedItemId.isEmpty());
    QVERIFY(m_service->selectedEntryId.isEmpty());
    QVERIFY(m_service->showReportPane);
    QVERIFY(!m_service->showEntryForm);
    QCOMPARE(m_service->reportStock, QStringLiteral("low"));
    QCOMPARE(m_service->reportFilter, QStringLiteral("all"));
}

void tst_ItemLists::itemsPdfLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("opens");
    // 999 is the largest count that opens; 1000 is already refused.
    QTest::newRow("999") << 999 << true;
    QTest::newRow("1000") << 1000 << false;
}

void tst_ItemLists::itemsPdfLimit()
{
    QFETCH(int, count);
    QFETCH(bool, opens);
    QStringList specs;
    for (int n = 0; n < count; ++n)
        specs << QStringLiteral("Item %1|2024-01-01 00:00:00|").arg(n);
    m_service->setItemList(items(specs));
    // Starts open: it must close when the PDF view opens and stay open when the limit refuses it.
    m_service->showEditItem = true;
    m_service->generateExampleDocument();
    QCOMPARE(m_service->showItemsPdf, opens);
    QCOMPARE(m_service->showEditItem, !opens);
    QCOMPARE(m_messages.messages, opens ? QStringList{} : QStringList{"Limit: Max 1000 entries"});
    // A refusal must not shorten the list.
    QCOMPARE(m_service->shownItemList().size(), count);
}

QTEST_MAIN(tst_ItemLists)
#include "tst_itemlists.moc"
