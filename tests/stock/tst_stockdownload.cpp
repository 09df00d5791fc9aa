// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bookdownloadfixture.h>
#include <allstockservice.h>

#include <appsharedpref.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <networkaccess.h>
#include <pagewalker.h>
#include <recordingpresenter.h>
#include <recordingserver.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <tokenrenewal.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Runs AllStockService against a scripted service and checks the chained download of a business's
// items and then their stock moves: the pages asked, the rows left in Items and ItemsDetail, the
// itemDone flag and the sheets requested. init() prepares a signed-in business and a new service
// object for each test or data row; the test then seeds the answers before it starts the chain,
// usually through download(). The outcome is read from the database, the requests recorded by
// m_standIn and the counters fed by networkSheetRequested. A full run has three items and five
// moves at two a page, so it asks two items pages and three stock pages.
const QString kItemPath = QStringLiteral("/v2/inventory/getInventoryPaginatedByBusinessId/");
const QString kStockPath = QStringLiteral("/v2/stock/getStockPaginatedByMultipleInventoryId/");
const QString kTime = BookDownloadFixture::kRecordTime;
const QString kBusinessPath = QStringLiteral("b-Noor");
// The index ties a server id to its record: entry 2, id 503, belongs to the item whose path ends
// in /Inventory/item2. Assertions and addLocalItems() both rely on that pairing.
const int kItemServerIds[] = {501, 502, 503};

using BookDownloadFixture::pageAnswer;
using TestRows::count;

} // namespace

class tst_StockDownload : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase and cleanupTestCase once, but init and cleanup around every test
    // function and every data row. One object serves them all, so members keep their values unless
    // init() resets them.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void itemsThenStockRenewOnStockPageTwo();
    void answers_data();
    void answers();
    void networkRefusalEndsTheDownload_data();
    void networkRefusalEndsTheDownload();
    void secondRunAddsNoDuplicates();
    void twoStartsMakeOneDownload();
    void offlineSheetThenRetry();
    void noServerIdAsksNothing();

private:
    // Entries in extra change how the service answers, for instance with a status for one page;
    // without them both lists are served whole.
    void seed(const QJsonObject &extra = {});
    bool download();
    // Reads the stored flag afresh on each call, so it reflects what the download has written and
    // not a cached state. It depends on m_business, which init() sets.
    bool itemDone() const { return SQLHelper::getDataDownloadStatus(QStringLiteral("itemDone"), m_business); }
    QStringList pagesAsked(const QString &path)
    {
        return BookDownloadFixture::pagesAsked(m_standIn, path);
    }
    void addLocalItems();

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<AllStockService> m_svc;
    QString m_business;
    // Counts sheet requests that carry no tag; those with a tag go to m_sheetTags instead. The two
    // tell a failed chain from an opening step that met no connection.
    int m_errorSheets = 0;
    QStringList m_sheetTags;
};

void tst_StockDownload::initTestCase()
{
    S::load(QStringLiteral("en"));
    // A failure here stops the whole run, since no test can do without the service.
    QVERIFY(m_standIn.start());
}

void tst_StockDownload::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_StockDownload::init()
{
    // Subscriptions are dropped before the new service is built, so handlers from an earlier test
    // cannot react to this one. Doing it afterwards would also remove any the new object had made.
    for (const char *topic : {"newEntry", "stockEvent", "inventoryEvent", "cancelStockInout",
                              "showEditInOut", "stockReport", "closePDF"})
        EventBus::removeAll(QString::fromLatin1(topic));
    BookDownloadFixture::signIn(m_env, m_standIn, m_presenter);
    // A failed check inside a helper returns from that helper alone, so init() has to look at the
    // test state itself before it goes on.
    if (QTest::currentTestFailed())
        return;
    m_errorSheets = 0;
    m_sheetTags.clear();
    m_business = BookDownloadFixture::storeBusiness(kBusinessPath, kTime);
    BookDownloadFixture::countFlagWrites(QStringLiteral("itemDone"));
    // The tests read a set flag as proof that the download finished, so it must start out unset.
    QVERIFY(!itemDone());
    m_svc = std::make_unique<AllStockService>();
    // The service is also the context object, so the connection ends with it and the lambda cannot
    // be called for a service that is gone.
    connect(m_svc.get(), &AllStockService::networkSheetRequested, m_svc.get(),
            [this](QObject *, std::optional<QString> tag) {
                if (tag)
                    m_sheetTags << *tag;
                else
                    ++m_errorSheets;
            });
}

