// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The full re-download against the stand-in: the order of its requests over
// two businesses with several pages, the bodies of its two POSTs, renewals on
// a first and on a next page, the ends of the chain, the wipe of a foreground
// run and each way the finalisation takes.
#include "intakefixture.h"

#include <settle.h>

namespace {

const QString kOtherHost = QStringLiteral("http://other.example:1");

// Lets nested braces read as a list of objects: records({{{"id", 70}}}) is an array holding one
// object with the single key "id".
QJsonArray records(std::initializer_list<QJsonObject> list)
{
    QJsonArray out;
    for (const QJsonObject &o : list)
        out.append(o);
    return out;
}

// Two businesses, pages of two records whose links name another host. The
// parties served are those stored here, so the ledger's bodies stay as they
// are whatever the parties' merge makes of them; `moreParties` adds a second
// page of parties.
QJsonObject accountSeed(const QJsonObject &pageAnswers = {}, bool moreParties = false)
{
    // With two records to a page, the three cash records of business 12 need a second page, while
    // parties 5 and 6 of business 11 fill exactly one. Party 7, added by moreParties, is what
    // brings "clients/11 p2" into being. Changing pageSize or a record count here changes the
    // requests expected in kWalk.
    QJsonObject seed{
        {"pageSize", 2},
        {"nextPageHost", kOtherHost},
        {"businesses", records({{{"id", 11}, {"name", "Al-Noor"}}, {{"id", 12}, {"name", "Qureshi"}}})},
        {"clients", QJsonObject{{"11", moreParties ? records({{{"id", 5}}, {{"id", 6}}, {{"id", 7}}})
                                                   : records({{{"id", 5}}, {{"id", 6}}})},
                                {"12", QJsonArray()}}},
        {"transactions", QJsonObject{{"11", records({{{"id", 901}, {"client_id", "5"}},
                                                     {{"id", 902}, {"client_id", "5"}},
                                                     {{"id", 903}, {"client_id", "6"}},
                                                     {{"id", 904}, {"client_id", "99"}}})}}},
        {"cash", QJsonObject{{"11", QJsonArray()}, {"12", records({{{"id", 1}}, {{"id", 2}}, {{"id", 3}}})}}},
        {"items", QJsonObject{{"11", records({{{"id", 70}}})}}},
        {"stock", QJsonObject{{"11", records({{{"id", 1}, {"inventory_id", 70}},
                                              {{"id", 2}, {"inventory_id", 70}},
                                              {{"id", 3}, {"inventory_id", 70}}})}}},
    };
    // The answers are nested by list, business server id and page number. For example {"invoices":
    // {"12": {"1": {"code": 401}}}} makes the first invoices page of business 12 answer 401.
    if (!pageAnswers.isEmpty())
        seed.insert("pageAnswers", pageAnswers);
    return seed;
}

// The requests of the chain in order, as "<kind>/<business>[ p<page>][ <body>]".
QStringList chainRequests(StandInService &service)
{
    QStringList out;
    for (const QJsonValue &value : service.requests("/v2/")) {
        const QJsonObject request = value.toObject();
        // Empty parts are skipped, so index 0 is "v2", 1 the kind, 2 the call and 3 the business:
        // a path ending in cash-register/getCashRegisterPaginatedByBusinessId/12 becomes
        // "cash-register/12".
        const QStringList path = request.value("path").toString().split('/', Qt::SkipEmptyParts);
        if (path.size() < 2)
            continue;
        QString line = path.at(1);
        // The request for the businesses themselves has no fourth part and stays the bare word
        // "business".
        if (path.size() > 3)
            line += '/' + path.at(3);
        // A first page is asked without a page parameter and so gets no suffix; the second page of
        // the same list gets " p2".
        const QString page = request.value("query").toObject().value("page").toString();
        if (!page.isEmpty())
            line += " p" + page;
        // The body is appended exactly as sent, so the expected lines must match its JSON text to
        // the character, spacing and order of ids included.
        if (request.value("method").toString() == "POST")
            line += ' ' + request.value("body").toString();
        out.append(line);
    }
    return out;
}

// The walk over both businesses when every answer is 200 or 404.
const QStringList kWalk{
    "clients/11", "clients/12",
    R"(transactions/11 [{"client_id":[5,6]}])", R"(transactions/11 p2 [{"client_id":[5,6]}])",
    R"(transactions/12 [{"client_id":[]}])",
    "cash-register/11", "cash-register/12", "cash-register/12 p2",
    "invoices/11", "invoices/12",
    "inventory/11", "inventory/12",
    R"(stock/11 [{"inventory_id":[70]}])", R"(stock/11 p2 [{"inventory_id":[70]}])",
    R"(stock/12 [{"inventory_id":[]}])",
};

// kWalk with `line` asked twice.
QStringList walkAskingTwice(const QString &line)
{
    // The line must be one of kWalk's, because its index is used unchecked. The copy lands beside
    // the first asking, which states that the retry follows directly, with no other request of the
    // chain in between.
    QStringList walk = kWalk;
    walk.insert(walk.indexOf(line), line);
    return walk;
}

} // namespace

