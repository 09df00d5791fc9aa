// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <enterlockservice.h>
#include <parentservice.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <keyvaluestore.h>
#include <parentclass.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>

#include <QCoro/QCoroTask>

#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The same number in two forms. Session::phone holds it with the plus sign, and the sign-in sends
// the bare digits.
const QString kPhone = QStringLiteral("+923001234567");
const QString kDigits = QStringLiteral("923001234567");

// The members every user check needs, and verified statuses; `changes` put
// over them, the `absent` keys taken out.
QJsonObject profile(const QJsonObject &changes = {}, const QStringList &absent = {})
{
    // An answer that passes the check from start to end. It has no members for the payment
    // channels or the limits, which other tests rely on to see "null" stored for them.
    QJsonObject data{{"cnicStatus", "verified"},   {"profileStatus", "verified"},
                     {"cnicFrontStatus", "verified"}, {"cnicBackStatus", "verified"},
                     {"location_status", "verified"}, {"latitude", true},
                     {"longitude", true},             {"campaignActive", false},
                     {"OverdueAmount", 0},            {"IsAdvanceOverdue", false}};
    // insert() replaces the value of a name already present and adds a new one, so a change can
    // also bring in members that are not listed above.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        data.insert(it.key(), it.value());
    // Taken out last, so a name given in both arguments ends up absent.
    for (const QString &key : absent)
        data.remove(key);
    return data;
}

// The log lines written while a test runs.
QStringList s_logLines;
// qInstallMessageHandler() takes a plain function pointer, which cannot carry a test object along,
// so the lines are collected in a variable at file level.
void keepLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_logLines.append(message);
}

} // namespace

// Runs the wallet's sign-in and user check against m_standIn, an HTTP service that records
// requests by route and can be told how to answer. A test scripts the answer where it needs to,
// awaits the call, then compares the recorded requests with what ended up in the preferences. The
// user check runs on after the sign-in has returned, so tests that depend on it wait with the QTRY
// macros.
class tst_Wallet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rightPinStartsSignIn_data();
    void rightPinStartsSignIn();
    void signIn();
    void signInEndsEarly_data();
    void signInEndsEarly();
    void cnicStatus_data();
    void cnicStatus();
    void storedForms();
    void checkEndsWhereRead_data();
    void checkEndsWhereRead();
    void noWalletAccount();
    void logsCarryNoQuery();

private:
    QJsonArray otpRequests(const QString &route);
    static Pairs queryOf(const QJsonValue &request);
    bool scriptCheck(const QJsonObject &script);
    void runCheck();

    TestEnv m_env;
    StandInService m_standIn;
};

void tst_Wallet::initTestCase()
{
    // Started once and kept for the whole run; init() only resets it, which is cheaper than a new
    // service per row.
    QVERIFY(m_standIn.start());
}

void tst_Wallet::init()
{
    m_env.renew();
    Session::reset();
    // A failed check in init() makes Qt Test skip the test function, so no test runs against the
    // script or the requests of an earlier one.
    QVERIFY(m_standIn.reset());
    // Has to come after renew(), because it writes into the preferences of the new environment.
    m_standIn.pointPreferencesAtMe();
    // Written with dashes on purpose: the requests are expected to carry 3f2a91bc77. In the same
    // way the phone below, with its space, dash and plus sign, is expected to be sent as
    // 923001234567.
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("3f2a-91bc-77"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+92 300-1234567"));
    Session::phone = kPhone;
    // Fixes the connectivity answer to "online", so the results do not depend on the network of
    // the machine that runs the tests.
    HelperFunctions::setConnectivityOverride(true);
}

void tst_Wallet::cleanup()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // Puts the default handler back. logsCarryNoQuery() does so too, but not if it stops at an
    // earlier failed check.
    qInstallMessageHandler(nullptr);
    QLoggingCategory::setFilterRules(QString());
}

