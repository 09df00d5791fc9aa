// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The second download chain, bills to salary, against the stand-in service:
// pages walked and stored, parents passed over, renewal in the middle of a
// walk, page links kept on the configured host, and the chain's two ends.
#include <loginservice.h>

#include <sqlexec.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <databaselock.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <session.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kPhone = QStringLiteral("923001234567");
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// These are the fb ids of the two businesses, and the stored paths of their records begin with
// them. Bill 4001 of the first one is kept as -B11/Invoices/I4001, so a wrong prefix in a row
// shows a record filed under the wrong business.
const QString kB11 = QStringLiteral("-B11");
const QString kB12 = QStringLiteral("-B12");
// Each path ends in a slash so that a server id can be put behind it: a business id for bills,
// items, stock moves and staff, a staff id for attendance and salary. Used without an id it
// selects the requests of that book for all parents, as the check of the stock bodies does.
const QString kBillPath = QStringLiteral("/v2/invoices/getInvoicesPaginatedByBusinessId/");
const QString kItemPath = QStringLiteral("/v2/inventory/getInventoryPaginatedByBusinessId/");
const QString kStockPath = QStringLiteral("/v2/stock/getStockPaginatedByMultipleInventoryId/");
const QString kStaffPath = QStringLiteral("/v2/staff/getStaffPaginatedByBusinessId/");
const QString kAttendancePath = QStringLiteral("/v2/attendance/getAttendancePaginatedByStaffId/");
const QString kSalaryPath = QStringLiteral("/v2/salary/getSalaryPaginatedByStaffId/");

// A change that removes the key (a JSON object holds no undefined value).
const QJsonValue kRemoved(QStringLiteral("\u0001removed"));

// The base is taken by value, so the caller's object stays as it was. A change replaces a key,
// adds one or, with kRemoved, drops it. The difference matters to the rules under test: an amount
// of "" keeps the key and the bill is refused, while a removed amount is stored as 0.0.
QJsonObject with(QJsonObject base, const QJsonObject &changes)
{
    // The loop runs over the changes and not over the base, so removing a key from the base cannot
    // disturb the iterator.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == kRemoved)
            base.remove(it.key());
        else
            base.insert(it.key(), it.value());
    }
    return base;
}

