// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The page walker against the stand-in: next-page links are moved onto the
// configured base, so the bearer token never follows a host the service
// names, and a link back to a page of the same walk ends the walk.
#include <appsharedpref.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <pagewalker.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString kClients = QStringLiteral("/clients/getClientPaginatedByBusinessId/11");
const QString kLedger = QStringLiteral("/transactions/getTransactionsPaginatedByClientId/11");
// The body goes out with every page of a posted walk, the further ones included.
const QJsonArray kLedgerBody{QJsonObject{{"client_id", QJsonArray{5}}}};

} // namespace

class tst_PageWalker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void movesOntoBase_data();
    void movesOntoBase();
    void walkEndsOnALinkBack_data();
    void walkEndsOnALinkBack();
    void samePageAgainAndNewWalkAreNoRepeat();
    void endlessChainEndsPastItsBound_data();
    void endlessChainEndsPastItsBound();
    void announcedPages_data();
    void announcedPages();

private:
    void seed(const QJsonObject &pageLinks);
    // Follows the walk from its first page as a download step does; answers
    // the queries asked ("" for the first page) and leaves the last page.
    QStringList walk(PageWalker &walker, const QString &method, DownloadPage &last);
    DownloadPage ask(PageWalker &walker, const QString &method, PageWalker::Page page,
                     const QString &address);

    TestEnv m_env;
    StandInService m_service;
};

void tst_PageWalker::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_PageWalker::init()
{
    m_env.renew();
    Session::reset();
    HelperFunctions::setConnectivityOverride(true);
    // walk() and the endless chain count all requests under /v2, so those of an earlier row must
    // be gone before the next one starts.
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
}

void tst_PageWalker::cleanup()
{
    // The override would outlast the test. Qt Test runs cleanup() after a failed test as well, so
    // it is taken back in either case.
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_PageWalker::seed(const QJsonObject &pageLinks)
{
    // Four records a page each, for the parties and the ledger entries.
    QJsonArray records;
    // With a pageSize of 1 the four records make four pages, the number the tests below expect. An
    // entry in `pageLinks` replaces the next link of the page it is keyed by.
    for (int id = 1; id <= 4; ++id)
        records.append(QJsonObject{{"id", id}, {"client_id", "5"}});
    QString token;
    QVERIFY(m_service.seedAccount(QJsonObject{{"phone", "923001234567"},
                                              {"userId", 77},
                                              {"pageSize", 1},
                                              {"pageLinks", pageLinks},
                                              {"clients", QJsonObject{{"11", records}}},
                                              {"transactions", QJsonObject{{"11", records}}}},
                                  &token));
    // ask() passes no token to the walker; the account's token is put in the preferences instead.
    AppSharedPref::saveInfo("LoginToken", token);
}

DownloadPage tst_PageWalker::ask(PageWalker &walker, const QString &method, PageWalker::Page page,
                                 const QString &address)
{
    // waitFor() runs the event loop until the task has finished, so the tests can read as plain
    // sequences. Any method other than "POST" is sent as a GET.
    if (method == QLatin1String("POST"))
        return QCoro::waitFor(walker.post(page, address, kLedgerBody));
    return QCoro::waitFor(walker.get(page, address));
}

QStringList tst_PageWalker::walk(PageWalker &walker, const QString &method, DownloadPage &last)
{
    // First opens a new walk in the walker, while Further continues the one under way. The tests
    // on repeats rest on this difference.
    last = ask(walker, method, PageWalker::First,
               HostSettings::restV2() + (method == QLatin1String("POST") ? kLedger : kClients));
    // Bounded, so a walk that does not end fails instead of hanging.
    for (int pages = 1; last.ok && !last.nextPage.isEmpty() && pages < 20; ++pages)
        last = ask(walker, method, PageWalker::Further, last.nextPage);
    QStringList queries;
    for (const QJsonValue &request : m_service.requests("/v2"))
        queries.append(request.toObject().value("query").toObject().value("page").toString());
    return queries;
}

void tst_PageWalker::movesOntoBase_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected"); // "" = refused

    const QString base = QStringLiteral("http://127.0.0.1:8720/v2");
    QTest::newRow("own host") << "http://127.0.0.1:8720/v2/clients/get/5?page=2" << base
                              << "http://127.0.0.1:8720/v2/clients/get/5?page=2";
    QTest::newRow("other host, same path") << "https://evil.example:9/v2/clients/get/5?page=3" << base
                                           << "http://127.0.0.1:8720/v2/clients/get/5?page=3";
    QTest::newRow("credentials in the link dropped")
        << "https://user:pw@evil.example/v2/a?page=2" << base << "http://127.0.0.1:8720/v2/a?page=2";
    // The slash that ends the base must not be doubled in front of the rest of the path.
    QTest::newRow("base with trailing slash") << "https://x/v2/a?page=2"
                                              << "http://127.0.0.1:8720/v2/"
                                              << "http://127.0.0.1:8720/v2/a?page=2";
    // The query has to stay encoded: with %26 decoded, "a b&c" would fall apart into two
    // parameters.
    QTest::newRow("encoded query kept") << "https://x/v2/a?page=2&q=a%20b%26c" << base
                                        << "http://127.0.0.1:8720/v2/a?page=2&q=a%20b%26c";
    // A link without scheme and host gets both from the base.
    QTest::newRow("relative link") << "/v2/a?page=4" << base << "http://127.0.0.1:8720/v2/a?page=4";
    QTest::newRow("fragment dropped") << "https://x/v2/a?page=2#top" << base
                                      << "http://127.0.0.1:8720/v2/a?page=2";
    QTest::newRow("path outside the base") << "https://x/v1/users/all" << base << "";
    // "/v2admin" begins with the text "/v2", so the comparison has to end at a path segment and
    // not just match the first characters.
    QTest::newRow("path sharing a prefix only") << "https://x/v2admin/a" << base << "";
    // With the dots resolved this path is /v1/users, which lies outside /v2 although the text
    // starts with it.
    QTest::newRow("climbing out") << "https://x/v2/../v1/users" << base << "";
    QTest::newRow("empty") << "" << base << "";
    // A base without a path has nothing the link could fall outside of, so the whole path is kept.
    QTest::newRow("root base takes any path") << "https://x/a/b?page=2" << "http://127.0.0.1:8720"
                                              << "http://127.0.0.1:8720/a/b?page=2";
}