void tst_StockDownload::cleanup()
{
    // The service goes first, while the presenter and the connectivity override it was working
    // with are still in place.
    m_svc.reset();
    // The oversized row lowers this global limit. Resetting it here, to 52,428,800 bytes, also
    // covers a test that left early on a failed check.
    NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_StockDownload::seed(const QJsonObject &extra)
{
    // Both lists are keyed by 11, the id that ends the request paths, as in kStockPath + "11".
    const QJsonObject lists{{"items", QJsonObject{{"11", BookDownloadFixture::stockItems()}}},
                            {"stock", QJsonObject{{"11", BookDownloadFixture::stockMoves()}}}};
    QVERIFY(BookDownloadFixture::seedAccount(m_standIn, lists, extra));
}

bool tst_StockDownload::download()
{
    // The flag is raised before the start because the wait below ends once it is down; left false,
    // the wait could be satisfied before anything was fetched.
    m_svc->isDownloading = true;
    m_svc->getInventoryPaginatedByBusinessId(); // not awaited, as homeResume starts it
    return Settle::on(m_svc.get(), &AllStockService::changed, [this] { return !m_svc->isDownloading; });
}

// The three items as an earlier run left them, with their server ids.
void tst_StockDownload::addLocalItems()
{
    // For i = 0 this gives "Item 0", path b-Noor/Inventory/item0, server id 501 and offline id
    // 17000000000. The rows are marked synced and not deleted, so they stand for items the service
    // already knows.
    for (int i = 0; i < 3; ++i)
        SqlExec::insert(QStringLiteral("INSERT INTO Items (bId, name, unit, qty, costPrice, sellingPrice, "
                                       "fbId, serverId, offlineId, isSynced, isDeleted, created_at, "
                                       "updated_at) VALUES (?, ?, 'KG', '0', 10, 12, ?, ?, ?, 1, 0, ?, ?)"),
                        {m_business, QStringLiteral("Item %1").arg(i),
                         kBusinessPath + QStringLiteral("/Inventory/item%1").arg(i), kItemServerIds[i],
                         QStringLiteral("1700000000%1").arg(i), kTime, kTime});
}

void tst_StockDownload::itemsThenStockRenewOnStockPageTwo()
{
    // One 401 is scripted for stock page 2, so the repeat of that page is answered normally.
    seed(pageAnswer(QStringLiteral("stock"), QStringLiteral("2"), 401));
    QVERIFY(download());

    // The first page is asked without a page number, which pagesAsked() reports as an empty
    // string; a null QString compares equal to it.
    const QString one;
    const QString two = QStringLiteral("2");
    QCOMPARE(pagesAsked(kItemPath), (QStringList{one, two}));
    // Page 2 appears twice: the refused request and its repeat after the renewal. The walk resumes
    // there, without asking page 1 or the items again.
    QCOMPARE(pagesAsked(kStockPath), (QStringList{one, two, two, QStringLiteral("3")}));

    // Every stock page posts the one body: the server ids of the merged items.
    const QJsonArray stock = m_standIn.requests(kStockPath);
    const QJsonArray body{QJsonObject{{"inventory_id", QJsonArray{501, 502, 503}}}};
    for (const QJsonValue &request : stock) {
        QCOMPARE(request[QStringLiteral("path")].toString(), kStockPath + QStringLiteral("11"));
        QCOMPARE(request[QStringLiteral("json")].toArray(), body);
    }
    const QString renewed = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    QVERIFY(!renewed.isEmpty() && renewed != QStringLiteral("tok"));
    // Index 1 is the refused request for page 2 and index 2 its repeat, so the token must change
    // exactly between them.
    QCOMPARE(stock.at(1)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));
    QCOMPARE(stock.at(2)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer ") + renewed);

    QCOMPARE(count(QStringLiteral("Items")), 3);
    QCOMPARE(count(QStringLiteral("ItemsDetail")), 5);
    // A move hangs under its item's local id and record path.
    const QVariantMap move = SqlExec::maps(QStringLiteral(
        "SELECT d.fbId AS path, i.serverId AS item FROM ItemsDetail d JOIN Items i ON i.id = d.itemId "
        "WHERE d.serverId = 804")).value(0);
    // The join goes through the local Items.id. Had the move stored the server id 503 as itemId,
    // no row would match, value(0) would give an empty map and this would compare 0 with 503.
    QCOMPARE(move.value(QStringLiteral("item")).toInt(), 503);
    QCOMPARE(move.value(QStringLiteral("path")).toString(),
             kBusinessPath + QStringLiteral("/Inventory/item2/Stock/move3"));
    QVERIFY(itemDone());
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(m_errorSheets, 0);
    // The finish loaded the lists from the database.
    QCOMPARE(m_svc->allItems.size(), 3);
}

void tst_StockDownload::answers_data()
{
    // Each row must stream its values in this order and with these exact types, and answers()
    // fetches them by these names.
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("localItems");    // the items are here already with their server ids
    QTest::addColumn<bool>("refuseRenewal");
    QTest::addColumn<QStringList>("itemPages");
    QTest::addColumn<QStringList>("stockPages");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("done");
    QTest::addColumn<bool>("logged");
    QTest::addColumn<bool>("online");

    // pageAnswer() names the first page "1", while a recorded request for it shows an empty
    // string. So QStringList{one} means one request for the first page, and QStringList{} means
    // none at all.
    const QString one;
    const QString two = QStringLiteral("2");
    const QString three = QStringLiteral("3");
    const QStringList allStock{one, two, three};

    // The 404 brings no items, so the three counted are the local ones, and their server ids are
    // enough to fetch all five moves.
    QTest::newRow("404 on the first items page goes on to the moves")
        << pageAnswer("items", "1", 404) << true << false << QStringList{one} << allStock << 3 << 5
        << true << false << true;
    // Item 503 was on the lost page, leaving 501 and 502. Their four moves fill two stock pages,
    // so a third is not asked.
    QTest::newRow("404 on items page 2 keeps page 1, moves of its items only")
        << pageAnswer("items", two, 404) << false << false << QStringList{one, two} << QStringList{one, two}
        << 2 << 4
        << true << false << true;
    QTest::newRow("404 on the first stock page: done without moves")
        << pageAnswer("stock", "1", 404) << false << false << QStringList{one, two} << QStringList{one}
        << 3 << 0 << true << false << true;
    // A 404 ends the list without being a failure: the two moves of page 1 stay, page 3 is not
    // asked and the flag is still set.
    QTest::newRow("404 on stock page 2 keeps page 1")
        << pageAnswer("stock", two, 404) << false << false << QStringList{one, two}
        << QStringList{one, two} << 3 << 2 << true << false << true;
    QTest::newRow("401 on the first items page renews and starts again")
        << pageAnswer("items", "1", 401) << false << false << QStringList{one, one, two} << allStock
        << 3 << 5 << true << false << true;
    // Unlike a 404, a 500 breaks the chain: the two items of page 1 stay, but no stock page is
    // asked and the flag remains unset.
    QTest::newRow("500 on items page 2 is reported")
        << pageAnswer("items", two, 500) << false << false << QStringList{one, two} << QStringList{}
        << 2 << 0 << false << true << true;
    QTest::newRow("500 on stock page 3 is reported")
        << pageAnswer("stock", three, 500) << false << false << QStringList{one, two}
        << QStringList{one, two, three} << 3 << 4 << false << true << true;
    // Without a new token the page is not repeated, hence a single stock request. The failure
    // shows the sheet but leaves no log record.
    QTest::newRow("a refused renewal ends with the sheet, no spinner")
        << pageAnswer("stock", "1", 401) << false << true << QStringList{one, two} << QStringList{one}
        << 3 << 0 << false << false << true;
    // The last argument makes page 2 answer 401 twice. The repeat after the renewal is refused
    // too, and no third attempt follows.
    QTest::newRow("401 again after a renewal ends with the sheet")
        << pageAnswer("stock", two, 401, 2) << false << false << QStringList{one, two}
        << QStringList{one, two, two} << 3 << 2 << false << false << true;
    QTest::newRow("a next link to another host stays on the base")
        << QJsonObject{{"nextPageHost", "http://other.example:1"}} << false << false
        << QStringList{one, two} << allStock << 3 << 5 << true << false << true;
    // Page 2 names itself as the next page. The walk stops without asking it again and without
    // storing its item, so two items remain instead of three.
    QTest::newRow("an items page linking to itself ends the walk")
        << QJsonObject{{"pageLinks", QJsonObject{{two, 2}}}} << false << false << QStringList{one, two}
        << QStringList{} << 2 << 0 << false << true << true;
    QTest::newRow("no connection: the sheet, nothing reported")
        << QJsonObject{} << false << false << QStringList{} << QStringList{} << 0 << 0 << false
        << false << false;
}

void tst_StockDownload::answers()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, localItems);
    QFETCH(bool, refuseRenewal);
    QFETCH(QStringList, itemPages);
    QFETCH(QStringList, stockPages);
    QFETCH(int, items);
    QFETCH(int, moves);
    QFETCH(bool, done);
    QFETCH(bool, logged);
    QFETCH(bool, online);
    seed(extra);
    if (localItems)
        addLocalItems();
    if (refuseRenewal)
        QVERIFY(m_standIn.refuseTokenRenewal());
    HelperFunctions::setConnectivityOverride(online);

    QVERIFY(download());
    // The log record travels in a request of its own and may arrive after the download has ended,
    // so it is awaited before the counts are read.
    if (logged)
        QVERIFY(Settle::afterRequests(m_standIn, QStringLiteral("/logs/api-logs"), 1));
    // Waiting for the network to fall quiet lets a surplus request show up in the page lists
    // below.
    QVERIFY(Settle::networkIdle());

    for (const QString &path : {kItemPath, kStockPath})
        for (const QJsonValue &request : m_standIn.requests(path))
            QVERIFY2(!request[QStringLiteral("headers")][QStringLiteral("host")].toString().contains(
                         QStringLiteral("other.example")),
                     "a page went to the host the service named");
    QCOMPARE(pagesAsked(kItemPath), itemPages);
    QCOMPARE(pagesAsked(kStockPath), stockPages);
    QCOMPARE(count(QStringLiteral("Items")), items);
    QCOMPARE(count(QStringLiteral("ItemsDetail")), moves);
    QCOMPARE(itemDone(), done);
    // Counting the writes catches a flag set twice, or set and then taken back, which reading its
    // final value would miss.
    QCOMPARE(BookDownloadFixture::flagWrites(), done ? 1 : 0);
    // One failure sheet for a chain that did not end well, and never the
    // spinner for good.
    QCOMPARE(m_errorSheets, done ? 0 : 1);
    QVERIFY(!m_svc->isDownloading);
    QCOMPARE(m_standIn.logRecords().isEmpty(), !logged);
}

