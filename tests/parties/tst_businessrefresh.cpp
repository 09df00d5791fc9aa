// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homeclassservice.h>

#include <appsharedpref.h>
#include <businessfixture.h>
#include <helperfunctions.h>
#include <session.h>
#include <settle.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>

#include <s.h>

#include <QtTest>

using namespace BusinessFixture;

namespace {

// The service expects the user's login id at the end of this path, so the tests' requests go to
// the path ending in 77.
const QString kListPath = QStringLiteral("/v2/business/getBusinessByUserId/");

// Builds one business as the service lists it. The currency is always the euro, which differs from
// the "$" that init() saves, so a check can tell a value taken from a record from one that was
// there before. The deleted mark is a QJsonValue because mergeRules() needs to send the number 1
// as well as the text "1".
QJsonObject record(int id, const QString &name, const QJsonValue &deleted = QStringLiteral("0"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("currency"), QStringLiteral("Euro-€")},
                       {QStringLiteral("offline_id"), QStringLiteral("off%1").arg(id)},
                       {QStringLiteral("updated_at"), QStringLiteral("2024-03-01 10:00:00")},
                       {QStringLiteral("is_deleted"), deleted}};
}

// Names of the stored businesses that are not deleted, in the order the database returns them. The
// comparisons are against ordered lists, so that order is part of what the tests expect.
QStringList liveNames()
{
    QStringList names;
    for (const CommonModel &b : SQLHelper::getAllBusiness())
        names << b.name;
    return names;
}

} // namespace

class tst_BusinessRefresh : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void noFetch_data();
    void noFetch();
    void mergeRules();
    void currentStays();
    void currentDeletedRemotely();
    void noneLeft();
    void anotherViewLoadedSkipsChecks();

private:
    // Opens the list and waits for the refresh's answer to be handled.
    bool openAndSettle();

    TestEnv m_env;
    StandInService m_standIn;
    Presenter m_presenter;
    std::unique_ptr<HomeClassService> m_svc;
    // Ids of Shop A and Shop B in the device's database. The service knows the same two as 11 and
    // 12.
    QString m_a, m_b;
};

void tst_BusinessRefresh::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_BusinessRefresh::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_BusinessRefresh::init()
{
    // The database is closed before the environment is renewed, so no connection stays open across
    // the change.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    // User id and token must agree with the LoginId and LoginToken saved below, since the refresh
    // asks for the list of that user.
    QVERIFY(m_standIn.seedAccount(QJsonObject{{QStringLiteral("phone"), QStringLiteral("923001234567")},
                                              {QStringLiteral("userId"), 77},
                                              {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}}));
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    Session::loginToken = QStringLiteral("tok");
    Session::isMigrated = true;
    // The list is only fetched with this set; the first row of noFetch_data() turns it off.
    Session::multiDevice = true;
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The service ids 11 and 12 are the ones the tests put in their records, so such a record
    // updates one of these rows instead of adding a business.
    m_a = downloadedBusiness(QStringLiteral("Shop A"), QStringLiteral("11"));
    m_b = downloadedBusiness(QStringLiteral("Shop B"), QStringLiteral("12"));
    Session::businessId = m_a;
    // Starting values that the tests expect to see replaced, by a new name, an empty name or
    // another currency, or left alone.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop A"));
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("$"));
    // Created last, when the session, preferences and database already hold this test's state.
    m_svc = std::make_unique<HomeClassService>();
}