void tst_PageWalker::movesOntoBase()
{
    QFETCH(QString, next);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const std::optional<QString> moved = PageWalker::pageOnBase(next, base);
    if (expected.isEmpty()) {
        // A refusal is an empty optional, not an empty string. If an address comes back after all,
        // the failure message shows it.
        QVERIFY2(!moved, qPrintable(moved.value_or(QString())));
        return;
    }
    QVERIFY(moved);
    QCOMPARE(*moved, expected);
}

void tst_PageWalker::walkEndsOnALinkBack_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonObject>("pageLinks"); // page: the page its next link names
    QTest::addColumn<QStringList>("asked");     // "" is the first page, asked without a number
    QTest::addColumn<bool>("repeated");

    // Page 4 has no next link, so the walk ends well after four requests.
    QTest::newRow("every page names the next") << "GET" << QJsonObject{}
                                               << QStringList{"", "2", "3", "4"} << false;
    // Page 2 is asked once. Its answer links to page 2 again and is turned into a failure, so no
    // third request goes out.
    QTest::newRow("a page names itself") << "GET" << QJsonObject{{"2", 2}}
                                         << QStringList{"", "2"} << true;
    QTest::newRow("a page names an earlier one") << "GET" << QJsonObject{{"3", 2}}
                                                 << QStringList{"", "2", "3"} << true;
    // "?page=1" is another address for the first page: asked once, then it repeats.
    QTest::newRow("the first page names itself") << "GET" << QJsonObject{{"1", 1}}
                                                 << QStringList{"", "1"} << true;
    // Page 4 leads to "?page=1", an address not asked so far, so it is fetched. That page links to
    // page 2, which was fetched before, and the walk ends there.
    QTest::newRow("the last page names the first") << "GET" << QJsonObject{{"4", 1}}
                                                   << QStringList{"", "2", "3", "4", "1"} << true;
    QTest::newRow("posted walk, a page names itself") << "POST" << QJsonObject{{"3", 3}}
                                                      << QStringList{"", "2", "3"} << true;
}

void tst_PageWalker::walkEndsOnALinkBack()
{
    QFETCH(QString, method);
    QFETCH(QJsonObject, pageLinks);
    QFETCH(QStringList, asked);
    QFETCH(bool, repeated);
    seed(pageLinks);
    // Has to be set before the walk. It also demands the warning: Qt Test fails the row if the
    // message never comes.
    if (repeated)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("links back to a page already fetched"));

    PageWalker walker;
    DownloadPage last;
    // walk() fills `last`, so this line has to run before the checks on it.
    QCOMPARE(walk(walker, method, last), asked);
    QCOMPARE(last.ok, !repeated);
    if (repeated) {
        // Unreadable, as a page the steps cannot follow.
        QVERIFY(!last.error.isEmpty());
    } else {
        QCOMPARE(last.code, 200);
        QCOMPARE(last.nextPage, QString());
    }
}

// Only a link back counts as a repeat, not asking for the same page again. Page 2 is asked twice
// and may still lead on to page 3; then a new First forgets the walk, so page 2 may follow once
// more.
void tst_PageWalker::samePageAgainAndNewWalkAreNoRepeat()
{
    seed({});
    PageWalker walker;
    const QString first = HostSettings::restV2() + kClients;
    const DownloadPage one = ask(walker, "GET", PageWalker::First, first);
    QVERIFY(one.ok);
    // The page a renewal asks again, and its link to the page after.
    QVERIFY(ask(walker, "GET", PageWalker::Further, one.nextPage).ok);
    const DownloadPage again = ask(walker, "GET", PageWalker::Further, one.nextPage);
    QVERIFY(again.ok);
    QVERIFY(ask(walker, "GET", PageWalker::Further, again.nextPage).ok);
    // The same parent walked afresh.
    const DownloadPage fresh = ask(walker, "GET", PageWalker::First, first);
    QVERIFY(fresh.ok);
    QVERIFY(ask(walker, "GET", PageWalker::Further, fresh.nextPage).ok);
}