void tst_StockDownload::networkRefusalEndsTheDownload_data()
{
    QTest::addColumn<QString>("refusal"); // "redirect", "oversized" or "endless"
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");    // where the refusal meets the walk
    QTest::addColumn<int>("pages");       // the pages of that path asked
    QTest::addColumn<int>("items");

    // The items walk is over before the redirect is met, so all three items are stored and no move
    // is.
    QTest::newRow("the first moves page redirected to another host")
        << "redirect" << "POST" << kStockPath + "11" << 1 << 3;
    // The refused answer is dropped as a whole, so not even part of its items is stored.
    QTest::newRow("the first items page larger than any page may be")
        << "oversized" << "GET" << kItemPath + "11" << 1 << 0;
    // Three items at two a page announce two pages.
    QTest::newRow("items pages that never end")
        << "endless" << "GET" << kItemPath + "11" << int(PageWalker::pageBound(2)) << 3;
}

// What the network layer refuses ends the chain with the error sheet, the
// spinner gone, the rows so far kept; the redirect's host hears nothing.
void tst_StockDownload::networkRefusalEndsTheDownload()
{
    QFETCH(QString, refusal);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, pages);
    QFETCH(int, items);

    // The page links are made for as many pages as the walk is expected to ask, so the bound and
    // not the end of the links stops it.
    seed(refusal == "endless" ? QJsonObject{{"pageLinks", RefusingAnswers::endlessPageLinks(pages)}}
                              : QJsonObject{});
    RecordingServer other;
    if (refusal == "redirect") {
        QVERIFY(RefusingAnswers::redirect(m_standIn, method, path, other.base() + path));
    } else if (refusal == "oversized") {
        NetworkAccess::maxAnswerBytes = RefusingAnswers::kAnswerCap;
        QVERIFY(m_standIn.script(method, path, 200, RefusingAnswers::oversizedPage()));
    }

    QVERIFY(download());
    QVERIFY(Settle::networkIdle());
    QCOMPARE(m_standIn.requests(path).size(), qsizetype(pages));
    QCOMPARE(count(QStringLiteral("Items")), items);
    QCOMPARE(count(QStringLiteral("ItemsDetail")), 0);
    QVERIFY(!itemDone());
    QCOMPARE(m_errorSheets, 1);
    QVERIFY(!m_svc->isDownloading);
    // One more turn of the event loop gives a late connection to the other host the chance to be
    // recorded before the check that nothing came.
    QCoreApplication::processEvents();
    QCOMPARE(other.received, QByteArray());
}