void tst_BusinessRefresh::cleanup()
{
    // The service goes first, while the presenter and the connectivity override it runs with are
    // still in place.
    m_svc.reset();
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

bool tst_BusinessRefresh::openAndSettle()
{
    m_svc->showbusiness();
    return Settle::afterRequests(m_standIn, kListPath, 1);
}

// Each row breaks one condition for the fetch and keeps the other one met. "null" is the
// four-letter text, which has to count as no login id just as the empty string does.
void tst_BusinessRefresh::noFetch_data()
{
    QTest::addColumn<bool>("multiDevice");
    QTest::addColumn<QString>("loginId");
    QTest::newRow("one device") << false << QStringLiteral("77");
    QTest::newRow("LoginId null") << true << QStringLiteral("null");
    QTest::newRow("LoginId empty") << true << QString();
}

void tst_BusinessRefresh::noFetch()
{
    QFETCH(bool, multiDevice);
    QFETCH(QString, loginId);
    Session::multiDevice = multiDevice;
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), loginId);
    // A business the device lacks: if the list were fetched after all, "Elsewhere" would turn up
    // as a third name below.
    QVERIFY(m_standIn.setUserBusinesses({record(13, QStringLiteral("Elsewhere"))}));
    m_svc->showbusiness();
    // openAndSettle() does not fit here, as it waits for a request that must not come. Waiting for
    // an idle network first keeps a late request from being missed by the next check.
    QVERIFY(Settle::networkIdle());
    QVERIFY(m_standIn.requests(kListPath).isEmpty());
    // The device's own list shows.
    QCOMPARE(m_svc->business.businessList.size(), 1);
    QCOMPARE(liveNames(), (QStringList{QStringLiteral("Shop A"), QStringLiteral("Shop B")}));
}

// One answer covers several rules, and the order of its records matters: 11, 13, 16, 14, then the
// broken 15, then 17. Merging stops at 15, so neither it nor 17 is stored, while what came before
// stays. Shop B is absent from the answer and remains, so a missing record does not delete
// anything.
void tst_BusinessRefresh::mergeRules()
{
    QJsonObject wholesaler = record(13, QStringLiteral("Wholesale"));
    wholesaler.insert(QStringLiteral("type"), QStringLiteral("3"));
    wholesaler.insert(QStringLiteral("type_value"), QStringLiteral("Wholesaler"));
    // The mark is the number 1, not the text "1", and the business is therefore stored as a live
    // one.
    QJsonObject numberDeleted = record(14, QStringLiteral("Number one"), 1);
    QJsonObject broken = record(15, QStringLiteral("After the break"));
    broken.insert(QStringLiteral("updated_at"), QJsonValue::Null);
    QVERIFY(m_standIn.setUserBusinesses({record(11, QStringLiteral("Shop A")), wholesaler,
                                         record(16, QString()), numberDeleted, broken,
                                         record(17, QStringLiteral("Never"))}));
    QVERIFY(openAndSettle());
    // The records before the broken one are merged; no empty name; only "1" deletes.
    QCOMPARE(liveNames(), (QStringList{QStringLiteral("Shop A"), QStringLiteral("Shop B"),
                                       QStringLiteral("Wholesale"), QStringLiteral("Number one")}));
    // The details and the download status are looked up by the device's own id, which is found
    // here from service id 13.
    const QList<CommonModel> wholesale = SQLHelper::businessDataWithServerId(QStringLiteral("13"));
    QCOMPARE(wholesale.size(), 1);
    const QVariantMap row = SQLHelper::getBusinessDetails(wholesale.first().id).first();
    QCOMPARE(row.value(QStringLiteral("type")).toString(), QStringLiteral("3-Wholesaler"));
    // A business new to the device keeps the default currency, and counts as downloaded.
    QCOMPARE(row.value(QStringLiteral("currency")).toString(), QStringLiteral("Pakistan Rupee-₨"));
    // The record's offline_id, "off13" for id 13, becomes the fb_id of the new row.
    QCOMPARE(row.value(QStringLiteral("fb_id")).toString(), QStringLiteral("off13"));
    QVERIFY(SQLHelper::getDataDownloadStatus(QStringLiteral("trxDone"), wholesale.first().id));
    // An existing business takes the record's currency.
    QCOMPARE(SQLHelper::getBusinessDetails(m_a).first().value(QStringLiteral("currency")).toString(),
             QStringLiteral("Euro-€"));
}

