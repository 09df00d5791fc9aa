// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change feed against the stand-in: when it reads, what a read leaves
// behind, and which merge each group's keys reach, in the answer's order.
#include "goldenroads.h"

#include <apptimer.h>
#include <settle.h>

#include <QDateTime>

namespace {

// The same constant scripts the answers and counts the requests, so a test cannot script one path
// and count another.
const QString kFeed = QStringLiteral("/v2/users/fetchData/77");

// The dispatcher's debug lines ("<key> -> <merge> <n> records", "<key>
// skipped"), in the order written.
QStringList *s_dispatched = nullptr;
// The handler that was installed before this one. It still gets each message, and
// cleanupTestCase() puts it back.
QtMessageHandler s_previous = nullptr;

// Qt takes a plain function as message handler, with no user pointer, so the list and the previous
// handler have to be reached through the two statics above.
void keepDispatchLines(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    static const QString marker = QStringLiteral("intake: change feed group ");
    // The pointer is null outside the run of the tests, and then nothing is kept. qstrcmp()
    // accepts a null category, which a message may carry.
    if (s_dispatched && qstrcmp(context.category, "tolvarane.intake") == 0 && text.startsWith(marker)) {
        // A line with " key " is cut after that word (5 characters), leaving "Client ->
        // checkClientSocket 1 records". A line without it is cut after the marker, leaving for
        // example "1 is not an object; the rest is dropped".
        const qsizetype key = text.indexOf(QLatin1String(" key "));
        s_dispatched->append(key < 0 ? text.mid(marker.size()) : text.mid(key + 5));
    }
    // Kept lines are passed on as well, so the test log stays complete. The check also covers a
    // message that arrives while qInstallMessageHandler() has not yet returned the previous
    // handler.
    if (s_previous)
        s_previous(type, context, text);
}

// Both arguments are pasted in as raw JSON, so the caller decides the type of the code: 200 gives
// a number, "200" with its quotes gives a text. envelope("[]") yields [{"code":200,"message":"Data
// fetched","data":[]}].
QByteArray envelope(const QByteArray &groups, const QByteArray &code = "200")
{
    return R"([{"code":)" + code + R"(,"message":"Data fetched","data":)" + groups + "}]";
}

} // namespace

class tst_ChangeFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(f.start());
        // Set before the handler is installed, so the first message it sees already has a list to
        // go to.
        s_dispatched = &m_dispatched;
        s_previous = qInstallMessageHandler(keepDispatchLines);
    }
    void cleanupTestCase()
    {
        // The handler goes first and the pointer after it. The list belongs to the test object, so
        // the static must not go on pointing at it.
        qInstallMessageHandler(s_previous);
        s_dispatched = nullptr;
    }
    // Runs before each data row too, so the lines a row compares are its own.
    void init()
    {
        QVERIFY(f.renew());
        m_dispatched.clear();
        // Ten minutes, far longer than a test runs, so a read does not give up by real time.
        // answerAfterTheReadGaveUpIsDropped() advances the clock by this same amount; change both
        // together.
        AllData::feedReadTimeoutMs = 600 * 1000;
    }
    // Qt Test calls this after a failed test as well, so manual timers do not leak into the next
    // one when a check returns early.
    void cleanup()
    {
        AppTimer::setManual(false);
        f.finish();
    }

    void syncSwitchedOffSendsNothing();
    void emptyAnswerWritesSyncTimeAndReadsAgain();
    void dispatch_data();
    void dispatch();
    void codeAsTextCounts();
    void partiesOrEntriesReloadTheList_data();
    void partiesOrEntriesReloadTheList();
    void refusedTokenIsRenewedAndReadAgain();
    void refusalStormIsBounded();
    void serverErrorIsReported();
    void everyFailedEndClearsTheFlag_data();
    void everyFailedEndClearsTheFlag();
    void answerAfterTheReadGaveUpIsDropped();

