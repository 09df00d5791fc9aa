// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A shopkeeper signs in on an account whose service sends odd and hostile
// records among good ones: a party without a second phone, a party with a
// negative id, an entry whose party id is a number, an entry of infinite
// amount. The sign-in reaches the home window; every good record is stored,
// each bad one is left out, and the ledger and the party list agree.
#include <scenarioapp.h>
#include <serverrecords.h>

#include <sqlhelper.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// A party as the downloads serve it, in the scenario's shop.
QJsonObject party(qint64 id, const QString &name)
{
    QJsonObject record = ServerRecords::party(id, name, kTime);
    record.insert("business_id", ScenarioApp::kBusinessId);
    return record;
}

QJsonObject entry(qint64 id, const QJsonValue &clientId, const QString &amount)
{
    return {{"id", id},
            {"offline_id", QStringLiteral("T%1").arg(id)},
            {"fb_key", QStringLiteral("TK%1").arg(id)},
            {"client_id", clientId},
            {"amount", amount},
            {"subamount", "0"},
            {"notes", "rice"},
            {"bill", ""},
            {"date", kTime},
            {"sms", 0},
            {"ref", ""},
            {"is_deleted", "0"},
            {"created_at", kTime},
            {"updated_at", kTime}};
}

} // namespace

class tst_ScenarioBadRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInReachesTheHomeWindow();
    void goodRecordsAreStoredBadOnesLeftOut();
    void ledgerAndPartyListAgree();

private:
    ScenarioApp m_app;
};

void tst_ScenarioBadRecord::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    const QString shop = QString::number(ScenarioApp::kBusinessId);
    QJsonObject babar = party(602, "Babar");
    babar.remove("phone2");
    account.insert("clients", QJsonObject{{shop, QJsonArray{party(601, "Ali"), babar,
                                                            party(-603, "Chand"), party(604, "Dar")}}});
    account.insert("transactions",
                   QJsonObject{{shop, QJsonArray{entry(701, 601, "150"), entry(702, "601", "1e309"),
                                                 entry(703, "604", "40")}}});
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioBadRecord::signInReachesTheHomeWindow()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
}

void tst_ScenarioBadRecord::goodRecordsAreStoredBadOnesLeftOut()
{
    QCOMPARE(m_app.sqlValue("SELECT group_concat(name, ',') FROM (SELECT name FROM Clients "
                            "ORDER BY name)")
                 .toString(),
             QStringLiteral("Ali,Babar,Dar"));
    QCOMPARE(m_app.sqlValue("SELECT phone2 FROM Clients WHERE name = 'Babar'").toString(), QString());
    QCOMPARE(m_app.sqlValue("SELECT group_concat(serverId, ',') FROM (SELECT serverId FROM "
                            "Transactions ORDER BY serverId)")
                 .toString(),
             QStringLiteral("701,703"));
}

void tst_ScenarioBadRecord::ledgerAndPartyListAgree()
{
    const QString ali = m_app.sqlValue("SELECT id FROM Clients WHERE name = 'Ali'").toString();
    QCOMPARE(SQLHelper::getTotalBalance(ali).value_or(-1), 150.0);
    const QString business =
        m_app.sqlValue("SELECT business_id FROM Clients WHERE name = 'Ali'").toString();
    double listed = -1;
    for (const QVariantMap &row : SQLHelper::GetHomeData(business)) {
        if (row.value("name").toString() == QLatin1String("Ali"))
            listed = row.value("total_amount").toDouble() - row.value("total_subamount").toDouble();
    }
    QCOMPARE(listed, 150.0);
}

QTEST_MAIN(tst_ScenarioBadRecord)
#include "tst_scenario_badrecord.moc"