// Tests enter the chain at three points: getBusinessClientsByUser for the whole run,
// runFromParties for the walk after the businesses step, and finaliseLogin for the last step
// alone. AllData, Session and AppSharedPref are static state, so each test sets what it depends on
// before it enters.
class tst_Redownload : public QObject
{
    Q_OBJECT

private slots:
    // The fixture starts once for the whole class; the tests then call f.renew themselves, since
    // most need a seed of their own.
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        // Qt Test runs init() and cleanup() around each data row, so the count belongs to one row
        // and not to the whole test function.
        m_addBusinessShown = 0;
        AllData::showAddBusiness = [this] { ++m_addBusinessShown; };
    }
    void cleanup()
    {
        // The callback captures this object, so it is taken off again after each row rather than
        // left in the static member.
        AllData::showAddBusiness = nullptr;
        f.finish();
    }

    void walksEveryKindOverEveryBusiness_data();
    void walksEveryKindOverEveryBusiness();
    void chainEnds_data();
    void chainEnds();
    void businessesStepWipesOnlyInTheForeground_data();
    void businessesStepWipesOnlyInTheForeground();
    void businessesAnswerEndsOrRenews_data();
    void businessesAnswerEndsOrRenews();
    void finalisation_data();
    void finalisation();
    void wholeChainFromTheBusinesses();

private:
    // Two local businesses (server ids 11 and 12) with parties and items, some
    // of them not yet uploaded; the chain's list of them.
    void twoLocalBusinesses()
    {
        // The server ids 11 and 12 match the businesses in accountSeed, while m_first and m_second
        // keep the local row ids. Requests name the server id; Session and the stored preferences
        // name the local one.
        m_first = IntakeFixture::insert("Business", {{"name", "Al-Noor"}, {"serverId", 11}, {"fb_id", "biz-11"}, {"isSynced", 1}});
        m_second = IntakeFixture::insert("Business", {{"name", "Qureshi"}, {"serverId", 12}, {"fb_id", "biz-12"}, {"isSynced", 1}});
        // The third party has no server id. The ledger bodies in kWalk list [5,6], so a party the
        // server does not know must stay out of them.
        for (const QVariant &serverId : {QVariant(5), QVariant(6), QVariant()})
            IntakeFixture::insert("Clients", {{"business_id", m_first}, {"name", "P"}, {"serverId", serverId}, {"isSynced", 1}});
        // The same holds for items: the one without a server id must be missing from the stock
        // body, which is [70].
        for (const QVariant &serverId : {QVariant(70), QVariant()})
            IntakeFixture::insert("Items", {{"bId", m_first}, {"name", "Rice"}, {"serverId", serverId},
                                            {"created_at", "2024-01-01 10:00:00"}, {"updated_at", "2024-01-01 10:00:00"}});
        // Filled by hand because runFromParties skips the businesses step that normally lists
        // them. The list is static, so entries of an earlier row would otherwise be walked as
        // well.
        AllData::businessIdList.clear();
        for (const auto &[id, serverId] : {std::pair(m_first, 11), std::pair(m_second, 12)}) {
            CommonModel business;
            business.id = QString::number(id);
            business.serverId = QString::number(serverId);
            business.fbId = QStringLiteral("biz-%1").arg(serverId);
            AllData::businessIdList.append(business);
        }
    }

    // The chain from its parties step on, as the businesses step hands on.
    bool runFromParties()
    {
        // Index 0 starts the walk at the first listed business. The busy flag has to be set before
        // the call, since waitForEnd would take a false flag for a finished run and return at
        // once.
        AllData::businessIndex = 0;
        AllData::catchUpRunning = true;
        // In the background mode the finalisation keeps a current business that still exists; a
        // foreground run would take the first one instead.
        AllData::redownloadMode = AllData::Mode::Background;
        AllData::getClientPaginatedByBusinessId(); // not awaited
        return waitForEnd();
    }

    static bool waitForEnd()
    {
        return QTest::qWaitFor([] { return !AllData::catchUpRunning; }, Settle::kTimeoutMs)
               && Settle::networkIdle();
    }

    IntakeFixture f;
    qint64 m_first = -1;
    qint64 m_second = -1;
    int m_addBusinessShown = 0;
};