private:
    // True means that the read came to its end, not that it succeeded: the tests expect true after
    // a 500, a refused renewal and an unreadable body too.
    static bool read() { return IntakeFixture::readFeed(); }
    // The count starts again with each test. The cast gives QCOMPARE the same type as the int
    // literals it is compared with.
    int reads() { return int(f.service.requests(kFeed).size()); }
    // In microseconds. The tests take 0 as "no read has written it yet".
    static qint64 syncTime() { return AppSharedPref::getintInfo(QStringLiteral("syncTime")); }

    IntakeFixture f;
    QStringList m_dispatched;
};

void tst_ChangeFeed::syncSwitchedOffSendsNothing()
{
    // With the preference off, the read ends without a request and leaves the sync time alone.
    AppSharedPref::savebollInfo(QStringLiteral("sync"), false);
    QVERIFY(read());
    QCOMPARE(reads(), 0);
    QCOMPARE(syncTime(), 0);

    // A read already running keeps a second start out.
    AppSharedPref::savebollInfo(QStringLiteral("sync"), true);
    // Set by hand, with no read behind it. Sync is on again, so the flag alone can hold this start
    // back.
    AllData::catchUpRunning = true;
    AllData::getMultiDevieData();
    // Waiting for the network to go quiet gives a wrongly sent request the time to show up before
    // the count is taken.
    QVERIFY(Settle::networkIdle());
    QCOMPARE(reads(), 0);
}

void tst_ChangeFeed::emptyAnswerWritesSyncTimeAndReadsAgain()
{
    // Taken before the read and in whole seconds, so it is a lower bound even if the clock ticks
    // meanwhile.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(read());
    QCOMPARE(reads(), 1);
    const QJsonObject request = f.service.requests(kFeed).at(0).toObject();
    QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
    QCOMPARE(request.value("headers").toObject().value("authorization").toString(),
             QStringLiteral("Bearer ") + f.token);
    // Microseconds of a whole second.
    QCOMPARE(syncTime() % 1000000, 0);
    // Dividing by 1000000 gives seconds again: 1700000000000000 is second 1700000000. The value
    // must lie between the start of the read and now.
    QVERIFY(syncTime() / 1000000 >= before && syncTime() / 1000000 <= QDateTime::currentSecsSinceEpoch());
    QVERIFY(m_dispatched.isEmpty());

    // Put back to 0, or the first read's value would pass for the second one's.
    AppSharedPref::saveIntInfo(QStringLiteral("syncTime"), 0);
    QVERIFY(read());
    QCOMPARE(reads(), 2);
    QVERIFY(syncTime() > 0);
}

