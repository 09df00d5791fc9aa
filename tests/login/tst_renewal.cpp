// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The login-token renewals of the upload steps (ParentClass) and of the
// download steps (LoginService) against the stand-in: one renewal, then the
// step of that name, or nothing.
#include <firebasedata.h>
#include <loginservice.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <renewalsteps.h>
#include <session.h>
#include <settle.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString kPhone = QStringLiteral("923001234567");

// Keeps just the state of the progress overlay, so a test can see whether a failed download took
// it down; the other presenter calls are swallowed.
struct OverlayRecorder : UiBridge::Presenter
{
    void showAlert(QObject *, const QString &, const QString &) override {}
    void showProgress() override { showing = true; }
    void hideProgress() override { showing = false; }
    void showSnackBar(const QString &) override {}
    void showAccessDenied() override {}
    void showToast(const QString &) override {}
    void releaseFocus() override {}
    QObject *windowContext() override { return nullptr; }
    bool showing = false;
};

} // namespace

class tst_Renewal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpInstallsTheUploadNames();
    void uploadRenewalStartsTheNamedStep_data();
    void uploadRenewalStartsTheNamedStep();
    void refusedOrUnansweredRenewalStartsNothing_data();
    void refusedOrUnansweredRenewalStartsNothing();
    void repeatedRefusalsStopRestarting();
    void downloadRenewalTable_data();
    void downloadRenewalTable();
    void downloadRenewalResumesOnThePageAddress();
    void refusedRenewalEndsTheDownload();

private:
    // Probe steps under the upload names, recording "name:chain" or "name:alone".
    void addProbes(const QStringList &names);
    // The service picks requests by part of their path, so the size of this list is the number of
    // renewals sent.
    QStringList renewals() { return pathsOf(m_service.requests("/v1/auth/refreshToken")); }
    static QStringList pathsOf(const QJsonArray &requests);

    TestEnv m_env;
    StandInService m_service;
    OverlayRecorder m_overlay;
    // The token the seeded account starts with, kept apart because a renewal overwrites
    // Session::loginToken.
    QString m_token;
    // What the probes recorded, in the order they were called.
    QStringList m_started;
};

void tst_Renewal::initTestCase()
{
    QVERIFY(m_service.start());
    // The bridge gets the address of a member, which is why init() resets m_overlay by assignment:
    // the object stays where it is.
    UiBridge::setPresenter(&m_overlay);
}

void tst_Renewal::init()
{
    // Closed before the environment is renewed, so no connection of the previous test is held open
    // across that step.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Renewals are counted per step name across calls. Without this reset, the many rows that use
    // businessAPI would eat into the allowance that repeatedRefusalsStopRestarting() measures.
    TokenRenewal::resetRenewalCounts();
    RenewalSteps::clear();
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    QVERIFY(m_service.seedAccount(QJsonObject{{"phone", kPhone},
                                              {"password", "1234"},
                                              {"userId", 77},
                                              {"pageSize", 2},
                                              {"businesses", QJsonArray{}}},
                                  &m_token));
    // Session and preferences must agree at the start, because the tests compare the two again
    // after a renewal.
    Session::loginToken = m_token;
    AppSharedPref::saveInfo("LoginToken", m_token);
    AppSharedPref::saveInfo("LoginId", "77");
    m_started.clear();
    m_overlay = {};
}

