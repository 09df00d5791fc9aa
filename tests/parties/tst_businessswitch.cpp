// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homeclassservice.h>

#include <appsharedpref.h>
#include <booklinks.h>
#include <bookdownloadfixture.h>
#include <businessfixture.h>
#include <helperfunctions.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <s.h>

#include <QJsonDocument>
#include <QtTest>

using namespace BusinessFixture;

namespace {

// The path ends in the business's id on the service, 11 for Shop B, not in its id on the device.
const QString kTrxPath = QStringLiteral("/v2/transactions/getTransactionsPaginatedByClientId/");

QJsonArray entries(int count)
{
    return BookDownloadFixture::records(count, BookDownloadFixture::ledgerEntry);
}

// `count` entries of party 5; every fifth names a cash row or a bill of the
// book (the same row again 500 entries later); every 200th entry is deleted.
QJsonArray linkedEntries(int count)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        QString ref;
        // The tens digit and above pick the row, modulo 50: entry 30 names cash row c3 and so does
        // entry 530 (53 % 50 = 3), while entries 75 and 575 both name bill v7. The other entries
        // leave ref empty.
        if (i % 10 == 0)
            ref = QStringLiteral("b-Shop B/CashRegister/c%1").arg(i / 10 % 50);
        else if (i % 10 == 5)
            ref = QStringLiteral("b-Shop B/Invoice/v%1").arg(i / 10 % 50);
        // Entry 1 gets id 5001, key "k1" and offline id "1700000000001", the counter being padded
        // to nine digits. The deleted ones are 200, 400 and so on; entry 200 names c20 and entry
        // 1000 names c0, which linksRepairedInPieces() relies on.
        out.append(QJsonObject{{QStringLiteral("id"), 5000 + i},
                               {QStringLiteral("client_id"), QStringLiteral("5")},
                               {QStringLiteral("amount"), QString::number(10 * i)},
                               {QStringLiteral("subamount"), QStringLiteral("0")},
                               {QStringLiteral("notes"), QStringLiteral("Rice")},
                               {QStringLiteral("ref"), ref},
                               {QStringLiteral("date"), QStringLiteral("2024-02-03 10:00:00")},
                               {QStringLiteral("fb_key"), QStringLiteral("k%1").arg(i)},
                               {QStringLiteral("offline_id"), QStringLiteral("1700%1").arg(i, 9, 10, QLatin1Char('0'))},
                               {QStringLiteral("is_deleted"), i % 200 == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    }
    return out;
}

// fb id -> local_path of the book's cash rows and bills.
QMap<QString, QString> bookLinks(const QString &businessId)
{
    QMap<QString, QString> links;
    // The two tables name their columns differently, hence the aliases and the business id bound
    // twice. The fb ids contain the table's name, so cash rows and bills cannot overwrite each
    // other in the one map.
    for (const QVariantMap &row : SqlExec::maps(
             QStringLiteral("SELECT fb_id AS path, local_path FROM CashRegister WHERE businessId = ? "
                            "UNION ALL SELECT fbId AS path, local_path FROM Invoice WHERE bId = ?"),
             {businessId, businessId}))
        links.insert(SqlExec::text(row, QStringLiteral("path")), SqlExec::text(row, QStringLiteral("local_path")));
    return links;
}

} // namespace

class tst_BusinessSwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void threePagesStoredThenSwitch();
    void pageAnswers_data();
    void pageAnswers();
    void offlineOpensTheSheet();
    void linksRepairedInPieces_data();
    void linksRepairedInPieces();
    void aRepairPieceReadsItsOwnEntries();

private:
    void seed(const QJsonObject &extra = {});
    // Tells by the session alone whether the switch took place; init() starts the session on Shop
    // A.
    bool switched() const { return Session::businessId == m_b; }
    QJsonArray trxRequests() { return m_standIn.requests(kTrxPath); }