// A page answer without "times" is used up by one request: the repeated page then gets its normal
// answer and the walk goes on to its end. The storm row of chainEnds sets "times" to -1 to keep
// the refusal up.
void tst_Redownload::walksEveryKindOverEveryBusiness_data()
{
    QTest::addColumn<QJsonObject>("pageAnswers");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("renewedLine"); // asked again with the new token

    QTest::newRow("200 and 404 only") << QJsonObject() << kWalk << QString();
    // The same business again after the renewal.
    QTest::newRow("401 on a first page")
        << QJsonObject{{"invoices", QJsonObject{{"12", QJsonObject{{"1", QJsonObject{{"code", 401}}}}}}}}
        << walkAskingTwice("invoices/12") << QString("invoices/12");
    // The same page again, with the same body, not the first page.
    QTest::newRow("401 on a next page")
        << QJsonObject{{"transactions", QJsonObject{{"11", QJsonObject{{"2", QJsonObject{{"code", 401}}}}}}}}
        << walkAskingTwice(R"(transactions/11 p2 [{"client_id":[5,6]}])")
        << QString(R"(transactions/11 p2 [{"client_id":[5,6]}])");
}

void tst_Redownload::walksEveryKindOverEveryBusiness()
{
    QFETCH(QJsonObject, pageAnswers);
    QFETCH(QStringList, requests);
    QFETCH(QString, renewedLine);

    QVERIFY(f.renew(accountSeed(pageAnswers)));
    twoLocalBusinesses();
    // The second business is made current so that the finalisation keeping it can be told from one
    // that falls back to the first.
    Session::businessId = QString::number(m_second);
    QVERIFY(runFromParties());

    // Every page link named another host: each page was asked on the configured base.
    QCOMPARE(chainRequests(f.service), requests);
    // One refused page must cost exactly one renewal, and a walk without a 401 none.
    QCOMPARE(f.service.requests("/v1/auth/refreshToken").size(), renewedLine.isEmpty() ? 0 : 1);
    if (!renewedLine.isEmpty()) {
        const QJsonArray sent = f.service.requests("/v2/");
        // The last match is the repeated request. For "invoices/12" the two askings are at 9 and
        // 10, so 10 is looked up. The index fits the raw log because the comparison above has
        // shown both lists to run in step.
        const int again = int(requests.lastIndexOf(renewedLine));
        const QString renewed = AppSharedPref::getInfo("LoginToken");
        // Without this check the header comparison below could pass with the old token still in
        // use.
        QVERIFY(renewed != f.token);
        QCOMPARE(sent.at(again).toObject().value("headers").toObject().value("authorization").toString(),
                 "Bearer " + renewed);
    }
    // The finalisation ran: the current business of two stays current.
    QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("Qureshi"));
    QCOMPARE(Session::businessId, QString::number(m_second));
    // Neither the 404 answers nor a 401 that a renewal cured may be reported to the server's log.
    QVERIFY(f.service.logRecords().isEmpty());
}