// Amount and bill number are texts here, because a number in the amount makes the bill unfit for
// storing. Id 4003 gives the fb_key I4003 and the offline id 17100000000004003; the offline id
// takes the place of the key in the stored path when the key is empty.
QJsonObject bill(int id, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("1710000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("I%1").arg(id)},
                 {"amount", "500"},
                 {"notes", "chairs"},
                 {"bill", "12"},
                 {"date", kTime},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

QJsonObject item(int id, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("1710000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("K%1").arg(id)},
                 {"name", "Rice"},
                 {"unit", "kg"},
                 {"qty", "12"},
                 {"cost_price", "100"},
                 {"selling_price", "120"},
                 {"sPath", ""},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// The item id is a QJsonValue so that a test can send it as the number 501 or as the text "502";
// both forms have to find their item. It is the item's server id, not the id of its local row.
QJsonObject move(int id, const QJsonValue &itemId, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("1710000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("M%1").arg(id)},
                 {"inventory_id", itemId},
                 {"stock_in", "5"},
                 {"stock_out", "0"},
                 {"unit_price", "10"},
                 {"amount", "50"},
                 {"date", kTime},
                 {"notes", "rice"},
                 {"source", "Stock"},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// The offline id has one more zero than in the other builders: 42 gives 1710000000000042, the last
// part of the path that staffThenAttendanceAndSalary expects for a member without an fb_key.
QJsonObject staff(int id, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("17100000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("S%1").arg(id)},
                 {"name", "Sara"},
                 {"phone", "0300"},
                 {"salary", "30000"},
                 {"type", "Monthly"},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// The record does not say whose day it is. The staffId and the path in the stored row therefore
// come from the LoginService's own state, which is why the staff must be in place before
// attendance is saved.
QJsonObject mark(int id, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("1710000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("A%1").arg(id)},
                 {"entry_date", "2024-05-01"},
                 {"is_present", "1"},
                 {"today_salary", "1000"},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// As with attendance, the record names no staff member. It has no entry date of its own either;
// the stored entryDate is expected to equal payment_date.
QJsonObject payment(int id, const QJsonObject &changes = {})
{
    return with({{"id", id},
                 {"offline_id", QStringLiteral("1710000000000%1").arg(id)},
                 {"fb_key", QStringLiteral("P%1").arg(id)},
                 {"amount", "5000"},
                 {"payment_date", "2024-05-10"},
                 {"details", "May"},
                 {"is_advance", "0"},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// The named columns of every row, "|" between columns and ";" between rows,
// in id order.
QString rows(const QString &table, const QString &columns)
{
    // An empty table gives an empty string, which is how recordRules states that a record was not
    // stored. A lone empty cell would read the same, so a test of an empty value selects a second
    // column that is filled.
    QStringList lines;
    const QList<QVariantMap> found = SqlExec::maps(
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
            + QStringLiteral(" ORDER BY id"),
        {});
    // The column text serves twice, as the SELECT list and, split at the commas, as the keys of
    // the result maps. An expression such as count(*) works because its result column bears the
    // same name, but one with a comma inside would be cut in two.
    const QStringList names = columns.split(u',', Qt::SkipEmptyParts);
    for (const QVariantMap &row : found) {
        QStringList cells;
        for (const QString &name : names)
            cells.append(SqlExec::text(row, name.trimmed()));
        lines.append(cells.join(u'|'));
    }
    return lines.join(u';');
}

// The requests of one book as "METHOD path[?page=N]".
QStringList described(const QJsonArray &requests)
{
    QStringList lines;
    for (const QJsonValue &value : requests) {
        const QJsonObject request = value.toObject();
        QString line = request.value("method").toString() + u' ' + request.value("path").toString();
        // The first request of a book has no page in its query and is described by its path alone;
        // only requests made from a page link get the ?page=N ending.
        const QString page = request.value("query").toObject().value("page").toString();
        if (!page.isEmpty())
            line += QStringLiteral("?page=") + page;
        lines.append(line);
    }
    return lines;
}

// Gives the whole header value, scheme included, so callers compare it with "Bearer " and the
// token. The header name is looked up in lower case.
QString bearerOf(const QJsonValue &request)
{
    return request.toObject().value("headers").toObject().value("authorization").toString();
}

// A page envelope as the service sends it.
QByteArray pageBody(const QJsonArray &records, const QJsonValue &next)
{
    // The envelope is an array with a single object in it, and the records lie two levels down, at
    // data.data. A next_page_url of null marks the last page; any other value is the link from
    // which the walk takes its next request.
    const QJsonObject page{{"code", 200},
                           {"message", "ok"},
                           {"data", QJsonObject{{"data", records}, {"next_page_url", next}}}};
    return QJsonDocument(QJsonArray{page}).toJson(QJsonDocument::Compact);
}

const QByteArray k401 = R"([{"code":401,"message":"Unauthenticated","data":[]}])";

} // namespace

class tst_DownloadSecond : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void chainWalksEveryBook();
    void emptyListsHandOverAtOnce();
    void renewalRepeatsTheRefusedPage_data();
    void renewalRepeatsTheRefusedPage();
    void enteredThroughRenewal();
    void pageLinkOnAnotherHost();
    void staffThenAttendanceAndSalary();
    void chainStops_data();
    void chainStops();
    void recordRules_data();
    void recordRules();
    void lockedDatabaseStopsTheChain_data();
    void lockedDatabaseStopsTheChain();

private:
    // Seeds the account with these lists (and the defaults of every test).
    void seed(const QJsonObject &lists);
    // A Business row as the business step stores it, listed in businessList.
    void addBusiness(const QString &serverId, const QString &fbId);
    // The step run by its renewal name, as the renewal starts it.
    void startStep(const QString &name);
    // The progress values shown from the first `value` on.
    QStringList progressFrom(const QString &value) const
    {
        // The search takes the first occurrence. If the value was never shown the result is an
        // empty list, so the comparison in the test fails and shows that the step was not reached.
        const qsizetype at = m_progress.indexOf(value);
        return at < 0 ? QStringList() : m_progress.mid(at);
    }
    // Waits until the chain has reached the end of login.
    bool waitForEnd(int count = 1);

    TestEnv m_env;
    // One server for the whole run. It records the requests it gets, answers from the seeded
    // account, and gives scripted answers first where a test has set them.
    StandInService m_service;
    std::unique_ptr<LoginService> m_login;
    // It watches m_login and is therefore declared after it and released before it.
    std::unique_ptr<QSignalSpy> m_finished;
    // The progress texts in the order shown, with repeats in a row kept once.
    QStringList m_progress;
    // The token that seed got for the account. Renewal does not change this copy, so a test can
    // tell requests sent before the renewal from those sent after it.
    QString m_token;
};

void tst_DownloadSecond::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_DownloadSecond::init()
{
    // Tests expect local ids to count from 1, as in bId 1 or itemId 2, so each must begin with
    // empty tables. The connection is closed before the environment is renewed, not after it.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // These counts are not part of the LoginService, so making a new one below would not clear
    // what an earlier test used up.
    TokenRenewal::resetRenewalCounts();
    // The chain must not depend on whether the machine running the tests is online. cleanup takes
    // the override away again.
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("DEV1"));
    Session::isMigrated = true;
    // The tests enter the chain in its middle, so the flag is set by hand as if a download were
    // under way. chainStops and lockedDatabaseStopsTheChain then wait for or check its fall to
    // false, which would prove nothing without this line.
    Session::downloadRunning = true;

    m_login = std::make_unique<LoginService>();
    // The end of the salary step is expected to save this number as the phone, both in the
    // preferences and in the Session.
    m_login->loginNumber = kPhone;
    m_finished = std::make_unique<QSignalSpy>(m_login.get(), &LoginService::loginFinished);
    m_progress.clear();
    // The signal can come without a new progress text, so a text equal to the last one is left
    // out. This lets tests compare with plain lists such as 50, 60, 70, 80, however often a step
    // signals.
    connect(m_login.get(), &LoginService::changed, this, [this] {
        if (m_progress.isEmpty() || m_progress.last() != m_login->progressText)
            m_progress.append(m_login->progressText);
    });
}

void tst_DownloadSecond::cleanup()
{
    // Whatever the end of login started (the device registry) is answered first.
    QVERIFY(Settle::networkIdle());
    // The spy goes first because it is attached to the LoginService destroyed on the next line.
    m_finished.reset();
    m_login.reset();
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_DownloadSecond::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_DownloadSecond::seed(const QJsonObject &lists)
{
    // A page size of 2 makes three records the smallest list that needs a second page, and many
    // tests use just that. The given lists are inserted after these defaults, so a test can also
    // set service options such as nextPageHost.
    QJsonObject account{{"phone", kPhone}, {"password", "1234"}, {"userId", 77},
                        {"uuid", "u-77"}, {"pageSize", 2}};
    for (auto it = lists.begin(); it != lists.end(); ++it)
        account.insert(it.key(), it.value());
    QVERIFY(m_service.seedAccount(account, &m_token));
    QVERIFY(!m_token.isEmpty());
    // The token is put both in the Session and in the preferences. Tests read the preference again
    // after a renewal to learn the new token.
    Session::loginToken = m_token;
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), m_token);
}

void tst_DownloadSecond::addBusiness(const QString &serverId, const QString &fbId)
{
    // The row id returned here is the bId of the records stored later. The first business added
    // gets 1, the next 2, and a negative result means that the insert failed. The user id 77 is
    // that of the seeded account.
    const qint64 id = SQLHelper::insertBusinessFromAPILogin(
        77, QStringLiteral("Shop ") + serverId, QString(), QString(), QString(), QString(),
        QString(), QString(), fbId, kTime, kTime, QString(), QString(), QString(), serverId,
        QString(), false);
    QVERIFY(id >= 0);
    // The list entry ties the three ids together: the server id goes into the request path, the
    // local row id into the bId column, and the fb key to the front of the stored paths. The steps
    // walk businessList in the order in which the tests add to it.
    CommonModel business;
    business.id = QString::number(id);
    business.fbKey = fbId;
    business.serverId = serverId;
    m_login->businessList.append(business);
}

void tst_DownloadSecond::startStep(const QString &name)
{
    if (name == QLatin1String("invoice"))
        m_login->getInvoicesPaginatedByBusinessId();
    else if (name == QLatin1String("item"))
        m_login->getInventoryPaginatedByBusinessId();
    else if (name == QLatin1String("stock"))
        m_login->getStockPaginatedByMultipleInventoryId();
    else if (name == QLatin1String("staff"))
        m_login->getStaffPaginatedByBusinessId();
    else if (name == QLatin1String("attendance"))
        m_login->getAttendancePaginatedByStaffId();
    else if (name == QLatin1String("salary"))
        m_login->getSalaryPaginatedByStaffId();
    else
        QFAIL(qPrintable(QStringLiteral("no step ") + name));
}

bool tst_DownloadSecond::waitForEnd(int count)
{
    // The wait ends as soon as the count is reached or passed, and the exact comparison after it
    // then refuses a surplus signal. The spy is not cleared between two runs in one test, so the
    // second run has to ask for 2.
    return QTest::qWaitFor([&] { return m_finished->count() >= count; }, 15000)
           && m_finished->count() == count;
}

// Bills over two pages, items, stock moves posted with the business's item ids,
// staff; the second business has nothing and is passed over in every book.
void tst_DownloadSecond::chainWalksEveryBook()
{
    // Three bills at two per page make two pages. Bill 4002 has no bill number and 4003 no fb_key,
    // so the rows below also show how details and paths are formed without them.
    seed({{"invoices", QJsonObject{{"11", QJsonArray{bill(4001), bill(4002, {{"notes", "tea"}, {"bill", ""}}),
                                                     bill(4003, {{"fb_key", ""}})}}}},
          {"items", QJsonObject{{"11", QJsonArray{item(501), item(502, {{"name", "Tea"}})}}}},
          // The stand-in keeps the moves of the posted items only: 604 is not sent.
          {"stock", QJsonObject{{"11", QJsonArray{move(601, 501), move(602, "502"), move(603, 501),
                                                  move(604, 999)}}}},
          {"staff", QJsonObject{{"11", QJsonArray{staff(41), staff(42, {{"name", "Omar"}})}}}}});
    addBusiness("11", kB11);
    addBusiness("12", kB12);

    m_login->getInvoicesPaginatedByBusinessId();
    QVERIFY(waitForEnd());

    const QString p12 = QStringLiteral("12");
    // Each book is finished for both businesses before the next book begins, and business 12 costs
    // one request per book. Four moves are seeded, but 604 belongs to item 999, which is not
    // posted; the remaining three make the two stock pages.
    QCOMPARE(described(m_service.requests("/v2")),
             QStringList({"GET " + kBillPath + "11", "GET " + kBillPath + "11?page=2",
                          "GET " + kBillPath + p12, "GET " + kItemPath + "11",
                          "GET " + kItemPath + p12, "POST " + kStockPath + "11",
                          "POST " + kStockPath + "11?page=2", "POST " + kStockPath + p12,
                          "GET " + kStaffPath + "11", "GET " + kStaffPath + p12}));
    QStringList bodies;
    // The item ids travel in the body as numbers and are repeated in full for page 2. Business 12
    // has no items and still posts, with an empty list; it must not send the ids left from
    // business 11.
    for (const QJsonValue &request : m_service.requests(kStockPath))
        bodies.append(request.toObject().value("body").toString());
    QCOMPARE(bodies, QStringList({R"([{"inventory_id":[501,502]}])", R"([{"inventory_id":[501,502]}])",
                                  R"([{"inventory_id":[]}])"}));

    // The details are the notes with _bill_ and the bill number behind them: chairs and 12 become
    // chairs_bill_12. With an empty bill number the suffix is dropped and the bill column holds 0,
    // as for 4002. The last row ends in the offline id for want of an fb_key.
    QCOMPARE(rows("Invoice", "bId, fbId, details, amount, bill, isSynced, serverId"),
             QStringLiteral("1|-B11/Invoices/I4001|chairs_bill_12|500.0|12|1|4001;"
                            "1|-B11/Invoices/I4002|tea|500.0|0|1|4002;"
                            "1|-B11/Invoices/17100000000004003|chairs_bill_12|500.0|12|1|4003"));
    QCOMPARE(rows("Items", "bId, fbId, name, costPrice, isSynced, serverId"),
             QStringLiteral("1|-B11/Inventory/K501|Rice|100.0|1|501;"
                            "1|-B11/Inventory/K502|Tea|100.0|1|502"));
    // itemId is the local row, so server item 501 becomes 1 and 502 becomes 2, also where the move
    // gave it as the text "502". The path of a move continues the path of its item, with /Stock/
    // and its own key.
    QCOMPARE(rows("ItemsDetail", "itemId, fbId, stockIN, source, isSynced, serverId"),
             QStringLiteral("1|-B11/Inventory/K501/Stock/M601|5.0|Stock|1|601;"
                            "2|-B11/Inventory/K502/Stock/M602|5.0|Stock|1|602;"
                            "1|-B11/Inventory/K501/Stock/M603|5.0|Stock|1|603"));
    QCOMPARE(rows("Staff", "bId, fbId, name, salary, isSynced, serverId"),
             QStringLiteral("1|-B11/StaffBook/S41|Sara|30000.0|1|41;"
                            "1|-B11/StaffBook/S42|Omar|30000.0|1|42"));
    // Besides the table, the staff step fills the list that the attendance and salary steps walk.
    // An entry needs both ids, the server's 42 for the request and the local 2 for the rows; its
    // businessId is the local 1, not the server's 11.
    QCOMPARE(m_login->staffList.size(), 2);
    QCOMPARE(m_login->staffList.at(1).id, QStringLiteral("2"));
    QCOMPARE(m_login->staffList.at(1).serverId.value_or(QString()), QStringLiteral("42"));
    QCOMPARE(m_login->staffList.at(1).fbKey, QStringLiteral("-B11/StaffBook/S42"));
    QCOMPARE(m_login->staffList.at(1).businessId, QStringLiteral("1"));

    // Only the four values of these books are compared; what link repair shows after them is left
    // open.
    QCOMPARE(progressFrom("50").mid(0, 4), QStringList({"50", "60", "70", "80"}));
    // The staff step hands over to link repair, not to the attendance step.
    QCOMPARE(m_service.requests(kAttendancePath).size(), 0);
    // These steps leave the books' download flags alone.
    QCOMPARE(rows("Business", "billDone, itemDone, staffDone"), QStringLiteral("0|0|0;0|0|0"));
}

void tst_DownloadSecond::emptyListsHandOverAtOnce()
{
    seed({});
    // No business was added, so each step has nothing to ask for and must pass control on by
    // itself instead of waiting for an answer.
    m_login->getInvoicesPaginatedByBusinessId();
    QVERIFY(waitForEnd());
    QCOMPARE(progressFrom("50").mid(0, 4), QStringList({"50", "60", "70", "80"}));
    QCOMPARE(m_login->downloadIndex, 0);

    // No staff: attendance hands over to salary, which ends the download.
    m_login->loginNumber = QStringLiteral("923009876543");
    // The number set just before differs from kPhone, so finding it in the preferences shows that
    // this run saved it.
    m_login->getAttendancePaginatedByStaffId();
    QVERIFY(waitForEnd(2));
    // The whole tail is compared here, so 100 must be the last value shown.
    QCOMPARE(progressFrom("90"), QStringList({"90", "100"}));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("phone")), QStringLiteral("923009876543"));
    QCOMPARE(Session::phone, QStringLiteral("923009876543"));
    // This covers both runs: neither walk sent a request for any book.
    QCOMPARE(m_service.requests("/v2").size(), 0);
}

void tst_DownloadSecond::renewalRepeatsTheRefusedPage_data()
{
    QTest::addColumn<QString>("entry");      // the step started
    QTest::addColumn<QString>("path");       // the book refused
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("furtherPage");   // refused on page 2, else on page 1
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("stored");

    // Three records are stored in each row of this table: a refused page must be neither lost nor
    // stored twice.
    QTest::newRow("bills, first page") << "invoice" << kBillPath + "11" << "GET" << false
                                       << "Invoice" << 3;
    QTest::newRow("bills, further page") << "invoice" << kBillPath + "11" << "GET" << true
                                         << "Invoice" << 3;
    // The start is the item step and not the stock step, because item 501 has to be downloaded
    // first for its id to stand in the posted body.
    QTest::newRow("stock moves, further page: the same body again")
        << "item" << kStockPath + "11" << "POST" << true << "ItemsDetail" << 3;
    QTest::newRow("attendance, further page") << "attendance" << kAttendancePath + "41" << "GET"
                                              << true << "Attendance" << 3;
    // Salary is reached through attendance, which is answered normally; only the salary request is
    // refused.
    QTest::newRow("salary, first page") << "attendance" << kSalaryPath + "41" << "GET" << false
                                        << "Salary" << 3;
}

void tst_DownloadSecond::renewalRepeatsTheRefusedPage()
{
    QFETCH(QString, entry);
    QFETCH(QString, path);
    QFETCH(QString, method);
    QFETCH(bool, furtherPage);
    QFETCH(QString, table);
    QFETCH(int, stored);

    // Three records in each book give a page of two and a page of one. The moves all belong to
    // item 501, so a single item is enough to store them.
    const QJsonArray bills{bill(4001), bill(4002), bill(4003)};
    const QJsonArray moves{move(601, 501), move(602, 501), move(603, 501)};
    const QJsonArray marks{mark(51), mark(52), mark(53)};
    const QJsonArray payments{payment(61), payment(62), payment(63)};
    seed({{"invoices", QJsonObject{{"11", bills}}},
          {"items", QJsonObject{{"11", QJsonArray{item(501)}}}},
          {"stock", QJsonObject{{"11", moves}}},
          {"attendance", QJsonObject{{"41", marks}}},
          {"salary", QJsonObject{{"41", payments}}}});
    addBusiness("11", kB11);
    // Starting at attendance leaves out the staff step that would fill staffList, so the member is
    // saved directly. The business must be added first, since a staff record does not name its
    // own.
    if (entry == QLatin1String("attendance"))
        QVERIFY(m_login->saveStaff(QJsonArray{staff(41)}));

    if (furtherPage) {
        // Page 1 as the service would send it, then the refusal of page 2.
        const QJsonArray all = path.startsWith(kBillPath) ? bills
                               : path.startsWith(kStockPath) ? moves
                                                             : marks;
        // Scripted answers are used up in the order they were set, and the query plays no part in
        // the match. The first request thus gets these two records and the second, for page 2,
        // gets the 401 set below. The third finds no script left and gets the seeded page 2 with
        // the last record, making 2 + 1 = 3 rows.
        QVERIFY(m_service.script(method, path, 200,
                                 pageBody({all.at(0), all.at(1)},
                                          m_service.httpBase() + path + "?page=2")));
    }
    QVERIFY(m_service.script(method, path, 401, k401));

    startStep(entry);
    QVERIFY(waitForEnd());

    const QJsonArray requests = m_service.requests(path);
    const QString refused = furtherPage ? method + ' ' + path + "?page=2" : method + ' ' + path;
    QStringList expected{method + ' ' + path, method + ' ' + path + "?page=2"};
    // The refused request is put in beside its repeat. On a further page the list becomes page 1,
    // page 2, page 2; on the first page it becomes page 1, page 1, page 2. A walk that began again
    // from page 1 after a later refusal would not match.
    expected.insert(furtherPage ? 2 : 1, refused);
    QCOMPARE(described(requests), expected);
    // One renewal; the refused page is sent again with the renewed token.
    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    const QString renewed = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    QVERIFY(renewed != m_token);
    // The position of the repeated request; the refused one stands directly before it. The first
    // must carry the old token and the second the renewed one.
    const int again = furtherPage ? 2 : 1;
    QCOMPARE(bearerOf(requests.at(again - 1)), "Bearer " + m_token);
    QCOMPARE(bearerOf(requests.at(again)), "Bearer " + renewed);
    // A repeated POST must carry its body again, so all three requests are checked, the refused
    // one included.
    if (method == QLatin1String("POST")) {
        for (const QJsonValue &request : requests)
            QCOMPARE(request.toObject().value("body").toString(), QString(R"([{"inventory_id":[501]}])"));
    }
    QCOMPARE(rows(table, "count(*)"), QString::number(stored));
}

void tst_DownloadSecond::enteredThroughRenewal()
{
    seed({{"invoices", QJsonObject{{"11", QJsonArray{bill(4001)}}}}});
    addBusiness("11", kB11);

    // Renewal is called directly with the name of a step, without a refused request before it.
    // When it succeeds it has to start that step, and the walk then runs to its end as usual.
    m_login->refreshToken(QStringLiteral("invoice"), QString());
    QVERIFY(waitForEnd());
    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    const QJsonArray bills = m_service.requests(kBillPath);
    // One request is enough, because the first one already carries the renewed token; a second
    // would mean that the step had started with the old one.
    QCOMPARE(bills.size(), 1);
    QCOMPARE(bearerOf(bills.at(0)), "Bearer " + AppSharedPref::getInfo(QStringLiteral("LoginToken")));
    QCOMPARE(rows("Invoice", "serverId"), QStringLiteral("4001"));
    QCOMPARE(progressFrom("50").mid(0, 4), QStringList({"50", "60", "70", "80"}));
}

// The service names another host in its page links; the token stays with the
// configured one, and the walk goes on there.
void tst_DownloadSecond::pageLinkOnAnotherHost()
{
    // Bills and staff have three records each, so both walks must follow a link that names the
    // other host.
    seed({{"nextPageHost", "http://other.example:1"},
          {"invoices", QJsonObject{{"11", QJsonArray{bill(4001), bill(4002), bill(4003)}}}},
          {"staff", QJsonObject{{"11", QJsonArray{staff(41), staff(42), staff(43)}}}}});
    addBusiness("11", kB11);

    m_login->getInvoicesPaginatedByBusinessId();
    QVERIFY(waitForEnd());
    QCOMPARE(described(m_service.requests(kBillPath)),
             QStringList({"GET " + kBillPath + "11", "GET " + kBillPath + "11?page=2"}));
    QCOMPARE(described(m_service.requests(kStaffPath)),
             QStringList({"GET " + kStaffPath + "11", "GET " + kStaffPath + "11?page=2"}));
    QCOMPARE(rows("Invoice", "count(*)"), QStringLiteral("3"));
    QCOMPARE(rows("Staff", "count(*)"), QStringLiteral("3"));
}

void tst_DownloadSecond::staffThenAttendanceAndSalary()
{
    seed({{"staff", QJsonObject{{"11", QJsonArray{staff(41), staff(42, {{"fb_key", QJsonValue::Null}})}}}},
          // Three days over two pages for 41; nothing for 42, which is passed over.
          {"attendance", QJsonObject{{"41", QJsonArray{mark(51), mark(52, {{"is_present", 1}}),
                                                       mark(53, {{"is_present", "0"}})}}}},
          {"salary", QJsonObject{{"41", QJsonArray{payment(61)}},
                                 {"42", QJsonArray{payment(62, {{"is_advance", "1"}})}}}}});
    addBusiness("11", kB11);

    m_login->getStaffPaginatedByBusinessId();
    QVERIFY(waitForEnd());
    QCOMPARE(m_login->staffList.size(), 2);
    // The member's fb_key is null, so the offline id closes the path: 17100000000000 followed by
    // 42. The paths of this member's payments are built on it further down.
    const QString omarPath = QStringLiteral("-B11/StaffBook/1710000000000042");
    QCOMPARE(m_login->staffList.at(1).fbKey, omarPath);

    // Renewal alone enters the attendance step; link repair left the index at 0.
    QCOMPARE(m_login->downloadIndex, 0);
    m_login->getAttendancePaginatedByStaffId();
    // The spy still holds the signal of the staff run, so the end of the salary step is the second
    // one.
    QVERIFY(waitForEnd(2));

    // Three days for member 41 take two pages. Member 42 gets one request, and its empty page
    // sends the chain on to salary.
    QCOMPARE(described(m_service.requests("/v2/attendance")),
             QStringList({"GET " + kAttendancePath + "41", "GET " + kAttendancePath + "41?page=2",
                          "GET " + kAttendancePath + "42"}));
    // The salary walk begins at member 41 again, so the position in the staff list must go back to
    // the start between the two steps.
    QCOMPARE(described(m_service.requests("/v2/salary")),
             QStringList({"GET " + kSalaryPath + "41", "GET " + kSalaryPath + "42"}));
    // The three days give is_present as the text "1", the number 1 and the text "0", and are
    // stored as 1, 1 and 0. staffId is the local row 1 for server member 41.
    QCOMPARE(rows("Attendance", "bId, staffId, fbId, isPresent, todaysalary, isSynced, serverId"),
             QStringLiteral("1|1|-B11/StaffBook/S41/Attendance/A51|1|1000.0|1|51;"
                            "1|1|-B11/StaffBook/S41/Attendance/A52|1|1000.0|1|52;"
                            "1|1|-B11/StaffBook/S41/Attendance/A53|0|1000.0|1|53"));
    // A payment sends only payment_date, and it fills both date columns. The second row belongs to
    // local member 2, whose path ends in the offline id, and is marked as an advance by the text
    // "1".
    QCOMPARE(rows("Salary", "bId, staffId, fbId, entryDate, paymentDate, isAdvance, serverId"),
             QStringLiteral("1|1|-B11/StaffBook/S41/Salary/P61|2024-05-10|2024-05-10|0|61;"
                            "1|2|") + omarPath + QStringLiteral("/Salary/P62|2024-05-10|2024-05-10|1|62"));
    QCOMPARE(progressFrom("90"), QStringList({"90", "100"}));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("phone")), kPhone);
    QCOMPARE(Session::phone, kPhone);
}

void tst_DownloadSecond::chainStops_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logged"); // the endpoint reported, "" for none
    QTest::addColumn<QString>("next");   // a book that must not be asked

    // An answer with an error code stops the chain and is reported. The endpoint in the report is
    // the request path without its /v2 prefix, but with the business id.
    QTest::newRow("items: another code is reported")
        << "GET" << kItemPath + "11" << 500
        << QByteArray(R"([{"code":500,"message":"Server Error","data":[]}])")
        << "/inventory/getInventoryPaginatedByBusinessId/11" << kStockPath;
    // The item step must have delivered item 501 before this, which is why chainStops seeds one
    // item for all rows.
    QTest::newRow("stock moves: another code on a POST")
        << "POST" << kStockPath + "11" << 422
        << QByteArray(R"([{"code":422,"message":"The inventory_id field is required.","data":[]}])")
        << "/stock/getStockPaginatedByMultipleInventoryId/11" << kStaffPath;
    // The status is 200, but the body is not the expected JSON. The chain stops just the same,
    // without sending a report.
    QTest::newRow("bills: not an envelope") << "GET" << kBillPath + "11" << 200
                                            << QByteArray("<html>busy</html>") << "" << kItemPath;
    // Apart from the number in message this is a valid empty last page, so only the type of that
    // one field can be the reason for the stop.
    QTest::newRow("bills: message not a text")
        << "GET" << kBillPath + "11" << 200
        << QByteArray(R"([{"code":200,"message":5,"data":{"data":[],"next_page_url":null}}])") << ""
        << kItemPath;
    // In contrast to pageLinkOnAnotherHost, the path in the link is wrong too, so it cannot simply
    // be asked at the configured host. The walk must not skip the link either and go on with
    // business 12, which is why that business's staff path is the one that must not be asked.
    QTest::newRow("staff: a link outside the download base")
        << "GET" << kStaffPath + "11" << 200
        << pageBody({staff(41)}, "http://127.0.0.1:1/v1/users/all") << "" << kStaffPath + "12";
}

void tst_DownloadSecond::chainStops()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, logged);
    QFETCH(QString, next);

    seed({{"items", QJsonObject{{"11", QJsonArray{item(501)}}}}});
    addBusiness("11", kB11);
    addBusiness("12", kB12);
    QVERIFY(m_service.script(method, path, status, body));

    // The chain always starts at bills, whatever book is scripted, so the steps before the stop
    // run against normal answers and hand over by themselves.
    m_login->getInvoicesPaginatedByBusinessId();
    QTRY_COMPARE(m_service.requests(path).size(), 1);
    if (!logged.isEmpty()) {
        QTRY_COMPARE(m_service.requests("/logs/api-logs").size(), 1);
        // The recorded body is a text inside the request object and has to be parsed once more
        // before its fields can be read.
        const QJsonObject report = QJsonDocument::fromJson(
            m_service.requests("/logs/api-logs").at(0).toObject().value("body").toString().toUtf8())
                                       .object();
        QCOMPARE(report.value("api_endpoint").toString(), logged);
        // The answer's code and message, never its records.
        const QJsonObject answer = QJsonDocument::fromJson(body).array().at(0).toObject();
        // The exception field is itself a text holding compact JSON. Comparing the whole text, and
        // not only its fields, also catches anything added to it.
        const QJsonObject expected{{"code", status}, {"message", answer.value("message")}};
        QCOMPARE(report.value("exception").toString(),
                 QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    }
    // A next step would have been started by the answer just handled.
    QVERIFY(Settle::networkIdle());
    // Counting before the network has come to rest could miss a request still on its way.
    QCOMPARE(m_service.requests(next).size(), 0);
    QCOMPARE(m_finished->count(), 0);
    QVERIFY(!Session::downloadRunning);
    // This too stands after the wait for the network, so a report sent late would have been
    // counted.
    if (logged.isEmpty())
        QCOMPARE(m_service.requests("/logs/api-logs").size(), 0);
}

void tst_DownloadSecond::recordRules_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("expected"); // "" = not stored

    const QString billColumns = QStringLiteral("amount, details, entryDate, created_at, updated_at");
    // Null and missing are different here. A null updated_at stays empty, while a missing
    // created_at takes the entry date, which in this record is empty as well; hence three empty
    // cells.
    QTest::newRow("bill: null date and change time stay empty")
        << "bill" << bill(1, {{"date", QJsonValue::Null}, {"updated_at", QJsonValue::Null},
                              {"created_at", kRemoved}})
        << billColumns << "500.0|chairs_bill_12|||";
    QTest::newRow("bill: missing times are the entry date")
        << "bill" << bill(1, {{"created_at", kRemoved}, {"updated_at", kRemoved}}) << billColumns
        << "500.0|chairs_bill_12|" + kTime + '|' + kTime + '|' + kTime;
    QTest::newRow("bill: empty notes keep the suffix alone")
        << "bill" << bill(1, {{"notes", ""}}) << "details" << "_bill_12";
    // The amount has three outcomes: a missing key is stored as 0.0, while an empty text or a JSON
    // number keeps the whole bill out of the table.
    QTest::newRow("bill: missing amount is 0") << "bill" << bill(1, {{"amount", kRemoved}})
                                               << "amount" << "0.0";
    QTest::newRow("bill: empty amount not stored") << "bill" << bill(1, {{"amount", ""}})
                                                   << "amount" << "";
    QTest::newRow("bill: a number where a text is read is not stored")
        << "bill" << bill(1, {{"amount", 500}}) << "amount" << "";
    QTest::newRow("bill: photo count as a text")
        << "bill" << bill(1, {{"invoice_images_count", "3"}}) << "ImageCount" << "3";
    // Unlike a number in the amount, a number here does not keep the bill out; the row is stored
    // with -1 as its count. For stock moves the count is read from a number.
    QTest::newRow("bill: photo count as a number reads -1")
        << "bill" << bill(1, {{"invoice_images_count", 3}}) << "ImageCount" << "-1";
    // is_deleted counts as the number 1 and, in the next row, as the text "1". p_del counts for
    // bills only as a text and leaves the mark pDel in storage_path.
    QTest::newRow("bill: deleted for good by the text 1")
        << "bill" << bill(1, {{"is_deleted", 1}, {"p_del", "1"}}) << "isDeleted, storage_path"
        << "1|pDel";
    QTest::newRow("bill: the number 1 in p_del does not count")
        << "bill" << bill(1, {{"is_deleted", "1"}, {"p_del", 1}}) << "isDeleted, storage_path"
        << "1|";
    // Only the part before the first slash is exchanged for the key of the current business: X9
    // becomes -B11 and the rest of the link stays.
    QTest::newRow("bill: link of another business moved under this one")
        << "bill" << bill(1, {{"ref", "X9/Clients/P2/Transactions/4"}}) << "local_path"
        << "-B11/Clients/P2/Transactions/4";
    QTest::newRow("bill: link under this business kept")
        << "bill" << bill(1, {{"ref", "-B11/Clients/P2/Transactions/4"}}) << "local_path"
        << "-B11/Clients/P2/Transactions/4";

    const QString itemColumns = QStringLiteral("costPrice, sellingPrice, created_at, updated_at");
    // Items have no entry date to fall back on, so a missing time stays empty just like a null
    // one. Prices fall back to 0.0 for null and for the empty text, where a bill with an empty
    // amount would be refused.
    QTest::newRow("item: null prices 0, null times empty")
        << "item" << item(1, {{"cost_price", QJsonValue::Null}, {"selling_price", ""},
                              {"created_at", QJsonValue::Null}, {"updated_at", kRemoved}})
        << itemColumns << "0.0|0.0||";
    QTest::newRow("item: a number as the name is not stored")
        << "item" << item(1, {{"name", 7}}) << "name" << "";
    // The number is above 2^53, where a double no longer holds every integer; read through one, it
    // would end in 128 and not 123. With the fb_key empty the same digits must also close the
    // path.
    QTest::newRow("item: offline id as a number keeps its digits")
        << "item" << item(1, {{"offline_id", 171000000000000123LL}, {"fb_key", ""}})
        << "offlineId, fbId" << "171000000000000123|-B11/Inventory/171000000000000123";

    // Stock moves read these fields differently from bills: the photo count is taken from a
    // number, and p_del counts as the number 1.
    QTest::newRow("move: photo count as a number, deleted for good by the number 1")
        << "move" << move(1, 501, {{"stock_images_count", 2}, {"is_deleted", 1}, {"p_del", 1}})
        << "ImageCount, isDeleted, storage_path, fbId" << "2|1|pDel|-B11/Inventory/K501/Stock/M1";
    QTest::newRow("move: link moved under the item's business")
        << "move" << move(1, "501", {{"ref", "X9/Clients/P2/Transactions/4"}}) << "local_path"
        << "-B11/Clients/P2/Transactions/4";
    // The only item saved is 501, so a move of item 999 has no parent row and is passed over.
    QTest::newRow("move: unknown item not stored") << "move" << move(1, 999) << "id" << "";

    // The name is selected as well so that the row shows up as Sara with an empty cell; with
    // salary alone the result would look like a record that was not stored.
    QTest::newRow("staff: null salary is empty") << "staff" << staff(1, {{"salary", QJsonValue::Null}})
                                                 << "name, salary" << "Sara|";
    QTest::newRow("staff: missing salary is 0") << "staff" << staff(1, {{"salary", kRemoved}})
                                                << "salary" << "0.0";
    QTest::newRow("staff: salary as a number is not stored")
        << "staff" << staff(1, {{"salary", 30000}}) << "salary" << "";

    // An empty overtime_hour becomes 0, but a missing late_time stays empty, which leaves the last
    // cell blank.
    QTest::newRow("attendance: present by the number 1, empty overtime is 0")
        << "attendance" << mark(1, {{"is_present", 1}, {"overtime_hour", ""}, {"late_time", kRemoved}})
        << "isPresent, overtime_hour, late_time" << "1|0|";

    const QString paymentColumns = QStringLiteral("entryDate, paymentDate, created_at, updated_at, isAdvance");
    // With payment_date gone there is nothing from which the other dates could be filled, yet the
    // payment is still stored, with its advance flag at 0.
    QTest::newRow("payment: without dates all stay empty")
        << "payment" << payment(1, {{"payment_date", kRemoved}, {"created_at", kRemoved},
                                    {"updated_at", kRemoved}})
        << paymentColumns << "||||0";
    // The missing created_at takes the payment date, while updated_at keeps the time that was
    // sent. A payment_date of 2024-05-10 thus appears three times.
    QTest::newRow("payment: advance by the text 1")
        << "payment" << payment(1, {{"is_advance", "1"}, {"created_at", kRemoved}}) << paymentColumns
        << "2024-05-10|2024-05-10|2024-05-10|" + kTime + "|1";
    // The flag must be a text here. The number 1, which is accepted for is_present in attendance,
    // keeps the payment out of the table.
    QTest::newRow("payment: advance as a number is not stored")
        << "payment" << payment(1, {{"is_advance", 1}}) << "isAdvance" << "";
}

// The storing operations on their own: one record of each book's table.
void tst_DownloadSecond::recordRules()
{
    QFETCH(QString, book);
    QFETCH(QJsonObject, record);
    QFETCH(QString, columns);
    QFETCH(QString, expected);

    // The business comes first because the records do not name theirs, and the expected paths
    // begin with its key. No request is made, so the test needs no seeded account.
    addBusiness("11", kB11);
    const QJsonArray page{record};
    QString table;
    int stored = -1;
    if (book == QLatin1String("bill")) {
        table = QStringLiteral("Invoice");
        stored = m_login->saveInvoices(page);
    } else if (book == QLatin1String("item")) {
        table = QStringLiteral("Items");
        stored = m_login->saveItems(page);
    } else if (book == QLatin1String("move")) {
        // A move is stored only if its item is known. The helper record goes into Items and not
        // into ItemsDetail, so the compared table holds nothing but the record under test.
        QVERIFY(m_login->saveItems(QJsonArray{item(501)}));
        table = QStringLiteral("ItemsDetail");
        stored = m_login->saveStock(page);
    } else if (book == QLatin1String("staff")) {
        table = QStringLiteral("Staff");
        stored = m_login->saveStaff(page);
    } else {
        // Attendance and payments need a member to belong to. It goes into Staff, which is not the
        // table compared in this branch.
        QVERIFY(m_login->saveStaff(QJsonArray{staff(41)}));
        table = book == QLatin1String("payment") ? QStringLiteral("Salary")
                                                  : QStringLiteral("Attendance");
        stored = book == QLatin1String("payment") ? m_login->saveSalary(page)
                                                   : m_login->saveAttendance(page);
    }
    QVERIFY(stored); // a skipped record does not stop the walk; the rows tell what was stored
    QCOMPARE(rows(table, columns), expected);
}

void tst_DownloadSecond::lockedDatabaseStopsTheChain_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("next"); // where the walk would have gone on

    QTest::newRow("bills") << "invoice" << "GET" << kBillPath + "11" << bill(4001) << "Invoice"
                           << kItemPath;
    // Item 501 is saved before the walk in every row, so the page brings 502, which would raise
    // the count from 1 to 2 if it were stored.
    QTest::newRow("items") << "item" << "GET" << kItemPath + "11" << item(502) << "Items"
                           << kStockPath;
    // The move belongs to the item saved in advance, so it has its parent and only the lock can
    // keep it out.
    QTest::newRow("stock moves") << "stock" << "POST" << kStockPath + "11" << move(601, 501)
                                 << "ItemsDetail" << kStaffPath;
    QTest::newRow("staff") << "staff" << "GET" << kStaffPath + "11" << staff(42) << "Staff"
                           << kStaffPath + "12";
    QTest::newRow("attendance") << "attendance" << "GET" << kAttendancePath + "41" << mark(51)
                                << "Attendance" << kAttendancePath + "42";
    QTest::newRow("salary") << "salary" << "GET" << kSalaryPath + "41" << payment(61) << "Salary"
                            << kSalaryPath + "42";
}

// The page arrives while another connection holds the database: nothing of it
// is stored, and the download stops there rather than walking on as if it had.
void tst_DownloadSecond::lockedDatabaseStopsTheChain()
{
    QFETCH(QString, entry);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QJsonObject, record);
    QFETCH(QString, table);
    QFETCH(QString, next);

    // The account has no lists, because the one page that matters is scripted. Parents are saved
    // directly, while the database is still free.
    seed({});
    addBusiness("11", kB11);
    addBusiness("12", kB12);
    QVERIFY(m_login->saveItems(QJsonArray{item(501)}));
    if (entry == QLatin1String("attendance") || entry == QLatin1String("salary"))
        QVERIFY(m_login->saveStaff(QJsonArray{staff(41), staff(42)}));
    // The count is compared with its earlier value and not with 0, since Items already holds a row
    // here.
    const QString before = rows(table, "count(*)");
    // The staff step also fills this list in memory. A member left there without a row would later
    // be asked for attendance, so the list must not grow either.
    const qsizetype membersBefore = m_login->staffList.size();
    // Held back long enough for the lock to be taken once the request is in.
    QVERIFY(m_service.script(method, path, 200, pageBody({record}, QJsonValue::Null), 1000));

    startStep(entry);
    // The lock may be taken only after the request has arrived, so that it affects the saving of
    // the page and not the reading the step does to build its request.
    QTRY_COMPARE(m_service.requests(path).size(), 1);
    {
        // The lock lasts until the end of this block. The wait for the flag is inside it, so the
        // attempt to save runs wholly against a held database, and the lock is gone before the
        // rows are read below.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        QTRY_VERIFY_WITH_TIMEOUT(!Session::downloadRunning, 15000);
    }
    QCOMPARE(rows(table, "count(*)"), before);
    QCOMPARE(m_login->staffList.size(), membersBefore);
    // The page is not asked for a second time, the next parent or book is not asked at all, and no
    // end of login is signalled.
    QCOMPARE(m_service.requests(path).size(), 1);
    QCOMPARE(m_service.requests(next).size(), 0);
    QCOMPARE(m_finished->count(), 0);
}

// Supplies main with an application object, whose event loop the network answers and timed waits
// need. The moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_DownloadSecond)
#include "tst_downloadsecond.moc"
