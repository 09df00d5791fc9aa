// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The download after login against the stand-in service: businesses, parties
// page by page, the ledger entries of the active business, and the cash book
// that only a renewal enters.
#include <loginservice.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <apimanager.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <networkaccess.h>
#include <pagewalker.h>
#include <session.h>
#include <tokenrenewal.h>
#include "serverrecords.h"

#include <recordingserver.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>
#include <uibridge.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const QString kPhone = QStringLiteral("923001234567");
// The paths end in a slash because the business's server id is appended, as in kClientsPath +
// "501". The "/v2" prefix is part of them, so they can be compared with the paths the server
// recorded.
const QString kClientsPath = QStringLiteral("/v2/clients/getClientPaginatedByBusinessId/");
const QString kLedgerPath = QStringLiteral("/v2/transactions/getTransactionsPaginatedByClientId/");
const QString kCashPath = QStringLiteral("/v2/cash-register/getCashRegisterPaginatedByBusinessId/");
const QString kInvoicePath = QStringLiteral("/v2/invoices/getInvoicesPaginatedByBusinessId/");
// The default for created and updated times. A party carrying it counts as newer than one dated
// 2000-01-01, which lets a test decide which business becomes the active one.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// Eighteen digits: a double would round the last ones.
constexpr qint64 kBigPartyId = 123456789012345678;
// An odd number above 2^57, where doubles are 32 apart, so it too survives only if it is read as
// an integer.
constexpr qint64 kBigOfflineId = 171000000000000601;

// Counts what the loading overlay was asked to do.
struct OverlayRecorder : UiBridge::Presenter
{
    // Keeps the title and drops the message text, so tests can check that an alert came and under
    // which title, not its wording.
    void showAlert(QObject *, const QString &title, const QString &) override { alerts.append(title); }
    void showProgress() override { ++shown; }
    void hideProgress() override { ++hidden; }
    void showSnackBar(const QString &) override {}
    void showAccessDenied() override {}
    void showToast(const QString &text) override { toasts.append(text); }
    void releaseFocus() override {}
    QObject *windowContext() override { return nullptr; }
    // Shows and hides are counted separately and need not balance. The tests ask for at least one,
    // so further calls during a download do not fail them.
    int shown = 0;
    int hidden = 0;
    QStringList toasts;
    QStringList alerts;
};

// A change that removes the key: an object cannot hold an undefined value.
const QJsonValue kRemove = QJsonValue(QStringLiteral("\u0001remove"));

// Works on its own copy of `base`, so a shared record such as `good` in the data tables stays as
// it was. A change replaces a key that exists and adds one that does not. JSON null is stored as
// null and is not a removal: {"p_del", null} leaves the key present, a difference the ledger test
// relies on.
QJsonObject with(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == kRemove)
            base.remove(it.key());
        else
            base.insert(it.key(), it.value());
    }
    return base;
}

// The base record comes from ServerRecords. The changes go on last and therefore win over it.
QJsonObject business(qint64 id, const QString &name, const QJsonObject &changes = {})
{
    return with(ServerRecords::business(id, name), changes);
}

// The id is a QJsonValue so that a case can pass a number, a text or kRemove. The offline id and
// key are built from the name, "off-Ali" and "PK-Ali" for Ali, so parties in one test need
// different names to be told apart in the stored rows.
QJsonObject party(const QJsonValue &id, const QString &name, const QString &updatedAt,
                  const QJsonObject &changes = {})
{
    QJsonObject record = with({{"id", id},
                               {"offline_id", "off-" + name},
                               {"fb_key", "PK-" + name},
                               {"name", name},
                               {"type", "0"},
                               {"phone", "03001234567"},
                               {"country_code", "92"},
                               {"phone2", ""},
                               {"code2", ""},
                               {"cnic", ""},
                               {"amount", "Rs.10"},
                               {"subamount", ""},
                               {"paydate", QJsonValue::Null},
                               {"sPath", ""},
                               {"notifications", "1"},
                               {"house", "3"},
                               {"nearby", ""},
                               {"postcode", ""},
                               {"city", "Lahore"},
                               {"province", ""},
                               {"is_deleted", "0"},
                               {"created_at", kTime},
                               {"updated_at", updatedAt}},
                              changes);
    // The id is part of the base record, where with() does not look for the removal mark. Without
    // this step the record would carry the mark's text as its id instead of having no id.
    if (id == kRemove)
        record.remove("id");
    return record;
}

QJsonObject entry(const QString &clientId, const QString &key, const QJsonObject &changes = {})
{
    // The id depends on the key's length alone: T1 and T2 both get 9002, T22 gets 9003. Entries
    // that share an id are still expected as separate rows, so tests tell them apart by fb_key.
    return with({{"id", 9000 + key.size()},
                 {"offline_id", "17100000000000" + key},
                 {"fb_key", key},
                 {"client_id", clientId},
                 {"amount", "100"},
                 {"subamount", "0"},
                 {"notes", "tea"},
                 {"bill", ""},
                 {"date", kTime},
                 {"sms", 1},
                 {"ref", ""},
                 {"is_deleted", "0"},
                 {"created_at", kTime},
                 {"updated_at", kTime}},
                changes);
}