void tst_Redownload::chainEnds_data()
{
    QTest::addColumn<QJsonObject>("pageAnswers");
    QTest::addColumn<bool>("renewalRefused");
    QTest::addColumn<QString>("lastRequest");
    QTest::addColumn<QString>("reported"); // "" none; "page" the page address

    // Builds one scripted page answer, nested as accountSeed expects it: list, business server id,
    // page, then the status code.
    const auto answer = [](const char *list, const char *parent, const char *page, int code) {
        return QJsonObject{{list, QJsonObject{{parent, QJsonObject{{page, QJsonObject{{"code", code}}}}}}}};
    };
    // A failure at the parties ends the chain without a report, on the first page as on the next;
    // the same 500 at the ledger or the items is reported.
    QTest::newRow("parties end silently") << answer("clients", "11", "1", 500) << false << "clients/11" << "";
    QTest::newRow("parties' next page ends silently") << answer("clients", "11", "2", 500) << false << "clients/11 p2" << "";
    // The address reported for the ledger ends in a slash with no business id, unlike those of the
    // items and the cash register.
    QTest::newRow("ledger first page")
        << answer("transactions", "11", "1", 500) << false << R"(transactions/11 [{"client_id":[5,6]}])"
        << "/transactions/getTransactionsPaginatedByClientId/";
    QTest::newRow("ledger next page")
        << answer("transactions", "11", "2", 503) << false << R"(transactions/11 p2 [{"client_id":[5,6]}])" << "page";
    // The seed's list is named "items", but the requests for it go to the path "inventory".
    QTest::newRow("stock items")
        << answer("items", "11", "1", 500) << false << "inventory/11" << "/inventory/getInventoryPaginatedByBusinessId/11";
    // The walk finishes one kind over both businesses before the next kind, so cash-register/11
    // has been answered by then and the chain stops before any invoices.
    QTest::newRow("cash at the second business")
        << answer("cash", "12", "1", 422) << false << "cash-register/12" << "/cash-register/getCashRegisterPaginatedByBusinessId/12";
    // Without a new token the refused page cannot be asked again with success, so it stays the
    // last request. An ended login is not reported as a failed request.
    QTest::newRow("renewal refused") << answer("invoices", "11", "1", 401) << true << "invoices/11" << "";
    // Renewed, refused again: the renewals' bound ends the chain.
    const QJsonObject storm = QJsonObject{{"invoices", QJsonObject{{"11", QJsonObject{{"1", QJsonObject{{"code", 401}, {"times", -1}}}}}}}};
    QTest::newRow("401 storm") << storm << false << "invoices/11" << "";
}

void tst_Redownload::chainEnds()
{
    QFETCH(QJsonObject, pageAnswers);
    QFETCH(bool, renewalRefused);
    QFETCH(QString, lastRequest);
    QFETCH(QString, reported);

    // The second argument adds the third party; without it the row for the parties' next page
    // would have no such page to fail on.
    QVERIFY(f.renew(accountSeed(pageAnswers, true)));
    if (renewalRefused)
        QVERIFY(f.service.refuseTokenRenewal());
    twoLocalBusinesses();
    QVERIFY(runFromParties());
    // The report is a request of its own, so it is waited for before the log records are counted.
    if (!reported.isEmpty())
        QVERIFY(Settle::afterRequests(f.service, "/logs/api-logs", 1));

    // Ended there, the busy flag clear (runFromParties waited for it).
    const QStringList sentLines = chainRequests(f.service);
    // The failing page must be the last line: neither a later page, nor the next business, nor the
    // next kind may be asked after it.
    QCOMPARE(sentLines.constLast(), lastRequest);
    // The page is asked once with the first token and once after each renewal the bound allows, so
    // a bound of n gives n + 1 requests.
    if (QByteArray(QTest::currentDataTag()) == "401 storm")
        QCOMPARE(sentLines.count(lastRequest), 1 + TokenRenewal::kRenewalsPerWindow);
    QVERIFY(!AllData::catchUpRunning);
    QVERIFY(AppSharedPref::getInfo("username").isEmpty()); // no finalisation
    const QJsonArray logs = f.service.logRecords();
    QCOMPARE(logs.size(), reported.isEmpty() ? 0 : 1);
    if (!reported.isEmpty()) {
        const QJsonArray sent = f.service.requests("/v2/");
        const QJsonObject last = sent.last().toObject();
        // The report leaves the query out.
        const QString page = f.service.httpBase() + last.value("path").toString();
        QCOMPARE(logs.at(0).toObject().value("api_endpoint").toString(), reported == "page" ? page : reported);
    }
}