QJsonArray tst_Wallet::otpRequests(const QString &route)
{
    // Asks the service anew at each call, so it can stand inside a QTRY macro and see requests
    // that come in later.
    return m_standIn.control("GET", QStringLiteral("/otp/requests?route=") + route).toArray();
}

Pairs tst_Wallet::queryOf(const QJsonValue &request)
{
    // A list of pairs, not a map, so a comparison also covers the order of the parameters and
    // would show a name sent twice.
    Pairs pairs;
    for (const QJsonValue &pair : request[QLatin1String("query")].toArray())
        pairs.append({pair[0].toString(), pair[1].toString()});
    return pairs;
}

bool tst_Wallet::scriptCheck(const QJsonObject &script)
{
    // The script is copied so that the route can be added. The result tells whether the service
    // accepted the script, which the tests verify before they run the check.
    QJsonObject withRoute = script;
    withRoute.insert(QStringLiteral("route"), QStringLiteral("checkUserExistence"));
    return m_standIn.control("POST", QStringLiteral("/otp/behave"), withRoute)[QLatin1String("ok")].toBool();
}

void tst_Wallet::runCheck()
{
    // A local object is enough, as waitFor() does not return before the coroutine has ended.
    ParentService check;
    QCoro::waitFor(check.airtimeUseralready());
}

// Only a right PIN on the start-up lock, with a wallet user id stored, signs
// the wallet in; the lock closes without waiting for it.
void tst_Wallet::rightPinStartsSignIn_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("typed");
    // Whether the lock closes and whether the wallet signs in are separate: with the right PIN the
    // lock closes in all four rows, but only two of them sign in.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("signIns");
    QTest::newRow("start-up lock") << "Splash" << "55" << "2468" << true << 1;
    // The tag is compared without regard to case, so "SPLASH" counts as the start-up lock.
    QTest::newRow("tag in any case") << "SPLASH" << "55" << "2468" << true << 1;
    QTest::newRow("no wallet user") << "Splash" << "" << "2468" << true << 0;
    QTest::newRow("another tag") << "forgotPin" << "55" << "2468" << true << 0;
    QTest::newRow("wrong PIN") << "Splash" << "55" << "2469" << false << 0;
}

void tst_Wallet::rightPinStartsSignIn()
{
    QFETCH(QString, tag);
    QFETCH(QString, userId);
    QFETCH(QString, typed);
    QFETCH(bool, closes);
    QFETCH(int, signIns);
    AppSharedPref::saveInfo(QStringLiteral("pin"), QStringLiteral("2468"));
    AppSharedPref::saveInfo(QStringLiteral("atUserId"), userId);
    QObject page;
    auto *lock = new EnterLockService(&page);
    lock->create(tag, QPointer<QObject>(&page));
    QSignalSpy closed(lock, &EnterLockService::closeLock);
    lock->enteredPin = typed;
    QCoro::waitFor(lock->next());
    QCOMPARE(closed.count(), closes ? 1 : 0);
    // The lock does not wait for the sign-in, so the test has to. The user check follows the
    // login, so once it has arrived the login has been sent and can be counted. Rows without a
    // sign-in have nothing to wait for and count at once.
    if (signIns)
        QTRY_COMPARE(otpRequests(QStringLiteral("checkUserExistence")).size(), 1);
    QCOMPARE(otpRequests(QStringLiteral("login")).size(), signIns);
}