void tst_Renewal::cleanup()
{
    // Waits before the steps are cleared, so an answer still on its way cannot start a step in the
    // middle of the next test.
    QVERIFY(Settle::networkIdle());
    RenewalSteps::clear();
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

QStringList tst_Renewal::pathsOf(const QJsonArray &requests)
{
    // Order and duplicates are kept, so a request sent twice shows up as two entries.
    QStringList paths;
    for (const QJsonValue &request : requests)
        paths.append(request.toObject().value("path").toString());
    return paths;
}

void tst_Renewal::addProbes(const QStringList &names)
{
    // The probe holds its own copy of the name, since it is called long after the loop variable is
    // gone. A probe for clientAPI started with chain false records "clientAPI:alone".
    for (const QString &name : names)
        RenewalSteps::add(name, [this, name](bool chain) {
            m_started.append(name + (chain ? ":chain" : ":alone"));
        });
}

void tst_Renewal::startUpInstallsTheUploadNames()
{
    FirebaseData::installRenewalSteps();
    QVERIFY(RenewalSteps::knows("businessAPI"));
    QVERIFY(RenewalSteps::knows("Migration"));
    QVERIFY(RenewalSteps::knows("stockImagesAPI"));
    QVERIFY(!RenewalSteps::knows("businessapi"));
    // A "nothing" name is known and starts nothing.
    QVERIFY(RenewalSteps::start("Migration", true));
}

void tst_Renewal::uploadRenewalStartsTheNamedStep_data()
{
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<bool>("chain");
    QTest::addColumn<QStringList>("started");

    QTest::newRow("business, chain") << "businessAPI" << true << QStringList{"businessAPI:chain"};
    QTest::newRow("party, alone") << "clientAPI" << false << QStringList{"clientAPI:alone"};
    QTest::newRow("device record, chain") << "devicesAPI" << true << QStringList{"devicesAPI:chain"};
    // The name decides only what follows the renewal: this row and those below expect no probe to
    // run, yet the token is still renewed once.
    QTest::newRow("letter case differs") << "BusinessAPI" << true << QStringList{};
    QTest::newRow("Migration") << "Migration" << true << QStringList{};
    QTest::newRow("stock photos") << "stockImagesAPI" << true << QStringList{};
    QTest::newRow("unknown name") << "fooAPI" << true << QStringList{};
    QTest::newRow("empty name") << "" << true << QStringList{};
}

void tst_Renewal::uploadRenewalStartsTheNamedStep()
{
    QFETCH(QString, stepName);
    QFETCH(bool, chain);
    QFETCH(QStringList, started);
    FirebaseData::installRenewalSteps();
    // Added after the start-up steps, so these three names lead to probes while Migration and
    // stockImagesAPI keep what start-up gave them.
    addProbes({"businessAPI", "clientAPI", "devicesAPI"});

    QCoro::waitFor(ParentClass::refreshToken(stepName, chain));
    QCOMPARE(m_started, started);
    // In every row the token was renewed once, with the old one as bearer.
    const QJsonArray sent = m_service.requests("/v1/auth/refreshToken");
    QCOMPARE(sent.size(), 1);
    // Compared with m_token, since Session::loginToken already holds the new token at this point.
    QCOMPARE(sent.first().toObject().value("headers").toObject().value("authorization").toString(),
             "Bearer " + m_token);
    QVERIFY(!Session::loginToken.isEmpty());
    QVERIFY(Session::loginToken != m_token);
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), Session::loginToken);
}

void tst_Renewal::refusedOrUnansweredRenewalStartsNothing_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::newRow("refused token") << QByteArray("refused");
    // The HTTP status of this row is 200; the refusal has to be found in the code inside the body.
    QTest::newRow("code 500 in the envelope") << QByteArray("code500");
    // Both the status and the inner code report success, so the empty data is the one sign that
    // there is no token to take over.
    QTest::newRow("200 without a token") << QByteArray("notoken");
    QTest::newRow("no answer") << QByteArray("drop");
}

void tst_Renewal::refusedOrUnansweredRenewalStartsNothing()
{
    QFETCH(QByteArray, how);
    addProbes({"businessAPI"});
    if (how == "refused") {
        // Only the session copy is spoiled, and that is enough for the refusal: the bearer is
        // taken from Session, not from the preferences.
        Session::loginToken = QStringLiteral("not-a-token");
    } else if (how == "code500") {
        QVERIFY(m_service.script("POST", "/v1/auth/refreshToken", 200,
                                 R"([{"code":500,"message":"Server error","data":[]}])"));
    } else if (how == "notoken") {
        QVERIFY(m_service.script("POST", "/v1/auth/refreshToken", 200,
                                 R"([{"code":200,"message":"Token refreshed","data":[]}])"));
    } else {
        m_service.control("POST", "/script",
                          QJsonObject{{"method", "POST"}, {"path", "/v1/auth/refreshToken"},
                                      {"status", 200}, {"body", ""}, {"drop", true},
                                      {"times", -1}});
    }
    // Taken after the branches above, so in the refused row it is "not-a-token" that must survive,
    // and in the others the seeded token.
    const QString before = Session::loginToken;
    QCoro::waitFor(ParentClass::refreshToken("businessAPI", true));
    QCOMPARE(m_started, QStringList{});
    QCOMPARE(Session::loginToken, before);
}

void tst_Renewal::repeatedRefusalsStopRestarting()
{
    addProbes({"businessAPI", "clientAPI"});
    // Two calls more than the allowance: with an allowance of 3 there would be five calls and
    // three starts. The surplus calls must return without starting the step.
    for (int i = 0; i < TokenRenewal::kRenewalsPerWindow + 2; ++i)
        QCoro::waitFor(ParentClass::refreshToken("businessAPI", true));
    QCOMPARE(m_started.size(), TokenRenewal::kRenewalsPerWindow);
    // Another step is counted on its own.
    QCoro::waitFor(ParentClass::refreshToken("clientAPI", true));
    QCOMPARE(m_started.last(), QStringLiteral("clientAPI:chain"));
}