    TestEnv m_env;
    StandInService m_standIn;
    Presenter m_presenter;
    std::unique_ptr<HomeClassService> m_svc;
    // Device ids of Shop A, Shop B and the party Ahmed, whose stored entries the tests count.
    QString m_a, m_b, m_party;
    // One element for each sheet the service object asks for. An element without a value is a
    // request that carried no tag, which is how an error differs from being offline, where the tag
    // is "Business".
    QList<std::optional<QString>> m_sheets;
};

void tst_BusinessSwitch::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_BusinessSwitch::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_BusinessSwitch::init()
{
    // Qt Test runs init() before each data row too, so the rows of pageAnswers() all start from a
    // new environment and do not see one another's entries.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The renewal counts are kept outside the service object, so a new one does not clear them.
    // The rows answering 401 need to start without a renewal from an earlier row.
    TokenRenewal::resetRenewalCounts();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    Session::loginToken = QStringLiteral("tok");
    Session::isMigrated = true;
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    m_presenter.progressTexts.clear();
    m_sheets.clear();
    m_a = localBusiness(QStringLiteral("Shop A"));
    m_b = downloadedBusiness(QStringLiteral("Shop B"), QStringLiteral("11"));
    // These three parties decide the body of the page requests: Ahmed and Bilal give the ids 5 and
    // 8, and New has no service id to send. Only Ahmed's device id is kept, as the entries belong
    // to him.
    m_party = party(m_b, QStringLiteral("Ahmed"), 0, QStringLiteral("5"));
    party(m_b, QStringLiteral("Bilal"), 1, QStringLiteral("8"), true); // deleted parties go too
    party(m_b, QStringLiteral("New"), 0);                              // not on the service yet
    Session::businessId = m_a;
    m_svc = std::make_unique<HomeClassService>();
    // The service object is also the context of the connection, so the connection ends with it in
    // cleanup(). The sheet's first argument is dropped, as only the tag is compared.
    connect(m_svc.get(), &HomeClassService::networkSheetRequested, m_svc.get(),
            [this](QObject *, std::optional<QString> tag) { m_sheets.append(tag); });
}

void tst_BusinessSwitch::cleanup()
{
    // Destroyed before the presenter is taken away, so it does not outlive what it reports to.
    m_svc.reset();
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_BusinessSwitch::seed(const QJsonObject &extra)
{
    // Five entries at two to a page make three pages, of 2, 2 and 1 entries. The first page thus
    // leaves two stored entries, the count expected where a download breaks off at page 2.
    QJsonObject account{{QStringLiteral("phone"), QStringLiteral("923001234567")},
                        {QStringLiteral("userId"), 77},
                        {QStringLiteral("pageSize"), 2},
                        {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}},
                        {QStringLiteral("transactions"),
                         QJsonObject{{QStringLiteral("11"), entries(5)}}}};
    // A key in extra replaces the account's whole value for it, without merging. An empty
    // "transactions" object therefore removes the five entries of business 11.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        account.insert(it.key(), it.value());
    QVERIFY(m_standIn.seedAccount(account));
}