void tst_StockDownload::secondRunAddsNoDuplicates()
{
    // The first run fails on the last stock page, so it leaves four of the five moves and an unset
    // flag, which is the state a retry starts from.
    seed(pageAnswer(QStringLiteral("stock"), QStringLiteral("3"), 500));
    QVERIFY(download());
    QCOMPARE(count(QStringLiteral("ItemsDetail")), 4);
    QVERIFY(!itemDone());

    // Retry: from the first items page again; rows met before are found by
    // server id and take the server's values.
    SqlExec::change(QStringLiteral("UPDATE Items SET name = 'Changed here' WHERE serverId = 501"), {});
    // Both rows are altered locally so that the retry has to overwrite them; with untouched rows,
    // skipping and updating would look the same.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET stockIN = 99 WHERE serverId = 801"), {});
    // Clears the recorded requests, so pagesAsked() below shows the second run alone.
    m_standIn.control("POST", QStringLiteral("/requests/clear"));
    QVERIFY(download());
    QCOMPARE(pagesAsked(kItemPath), (QStringList{QString(), QStringLiteral("2")}));
    QCOMPARE(count(QStringLiteral("Items")), 3);
    // Inserting again without matching server ids would give 4 + 5 = 9 rows. The distinct count
    // then rules out five rows that include a repeated move.
    QCOMPARE(count(QStringLiteral("ItemsDetail")), 5);
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT COUNT(DISTINCT serverId) AS n FROM ItemsDetail"))
                 .value(0).value(QStringLiteral("n")).toInt(),
             5);
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT name FROM Items WHERE serverId = 501"))
                 .value(0).value(QStringLiteral("name")).toString(),
             QStringLiteral("Item 0"));
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT stockIN FROM ItemsDetail WHERE serverId = 801"))
                 .value(0).value(QStringLiteral("stockIN")).toDouble(),
             10.0);
    QVERIFY(itemDone());
    // The one sheet comes from the failed first run; the retry must not add another.
    QCOMPARE(m_errorSheets, 1);
}