void tst_PageWalker::endlessChainEndsPastItsBound_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("GET") << "GET";
    QTest::newRow("POST") << "POST";
}

// Every page names a new one for ever: the walk follows twice the four pages
// the first page announced, and a hundred more, then ends with a log line.
void tst_PageWalker::endlessChainEndsPastItsBound()
{
    QFETCH(QString, method);
    QJsonObject links;
    // Page 4 would be the last one; these links carry the chain on to page 400, far enough past
    // the bound that only the bound can end it at 108.
    for (int page = 4; page < 400; ++page)
        links.insert(QString::number(page), page + 1);
    seed(links);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("links on after 108 pages, past the 108"));
    PageWalker walker;
    DownloadPage last = ask(walker, method, PageWalker::First,
                            HostSettings::restV2() + (method == QLatin1String("POST") ? kLedger : kClients));
    QCOMPARE(last.announcedPages, 4);
    int pages = 1;
    // The limit of 1000 only keeps the loop finite; the walker has to stop long before it.
    for (; last.ok && !last.nextPage.isEmpty() && pages < 1000; ++pages)
        last = ask(walker, method, PageWalker::Further, last.nextPage);
    QVERIFY(!last.ok);
    QCOMPARE(last.error, QStringLiteral("the page chain runs past its bound"));
    // The first page plus 107 further ones. The 108th is still fetched, but it fails because it
    // links on, so the pages counted and the requests received agree.
    QCOMPARE(pages, 108);
    QCOMPARE(m_service.requests("/v2").size(), 108);
    QCOMPARE(PageWalker::pageBound(4), 108);
}

void tst_PageWalker::announcedPages_data()
{
    QTest::addColumn<QJsonValue>("total");
    QTest::addColumn<QJsonValue>("perPage");
    QTest::addColumn<qint64>("pages");
    QTest::addColumn<qint64>("bound");
    // 101 records at 50 a page round up to 3 pages, and the bound is 2 * 3 + 100 = 106.
    QTest::newRow("101 at 50") << QJsonValue(101) << QJsonValue(50) << qint64(3) << qint64(106);
    // A total of 0 is a valid count: 0 pages announced, which leaves the bare 100. It differs from
    // -1, which means that nothing was announced.
    QTest::newRow("none") << QJsonValue(0) << QJsonValue(50) << qint64(0) << qint64(100);
    QTest::newRow("a million at 50") << QJsonValue(1000000) << QJsonValue(50) << qint64(20000) << qint64(40100);
    // A number sent as text is not converted; it announces nothing.
    QTest::newRow("total as text") << QJsonValue("101") << QJsonValue(50) << qint64(-1)
                                   << PageWalker::kUnannouncedPages;
    QTest::newRow("no per_page") << QJsonValue(101) << QJsonValue() << qint64(-1) << PageWalker::kUnannouncedPages;
    QTest::newRow("per_page 0") << QJsonValue(101) << QJsonValue(0) << qint64(-1) << PageWalker::kUnannouncedPages;
    QTest::newRow("negative total") << QJsonValue(-5) << QJsonValue(50) << qint64(-1)
                                    << PageWalker::kUnannouncedPages;
    // Too large for a 64-bit page count, so it must be turned away before any conversion to an
    // integer.
    QTest::newRow("huge total") << QJsonValue(1e300) << QJsonValue(1) << qint64(-1) << PageWalker::kUnannouncedPages;
}

// What the first page announces sets the walk's bound; numbers that cannot be
// counts announce nothing, and the very high bound holds.
void tst_PageWalker::announcedPages()
{
    QFETCH(QJsonValue, total);
    QFETCH(QJsonValue, perPage);
    QFETCH(qint64, pages);
    QFETCH(qint64, bound);
    QJsonObject data{{"data", QJsonArray()}, {"next_page_url", QJsonValue::Null}};
    // A null value in a row means that the key is left out of the answer, not that it is sent as
    // null.
    if (!total.isUndefined() && !total.isNull())
        data.insert("total", total);
    if (!perPage.isUndefined() && !perPage.isNull())
        data.insert("per_page", perPage);
    // The answer is an array holding one object, with the page itself inside `data`. The null
    // next_page_url makes this the only page.
    const QJsonArray answer{QJsonObject{{"code", 200}, {"message", "ok"}, {"data", data}}};
    QVERIFY(m_service.script("GET", "/v2" + kClients, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    PageWalker walker;
    const DownloadPage page = ask(walker, "GET", PageWalker::First, HostSettings::restV2() + kClients);
    QVERIFY(page.ok);
    QCOMPARE(page.announcedPages, pages);
    QCOMPARE(PageWalker::pageBound(page.announcedPages), bound);
}

QTEST_GUILESS_MAIN(tst_PageWalker)
#include "tst_pagewalker.moc"