void tst_BusinessSwitch::threePagesStoredThenSwitch()
{
    seed();
    // Fills the list, so that the test selects the same model a user would click. Shop A is
    // current and not listed, which makes Shop B the first entry.
    m_svc->business_getData();
    CommonModel shopB = m_svc->business.businessList.first();
    QCOMPARE(shopB.id, m_b);
    m_svc->businessSelect(shopB);
    // The flag is already set when businessSelect() returns, and that is what makes the second
    // click below have no effect.
    QVERIFY(m_svc->business.downloading);
    // A click meanwhile is ignored: the download keeps its business.
    CommonModel other;
    other.id = QStringLiteral("999");
    m_svc->businessSelect(other);
    QCOMPARE(m_svc->business.selectedBusiness.id, m_b);
    QVERIFY(!switched());

    // The switch comes only after the last page, so waiting for it also waits for the whole
    // download.
    QVERIFY(Settle::on(m_svc.get(), &HomeClassService::changed, [this] { return switched(); }));
    // One progress text for the whole download, not one for each page.
    QCOMPARE(m_presenter.progressTexts, QStringList{QStringLiteral("Please Wait!")});
    const QJsonArray requests = trxRequests();
    QCOMPARE(requests.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject request = requests.at(i).toObject();
        QCOMPARE(request.value(QStringLiteral("path")).toString(), kTrxPath + QStringLiteral("11"));
        // Each page request repeats the full list of party ids, with the deleted party's 8 among
        // them.
        QCOMPARE(request.value(QStringLiteral("body")).toString(), QStringLiteral(R"([{"client_id":[5,8]}])"));
        QCOMPARE(request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("authorization")).toString(),
                 QStringLiteral("Bearer tok"));
    }
    // Pages after the first are asked for by number in the query. The first request carries no
    // page number, as the lists in pageAnswers_data() show.
    QCOMPARE(requests.at(2).toObject().value(QStringLiteral("query")).toObject().value(QStringLiteral("page")).toString(),
             QStringLiteral("3"));
    const QList<QVariantMap> stored = SQLHelper::getCustomerReportDataBG(m_party);
    QCOMPARE(stored.size(), 5);
    QCOMPARE(stored.first().value(QStringLiteral("notes")).toString(), QStringLiteral("Rice_bill_12"));
    // The stored fb_id is a path made of the business, the party and the entry's own key, here k1.
    // The repaired links of cash rows and bills point to paths of this form.
    QCOMPARE(stored.first().value(QStringLiteral("fb_id")).toString(),
             QStringLiteral("b-Shop B/Clients/p-Ahmed/Transactions/k1"));
    QVERIFY(SQLHelper::getDataDownloadStatus(QStringLiteral("trxDone"), m_b));
    QVERIFY(!m_svc->business.downloading);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("$"));
    QVERIFY(!m_svc->flags.businessListVisible);
}

// Each row scripts one course of the download and gives the pages asked, the entries kept and the
// signs of failure. "switches" also stands for the business being marked as downloaded, because
// the two are expected to go together.
void tst_BusinessSwitch::pageAnswers_data()
{
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<bool>("refuseRenewal");
    QTest::addColumn<QStringList>("pages"); // the page numbers asked, in order
    QTest::addColumn<bool>("switches");
    QTest::addColumn<int>("storedEntries");
    QTest::addColumn<bool>("errorSheet");
    QTest::addColumn<bool>("logged");

    // Makes one page of business 11 answer with an error code a given number of times, after which
    // it is served normally. With 401 once on page 2, the repeat of page 2 succeeds; with 401
    // twice, the repeat fails as well.
    const auto answer = [](const QString &page, int code, int times = 1) {
        return QJsonObject{{QStringLiteral("pageAnswers"),
                            QJsonObject{{QStringLiteral("transactions"),
                                         QJsonObject{{QStringLiteral("11"),
                                                      QJsonObject{{page, QJsonObject{{QStringLiteral("code"), code},
                                                                                     {QStringLiteral("times"), times}}}}}}}}}};
    };
    // The repeated "2" is the same page asked again after the token renewal. All five entries are
    // stored once, so the repeat neither skips nor doubles a page.
    QTest::newRow("401 on page 2 repeats page 2")
        << answer(QStringLiteral("2"), 401) << false
        << QStringList{QString(), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}
        << true << 5 << false << false;
    // One renewal is tried for the page, and a second 401 ends the download. Page 1's two entries
    // stay stored, but there is no switch, sheet or log.
    QTest::newRow("401 again after a renewal ends it")
        << answer(QStringLiteral("2"), 401, 2) << false
        << QStringList{QString(), QStringLiteral("2"), QStringLiteral("2")} << false << 2
        << false << false;
    // Without transactions for business 11 the first answer is 404, which counts as an empty
    // ledger: nothing is stored, and the business is still marked downloaded and opened.
    QTest::newRow("first answer 404 ends and switches")
        << QJsonObject{{QStringLiteral("transactions"), QJsonObject{}}} << false
        << QStringList{QString()} << true << 0 << false << false;
    // Unlike a 401, a 500 is not asked again. It opens the sheet and is the one case here that is
    // reported to the log.
    QTest::newRow("error answer is logged")
        << answer(QStringLiteral("2"), 500) << false
        << QStringList{QString(), QStringLiteral("2")} << false << 2 << true << true;
    // The page key is "1" although the first request names no page. As the renewal is refused,
    // that request is not repeated.
    QTest::newRow("refused renewal stops silently")
        << answer(QStringLiteral("1"), 401) << true << QStringList{QString()} << false << 0 << false
        << false;
    // The links to the next page name another host here. Only the page number is taken from them,
    // and the requests keep going to the configured base.
    QTest::newRow("foreign page host stays on the base")
        << QJsonObject{{QStringLiteral("nextPageHost"), QStringLiteral("http://other.example:1")}}
        << false << QStringList{QString(), QStringLiteral("2"), QStringLiteral("3")} << true << 5
        << false << false;
    // Page 2 names itself as the next page, which would otherwise repeat without end. The download
    // stops there, and page 2's own entries are not stored: two remain, not four.
    QTest::newRow("a page linking back ends it")
        << QJsonObject{{QStringLiteral("pageLinks"), QJsonObject{{QStringLiteral("2"), 2}}}} << false
        << QStringList{QString(), QStringLiteral("2")} << false << 2 << true << false;
}