// The stored phone's digits go twice, as mobile and password; the user check
// sends the session phone as held. The token lands in the protected store.
void tst_Wallet::signIn()
{
    // An id beyond a double's digits keeps every one of them.
    m_standIn.control("POST", QStringLiteral("/otp/settings"),
                      QJsonObject{{"walletUserId", QStringLiteral("170000000000000099")}});
    EnterLockService lock;
    QSignalSpy changed(&lock, &EnterLockService::changed);
    QCoro::waitFor(lock.airtimeLogin());
    // One signal for a completed sign-in, already given when the awaited call returns.
    QCOMPARE(changed.count(), 1);

    const QJsonArray logins = otpRequests(QStringLiteral("login"));
    QCOMPARE(logins.size(), 1);
    // Mobile and password are the same digits, made from the stored "+92 300-1234567" and not from
    // the session phone. The comparison holds the parameters to this order.
    const Pairs loginQuery{{"mobile", kDigits},
                           {"password", kDigits},
                           {"device_id", "3f2a91bc77"},
                           {"device_name", ParentClass::getModel()}};
    QCOMPARE(queryOf(logins[0]), loginQuery);
    // Everything the sign-in sends is in the query; the body stays empty.
    QCOMPARE(logins[0][QLatin1String("body")].toString(), QString());

    // The user check runs on behind the sign-in.
    QTRY_VERIFY(AppSharedPref::getboll(QStringLiteral("user_already")));
    const QJsonArray checks = otpRequests(QStringLiteral("checkUserExistence"));
    QCOMPARE(checks.size(), 1);
    // Unlike the login, the check keeps the plus sign of the number. It is sent twice, as a query
    // parameter and as the form field "number".
    const Pairs checkQuery{{"mobile", kPhone}, {"device_id", "3f2a91bc77"}};
    QCOMPARE(queryOf(checks[0]), checkQuery);
    QCOMPARE(checks[0][QLatin1String("fields")].toObject(), (QJsonObject{{"number", kPhone}}));

    const QString token = AppSharedPref::getInfo(QStringLiteral("atToken"));
    // The service begins its tokens with "wallet-", and logsCarryNoQuery() searches the log for
    // the same prefix.
    QVERIFY(token.startsWith(QLatin1String("wallet-")));
    // Doubles of this size lie 32 apart, so an id that had passed through one would come back as
    // 170000000000000096.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("atUserId")), QStringLiteral("170000000000000099"));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("otpchecks")));
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("revoke")));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("cnic_status")), QStringLiteral("verified"));

    // The files are read directly below, so pending writes must have reached the disk first.
    QVERIFY(KeyValueStore::instance().flush());
    QFile plain(KeyValueStore::instance().filePath());
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray plainText = plain.readAll();
    // Finding the user id shows that the right file was read and that it was written. Without this
    // the two checks for the token's absence would also pass on an empty file.
    QVERIFY(plainText.contains("atUserId"));
    QVERIFY(!plainText.contains(token.toUtf8()));
    QVERIFY(!plainText.contains("atToken"));
    QFile secret(KeyValueStore::folder() + QStringLiteral("/protected.json"));
    QVERIFY(secret.open(QIODevice::ReadOnly));
    // The token's absence above is not enough, as it could have been lost; here it must be present
    // in the protected file.
    QVERIFY(secret.readAll().contains(token.toUtf8()));
}

void tst_Wallet::signInEndsEarly_data()
{
    QTest::addColumn<QJsonObject>("script");
    // Whether changed() is still given although the sign-in failed. That holds for the two answers
    // with an error code and a message, and not for answers that cannot be read or lack a needed
    // member.
    QTest::addColumn<bool>("notified");

    QTest::newRow("code 401") << QJsonObject{{"code", 401}, {"message", "Unauthorised"}} << true;
    QTest::newRow("code 300") << QJsonObject{{"code", 300}, {"message", "No wallet"}} << true;
    QTest::newRow("not JSON") << QJsonObject{{"body", "<html>down</html>"}, {"status", 502}} << false;
    // omit takes a member out of the service's normal answer, so everything but the message is in
    // order here.
    QTest::newRow("no message") << QJsonObject{{"omit", QJsonArray{"message"}}} << false;
    QTest::newRow("no token") << QJsonObject{{"data", QJsonObject{{"userId", 5}}}} << false;
    QTest::newRow("token not a text")
        << QJsonObject{{"data", QJsonObject{{"token", 12}, {"userId", 5}}}} << false;
    // Qt sends a request again once when a kept-alive connection closes.
    QTest::newRow("no answer") << QJsonObject{{"drop", true}, {"times", 3}} << false;
}