// The wipe needs both a foreground run and no row waiting for upload. A waiting row has no copy on
// the server, so a wipe followed by a download could not bring it back.
void tst_Redownload::businessesStepWipesOnlyInTheForeground_data()
{
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<bool>("rowWaits");
    QTest::addColumn<bool>("wiped");

    QTest::newRow("foreground, nothing waits") << true << false << true;
    QTest::newRow("foreground, a row waits for upload") << true << true << false;
    QTest::newRow("background") << false << false << false;
}

void tst_Redownload::businessesStepWipesOnlyInTheForeground()
{
    QFETCH(bool, foreground);
    QFETCH(bool, rowWaits);
    QFETCH(bool, wiped);

    // The seed serves the business but no parties, so the download cannot refill Clients and the
    // rows counted at the end depend on the wipe alone.
    QVERIFY(f.renew(QJsonObject{{"businesses", records({{{"id", 11}, {"name", "Al-Noor"}}})}}));
    const qint64 business = IntakeFixture::insert("Business", {{"name", "Al-Noor"}, {"serverId", 11}, {"isSynced", 1}});
    IntakeFixture::insert("Clients", {{"business_id", business}, {"name", "A"}, {"serverId", 5}, {"isSynced", 1}});
    if (rowWaits)
        IntakeFixture::insert("Clients", {{"business_id", business}, {"name", "B"}, {"isSynced", 0}});
    // Starts out false because the foreground finalisation sets it, which lets the last check tell
    // which branch ended the run.
    AppSharedPref::savebollInfo("isMigrated", false);

    AllData::getBusinessClientsByUser(foreground ? AllData::Mode::Foreground : AllData::Mode::Background);
    // The flag must be up as soon as the call returns; otherwise waitForEnd would see an idle
    // state before the run had begun.
    QVERIFY(AllData::catchUpRunning);
    QVERIFY(waitForEnd());

    QCOMPARE(f.service.requests("/v2/business/getBusinessClientsByUser").size(), 1);
    QCOMPARE(IntakeFixture::rows("Clients").isEmpty(), wiped);
    // Party A alone gives 1 in the background row. With B waiting, 2 remain: the synced row A is
    // kept too, so the wipe is left out as a whole rather than row by row.
    QCOMPARE(IntakeFixture::rows("Clients").size(), wiped ? 0 : (rowWaits ? 2 : 1));
    // A foreground run that was not renewed ends in the foreground branch.
    QCOMPARE(AppSharedPref::getboll("isMigrated"), foreground);
}

void tst_Redownload::businessesAnswerEndsOrRenews_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("asked");
    QTest::newRow("404 ends") << 404 << 1;
    QTest::newRow("401 renews and asks again") << 401 << 2;
}

void tst_Redownload::businessesAnswerEndsOrRenews()
{
    QFETCH(int, code);
    QFETCH(int, asked);

    // The second asking, after the 401, meets this empty list, so the renewed run reaches its
    // finalisation with no business at all.
    QVERIFY(f.renew(QJsonObject{{"businesses", QJsonArray()}}));
    // The status code and the code inside the body are the same number. The scripted answer serves
    // one request, which is why the 401 row counts exactly two.
    QVERIFY(f.service.script("GET", "/v2/business/getBusinessClientsByUser", code,
                             QStringLiteral(R"([{"code":%1,"message":"No","data":[]}])").arg(code).toUtf8()));
    AllData::getBusinessClientsByUser(AllData::Mode::Foreground);
    QVERIFY(waitForEnd());
    QCOMPARE(f.service.requests("/v2/business/getBusinessClientsByUser").size(), asked);
    QVERIFY(!AllData::catchUpRunning);
    if (code == 401) {
        // The renewal closed the loader: the run ended as a background one,
        // with no business left.
        QCOMPARE(AllData::redownloadMode, AllData::Mode::Background);
        // The prompt to add a business belongs to the background branch; a foreground run without
        // a business shows neither prompt nor message, as a row of finalisation() states.
        QCOMPARE(m_addBusinessShown, 1);
        QVERIFY(f.messages.messages.contains("Business deleted."));
    } else {
        QCOMPARE(m_addBusinessShown, 0);
        QVERIFY(f.messages.messages.isEmpty());
    }
}

