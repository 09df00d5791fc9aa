// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The Backup pane's renewal of the login token against the stand-in: one
// renewal, then the named step of that service alone.
#include <backupservice.h>

#include <standinservice.h>
#include <testenv.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <session.h>
#include <tokenrenewal.h>

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

class tst_BackupRenewal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsTheNamedStep_data();
    void startsTheNamedStep();
    void refusedRenewalStartsNothing();
    void aStepRefusedAgainAndAgainStops();

private:
    int renewals() { return int(m_service.requests("/v1/auth/refreshToken").size()); }

    TestEnv m_env;
    StandInService m_service;
    // The token the account started with, kept so that a test can tell whether the session has a
    // new one.
    QString m_token;
    std::shared_ptr<BackupService> m_backup;
    QStringList m_started;
};

void tst_BackupRenewal::initTestCase()
{
    QVERIFY(m_service.start());
}

void tst_BackupRenewal::init()
{
    m_env.renew();
    Session::reset();
    // These counts outlive a test. Without the reset, the six renewals of the last test could use
    // up the allowance of another.
    TokenRenewal::resetRenewalCounts();
    HelperFunctions::setConnectivityOverride(true);
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    QVERIFY(m_service.seedAccount(QJsonObject{{"phone", "923001234567"}, {"userId", 77}}, &m_token));
    Session::loginToken = m_token;
    // The token goes into the session and into the preference, since a renewal has to replace
    // both.
    AppSharedPref::saveInfo("LoginToken", m_token);
    m_started.clear();
    m_backup = BackupService::make();
    // The steps only write down that they were called, so no upload runs. `name` is captured by
    // value because it ends with each turn of the loop.
    for (const QString name : {"businessAPI", "clientAPI", "transactionAPI", "stockImagesAPI"}) {
        m_backup->addRenewalStep(name, [this, name](bool chain) {
            m_started.append(name + (chain ? "+chain" : ""));
        });
    }
}

void tst_BackupRenewal::cleanup()
{
    m_backup.reset();
    // Takes the override away again, so the forced online state does not outlast the test.
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_BackupRenewal::startsTheNamedStep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chain");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("a step with its chain") << "transactionAPI" << true << QStringList{"transactionAPI+chain"};
    QTest::newRow("a step without") << "clientAPI" << false << QStringList{"clientAPI"};
    QTest::newRow("photo step of this service") << "stockImagesAPI" << true << QStringList{"stockImagesAPI+chain"};
    // In this row and the two below the token is still renewed, but no step has that exact name,
    // so none starts.
    QTest::newRow("devicesAPI is not the pane's") << "devicesAPI" << true << QStringList{};
    QTest::newRow("letter case differs") << "ClientAPI" << true << QStringList{};
    QTest::newRow("empty name") << "" << true << QStringList{};
}

void tst_BackupRenewal::startsTheNamedStep()
{
    QFETCH(QString, name);
    QFETCH(bool, chain);
    QFETCH(QStringList, started);
    QCoro::waitFor(m_backup->refreshToken(name, chain));
    // One renewal whatever the name, because the step is looked up separately from the request.
    QCOMPARE(renewals(), 1);
    // Renewed in every row: the new token is the session's and the preference.
    QVERIFY(Session::loginToken != m_token);
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), Session::loginToken);
    QCOMPARE(m_started, started);
}

void tst_BackupRenewal::refusedRenewalStartsNothing()
{
    Session::loginToken = QStringLiteral("not-a-token");
    QCoro::waitFor(m_backup->refreshToken("businessAPI", true));
    // The request did go out; what must not follow is the step or a change to the session's token.
    QCOMPARE(renewals(), 1);
    QCOMPARE(m_started, QStringList{});
    QCOMPARE(Session::loginToken, QStringLiteral("not-a-token"));
}

void tst_BackupRenewal::aStepRefusedAgainAndAgainStops()
{
    // Every call renews the token, but the step starts only until the limit for its name is
    // reached. The test tells something only while that limit is below six.
    for (int i = 0; i < 6; ++i)
        QCoro::waitFor(m_backup->refreshToken("businessAPI", false));
    QCOMPARE(renewals(), 6);
    QCOMPARE(m_started.size(), int(TokenRenewal::kRenewalsPerWindow));
}

// No widgets here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(tst_BackupRenewal)
#include "tst_backuprenewal.moc"