// Each expected line names the key, the merge it reached and how many records were handed over.
// The first two rows hold the same groups in opposite order: a QJsonObject lists its keys sorted,
// so walking one would give Client first in both.
void tst_ChangeFeed::dispatch_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QStringList>("dispatched");

    QTest::newRow("party before entries")
        << QByteArray(R"([{"Client":[{"id":1}],"Transaction":[{"id":2},{"id":3}]}])")
        << QStringList{"Client -> checkClientSocket 1 records", "Transaction -> checkTransSocket 2 records"};
    QTest::newRow("entries before party")
        << QByteArray(R"([{"Transaction":[{"id":2},{"id":3}],"Client":[{"id":1}]}])")
        << QStringList{"Transaction -> checkTransSocket 2 records", "Client -> checkClientSocket 1 records"};
    // Groups may be spread over several objects of the list. An empty group still reaches its
    // merge, with 0 records.
    QTest::newRow("groups in list order")
        << QByteArray(R"([{"Stock":[]},{"Invoice":[{"id":4}]},{"Client":[]}])")
        << QStringList{"Stock -> socketStockData 0 records", "Invoice -> socketInvoiceData 1 records",
                       "Client -> checkClientSocket 0 records"};
    // Matched in any case, but read only under the key as written.
    QTest::newRow("lower-case key reads under the written one")
        << QByteArray(R"([{"client":[{"id":1}],"Client":[{"id":2},{"id":3}]}])")
        << QStringList{"client -> checkClientSocket 2 records", "Client -> checkClientSocket 2 records"};
    // The key finds the merge, but the records are looked up under "Client", which is absent here,
    // hence 0.
    QTest::newRow("lower-case key alone")
        << QByteArray(R"([{"client":[{"id":1}]}])") << QStringList{"client -> checkClientSocket 0 records"};
    // Cash and salary keys are compared exactly, so the wrong case is skipped, and a skipped key
    // does not keep the next one from its merge.
    QTest::newRow("exact keys only") << QByteArray(R"([{"cashregister":[{"id":1}],"CashRegister":[{"id":2}],"salary":[{"id":3}]}])")
                                     << QStringList{"cashregister skipped", "CashRegister -> checkCashSocket 1 records",
                                                    "salary skipped"};
    // "stockimages" has an empty list of its own, yet counts 1, because the records are read from
    // "StockImages".
    QTest::newRow("stock photos apart from stock")
        << QByteArray(R"([{"StockImages":[{"id":1}],"Stock":[{"id":2},{"id":3}],"stockimages":[]}])")
        << QStringList{"StockImages -> socketStockImageData 1 records", "Stock -> socketStockData 2 records",
                       "stockimages -> socketStockImageData 1 records"};
    // A null group counts as 0 records and does not stop the walk. "INVENTORY" finds its merge in
    // any case, but its record is not under the written key, so it counts 0 as well.
    QTest::newRow("null business, next key handled")
        << QByteArray(R"([{"Business":null,"INVENTORY":[{"id":1}]}])")
        << QStringList{"Business -> feedBusinesses 0 records", "INVENTORY -> socketInventoryData 0 records"};
    QTest::newRow("unknown key skipped")
        << QByteArray(R"([{"Unknown":[1],"Attendance":[{"id":1}]}])")
        << QStringList{"Unknown skipped", "Attendance -> socketAttendanceData 1 records"};
    // An empty object is still a record at this point: the count is the length of the list, not
    // the number of usable records.
    QTest::newRow("photo words")
        << QByteArray(R"([{"TransactionImages":[{}],"CashRegisterImages":[{}],"InvoiceImages":[{}],"Staff":[]}])")
        << QStringList{"TransactionImages -> transAPIImages 1 records", "CashRegisterImages -> cashImagesSocket 1 records",
                       "InvoiceImages -> socketInvoiceImageData 1 records", "Staff -> socketStaffDataMain 0 records"};
    // The key order comes from the text: nested members and escapes do not confuse it.
    QTest::newRow("nested and escaped keys")
        << QByteArray(R"([ { "Tr\u0061nsaction" : [ {"Client":{"Business":[1]}, "x":"}\""} ] , "Client" : [ ] } ])")
        << QStringList{"Transaction -> checkTransSocket 1 records", "Client -> checkClientSocket 0 records"};
    // The number in the line is the position counted from 0: the 5 stands at 1, and the Stock
    // group at 2 is not reached.
    QTest::newRow("a group that is not an object ends the rest")
        << QByteArray(R"([{"Client":[]},5,{"Stock":[]}])")
        << QStringList{"Client -> checkClientSocket 0 records", "1 is not an object; the rest is dropped"};
}

void tst_ChangeFeed::dispatch()
{
    QFETCH(QByteArray, groups);
    QFETCH(QStringList, dispatched);

    QVERIFY(f.service.script("GET", kFeed, 200, envelope(groups)));
    QVERIFY(read());
    // The whole list is compared, so an extra line, a missing one or a changed order fails.
    QCOMPARE(m_dispatched, dispatched);
    // Holds for the row with the broken group too: dropping the rest does not keep the sync time
    // from being written.
    QVERIFY(syncTime() > 0);
}

void tst_ChangeFeed::partiesOrEntriesReloadTheList_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<int>("partyMessages");
    QTest::addColumn<int>("entryMessages");
    // The party list's reload follows the open ledger: one message for both.
    QTest::newRow("parties and entries, one message")
        << QByteArray(R"([{"Client":[{"id":1}]},{"Transaction":[{"id":2}],"Client":[{"id":3}]}])") << 1 << 0;
    // On the entry topic, as the live road announces an entry.
    QTest::newRow("entries alone") << QByteArray(R"([{"Transaction":[{"id":2}]}])") << 0 << 1;
    // Merged before the broken group stopped the rest.
    QTest::newRow("parties before a broken group") << QByteArray(R"([{"Client":[{"id":1}]},5])") << 1 << 0;
    // Groups that are present but empty announce nothing.
    QTest::newRow("empty party group") << QByteArray(R"([{"Client":[],"Transaction":[]}])") << 0 << 0;
    QTest::newRow("other books only") << QByteArray(R"([{"CashRegister":[{"id":1}],"Stock":[{"id":2}]}])") << 0 << 0;
}