// The rows cross the run's mode with the businesses left, the current one, the open pane and the
// blacklist. In chosen, -1 means the stored business is cleared, while -2 means it keeps its old
// values.
void tst_Redownload::finalisation_data()
{
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<QStringList>("businesses"); // names of the live local businesses
    QTest::addColumn<QString>("currency");       // of the first one
    QTest::addColumn<int>("current");            // index, or -1: an id of none of them
    QTest::addColumn<bool>("paneOpen");
    QTest::addColumn<bool>("blacklisted");
    QTest::addColumn<int>("chosen");             // index, -1 none left, -2 nothing changed
    QTest::addColumn<QString>("toast");

    const QStringList two{"Al-Noor", "Qureshi"};
    QTest::newRow("one business") << false << QStringList{"Al-Noor"} << "" << -1 << false << false << 0 << "";
    QTest::newRow("no business left") << false << QStringList() << "" << -1 << false << false << -1 << "Business deleted.";
    QTest::newRow("current among several") << false << two << "" << 1 << false << false << 1 << "";
    QTest::newRow("current gone") << false << two << "" << -1 << false << false << 0 << "";
    // An open detail pane outranks even a current business that is gone: the choice is left alone
    // so that the record on display does not change under the user.
    QTest::newRow("detail pane open") << false << two << "" << -1 << true << false << -2 << "";
    QTest::newRow("no business left, pane open") << false << QStringList() << "" << -1 << true << false << -2 << "";
    // Current is index 1 and chosen is 0, so a foreground run does not keep the current business
    // even though it still exists.
    QTest::newRow("foreground takes the first") << true << two << "Pakistan Rupee-₨" << 1 << false << false << 0 << "";
    QTest::newRow("foreground, other currency") << true << two << "United States Dollar-$" << 1 << false << false << 0 << "";
    // The blacklist stops the choice of a business and shows its message, yet the run still ends:
    // the busy flag clears and isMigrated is set as in the other foreground rows.
    QTest::newRow("foreground, blacklisted") << true << two << "" << 1 << false << true << -2
                                             << "You are not allowed to use Tolvarane.";
    QTest::newRow("foreground, no business") << true << QStringList() << "" << -1 << false << false << -2 << "";
}