void tst_Renewal::downloadRenewalTable_data()
{
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<QStringList>("started");    // upload probes
    QTest::addColumn<QStringList>("downloads");  // REST paths the re-run step asked for

    // The download side takes no chain flag; the step it starts is called with chain false, which
    // the probe records as ":alone".
    QTest::newRow("business upload runs alone")
        << "businessAPI" << QStringList{"businessAPI:alone"} << QStringList{};
    QTest::newRow("ledger upload runs alone")
        << "transactionAPI" << QStringList{"transactionAPI:alone"} << QStringList{};
    // A probe is registered for this name, and for devicesAPI below, so the empty list shows that
    // a download renewal does not start them although they are known.
    QTest::newRow("items upload: nothing") << "itemsAPI" << QStringList{} << QStringList{};
    QTest::newRow("device record: nothing") << "devicesAPI" << QStringList{} << QStringList{};
    QTest::newRow("letter case differs") << "User" << QStringList{} << QStringList{};
    QTest::newRow("empty name") << "" << QStringList{} << QStringList{};
    // 77 is the user id seeded in init(). Unlike the upload names, this one is seen through the
    // requests it sends, not through a probe.
    QTest::newRow("account flags again")
        << "user" << QStringList{}
        << QStringList{"/v1/users/getUserById/77", "/v2/business/getBusinessClientsByUser"};
}

void tst_Renewal::downloadRenewalTable()
{
    QFETCH(QString, stepName);
    QFETCH(QStringList, started);
    QFETCH(QStringList, downloads);
    addProbes({"businessAPI", "clientAPI", "transactionAPI", "cashRegisterAPI", "itemsAPI",
               "devicesAPI"});
    LoginService login;
    login.loginNumber = kPhone;
    // Set by hand, as no real download is started here; the step is re-run as part of one under
    // way.
    Session::downloadRunning = true;

    QCoro::waitFor(login.refreshToken(stepName, QString()));
    // The re-run step may still be sending requests when refreshToken() returns, so the lists are
    // read only once the network is quiet.
    QVERIFY(Settle::networkIdle());
    QCOMPARE(m_started, started);
    QCOMPARE(renewals().size(), 1);
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), Session::loginToken);
    // The list is grouped by address, not by time: the /v1/users paths come first, then the /v2
    // ones. The renewal itself is under /v1/auth and stays out.
    QStringList asked = pathsOf(m_service.requests("/v1/users"))
                        + pathsOf(m_service.requests("/v2"));
    // With two paths expected, only the first two are compared and later requests of the step are
    // left open. With none expected the whole list is kept, so a single stray request fails the
    // row.
    asked = asked.mid(0, downloads.size() ? downloads.size() : asked.size());
    QCOMPARE(asked, downloads);
    if (!downloads.isEmpty()) {
        // The step ran again with the renewed token.
        const QJsonObject again = m_service.requests("/v1/users").first().toObject();
        QCOMPARE(again.value("headers").toObject().value("authorization").toString(),
                 "Bearer " + Session::loginToken);
    }
}

void tst_Renewal::downloadRenewalResumesOnThePageAddress()
{
    LoginService login;
    login.loginNumber = kPhone;
    CommonModel business;
    business.id = QStringLiteral("1");
    // Differs from the local id 1 on purpose: the page address below carries 11, so the two cannot
    // be mixed up unnoticed.
    business.serverId = QStringLiteral("11");
    login.businessList = {business};
    const QString page = AppSharedPref::getInfo("host_rest_v2")
                         + QStringLiteral("/clients/getClientPaginatedByBusinessId/11?page=2");
    QCoro::waitFor(login.refreshToken(QStringLiteral("clientPage"), page));
    // Polls, because the page may be requested only after refreshToken() has returned.
    QTRY_VERIFY(!m_service.requests("/v2/clients").isEmpty());
    const QJsonObject asked = m_service.requests("/v2/clients").first().toObject();
    // The service logs path and query apart, so the page number is checked on its own below. A
    // download that began again from the first page would fail there.
    QCOMPARE(asked.value("path").toString(),
             QStringLiteral("/v2/clients/getClientPaginatedByBusinessId/11"));
    QCOMPARE(asked.value("query").toObject().value("page").toString(), QStringLiteral("2"));
}

void tst_Renewal::refusedRenewalEndsTheDownload()
{
    LoginService login;
    Session::downloadRunning = true;
    Session::loginToken = QStringLiteral("not-a-token");
    // Raised by hand, so finding it false at the end proves that the failed renewal took the
    // overlay down.
    m_overlay.showing = true;
    QSignalSpy changed(&login, &LoginService::changed);
    QCoro::waitFor(login.refreshToken(QStringLiteral("trxPage"), QStringLiteral("http://x/")));
    QVERIFY(!Session::downloadRunning);
    QVERIFY(!m_overlay.showing);
    // One signal is enough; how many times the change is announced is left open.
    QVERIFY(changed.size() >= 1);
    QVERIFY(m_service.requests("/v2").isEmpty());
}

QTEST_MAIN(tst_Renewal)
#include "tst_renewal.moc"