// The party list and the open ledger hear of what the feed wrote, once per read.
void tst_ChangeFeed::partiesOrEntriesReloadTheList()
{
    QFETCH(QByteArray, groups);
    // Both counters exist before the read starts, so a message sent during it is counted. The
    // first takes only "newClient" on its topic.
    GoldenRoads::BusCount parties(QStringLiteral("clientEvent"), QStringLiteral("newClient"));
    GoldenRoads::BusCount entries(QStringLiteral("transEvent"));
    QVERIFY(f.service.script("GET", kFeed, 200, envelope(groups)));
    QVERIFY(read());
    QTEST(parties.settled(), "partyMessages");
    QTEST(entries.settled(), "entryMessages");
}

void tst_ChangeFeed::codeAsTextCounts()
{
    // The inner quotes are part of the JSON, so the code arrives as the text "200" and must still
    // count as success.
    QVERIFY(f.service.script("GET", kFeed, 200, envelope(R"([{"Client":[]}])", R"("200")")));
    QVERIFY(read());
    QCOMPARE(m_dispatched, QStringList{"Client -> checkClientSocket 0 records"});
    QVERIFY(syncTime() > 0);
}

void tst_ChangeFeed::refusedTokenIsRenewedAndReadAgain()
{
    // Another device's change waits in the feed.
    QVERIFY(f.service.playChange("Client", QJsonArray{QJsonObject{{"id", 5}, {"business_id", 11}}}));
    QVERIFY(f.service.script("GET", kFeed, 401, R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    // The flag stays set from the first request to the end of the second.
    QVERIFY(read());

    const QJsonArray sent = f.service.requests(kFeed);
    QCOMPARE(sent.size(), 2);
    // The new token has to be in three places: the stored preference, the running session and the
    // header of the repeated request.
    const QString renewed = AppSharedPref::getInfo("LoginToken");
    QVERIFY(renewed != f.token);
    QCOMPARE(Session::loginToken, renewed);
    QCOMPARE(sent.at(1).toObject().value("headers").toObject().value("authorization").toString(),
             QStringLiteral("Bearer ") + renewed);
    // One line in all: the refused answer reached no merge, and the change was merged once.
    QCOMPARE(m_dispatched, QStringList{"Client -> checkClientSocket 1 records"});
    QVERIFY(syncTime() > 0);
}

void tst_ChangeFeed::refusalStormIsBounded()
{
    // The last argument keeps the 401 in place for each read, where the other tests refuse a
    // single one.
    QVERIFY(f.service.script("GET", kFeed, 401, R"([{"code":401,"message":"Unauthenticated","data":[]}])", 0, -1));
    AllData::getMultiDevieData();
    // One read and one renewal per 401, until the bound stops the reads again.
    const int bound = 1 + TokenRenewal::kRenewalsPerWindow;
    // Both conditions are needed: the renewal count alone could be reached while the last read is
    // still finishing.
    QVERIFY(QTest::qWaitFor([this, bound] {
        return f.service.requests("/v1/auth/refreshToken").size() == bound && !AllData::catchUpRunning;
    }, Settle::kTimeoutMs));
    QVERIFY(Settle::networkIdle());
    QCOMPARE(reads(), bound);
    QCOMPARE(syncTime(), 0);

    // The flag is clear: a later start reads (and meets the bound at once).
    AllData::getMultiDevieData();
    // The request is awaited first and the flag after it, since a clear flag alone could also mean
    // that the read had not started.
    QVERIFY(QTest::qWaitFor([this, bound] { return reads() == bound + 1; }, Settle::kTimeoutMs));
    QVERIFY(QTest::qWaitFor([] { return !AllData::catchUpRunning; }) && Settle::networkIdle());
    QCOMPARE(reads(), bound + 1);
}

void tst_ChangeFeed::serverErrorIsReported()
{
    QVERIFY(f.service.script("GET", kFeed, 500, R"([{"code":500,"message":"Server Error","data":[]}])"));
    QVERIFY(read());
    // The report is a request of its own, so it is awaited separately from the read.
    QVERIFY(Settle::afterRequests(f.service, "/logs/api-logs", 1));
    const QJsonObject report = f.service.logRecords().at(0).toObject();
    QCOMPARE(report.value("api_endpoint").toString(), QStringLiteral("users/fetchData"));
    QVERIFY(report.value("exception").toString().contains("500"));
    // The request carried the token in its header; the report must not repeat it.
    QVERIFY(!report.value("exception").toString().contains(f.token));
    QCOMPARE(syncTime(), 0);
    QVERIFY(m_dispatched.isEmpty());
}

// The word picks the branch in the test. "code" has no comparison of its own and takes the last
// else.
void tst_ChangeFeed::everyFailedEndClearsTheFlag_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("renewal refused") << "renewal";
    QTest::newRow("no network") << "offline";
    QTest::newRow("not an envelope") << "garbage";
    QTest::newRow("code not a number") << "code";
}

void tst_ChangeFeed::everyFailedEndClearsTheFlag()
{
    QFETCH(QString, end);
    if (end == "renewal") {
        QVERIFY(f.service.script("GET", kFeed, 401, R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
        // The read is refused and so is the renewal, so there is no second request to end the
        // read; the refusal has to.
        QVERIFY(f.service.refuseTokenRenewal());
    } else if (end == "offline") {
        HelperFunctions::setConnectivityOverride(false);
    } else if (end == "garbage") {
        QVERIFY(f.service.script("GET", kFeed, 200, "<html>busy</html>"));
    } else {
        // The HTTP status is 200 here and the list is valid; only the code, a text that is no
        // number, makes the answer a failure.
        QVERIFY(f.service.script("GET", kFeed, 200, envelope("[]", R"("two hundred")")));
    }
    QVERIFY(read());
    // A flag left set would block each later start, as syncSwitchedOffSendsNothing() shows.
    QVERIFY(!AllData::catchUpRunning);
    QCOMPARE(syncTime(), 0);

    // A later read works.
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(f.service.playChange("Stock", QJsonArray{QJsonObject{{"id", 8}}}));
    QVERIFY(read());
    QVERIFY(syncTime() > 0);
    // The list was not cleared in between, so a single line also proves that the failed read
    // dispatched nothing.
    QCOMPARE(m_dispatched, QStringList{"Stock -> socketStockData 1 records"});
}

void tst_ChangeFeed::answerAfterTheReadGaveUpIsDropped()
{
    // Switched before the read starts, so that the read's time limit runs on the test's clock and
    // not on real time.
    AppTimer::setManual(true);
    // The delay holds the answer back until after the clock has been moved.
    QVERIFY(f.service.script("GET", kFeed, 200, envelope(R"([{"Client":[{"id":1}]}])"), 1500));
    AllData::getMultiDevieData();
    QVERIFY(QTest::qWaitFor([this] { return reads() == 1; }, Settle::kTimeoutMs));
    QVERIFY(AllData::catchUpRunning);
    // Exactly the limit set in init(). The flag is checked straight after, with no event loop in
    // between, so the read must give up within this call.
    AppTimer::advance(600 * 1000);
    QVERIFY(!AllData::catchUpRunning);

    // The answer comes late: nothing of it is taken.
    QVERIFY(Settle::networkIdle());
    // A late answer that was taken would leave the line "Client -> checkClientSocket 1 records"
    // here and a sync time above 0.
    QVERIFY(m_dispatched.isEmpty());
    QCOMPARE(syncTime(), 0);
}

QTEST_GUILESS_MAIN(tst_ChangeFeed)
#include "tst_changefeed.moc"