void tst_Redownload::finalisation()
{
    QFETCH(bool, foreground);
    QFETCH(QStringList, businesses);
    QFETCH(QString, currency);
    QFETCH(int, current);
    QFETCH(bool, paneOpen);
    QFETCH(bool, blacklisted);
    QFETCH(int, chosen);
    QFETCH(QString, toast);

    QVERIFY(f.renew());
    QList<qint64> ids;
    for (const QString &name : businesses) {
        QVariantMap row{{"name", name}, {"user_id", 77}, {"isDeleted", 0}};
        // Only the first business gets a currency, since that is the one a foreground run takes
        // its symbol from.
        if (ids.isEmpty() && !currency.isEmpty())
            row.insert("currency", currency);
        ids.append(IntakeFixture::insert("Business", row));
    }
    // A deleted business must not count as one left. In the rows with no live business it is the
    // only one in the table and still may not be chosen.
    IntakeFixture::insert("Business", {{"name", "Deleted"}, {"isDeleted", 1}});
    const qint64 uploadedPhoto = IntakeFixture::insert("TransactionImages", {{"trxId", 1}, {"isSynced", 1},
                                                       {"created_at", "t"}, {"updated_at", "t"}});
    const qint64 waitingPhoto = IntakeFixture::insert("TransactionImages", {{"trxId", 1}, {"isSynced", 0},
                                                      {"created_at", "t"}, {"updated_at", "t"}});
    // "999" stands for a current business that is none of the inserted rows.
    const QString before = current >= 0 ? QString::number(ids.at(current)) : QStringLiteral("999");
    Session::businessId = before;
    Session::currentRecord = paneOpen ? QStringLiteral("business") : QString();
    // The old values are markers: they tell "left alone" (still "old") from "cleared" (empty) and
    // from "chosen" (a business name).
    AppSharedPref::saveInfo("username", "old");
    AppSharedPref::saveInfo("business_id", before);
    AppSharedPref::savebollInfo("blacklist", blacklisted);
    AppSharedPref::savebollInfo("isMigrated", false);
    AllData::redownloadMode = foreground ? AllData::Mode::Foreground : AllData::Mode::Background;
    // Set by hand because finaliseLogin is called without the chain before it; the check after the
    // call then proves that this step clears the flag.
    AllData::catchUpRunning = true;

    AllData::finaliseLogin();
    QVERIFY(Settle::networkIdle());

    QVERIFY(!AllData::catchUpRunning);
    // The whole list is compared, so an extra message fails the row just as a missing one does.
    QCOMPARE(f.messages.messages, toast.isEmpty() ? QStringList() : QStringList{toast});
    QCOMPARE(m_addBusinessShown, toast == "Business deleted." ? 1 : 0);
    // Uploaded photo rows go in the background; one waiting for upload stays.
    QCOMPARE(IntakeFixture::row("TransactionImages", uploadedPhoto).isEmpty(), !foreground);
    QVERIFY(!IntakeFixture::row("TransactionImages", waitingPhoto).isEmpty());

    if (chosen == -2) {
        QCOMPARE(AppSharedPref::getInfo("username"), QStringLiteral("old"));
        QCOMPARE(AppSharedPref::getInfo("business_id"), before);
        QCOMPARE(Session::businessId, before);
    } else if (chosen == -1) {
        QCOMPARE(AppSharedPref::getInfo("username"), QString());
        QCOMPARE(AppSharedPref::getInfo("business_id"), QString());
        QCOMPARE(Session::businessId, QString());
    } else {
        QCOMPARE(AppSharedPref::getInfo("username"), businesses.at(chosen));
        QCOMPARE(AppSharedPref::getInfo("business_id"), QString::number(ids.at(chosen)));
        QCOMPARE(Session::businessId, QString::number(ids.at(chosen)));
    }
    QCOMPARE(AppSharedPref::getboll("isMigrated"), foreground);
    if (foreground && chosen >= 0) {
        // Takes the part after the last hyphen: "United States Dollar-$" gives "$", which is
        // stored as it is, while the session gets the prefix derived from it.
        const QString symbol = currency.section('-', -1);
        QCOMPARE(AppSharedPref::getInfo("currency"), symbol);
        QCOMPARE(Session::currencyPrefix, ParentClass::currencyPrefixFor(symbol));
        QCOMPARE(AppSharedPref::getInfo("fb_status"), QStringLiteral("done"));
        QCOMPARE(AppSharedPref::getintInfo("userId"), qint64(77));
        QVERIFY(AppSharedPref::getInfo("lastSyncTime").toLongLong() > 0);
        QVERIFY(AllData::businessIdList.isEmpty());
    }
}

// No local business is inserted first, so both rows and the list for the walk have to come from
// the businesses answer itself.
void tst_Redownload::wholeChainFromTheBusinesses()
{
    QVERIFY(f.renew(accountSeed()));
    AllData::getBusinessClientsByUser();
    QVERIFY(waitForEnd());
    // The businesses merge stored both and listed them for the walk.
    QCOMPARE(AllData::businessIdList.size(), 2);
    for (const qint64 serverId : {11, 12})
        QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Business WHERE serverId = ?"), {serverId}).size(), 1);
    const QStringList sent = chainRequests(f.service);
    QCOMPARE(sent.first(), QStringLiteral("business"));
    QVERIFY(sent.contains("clients/11") && sent.contains("clients/12"));
    // Stock at the second business closes the walk. Its body is empty because the seed serves
    // items for business 11 only.
    QCOMPARE(sent.constLast(), QStringLiteral(R"(stock/12 [{"inventory_id":[]}])"));
}

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_Redownload)
#include "tst_redownload.moc"