// A refused or unreadable sign-in writes nothing and runs no user check.
void tst_Wallet::signInEndsEarly()
{
    QFETCH(QJsonObject, script);
    QFETCH(bool, notified);
    // The route is added to the fetched copy, so the rows need not repeat it.
    script.insert(QStringLiteral("route"), QStringLiteral("login"));
    QVERIFY(m_standIn.control("POST", QStringLiteral("/otp/behave"), script)[QLatin1String("ok")].toBool());
    // An id that was there before shows the difference between "not touched" and "cleared", which
    // an empty value could not.
    AppSharedPref::saveInfo(QStringLiteral("atUserId"), QStringLiteral("77"));
    EnterLockService lock;
    QSignalSpy changed(&lock, &EnterLockService::changed);
    QCoro::waitFor(lock.airtimeLogin());

    QCOMPARE(changed.count(), notified ? 1 : 0);
    // Not compared with one, because a request whose connection was dropped may have been sent
    // again.
    QVERIFY(!otpRequests(QStringLiteral("login")).isEmpty());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("atToken")), QString());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("atUserId")), QStringLiteral("77"));
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("otpchecks")));
    QCOMPARE(otpRequests(QStringLiteral("checkUserExistence")).size(), 0);
}

void tst_Wallet::cnicStatus_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<QString>("status");

    const QStringList none;
    QTest::newRow("all verified") << QJsonObject() << none << "verified";
    // Both coordinates are needed: a missing longitude and a false latitude lead to the same n/a,
    // although all statuses are verified.
    QTest::newRow("latitude true, longitude absent") << QJsonObject() << QStringList{"longitude"} << "n/a";
    QTest::newRow("latitude false") << QJsonObject{{"latitude", false}} << none << "n/a";
    QTest::newRow("all verified, no location_status")
        << QJsonObject() << QStringList{"location_status"} << "verified";
    // The spelling is matched exactly. "unVerified" blocks the user, while "unverified" in the
    // next row does not and the result stays verified.
    QTest::newRow("back unVerified") << QJsonObject{{"cnicBackStatus", "unVerified"}} << none << "blocked";
    QTest::newRow("back unverified, lower case")
        << QJsonObject{{"cnicBackStatus", "unverified"}} << none << "verified";
    QTest::newRow("front pending") << QJsonObject{{"cnicFrontStatus", "pending"}} << none << "pending";
    // Shows the order of the tests at work. The location alone would give blocked, but the
    // verified result comes later and overwrites it. In the next row the empty profileStatus keeps
    // that later test from holding, so blocked remains.
    QTest::newRow("location unVerified: verified statuses still win")
        << QJsonObject{{"location_status", "unVerified"}} << none << "verified";
    QTest::newRow("location unVerified, a status empty")
        << QJsonObject{{"location_status", "unVerified"}, {"profileStatus", ""}} << none << "blocked";
    QTest::newRow("profile n/a") << QJsonObject{{"profileStatus", "n/a"}} << none << "n/a";
    // cnicStatus is still "verified" in this row, so that member by itself does not set the stored
    // status.
    QTest::newRow("nothing holds: the earlier value stays")
        << QJsonObject{{"cnicBackStatus", ""}, {"cnicFrontStatus", ""}, {"profileStatus", ""},
                       {"location_status", ""}}
        << none << "earlier";
}

// The four tests in order, a later one that holds overwriting an earlier one.
void tst_Wallet::cnicStatus()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, absent);
    QFETCH(QString, status);
    // A value the check itself does not write in any row, so "kept" can be told from a status that
    // was set.
    AppSharedPref::saveInfo(QStringLiteral("cnic_status"), QStringLiteral("earlier"));
    QVERIFY(scriptCheck({{"data", profile(changes, absent)}}));
    runCheck();
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("cnic_status")), status);
    // Set only when the check got to its end. It rules out that "earlier" was kept merely because
    // the check had stopped before the statuses were judged.
    QVERIFY(AppSharedPref::getboll(QStringLiteral("user_already")));
}