void tst_BusinessSwitch::pageAnswers()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, refuseRenewal);
    QFETCH(QStringList, pages);
    QFETCH(bool, switches);
    QFETCH(int, storedEntries);
    QFETCH(bool, errorSheet);
    QFETCH(bool, logged);
    seed(extra);
    if (refuseRenewal)
        QVERIFY(m_standIn.refuseTokenRenewal());
    CommonModel shopB;
    // Built by hand instead of taken from the list, with just the fields the switch needs here.
    shopB.id = m_b;
    shopB.name = QStringLiteral("Shop B");
    shopB.currency = QStringLiteral("United States Dollar-$");
    m_svc->businessSelect(shopB);
    // The end of the download is awaited, not the switch, because several rows end without one.
    QVERIFY(Settle::on(m_svc.get(), &HomeClassService::changed,
                       [this] { return !m_svc->business.downloading; }));
    if (logged)
        QVERIFY(Settle::afterRequests(m_standIn, QStringLiteral("/logs/api-logs"), 1));
    QVERIFY(Settle::networkIdle());
    // The session may change a little after the download ends, hence the polling. For rows without
    // a switch this passes at once, which is why the network has to be idle first.
    QTRY_COMPARE(switched(), switches);

    QStringList asked;
    for (const QJsonValue &request : trxRequests()) {
        const QJsonObject r = request.toObject();
        QVERIFY2(!r.value(QStringLiteral("headers")).toObject().value(QStringLiteral("host")).toString().contains(
                     QStringLiteral("other.example")),
                 "a page went to the host the service named");
        // A request without a page number adds an empty string, the QString() that starts each
        // expected list.
        asked << r.value(QStringLiteral("query")).toObject().value(QStringLiteral("page")).toString();
    }
    QCOMPARE(asked, pages);
    // Entries of pages that arrived before a failure are kept, so the count can be above zero
    // without a switch.
    QCOMPARE(SQLHelper::getCustomerReportDataBG(m_party).size(), storedEntries);
    // Only the end of a whole download marks the business downloaded.
    QCOMPARE(SQLHelper::getDataDownloadStatus(QStringLiteral("trxDone"), m_b), switches);
    QCOMPARE(m_sheets.size(), errorSheet ? 1 : 0);
    if (errorSheet)
        QVERIFY(!m_sheets.first().has_value());
    const QJsonArray logs = m_standIn.logRecords();
    QCOMPARE(logs.isEmpty(), !logged);
    if (logged) {
        const QJsonObject record = logs.first().toObject();
        QVERIFY(record.value(QStringLiteral("api_endpoint")).toString().contains(kTrxPath + QStringLiteral("11")));
        QVERIFY(record.value(QStringLiteral("exception")).toString().contains(QStringLiteral("500")));
    }
    // That message is kept for an answer that cannot be read at all, as in offlineOpensTheSheet();
    // error codes do not show it.
    QVERIFY(!m_presenter.messages.contains(QStringLiteral("Something went wrong!")));
}