// The current business is still in the answer, under a new name. The session stays on it and the
// list stays open; only the name changes, in the saved preference and then in the view, which is
// polled because it may follow later.
void tst_BusinessRefresh::currentStays()
{
    QVERIFY(m_standIn.setUserBusinesses({record(11, QStringLiteral("Shop A Renamed")),
                                         record(12, QStringLiteral("Shop B"))}));
    QVERIFY(openAndSettle());
    QCOMPARE(Session::businessId, m_a);
    QVERIFY(m_svc->flags.businessListVisible);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Shop A Renamed"));
    QTRY_COMPARE(m_svc->business.currentName, QStringLiteral("Shop A Renamed"));
    QVERIFY(!Session::businessSwitched);
}

void tst_BusinessRefresh::currentDeletedRemotely()
{
    // An open entry form and a selected party belong to Shop A, so the switch has to clear both.
    m_svc->flags.entryFormVisible = true;
    m_svc->selectedPartyId = QStringLiteral("3");
    QVERIFY(m_standIn.setUserBusinesses({record(11, QStringLiteral("Shop A"), QStringLiteral("1")),
                                         record(12, QStringLiteral("Shop B"))}));
    QVERIFY(openAndSettle());
    // The whole switch: preferences, prefix, panes and the open party.
    QCOMPARE(Session::businessId, m_b);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("business_id")), m_b);
    // The refresh stores "Euro-€" for Shop B, and the switch saves only the part after the dash.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("€"));
    QVERIFY(AppSharedPref::getboll(QStringLiteral("showDialog")));
    QVERIFY(!m_svc->flags.entryFormVisible);
    QVERIFY(!m_svc->flags.businessListVisible);
    QVERIFY(m_svc->selectedPartyId.isEmpty());
    QTRY_COMPARE(Session::currencyPrefix, QStringLiteral("€ "));
}

// With both businesses deleted there is nothing to switch to: the session's id and the saved name
// become empty, the user is told, and the form for adding a business takes the place of the list.
void tst_BusinessRefresh::noneLeft()
{
    QVERIFY(m_standIn.setUserBusinesses({record(11, QStringLiteral("Shop A"), QStringLiteral("1")),
                                         record(12, QStringLiteral("Shop B"), QStringLiteral("1"))}));
    QVERIFY(openAndSettle());
    QVERIFY(m_presenter.messages.contains(QStringLiteral("Business deleted.")));
    QVERIFY(Session::businessId.isEmpty());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QString());
    QVERIFY(m_svc->flags.addBusinessVisible);
    QVERIFY(!m_svc->flags.businessListVisible);
}

void tst_BusinessRefresh::anotherViewLoadedSkipsChecks()
{
    QVERIFY(m_standIn.setUserBusinesses({record(11, QStringLiteral("Shop A"), QStringLiteral("1"))}));
    // This body has no updated_at and no currency, yet the deletion is still applied, as the check
    // of the live names shows.
    QVERIFY(m_standIn.script(QStringLiteral("GET"), kListPath + QStringLiteral("77"), 200,
                             R"([{"code":200,"message":"ok","data":[{"id":11,"name":"Shop A","is_deleted":"1"}]}])",
                             300));
    m_svc->showbusiness();
    // Set after the request is started and before the wait, so the answer is handled with another
    // record open. The merge still removes Shop A from the live businesses, but the session keeps
    // its id and no message appears.
    Session::currentRecord = QStringLiteral("5"); // a ledger opened meanwhile
    QVERIFY(Settle::afterRequests(m_standIn, kListPath, 1));
    QCOMPARE(liveNames(), QStringList{QStringLiteral("Shop B")});
    QCOMPARE(Session::businessId, m_a);
    QVERIFY(m_presenter.messages.isEmpty());
}

QTEST_MAIN(tst_BusinessRefresh)
#include "tst_businessrefresh.moc"