// The text forms of what the check stores, and its fixed values.
void tst_Wallet::storedForms()
{
    // Both values are opposite to the expected outcome: the check has to turn isBlocked off and
    // empty the attempts, and neither could be seen from the defaults.
    AppSharedPref::savebollInfo(QStringLiteral("isBlocked"), true);
    AppSharedPref::saveInfo(QStringLiteral("remening_attamp"), QStringLiteral("2"));
    QVERIFY(scriptCheck({{"data", profile({{"frontPicUrl", "http://x/f.jpg"},
                                            {"title", QJsonValue(QJsonValue::Null)},
                                            {"jazzCash", QJsonValue(QJsonValue::Null)},
                                            {"BankAPI", QJsonObject{{"bank", "HBL"}}},
                                            {"CardAPI", 1},
                                            {"location_status", QJsonValue(QJsonValue::Null)},
                                            {"dailyMinimumLimit", "500"},
                                            {"perTransactionLimit", 2500.5},
                                            {"campaignActive", true},
                                            {"OverdueAmount", 100},
                                            {"IsAdvanceOverdue", true}})}}));
    runCheck();
    // Stored forms differ by member. A null or missing payment channel or limit becomes the text
    // "null", but a null title or location becomes empty. An object is kept as compact JSON, a
    // text without its quotes, and the overdue amount as a decimal, so 100 turns into "100.0".
    // Some names change on the way, such as frontPicUrl to cnic_front.
    const QList<QPair<QString, QString>> texts{
        {"cnic_front", "http://x/f.jpg"}, {"profile_pic", ""},      {"cnic_title", ""},
        {"jazzCash", "null"},             {"easyPaisa", "null"},    {"BankAPI", R"({"bank":"HBL"})"},
        {"CardAPI", "1"},                 {"location", ""},         {"dailyMinimumLimit", "500"},
        {"perTransactionLimit", "2500.5"}, {"dailyWithdrawLimit", "null"},
        {"OverdueAmount", "100.0"},       {"remening_attamp", ""},  {"profileStatus", "verified"}};
    // The key is put in front of both sides, so a failure inside the loop names the preference
    // that differs.
    for (const auto &[key, value] : texts)
        QCOMPARE(qPrintable(key + QLatin1Char('=') + AppSharedPref::getInfo(key)),
                 qPrintable(key + QLatin1Char('=') + value));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("campaignActive")));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("IsAdvanceOverdue")));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("isVerified")));
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("isBlocked")));

    // A numeric text reads as the number.
    QVERIFY(scriptCheck({{"data", profile({{"OverdueAmount", "12.5"}})}}));
    // A second check over the same preferences, so "12.5" has to replace the "100.0" stored by the
    // first.
    runCheck();
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("OverdueAmount")), QStringLiteral("12.5"));
}

void tst_Wallet::checkEndsWhereRead_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QStringList>("absent");
    // The two flags tell how far the check got. Statuses are read before the channels are written,
    // latitude after the channels but before the limits, and the overdue members after both. A bad
    // latitude therefore leaves the channels written and the limits not.
    QTest::addColumn<bool>("channels");
    QTest::addColumn<bool>("limits");

    const QStringList none;
    QTest::newRow("cnicStatus absent") << QJsonObject() << QStringList{"cnicStatus"} << false << false;
    QTest::newRow("a status not a text") << QJsonObject{{"profileStatus", 3}} << none << false << false;
    // A coordinate of the wrong kind is stricter than a missing one: a text ends the check here,
    // while an absent longitude only leads to n/a in cnicStatus().
    QTest::newRow("latitude a text") << QJsonObject{{"latitude", "true"}} << none << true << false;
    QTest::newRow("OverdueAmount absent") << QJsonObject() << QStringList{"OverdueAmount"} << true << true;
    QTest::newRow("OverdueAmount not a number") << QJsonObject{{"OverdueAmount", "ten"}} << none << true << true;
    QTest::newRow("IsAdvanceOverdue absent") << QJsonObject() << QStringList{"IsAdvanceOverdue"} << true << true;
}