void tst_StockDownload::twoStartsMakeOneDownload()
{
    seed();
    // The section's creation and the All Items tab both ask.
    m_svc->startSection();
    m_svc->homeResume(); // not awaited
    // isDownloading alone could still be false before the work begins, so the wait also asks for
    // the finished flag.
    QVERIFY(Settle::on(m_svc.get(), &AllStockService::changed, [this] { return itemDone() && !m_svc->isDownloading; }));
    // A second walk beside the first would list the two pages twice, and a second finish would
    // raise the flag count to 2.
    QCOMPARE(pagesAsked(kItemPath), (QStringList{QString(), QStringLiteral("2")}));
    QCOMPARE(count(QStringLiteral("Items")), 3);
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(m_svc->allItems.size(), 3);
}

void tst_StockDownload::offlineSheetThenRetry()
{
    seed();
    HelperFunctions::setConnectivityOverride(false);
    m_svc->homeResume(); // not awaited
    // homeResume() asks for the sheet under the tag stockBook, whereas the offline row of
    // answers(), which starts the download directly, expects one without a tag. The macro keeps
    // the event loop running until the tag arrives or its time is up.
    QTRY_COMPARE(m_sheetTags, QStringList{"stockBook"});
    QVERIFY(!m_svc->isDownloading);
    QVERIFY(m_standIn.requests(kItemPath).isEmpty());

    HelperFunctions::setConnectivityOverride(true);
    // Repeats the step that was held back offline. It must run the whole download without a second
    // sheet, so the tag count stays at 1.
    m_svc->runOpeningStep();
    QVERIFY(Settle::on(m_svc.get(), &AllStockService::changed, [this] { return itemDone() && !m_svc->isDownloading; }));
    QCOMPARE(count(QStringLiteral("ItemsDetail")), 5);
    QCOMPARE(m_sheetTags.size(), 1);
    QCOMPARE(m_errorSheets, 0);
}

// A business not yet on the service has nothing to fetch; asking with an
// empty id would end in a 404 and mark it downloaded for good.
void tst_StockDownload::noServerIdAsksNothing()
{
    seed();
    // Checking the number of changed rows makes sure the id was really removed; otherwise the test
    // would be running an ordinary download.
    QVERIFY(SqlExec::change(QStringLiteral("UPDATE Business SET serverId = NULL"), {}) >= 1);
    // Raised by hand so that the last check proves the early exit lowers it again.
    m_svc->isDownloading = true;
    // Here the coroutine is awaited to its end, so the checks do not depend on a change signal
    // being sent.
    QCoro::waitFor(m_svc->getInventoryPaginatedByBusinessId());
    QVERIFY(Settle::networkIdle());
    QVERIFY(pagesAsked(kItemPath).isEmpty());
    QVERIFY(!itemDone());
    QCOMPARE(m_errorSheets, 1);
    QVERIFY(!m_svc->isDownloading);
}

// Supplies main(), which runs the slots of this class. The .moc file is included below because the
// Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_StockDownload)
#include "tst_stockdownload.moc"