// Without a connection the click sends nothing: it asks for the sheet tagged "Business" and leaves
// Shop A current and no download running.
void tst_BusinessSwitch::offlineOpensTheSheet()
{
    seed();
    HelperFunctions::setConnectivityOverride(false);
    CommonModel shopB;
    shopB.id = m_b;
    shopB.name = QStringLiteral("Shop B");
    m_svc->businessSelect(shopB);
    QTRY_COMPARE(m_sheets.size(), 1);
    QCOMPARE(m_sheets.first(), std::optional<QString>(QStringLiteral("Business")));
    QVERIFY(trxRequests().isEmpty());
    QCOMPARE(Session::businessId, m_a);
    QVERIFY(!m_svc->business.downloading);

    // Back online, a click downloads; a request that fails outright tells the user.
    HelperFunctions::setConnectivityOverride(true);
    // Status 200 with a body that is not JSON, so the failure lies in reading the answer and not
    // in its code.
    QVERIFY(m_standIn.script(QStringLiteral("POST"), kTrxPath + QStringLiteral("11"), 200, "not json"));
    m_svc->businessSelect(shopB);
    QVERIFY(Settle::on(m_svc.get(), &HomeClassService::changed,
                       [this] { return !m_svc->business.downloading; }));
    QVERIFY(m_presenter.messages.contains(QStringLiteral("Something went wrong!")));
    // The sheet from the offline click and one more for the failed download.
    QCOMPARE(m_sheets.size(), 2);
    QVERIFY(!switched());
}

void tst_BusinessSwitch::linksRepairedInPieces_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one piece") << 300;
    // More entries than one piece of the repair walks: a row named in one
    // piece is named again in a later one.
    QTest::newRow("several pieces") << 1000;
}