// A required member missing or of the wrong kind ends the check where it is
// read: the payment channels and limits written before it stay.
void tst_Wallet::checkEndsWhereRead()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QStringList, absent);
    QFETCH(bool, channels);
    QFETCH(bool, limits);
    QVERIFY(scriptCheck({{"data", profile(changes, absent)}}));
    runCheck();
    // profile() has no CardAPI, so a check that got this far writes "null". An empty text means
    // that the channels were not reached.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("CardAPI")), channels ? QStringLiteral("null") : QString());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("dailyWithdrawLimit")),
             limits ? QStringLiteral("null") : QString());
    // These three are written after the last required member has been read, so no row may have
    // them set, however far its check got.
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("user_already")));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("cnic_status")), QString());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("profileStatus")), QString());
}

// Code 300, no wallet account: the next right PIN starts no sign-in.
void tst_Wallet::noWalletAccount()
{
    // All three values are set beforehand, so that clearing them can be seen.
    AppSharedPref::saveInfo(QStringLiteral("atUserId"), QStringLiteral("4411"));
    AppSharedPref::savebollInfo(QStringLiteral("user_already"), true);
    AppSharedPref::savebollInfo(QStringLiteral("otpchecks"), true);
    QVERIFY(scriptCheck({{"code", 300}, {"message", "User not found"}}));
    runCheck();
    // The empty id is what prevents the next sign-in: the "no wallet user" row of
    // rightPinStartsSignIn() covers that half.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("atUserId")), QString());
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("user_already")));
    QVERIFY(!AppSharedPref::getboll(QStringLiteral("otpchecks")));
}

// The network log names the path alone, and a failure report sent to the log
// endpoint carries no query: the wallet's digits and codes stay out.
void tst_Wallet::logsCarryNoQuery()
{
    // Debug output has to be on for these categories, or the lines to be examined might not be
    // written at all.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvarane.*.debug=true"));
    s_logLines.clear();
    qInstallMessageHandler(keepLine);
    EnterLockService lock;
    QCoro::waitFor(lock.airtimeLogin());
    // The user check runs on after the sign-in, and its log lines must be collected before the
    // handler is taken out.
    QTRY_VERIFY(AppSharedPref::getboll(QStringLiteral("user_already")));

    Session::isMigrated = true;
    // The query appears in both arguments, once at the end and once in the middle of a sentence.
    // Only the query may go: the " - refused" behind it is still expected in the report.
    ParentClass::api_logs(QStringLiteral("login?mobile=923001234567&password=923001234567"),
                          QStringLiteral("Error transferring http://127.0.0.1:1/apihost/api/login"
                                         "?mobile=923001234567&password=923001234567 - refused"));
    QTRY_COMPARE(m_standIn.logRecords().size(), 1);
    // Taken out before the list is examined, so nothing is added to it while the loop walks
    // through it.
    qInstallMessageHandler(nullptr);

    const QJsonObject record = m_standIn.logRecords().at(0).toObject();
    QCOMPARE(record[QLatin1String("api_endpoint")].toString(), QStringLiteral("login"));
    QCOMPARE(record[QLatin1String("exception")].toString(),
             QStringLiteral("Error transferring http://127.0.0.1:1/apihost/api/login - refused"));
    // Both requests must have left a line with their path. Otherwise the loop below would pass
    // simply because nothing had been logged.
    QVERIFY(s_logLines.filter(QStringLiteral("/apihost/api/login")).size() >= 1);
    QVERIFY(s_logLines.filter(QStringLiteral("/apihost/api/checkUserExistence")).size() >= 1);
    for (const QString &line : std::as_const(s_logLines)) {
        // The bare digits cover the session phone as well, since that is the same digits after a
        // plus sign.
        QVERIFY2(!line.contains(kDigits), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("wallet-")), qPrintable(line));
    }
}

// The .moc include below it is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_Wallet)
#include "tst_wallet.moc"