// Two shops with a party each, the first with one entry.
QJsonObject twoShops()
{
    // Dar's old date makes Ali's shop, 501, the active business, so the ledger request goes to 501
    // and brings T1. A complete download leaves two businesses, two parties and one entry, the
    // counts stopsThenNextSignInCompletes() ends on.
    return {{"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}},
            {"clients", QJsonObject{{"501", QJsonArray{party(5, "Ali", kTime)}},
                                    {"502", QJsonArray{party(8, "Dar", "2000-01-01")}}}},
            {"transactions", QJsonObject{{"501", QJsonArray{entry("5", "T1")}}}}};
}

QJsonObject cash(const QString &key, const QJsonObject &changes = {})
{
    // As with entry(), keys of equal length share an id: C1 to C4 all get 3002. There is no "ref"
    // and no image count by default, so a test that wants either adds it.
    return with({{"id", 3000 + key.size()},
                 {"offline_id", "17100000000000" + key},
                 {"fb_key", key},
                 {"cash_in", "100"},
                 {"cash_out", "0"},
                 {"notes", "rent"},
                 {"bill", ""},
                 {"entry_date", kTime},
                 {"created_at", kTime},
                 {"updated_at", kTime},
                 {"is_deleted", "0"}},
                changes);
}

// The named columns of every row `where` selects, "|" between columns and ";"
// between rows, in id order; NULL reads "null".
QString rows(const QString &table, const QString &columns, const QString &where = {})
{
    // An empty result gives an empty string, and so does one row whose single column is empty.
    // Where that difference matters, use count() instead.
    QStringList lines;
    const QList<QVariantMap> found = SqlExec::maps(
        QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY id")
            .arg(columns, table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    for (const QVariantMap &row : found) {
        QStringList cells;
        // The same text serves as the SELECT list and, split at commas, as the names looked up in
        // each row. Pass plain column names: an expression containing a comma would be cut in two.
        for (const QString &name : columns.split(u',', Qt::SkipEmptyParts))
            cells.append(SqlExec::text(row, name.trimmed()));
        lines.append(cells.join(u'|'));
    }
    return lines.join(u';');
}

qint64 count(const QString &table)
{
    const QList<QVariantMap> found = SqlExec::maps(QStringLiteral("SELECT count(*) AS n FROM ") + table);
    // SELECT count(*) yields one row even for an empty table, so no row at all means the query
    // gave nothing. The -1 keeps that apart from a true count of 0.
    return found.isEmpty() ? -1 : found.first().value(QStringLiteral("n")).toLongLong();
}

// "GET /v2/clients/...?page=2" per download request, oldest first.
QStringList requestLines(const QJsonArray &requests)
{
    QStringList lines;
    for (const QJsonValue &value : requests) {
        const QJsonObject request = value.toObject();
        QString line = request.value("method").toString() + u' ' + request.value("path").toString();
        // The page is the one query parameter that is kept. A first page asked for without a
        // number therefore reads as the bare path, and its follow-up ends in "?page=2".
        const QString page = request.value("query").toObject().value("page").toString();
        if (!page.isEmpty())
            line += QStringLiteral("?page=") + page;
        lines.append(line);
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot named like a test with "_data"
// added supplies that test's rows, and init() and cleanup() run around every row, not just around
// every test function.
class tst_DownloadFirst : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloadWalksPagesAndNarrowsToActiveBusiness();
    void businessListNotFoundEndsLoginAtOnce();
    void accountWithoutPartiesSkipsLedger();
    void renewalMidWalkRequestsSamePageAgain();
    void renewalOnFurtherLedgerPagePostsSameBody();
    void pageLinkOfAnotherHostStaysOnBase();
    void pageLinkingBackEndsDownload();
    void unreadableRecordIsSkipped_data();
    void unreadableRecordIsSkipped();
    void numberNoDoubleHoldsSkipsOneRecord_data();
    void numberNoDoubleHoldsSkipsOneRecord();
    void tricklingAnswerEndsTheWait();
    void otherAnswerStopsDownload_data();
    void otherAnswerStopsDownload();
    void badAnswerStopsWithMessage_data();
    void badAnswerStopsWithMessage();
    void networkRefusalStopsWithMessage_data();
    void networkRefusalStopsWithMessage();
    void cashStepEnteredThroughRenewal();

private:
    // `changes` is laid over a small default account, so a test names only the lists it needs.
    QJsonObject account(const QJsonObject &changes = {}) const;
    // Seeding puts the new token in both the preferences and the session, so it must come before
    // the first request. It may be called again within a test to replace the account.
    void seed(const QJsonObject &account);
    // The chain runs on; the test waits until its requests have been answered.
    void waitForDownloadRequests(int atLeast);
    // Token renewals go to "/v1" and are left out here, so the list shows the download chain alone
    // even when a renewal happens in the middle of it.
    QStringList downloadRequests() { return requestLines(m_service.requests("/v2")); }
    // businessList as the business step leaves it, made from local rows.
    void listBusinesses(const QList<QJsonObject> &records);
    // A sign-in whose download stops: the refused-exchange toast, the
    // indicator gone, the shops and `partiesKept` parties stored. After
    // `between`, the next sign-in completes, each row once.
    void stopsThenNextSignInCompletes(qint64 partiesKept, const std::function<void()> &between = {});

    TestEnv m_env;
    // One server serves the whole run. init() resets it, so recorded requests and scripted answers
    // do not carry over.
    StandInService m_service;
    OverlayRecorder m_overlay;
    // Made anew for every test, so the business list, the download index and the ledger body start
    // fresh.
    std::unique_ptr<LoginService> m_login;
    // The distinct progress texts in the order they appeared, such as "10", "20", "30".
    QStringList m_progress;
};

void tst_DownloadFirst::initTestCase()
{
    QVERIFY(m_service.start());
    // The presenter is registered once by address. init() later assigns a fresh value to the same
    // object, so the registered pointer stays good for the whole run.
    UiBridge::setPresenter(&m_overlay);
}

void tst_DownloadFirst::init()
{
    // The old database is closed before the environment is renewed, and the schema steps follow
    // because the tests read columns they add.
    SQLHelper::closeForTesting();
    m_env.renew();
    // As at start-up: the columns later versions added.
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    // Resetting the session must come before the phone and user id are set below, or it would wipe
    // them.
    Session::reset();
    // Every test renews the token afresh: the bound on renewals is per run.
    TokenRenewal::resetRenewalCounts();
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    // The stored login id, Session::userId and the account's userId all have to be 77. The
    // business rows are checked for that user_id.
    AppSharedPref::saveInfo("deviceId", "DESK1");
    AppSharedPref::saveInfo("LoginId", "77");
    Session::phone = kPhone;
    Session::userId = 77;
    m_overlay = {};
    m_progress.clear();
    m_login = std::make_unique<LoginService>();
    m_login->loginNumber = kPhone;
    // `changed` is also emitted when other state changes, so a text equal to the last one is not
    // added again. A text that returns after a different one is added. The connection ends with
    // the LoginService that cleanup() destroys.
    connect(m_login.get(), &LoginService::changed, this, [this] {
        if (m_progress.isEmpty() || m_progress.last() != m_login->progressText)
            m_progress.append(m_login->progressText);
    });
}

void tst_DownloadFirst::cleanup()
{
    // Waits for open requests first, so that no answer arrives for a LoginService that the next
    // line has destroyed.
    QVERIFY(Settle::networkIdle());
    m_login.reset();
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // The limit is static and networkRefusalStopsWithMessage() lowers it, so it is put back to 50
    // MiB here for the tests that follow.
    NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
}

QJsonObject tst_DownloadFirst::account(const QJsonObject &changes) const
{
    // With a page size of 2, three records are enough to need a second page: the first two come on
    // page 1 and the third on page 2. Tests that want everything on one page raise it.
    return with({{"phone", kPhone},
                 {"password", "1234"},
                 {"userId", 77},
                 {"uuid", "u-77"},
                 {"isMigrated", true},
                 {"multiDevice", false},
                 {"pageSize", 2}},
                changes);
}

void tst_DownloadFirst::seed(const QJsonObject &account)
{
    QString token;
    // A QVERIFY that fails in a helper returns from the helper, not from the test that called it.
    // The test is marked as failed but runs on.
    QVERIFY(m_service.seedAccount(account, &token));
    QVERIFY(!token.isEmpty());
    AppSharedPref::saveInfo("LoginToken", token);
    Session::loginToken = token;
}

void tst_DownloadFirst::waitForDownloadRequests(int atLeast)
{
    QVERIFY(Settle::afterRequests(m_service, "/v2", atLeast));
}

void tst_DownloadFirst::listBusinesses(const QList<QJsonObject> &records)
{
    // For tests that enter the chain past the business step. saveBusines() writes the rows that
    // later steps refer to, and index 0 makes the walk start at the first record. The list is
    // cleared first so that nothing from before is walked as well.
    m_login->businessList.clear();
    QJsonArray list;
    for (const QJsonObject &record : records)
        list.append(record);
    QVERIFY(m_login->saveBusines(list));
    m_login->downloadIndex = 0;
}

void tst_DownloadFirst::stopsThenNextSignInCompletes(qint64 partiesKept, const std::function<void()> &between)
{
    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    // The flag is raised by hand because this entry point is called directly. The wait below looks
    // for it to fall, and would be satisfied at once if it had never been up.
    Session::downloadRunning = true;
    m_login->getBusinessClientsByUser();
    QVERIFY(Settle::on(m_login.get(), &LoginService::changed, [] { return !Session::downloadRunning; }));
    QVERIFY(Settle::networkIdle());

    // Exactly one toast is expected, so a stop that reported itself twice would fail. No
    // loginFinished may come, while both businesses are stored, since in these cases the failure
    // comes after the business list.
    QCOMPARE(m_overlay.toasts, QStringList{LoginService::kRefusedToast});
    QVERIFY(m_overlay.hidden >= 1);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(count("Business"), 2);
    QCOMPARE(count("Clients"), partiesKept);
    if (between)
        between();
    // A failed check inside `between`, or in a helper it calls, returns only from there. Without
    // this test the second sign-in would run on a broken setup and bury the first failure under
    // others.
    if (QTest::currentTestFailed())
        return;

    // Cleared so that the last check speaks for the second sign-in alone.
    m_overlay.toasts.clear();
    Session::downloadRunning = true;
    // The scripted answer was used up by the first attempt, so this time the server answers from
    // the seeded account. Rows kept from the stopped run must be matched, not added again: two
    // businesses must stay two, not become four.
    m_login->getDataFromApi(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());
    QCOMPARE(count("Business"), 2);
    QCOMPARE(count("Clients"), 2);
    QCOMPARE(count("Transactions"), 1);
    QVERIFY(m_overlay.toasts.isEmpty());
}

void tst_DownloadFirst::downloadWalksPagesAndNarrowsToActiveBusiness()
{
    const QString big = QString::number(kBigPartyId);
    // Each odd field is one case. Business 504 has no name, so it is neither stored nor asked for
    // parties, and its party Never must not appear. Party NoId lacks a server id. Ali carries the
    // two long ids and the newest update, which makes 501 active even though its last party, dated
    // January, is older than Chand of 502. Meezan has type 2 and the bank fields.
    seed(account(
        {{"businesses",
          QJsonArray{business(501, "Shop", {{"is_deleted", 1}, {"typeValue", "Grocery"}}),
                     business(502, "Depot", {{"fb_key", ""}, {"is_deleted", "1"}}),
                     business(503, "Kiosk"), business(504, "")}},
         {"clients",
          QJsonObject{
              {"501",
               QJsonArray{party(kRemove, "NoId", "2024-01-01 08:00:00"),
                          party(kBigPartyId, "Ali", "2024-06-01 00:00:00", {{"offline_id", kBigOfflineId}}),
                          party(9, "Babar", "2024-01-02 00:00:00"),
                          party(10, "Meezan", "2024-01-03 00:00:00",
                                {{"type", 2}, {"account", "PK12"}, {"title", "Salary"},
                                 {"phone", kRemove}, {"notifications", kRemove},
                                 {"address", "Mall road"}})}},
              {"502", QJsonArray{party(12, "Chand", "2024-02-01 00:00:00")}},
              {"504", QJsonArray{party(13, "Never", "2024-01-01 00:00:00")}}}},
         {"transactions",
          QJsonObject{{"501",
                       QJsonArray{entry(big, "T1",
                                        {{"bill", "7"},
                                         {"transaction_images_count", "2"},
                                         {"ref", "X7/Clients/P2/Transactions/9"}}),
                                  entry("9", "T2",
                                        {{"notes", ""}, {"bill", "8"}, {"is_deleted", "1"},
                                         {"p_del", QJsonValue::Null}, {"sms", kRemove}}),
                                  entry("9", "T3", {{"is_deleted", 1}, {"ref", "BK501/Clients/x"}})}}}},
         {"cash", QJsonObject{{"501", QJsonArray{cash("C1")}}}}}));

    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    m_login->getBusinessClientsByUser();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());

    // The four parties of 501 fill two pages, while 502 and 503 take one request each. The ledger
    // is then asked for business 501 alone, where three entries again fill two pages.
    QCOMPARE(downloadRequests(),
             QStringList({"GET /v2/business/getBusinessClientsByUser", "GET " + kClientsPath + "501",
                          "GET " + kClientsPath + "501?page=2", "GET " + kClientsPath + "502",
                          "GET " + kClientsPath + "503", "POST " + kLedgerPath + "501",
                          "POST " + kLedgerPath + "501?page=2"}));
    QCOMPARE(m_progress.mid(0, 3), QStringList({"10", "20", "30"}));
    QVERIFY(m_overlay.shown >= 1);
    QCOMPARE(AppSharedPref::getboll("showDialog"), true);

    // Businesses: the record's currency is not taken; only the text "1" deletes.
    QCOMPARE(rows("Business", "name, fb_id, serverId, type, currency, isDeleted, isSynced, user_id, "
                              "cashDone, email"),
             QStringLiteral("Shop|BK501|501|Retail-Grocery|Pakistan Rupee-₨|0|1|77|0|;"
                            "Depot|170000000000000502|502|Retail|Pakistan Rupee-₨|1|1|77|0|;"
                            "Kiosk|BK503|503|Retail|Pakistan Rupee-₨|0|1|77|0|"));

    // Parties: every digit of the ids kept, paths under their business.
    QCOMPARE(rows("Clients", "business_id, name, phone, serverId, offlineId, fb_id, notification, isSynced",
                  "business_id = 1"),
             QStringLiteral("1|NoId|92-3001234567||off-NoId|BK501/Clients/PK-NoId|1|1;"
                            "1|Ali|92-3001234567|%1|%2|BK501/Clients/PK-Ali|1|1;"
                            "1|Babar|92-3001234567|9|off-Babar|BK501/Clients/PK-Babar|1|1;"
                            "1|Meezan|PK12|10|off-Meezan|BK501/Clients/PK-Meezan|Salary|1")
                 .arg(big, QString::number(kBigOfflineId)));
    // The address of a type 2 party is kept in the status column.
    QCOMPARE(rows("Clients", "status", "name = 'Meezan'"), QStringLiteral("Mall road"));
    // The business came with an empty fb_key, so its party's path starts with the long fallback id
    // that was stored as the business's fb_id.
    QCOMPARE(rows("Clients", "fb_id", "business_id = 2"),
             QStringLiteral("170000000000000502/Clients/PK-Chand"));
    // NoId, Ali, Babar and Meezan under 501 and Chand under 502 make five.
    QCOMPARE(count("Clients"), 5);

    // One body for the active business, posted again unchanged for its next page;
    // the party without a server id is left out.
    const QJsonArray posts = m_service.requests(kLedgerPath);
    QCOMPARE(posts.size(), 2);
    const QString body = QStringLiteral("[{\"client_id\":[%1,9,10]}]").arg(big);
    QCOMPARE(posts.at(0).toObject().value("body").toString(), body);
    QCOMPARE(posts.at(1).toObject().value("body").toString(), body);
    QCOMPARE(posts.at(0).toObject().value("headers").toObject().value("content-type").toString(),
             QStringLiteral("application/json"));

    // customer_id is the local row: Ali is 2 and Babar 3, after NoId. The bill number is appended
    // to the notes, so "tea" and 7 give tea_bill_7 and empty notes with 8 give _bill_8. A missing
    // sms reads -1. A p_del key marks the row pDel even when its value is null. The first part of
    // a ref is replaced by the business's own key, X7 becoming BK501. Here the number 1 deletes as
    // well as the text "1", unlike for businesses.
    QCOMPARE(rows("Transactions",
                  "customer_id, notes, sms, ImageCount, isDeleted, storage_path, local_path, fb_id, isSynced"),
             QStringLiteral("2|tea_bill_7|1|2|0||BK501/Clients/P2/Transactions/9|BK501/Clients/PK-Ali/Transactions/T1|1;"
                            "3|_bill_8|-1|0|1|pDel||BK501/Clients/PK-Babar/Transactions/T2|1;"
                            "3|tea|1|0|1||BK501/Clients/x|BK501/Clients/PK-Babar/Transactions/T3|1"));
    // The cash book is not part of this download.
    QCOMPARE(count("CashRegister"), 0);
    // The list of party ids is emptied at the end, so a later download cannot post it again.
    QCOMPARE(m_login->idListBody, QJsonArray());
}

void tst_DownloadFirst::businessListNotFoundEndsLoginAtOnce()
{
    // The account has no businesses, so the list request is answered as not found. That counts as
    // a new account, not as a failure.
    seed(account());
    m_login->getBusinessClientsByUser();
    // The creation time is the sign awaited here, because it is stored when the login ends by this
    // short way.
    QTRY_VERIFY_WITH_TIMEOUT(!AppSharedPref::getInfo("user_created_at").isEmpty(), 15000);
    QVERIFY(Settle::networkIdle());

    QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                .match(AppSharedPref::getInfo("user_created_at"))
                .hasMatch());
    QCOMPARE(downloadRequests(), QStringList({"GET /v2/business/getBusinessClientsByUser"}));
    QCOMPARE(m_progress.first(), QStringLiteral("10"));
    // "20" belongs to the party step, which must not begin.
    QVERIFY(!m_progress.contains("20"));
    // The end of login made the account's first business.
    QTRY_COMPARE_WITH_TIMEOUT(rows("Business", "name"), QStringLiteral("Business 1"), 5000);
}

void tst_DownloadFirst::accountWithoutPartiesSkipsLedger()
{
    seed(account({{"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}}}));
    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    m_login->getBusinessClientsByUser();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());
    // The step is still announced although it sends no ledger request.
    QVERIFY(m_progress.contains("30"));

    // Both party lists answer 404; with no party there is no active business.
    QCOMPARE(downloadRequests(),
             QStringList({"GET /v2/business/getBusinessClientsByUser", "GET " + kClientsPath + "501",
                          "GET " + kClientsPath + "502"}));
    // With no active business the list is emptied and the index put back, so nothing is left for a
    // later step to walk.
    QCOMPARE(m_login->businessList.size(), 0);
    QCOMPARE(m_login->downloadIndex, 0);
    QCOMPARE(AppSharedPref::getboll("showDialog"), false);
    // The downloaded shops stay the account's: no first business is made beside them.
    QCOMPARE(rows("Business", "name"), QStringLiteral("Shop;Depot"));
}

void tst_DownloadFirst::renewalMidWalkRequestsSamePageAgain()
{
    seed(account({{"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}},
                  {"clients",
                   QJsonObject{{"501", QJsonArray{party(5, "Ali", "2024-01-01 00:00:00")}},
                               {"502", QJsonArray{party(6, "Babar", "2024-03-01 00:00:00")}}}}}));
    // The token is read before the download, because the renewal overwrites the preference and the
    // first request has to be checked against the old one.
    const QString refused = AppSharedPref::getInfo("LoginToken");
    // The script matches the path and is used for one request. The repeat of the same page
    // therefore gets the real answer.
    QVERIFY(m_service.script("GET", kClientsPath + "502", 401,
                             R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    m_login->getBusinessClientsByUser();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());

    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    const QJsonArray second = m_service.requests(kClientsPath + "502");
    QCOMPARE(second.size(), 2);
    const QString renewed = AppSharedPref::getInfo("LoginToken");
    QVERIFY(renewed != refused);
    QCOMPARE(second.at(0).toObject().value("headers").toObject().value("authorization").toString(),
             "Bearer " + refused);
    QCOMPARE(second.at(1).toObject().value("headers").toObject().value("authorization").toString(),
             "Bearer " + renewed);
    // The first business is not fetched again, and the walk goes on to the ledger.
    QCOMPARE(m_service.requests(kClientsPath + "501").size(), 1);
    QCOMPARE(rows("Clients", "name"), QStringLiteral("Ali;Babar"));
    // Babar's update in March is later than Ali's in January, so the second business is the active
    // one and the ledger is asked for 502.
    QCOMPARE(m_service.requests(kLedgerPath + "502").size(), 1);
}

void tst_DownloadFirst::renewalOnFurtherLedgerPagePostsSameBody()
{
    seed(account({{"businesses", QJsonArray{business(501, "Shop")}},
                  {"transactions",
                   QJsonObject{{"501", QJsonArray{entry("5", "T1"), entry("5", "T2"), entry("5", "T3")}}}}}));
    // Starting at a ledger page skips the steps that would have prepared it. The business, the
    // party that owns the entries and the posted id list therefore have to be put in place by
    // hand.
    listBusinesses({business(501, "Shop")});
    QVERIFY(m_login->saveClients(QJsonArray{party(5, "Ali", kTime)}));
    m_login->idListBody = QJsonArray{QJsonObject{{"client_id", QJsonArray{5}}}};

    // mid(3) drops "/v2" from the path, since restV2() already ends with it.
    const QString page = HostSettings::restV2() + kLedgerPath.mid(3) + "501?page=2";
    QVERIFY(m_service.script("POST", kLedgerPath + "501", 401,
                             R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    m_login->getTransactionsPaginatedByClientIdPagination(page);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());

    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    QCOMPARE(downloadRequests(),
             QStringList({"POST " + kLedgerPath + "501?page=2", "POST " + kLedgerPath + "501?page=2"}));
    for (const QJsonValue &post : m_service.requests(kLedgerPath))
        QCOMPARE(post.toObject().value("body").toString(), QStringLiteral("[{\"client_id\":[5]}]"));
    // Three entries at two to a page leave T3 alone on page 2. Page 1 was not asked for, so T1 and
    // T2 are absent, and the repeated request stores T3 once.
    QCOMPARE(rows("Transactions", "fb_id"), QStringLiteral("BK501/Clients/PK-Ali/Transactions/T3"));
}

void tst_DownloadFirst::pageLinkOfAnotherHostStaysOnBase()
{
    QTcpServer other;
    // Without a port given, the system picks a free one, so the test does not clash with other
    // programs.
    QVERIFY(other.listen(QHostAddress::LocalHost));
    const QString otherHost = QStringLiteral("http://127.0.0.1:%1").arg(other.serverPort());
    // The server builds its next-page links with this host. The walk must take the page from the
    // link but send the request, and with it the token, to its own base address.
    seed(account({{"nextPageHost", otherHost},
                  {"businesses", QJsonArray{business(501, "Shop")}},
                  {"clients",
                   QJsonObject{{"501", QJsonArray{party(5, "Ali", kTime), party(6, "Babar", kTime),
                                                  party(7, "Chand", kTime)}}}},
                  {"transactions",
                   QJsonObject{{"501", QJsonArray{entry("5", "T1"), entry("6", "T2"), entry("7", "T3")}}}}}));
    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    m_login->getBusinessClientsByUser();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());

    QCOMPARE(downloadRequests(),
             QStringList({"GET /v2/business/getBusinessClientsByUser", "GET " + kClientsPath + "501",
                          "GET " + kClientsPath + "501?page=2", "POST " + kLedgerPath + "501",
                          "POST " + kLedgerPath + "501?page=2"}));
    const QString ownHost = QUrl(HostSettings::restV2()).authority();
    for (const QJsonValue &request : m_service.requests("/v2"))
        QCOMPARE(request.toObject().value("headers").toObject().value("host").toString(), ownHost);
    // Nothing may be waiting already, and nothing may arrive in a further 50 ms.
    // waitForNewConnection() returns false when the time runs out, which is the wanted result.
    QVERIFY(!other.hasPendingConnections());
    QVERIFY(!other.waitForNewConnection(50));
    QCOMPARE(count("Clients"), 3);
    QCOMPARE(count("Transactions"), 3);
}

void tst_DownloadFirst::pageLinkingBackEndsDownload()
{
    // The account's page 2 names page 2 as the next one. Followed blindly, that link would keep
    // the download asking for the same page.
    seed(account({{"pageLinks", QJsonObject{{"2", 2}}},
                  {"businesses", QJsonArray{business(501, "Shop")}},
                  {"clients",
                   QJsonObject{{"501", QJsonArray{party(5, "Ali", kTime), party(6, "Babar", kTime),
                                                  party(7, "Chand", kTime)}}}}}));
    Session::downloadRunning = true;
    m_login->getBusinessClientsByUser();
    QTRY_VERIFY_WITH_TIMEOUT(m_overlay.hidden >= 1, 15000);
    QVERIFY(Settle::networkIdle());

    // The page naming itself is not stored, as an unreadable answer is not.
    QCOMPARE(downloadRequests(),
             QStringList({"GET /v2/business/getBusinessClientsByUser", "GET " + kClientsPath + "501",
                          "GET " + kClientsPath + "501?page=2"}));
    // Ali and Babar came with page 1. Chand was on the page that links to itself, so he is
    // missing.
    QCOMPARE(rows("Clients", "name"), QStringLiteral("Ali;Babar"));
    QCOMPARE(Session::downloadRunning, false);
    // The device login date is written when a sign-in completes. Its absence shows that the
    // stopped download was not taken for a finished one.
    QVERIFY(AppSharedPref::getInfo("device_login_date").isEmpty());
}

// A record that cannot be stored is skipped and logged; the record after it
// lands and the download goes on to its end. A key a party may lack is stored
// empty.
void tst_DownloadFirst::unreadableRecordIsSkipped_data()
{
    QTest::addColumn<QString>("list");         // "clients", "transactions" or "cash"
    QTest::addColumn<QJsonObject>("broken");
    QTest::addColumn<QString>("table");
    // For parties, Ali, Chand and Dar are good, so 3 means the broken record was skipped and 4
    // that it was stored with an empty field. For entries and cash there are two good records, so
    // 2 means skipped.
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<QString>("nextRequest");   // a request made after the broken page

    const QJsonObject good = party(6, "Babar", kTime);
    const QString nextParties = "GET " + kClientsPath + "502";
    const QString nextCash = "GET " + kInvoicePath + "501";
    QTest::newRow("party without cnic")
        << "clients" << with(good, {{"cnic", kRemove}}) << "Clients" << qint64(4) << nextParties;
    QTest::newRow("party without paydate")
        << "clients" << with(good, {{"paydate", kRemove}}) << "Clients" << qint64(4) << nextParties;
    QTest::newRow("party without phone2")
        << "clients" << with(good, {{"phone2", kRemove}}) << "Clients" << qint64(4) << nextParties;
    QTest::newRow("bank without address")
        << "clients" << with(good, {{"type", "2"}, {"account", "PK1"}, {"phone", kRemove}})
        << "Clients" << qint64(4) << nextParties;
    QTest::newRow("party with a negative id")
        << "clients" << with(good, {{"id", -6}}) << "Clients" << qint64(3) << nextParties;
    QTest::newRow("party with an object for a name")
        << "clients" << with(good, {{"name", QJsonObject{{"a", 1}}}}) << "Clients" << qint64(3)
        << nextParties;
    // No request follows the ledger page, so the next request is left empty and the login's end
    // proves that the download went on.
    QTest::newRow("ledger entry without notes or bill")
        << "transactions" << with(entry("5", "T2"), {{"notes", kRemove}}) << "Transactions"
        << qint64(2) << QString();
    QTest::newRow("ledger entry whose sms is not a number")
        << "transactions" << entry("5", "T2", {{"sms", "x"}}) << "Transactions" << qint64(2)
        << QString();
    QTest::newRow("ledger entry whose image count is a number")
        << "transactions" << entry("5", "T2", {{"transaction_images_count", 2}}) << "Transactions"
        << qint64(2) << QString();
    // The largest double is about 1.8e308, so the text 1e309 reads as infinity.
    QTest::newRow("ledger entry of infinite amount")
        << "transactions" << entry("5", "T2", {{"amount", "1e309"}}) << "Transactions"
        << qint64(2) << QString();
    QTest::newRow("cash entry whose amount is a number")
        << "cash" << cash("C2", {{"cash_in", 5}}) << "CashRegister" << qint64(2) << nextCash;
    QTest::newRow("cash entry whose amount is no number")
        << "cash" << cash("C2", {{"cash_out", "Rs 5"}}) << "CashRegister" << qint64(2) << nextCash;
    // The login download reads a cash amount as a number: none of these is
    // one the entry may keep, and none stops the page.
    for (const char *text : {"1e309", "-500", "12abc3", "", "abc", "1,250.00", "inf", "nan", "5۰"})
        QTest::addRow("cash entry whose amount is \"%s\"", text)
            << "cash" << cash("C2", {{"cash_in", QString::fromUtf8(text)}}) << "CashRegister"
            << qint64(2) << nextCash;
}

void tst_DownloadFirst::unreadableRecordIsSkipped()
{
    QFETCH(QString, list);
    QFETCH(QJsonObject, broken);
    QFETCH(QString, table);
    QFETCH(qint64, stored);
    QFETCH(QString, nextRequest);

    // Each list starts with one good record. The broken one and another good one are then added to
    // the list under test, which puts the broken record in the middle.
    QJsonArray parties{party(5, "Ali", kTime)};
    QJsonArray entries{entry("5", "T1")};
    QJsonArray cashEntries{cash("C1")};
    const QJsonArray tail{broken, list == "clients" ? QJsonValue(party(7, "Chand", kTime))
                                  : list == "cash"  ? QJsonValue(cash("C3"))
                                                    : QJsonValue(entry("5", "T3"))};
    QJsonArray &target = list == "clients" ? parties : list == "cash" ? cashEntries : entries;
    for (const QJsonValue &value : tail)
        target.append(value);
    // Fifty to a page keeps the three records on one page, so the test shows that one bad record
    // does not cost its neighbours on the same page.
    seed(account({{"pageSize", 50},
                  {"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}},
                  {"clients", QJsonObject{{"501", parties}, {"502", QJsonArray{party(8, "Dar", "2000-01-01")}}}},
                  {"transactions", QJsonObject{{"501", entries}}},
                  {"cash", QJsonObject{{"501", cashEntries}}}}));

    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    Session::downloadRunning = true;
    // The sign-in does not reach the cash book, so these rows enter through the renewal and wait
    // for the first invoice request, which comes after the cash pages. The other rows run a whole
    // sign-in.
    if (list == "cash") {
        listBusinesses({business(501, "Shop"), business(502, "Depot")});
        m_login->refreshToken("cash", QString());
        QVERIFY(Settle::afterRequests(m_service, kInvoicePath, 1));
    } else {
        m_login->getBusinessClientsByUser();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    }
    QVERIFY(Settle::networkIdle());

    // The records around the broken one are stored; the walk went on past it.
    QCOMPARE(count(table), stored);
    if (!nextRequest.isEmpty())
        QVERIFY2(downloadRequests().contains(nextRequest), qPrintable(downloadRequests().join(u'\n')));
    // The cash chain is entered part-way and is not followed to a completed sign-in, so the date
    // is checked for the other lists alone.
    if (list != "cash")
        QVERIFY(!AppSharedPref::getInfo("device_login_date").isEmpty());
}

// A number out of a double's range once made the whole page unreadable and
// sent the user back to the login page without a word: now the gate refuses
// that record alone, whichever field holds it, and the sign-in lands.
void tst_DownloadFirst::numberNoDoubleHoldsSkipsOneRecord_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonArray>("records"); // "HUGE" stands for the number 1e400
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");

    // Dar is in the expected names because he comes from the second shop, whose page is not
    // scripted.
    QTest::newRow("party id 1e400")
        << "GET" << kClientsPath + "501"
        << QJsonArray{party(5, "Ali", kTime), party("HUGE", "Huge", kTime), party(7, "Chand", kTime)}
        << "Clients" << "name" << "Ali;Chand;Dar";
    // The keys differ in length so that the three entries also get different ids: 9002, 9003 and
    // 9004.
    QTest::newRow("ledger amount 1e400")
        << "POST" << kLedgerPath + "501"
        << QJsonArray{entry("5", "T1"), entry("5", "T22", {{"amount", "HUGE"}}), entry("5", "T333")}
        << "Transactions" << "fb_id"
        << "BK501/Clients/PK-Ali/Transactions/T1;BK501/Clients/PK-Ali/Transactions/T333";
}

void tst_DownloadFirst::numberNoDoubleHoldsSkipsOneRecord()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QJsonArray, records);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);

    // The seeded account answers all requests but the scripted one. In the ledger case this
    // provides Ali, to whom the entries belong.
    seed(account(twoShops()));
    const QJsonArray answer{QJsonObject{
        {"code", 200},
        {"message", "ok"},
        {"data", QJsonObject{{"data", records}, {"next_page_url", QJsonValue::Null}}}}};
    QByteArray body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    // QJsonDocument cannot write a number beyond a double's range, so a text is put in first and
    // exchanged in the finished bytes. The quotes are replaced too, which makes it a bare number.
    // The match is case-sensitive and leaves the name "Huge" alone.
    body.replace(R"("HUGE")", "1e400");
    // Guards the test itself: if the placeholder were not found, an ordinary page would be sent
    // and prove nothing.
    QVERIFY(body.contains("1e400"));
    QVERIFY(m_service.script(method, path, 200, body));

    QSignalSpy finished(m_login.get(), &LoginService::loginFinished);
    Session::downloadRunning = true;
    m_login->getBusinessClientsByUser();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
    QVERIFY(Settle::networkIdle());

    QCOMPARE(rows(table, column), stored);
    QVERIFY(m_overlay.toasts.isEmpty());
    QVERIFY(!AppSharedPref::getInfo("device_login_date").isEmpty());
}

// A peer that sends a byte now and then never trips the idle timer: the
// request's whole bound ends the wait, the overlay goes and the alert says so.
void tst_DownloadFirst::tricklingAnswerEndsTheWait()
{
    seed(account(twoShops()));
    const QString list = "/v2/business/getBusinessClientsByUser";
    // Once complete, the body would be valid JSON with an empty list, so the wait can end early
    // only through the time limit and not through bad content. At one byte every 20 ms, the 3000
    // spaces would take about 60 s.
    QVERIFY(m_service.control("POST", "/script",
                              QJsonObject{{"method", "GET"}, {"path", list}, {"status", 200},
                                          {"body", R"([{"code":200,"message":"","data":[)" + QString(3000, u' ') + "]}]"},
                                          {"trickleMs", 20}})
                .toObject()
                .value("ok")
                .toBool());
    AppTimer::setManual(true);
    // The guard restores the real clock even when a failed check leaves the function early. A
    // manual clock left on would stop the timers of later tests.
    const auto manualClock = qScopeGuard([] { AppTimer::setManual(false); });
    Session::downloadRunning = true;
    m_login->getBusinessClientsByUser();
    // The request must have reached the server before the clock is moved. Advancing earlier could
    // pass the time before the request's timer had started.
    QTRY_COMPARE_WITH_TIMEOUT(m_service.requests(list).size(), 1, 15000);
    AppTimer::advance(ApiManager::getTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!Session::downloadRunning, 15000);
    QVERIFY(m_overlay.hidden >= 1);
    // One alert, and nothing stored, since the business list never arrived in full.
    QCOMPARE(m_overlay.alerts, QStringList{"Tolvarane"});
    QCOMPARE(count("Business"), 0);
}

void tst_DownloadFirst::otherAnswerStopsDownload_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("cashChain");
    QTest::addColumn<QString>("reported"); // the failure log's endpoint; "" = none sent

    QTest::newRow("party page: nothing reported")
        << "GET" << kClientsPath + "501" << false << "";
    QTest::newRow("ledger page: reported without the business's id")
        << "POST" << kLedgerPath + "501" << false << "/transactions/getTransactionsPaginatedByClientId/";
    QTest::newRow("cash page: reported with the business's id")
        << "GET" << kCashPath + "501" << true << "/cash-register/getCashRegisterPaginatedByBusinessId/501";
}

void tst_DownloadFirst::otherAnswerStopsDownload()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(bool, cashChain);
    QFETCH(QString, reported);

    Session::isMigrated = true;
    seed(account({{"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}},
                  {"clients", QJsonObject{{"501", QJsonArray{party(5, "Ali", kTime)}}}}}));
    // The 500 arrives in a well-formed envelope, so what is tested is the answer's code and not
    // unreadable content.
    QVERIFY(m_service.script(method, path, 500, R"([{"code":500,"message":"Server Error","data":[]}])"));
    Session::downloadRunning = true;
    // The cash page is not part of the sign-in, so that row needs stored businesses and an entry
    // through the renewal.
    if (cashChain) {
        listBusinesses({business(501, "Shop"), business(502, "Depot")});
        m_login->refreshToken("cash", QString());
    } else {
        m_login->getBusinessClientsByUser();
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_overlay.hidden >= 1, 15000);
    // The stop lowers the download flag; only its failure report may follow.
    QVERIFY(Settle::on(m_login.get(), &LoginService::changed, [] { return !Session::downloadRunning; }));

    // The refused page is the last download request: the chain neither repeats it nor moves on to
    // the next business.
    QCOMPARE(downloadRequests().last(), method + u' ' + path);
    QCOMPARE(Session::downloadRunning, false);
    const QJsonArray logs = m_service.requests("/logs/api-logs");
    if (reported.isEmpty()) {
        QCOMPARE(logs.size(), 0);
        return;
    }
    QCOMPARE(logs.size(), 1);
    const QJsonObject log = logs.at(0).toObject().value("json").toObject();
    QCOMPARE(log.value("api_endpoint").toString(), reported);
    // The report carries the code and the message of the answer. The "data" member of the envelope
    // is left out.
    QCOMPARE(log.value("exception").toString(), QStringLiteral("{\"code\":500,\"message\":\"Server Error\"}"));
}

void tst_DownloadFirst::badAnswerStopsWithMessage_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("partiesKept");

    // The number of parties kept follows from where the chain breaks. On the first party page
    // nothing is stored yet, so 0. On the page of 502 Ali is already stored, so 1. On the ledger
    // page both parties are, so 2.
    QTest::newRow("HTML party page")
        << "GET" << kClientsPath + "501" << QByteArray("<html><body>502 Bad Gateway</body></html>")
        << qint64(0);
    QTest::newRow("truncated ledger page")
        << "POST" << kLedgerPath + "501"
        << QByteArray(R"([{"code":200,"message":"ok","data":{"data":[{"id":)") << qint64(2);
    QTest::newRow("party page without data")
        << "GET" << kClientsPath + "502" << QByteArray(R"([{"code":200,"message":"ok"}])")
        << qint64(1);
}

// An answer that is not the page envelope stops the download with the
// refused-exchange toast, the indicator gone and the rows stored so far kept;
// the next sign-in downloads afresh and completes, each row once.
void tst_DownloadFirst::badAnswerStopsWithMessage()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(qint64, partiesKept);

    seed(account(twoShops()));
    // The status is 200, so the failure has to be found in the body itself.
    QVERIFY(m_service.script(method, path, 200, body));
    stopsThenNextSignInCompletes(partiesKept);
}

void tst_DownloadFirst::networkRefusalStopsWithMessage_data()
{
    QTest::addColumn<QString>("refusal"); // "redirect", "oversized" or "endless"
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("partiesKept");

    QTest::newRow("party page redirected to another host")
        << "redirect" << "GET" << kClientsPath + "501" << qint64(0);
    QTest::newRow("ledger page redirected to another host")
        << "redirect" << "POST" << kLedgerPath + "501" << qint64(2);
    QTest::newRow("party page larger than any page may be")
        << "oversized" << "GET" << kClientsPath + "502" << qint64(1);
    QTest::newRow("ledger page larger than any page may be")
        << "oversized" << "POST" << kLedgerPath + "501" << qint64(2);
    // Ali, on the first page of 501, is stored before the walk reaches its bound, and 502 is not
    // asked, so one party remains.
    QTest::newRow("party pages that never end")
        << "endless" << "GET" << kClientsPath + "501" << qint64(1);
}

// What the network layer refuses ends the download as a bad answer does: a
// redirect to another host (which hears nothing, the token least of all), an
// answer over the size any page may have, a page chain that links on past
// its bound. The refused-exchange toast, the indicator gone and the rows so
// far kept; the next sign-in completes, each row once.
void tst_DownloadFirst::networkRefusalStopsWithMessage()
{
    QFETCH(QString, refusal);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(qint64, partiesKept);

    // The links are made for the page bound that belongs to a list whose first page reports a
    // single page.
    const QJsonObject links = RefusingAnswers::endlessPageLinks(PageWalker::pageBound(1));
    seed(account(refusal == "endless" ? with(twoShops(), {{"pageLinks", links}}) : twoShops()));
    // Created for every row but used as a target only by the redirect. It must have received
    // nothing in the other cases too.
    RecordingServer other;
    if (refusal == "redirect") {
        QVERIFY(RefusingAnswers::redirect(m_service, method, path, other.base() + path));
    } else if (refusal == "oversized") {
        NetworkAccess::maxAnswerBytes = RefusingAnswers::kAnswerCap;
        QVERIFY(m_service.script(method, path, 200, RefusingAnswers::oversizedPage()));
    }
    stopsThenNextSignInCompletes(partiesKept, [&] {
        // Lets the second server take in anything that may have reached it. Otherwise the empty
        // buffer might only mean that nothing had been read yet.
        QCoreApplication::processEvents();
        QCOMPARE(other.received, QByteArray());
        // The lowered limit has to go before the second sign-in, which is meant to run under
        // normal conditions.
        NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
        if (refusal == "endless") {
            // The walk stopped at the bound its first page's numbers set.
            QCOMPARE(m_service.requests(path).size(), qsizetype(PageWalker::pageBound(1)));
            // The endless links belong to the seeded account and, unlike a scripted answer, are
            // not used up. The account is therefore seeded again without them, or the next sign-in
            // would stop at the same bound.
            seed(account(twoShops()));
        }
    });
}

void tst_DownloadFirst::cashStepEnteredThroughRenewal()
{
    // Two to a page, C1 and C2 come first, then C3 and C4. C2 has an empty amount and must be
    // skipped, while C3 lacks cash_in altogether, which is allowed.
    seed(account({{"businesses", QJsonArray{business(501, "Shop"), business(502, "Depot")}},
                  {"cash",
                   QJsonObject{{"501",
                                QJsonArray{cash("C1", {{"bill", "4"},
                                                       {"ref", "X7/Clients/P2/Transactions/9"},
                                                       {"is_deleted", 1},
                                                       {"cash_register_images_count", "2"}}),
                                           cash("C2", {{"cash_in", ""}}),
                                           cash("C3", {{"cash_in", kRemove}, {"cash_out", "25.5"},
                                                       {"notes", kRemove}, {"bill", kRemove},
                                                       {"id", kRemove}, {"is_deleted", "1"},
                                                       {"p_del", "1"}}),
                                           cash("C4", {{"notes", QJsonValue::Null},
                                                       {"cash_register_images_count", "x"}})}}}}}));
    listBusinesses({business(501, "Shop"), business(502, "Depot")});

    m_login->refreshToken("cash", QString());
    // Two cash pages for 501, one for 502 and the first invoice page make four. The chain may run
    // on after that, so only the first four requests are compared.
    waitForDownloadRequests(4);

    QCOMPARE(m_service.requests("/v1/auth/refreshToken").size(), 1);
    const QStringList requests = downloadRequests();
    QCOMPARE(requests.mid(0, 4),
             QStringList({"GET " + kCashPath + "501", "GET " + kCashPath + "501?page=2",
                          "GET " + kCashPath + "502", "GET " + kInvoicePath + "501"}));
    QCOMPARE(m_progress.first(), QStringLiteral("40"));

    // A missing cash_in reads 0.0. Notes that are absent along with the bill give null, but null
    // notes with an empty bill give an empty text. An image count that is missing or not a number
    // reads -1. The number 1 does not delete C1, whereas the text "1" deletes C3, and p_del leaves
    // storage_path empty here, unlike in the ledger.
    QCOMPARE(rows("CashRegister",
                  "businessId, cashIN, cashOUT, details, local_path, fb_id, isDeleted, storage_path, "
                  "ImageCount, serverId, isSynced"),
             QStringLiteral("1|100.0|0.0|rent_bill_4|BK501/Clients/P2/Transactions/9|BK501/CashRegister/C1|0||2|3002|1;"
                            "1|0.0|25.5|null|null|BK501/CashRegister/C3|1||-1|null|1;"
                            "1|100.0|0.0||null|BK501/CashRegister/C4|0||-1|3002|1"));
}

// The class with Q_OBJECT is defined in this source file, not in a header, so its generated
// meta-object code has to be included after it.
QTEST_MAIN(tst_DownloadFirst)
#include "tst_downloadfirst.moc"