void tst_BusinessSwitch::linksRepairedInPieces()
{
    QFETCH(int, count);
    // The columns the start-up upgrade adds, which the cash and bill rows need.
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    // At 250 entries to a page, 300 entries take two pages and 1000 take four.
    seed(QJsonObject{{QStringLiteral("pageSize"), 250},
                     {QStringLiteral("transactions"), QJsonObject{{QStringLiteral("11"), linkedEntries(count)}}}});
    const QString prefix = QStringLiteral("b-Shop B/");
    // Fifty cash rows, c0 to c49, and fifty bills, v0 to v49, are what the entries can name. They
    // start with "keep" as their link, so a row that the repair leaves alone can be recognised.
    for (int n = 0; n < 50; ++n) {
        QVERIFY(SQLHelper::insertCashEntriesFromAPI(m_b.toLongLong(), kCreated, n, 0, QStringLiteral("Cash"),
                                                    prefix + QStringLiteral("CashRegister/c%1").arg(n), kCreated,
                                                    kCreated, QStringLiteral("keep"), false, QString(),
                                                    QStringLiteral("c%1").arg(n), 0)
                > 0);
        QVERIFY(SQLHelper::insertInvoiceFromAPI(m_b.toLongLong(), n, QStringLiteral("Bill"), kCreated,
                                                prefix + QStringLiteral("Invoice/v%1").arg(n), kCreated, kCreated,
                                                QStringLiteral("keep"), QString(), false, QString(),
                                                QStringLiteral("v%1").arg(n), 0, n + 1)
                > 0);
    }
    CommonModel shopB;
    shopB.id = m_b;
    shopB.name = QStringLiteral("Shop B");
    shopB.currency = QStringLiteral("United States Dollar-$");
    m_svc->businessSelect(shopB);
    QVERIFY(Settle::on(m_svc.get(), &HomeClassService::changed, [this] { return switched(); }));
    // 300 entries leave 299, since only entry 200 is deleted; 1000 leave 995.
    QCOMPARE(SQLHelper::getCustomerReportDataBG(m_party).size(), count - count / 200); // less the deleted
    const QMap<QString, QString> repaired = bookLinks(m_b);

    // A row named twice keeps the later entry; a deleted entry names nothing.
    const bool several = count > 500;
    const QString entryPath = prefix + QStringLiteral("Clients/p-Ahmed/Transactions/k%1");
    const QString keep = QStringLiteral("keep");
    QCOMPARE(repaired.value(prefix + QStringLiteral("CashRegister/c3")), entryPath.arg(several ? 530 : 30));
    QCOMPARE(repaired.value(prefix + QStringLiteral("Invoice/v7")), entryPath.arg(several ? 575 : 75));
    // c20 is named by the deleted entry 200 and by entry 700, so with 300 entries it keeps its old
    // link. c0 is named by entry 500 and the deleted entry 1000, so 500 stands although it is the
    // earlier one. v45 is named by 455 and 955, both beyond the first 300.
    QCOMPARE(repaired.value(prefix + QStringLiteral("CashRegister/c20")), several ? entryPath.arg(700) : keep);
    QCOMPARE(repaired.value(prefix + QStringLiteral("CashRegister/c0")), several ? entryPath.arg(500) : keep);
    QCOMPARE(repaired.value(prefix + QStringLiteral("Invoice/v45")), several ? entryPath.arg(955) : keep);

    // The pieces store what one pass over the same entries does.
    QVERIFY(SqlExec::change(QStringLiteral("UPDATE CashRegister SET local_path = 'keep' WHERE businessId = ?"),
                            {m_b}) > 0);
    QVERIFY(SqlExec::change(QStringLiteral("UPDATE Invoice SET local_path = 'keep' WHERE bId = ?"), {m_b}) > 0);
    // With the links back at "keep", the repair runs again over the whole business in one call.
    // Without that reset the comparison would pass even if this call wrote nothing.
    SQLHelper::repairBookLinks(m_b);
    QCOMPARE(bookLinks(m_b), repaired);
}

// A piece reads the few hundred entries of its id range, whatever the size of
// the business's ledger: the plan walks the entries by id, not the business's
// parties and all their entries.
void tst_BusinessSwitch::aRepairPieceReadsItsOwnEntries()
{
    // EXPLAIN QUERY PLAN makes SQLite describe how it would run the statement without running it,
    // so the test needs no ledger entries and no download.
    QSqlQuery plan(SQLHelper::db());
    QVERIFY(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + BookLinks::pieceSql(true)));
    // The bounds of the id range come first and the business last, in the order of the statement's
    // placeholders.
    for (const QVariant &value : QVariantList{0, 400, m_b})
        plan.addBindValue(value);
    QVERIFY(plan.exec());
    QStringList steps;
    // Column 3 holds the readable description of a step.
    while (plan.next())
        steps.append(plan.value(3).toString());
    const QString shown = steps.join(QStringLiteral(" | "));
    // The text is SQLite's own wording, and t is the alias the statement gives the entries, so
    // renaming the alias means changing both checks. Reaching t by rowid range keeps the work
    // bound to the piece; an index search on t would mean that the entries are found through their
    // parties.
    QVERIFY2(steps.contains(QStringLiteral("SEARCH t USING INTEGER PRIMARY KEY (rowid>? AND rowid<?)")),
             qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("SEARCH t USING INDEX")), qPrintable(shown));
}

QTEST_MAIN(tst_BusinessSwitch)
#include "tst_businessswitch.moc"
