// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Another device of the account writes while the party list and a ledger are
// open: the new party shows, and the open ledger, the list's balances and the
// header totals agree with the database.
#include <scenarioapp.h>

#include <ledgerlistmodel.h>

#include <QtTest>

namespace {

const QString kTime = QStringLiteral("2024-05-02 10:00:00");
constexpr qint64 kPartyId = 9001;

QJsonObject partyRecord(qint64 id, const QString &name)
{
    return {{"id", QString::number(id)}, {"offline_id", QStringLiteral("OFFP%1").arg(id)},
            {"business_id", QString::number(ScenarioApp::kBusinessId)}, {"device_id", "phone-1"},
            {"name", name}, {"phone", ""}, {"country_code", ""}, {"phone2", ""},
            {"type", 0}, {"cnic", ""}, {"amount", ""}, {"subamount", ""},
            {"paydate", ""}, {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

QJsonObject entryRecord(qint64 id, qint64 party, const QString &gave, const QString &got, const QString &notes)
{
    return {{"id", QString::number(id)}, {"offline_id", QStringLiteral("OFFT%1").arg(id)},
            {"fb_key", QString::number(id)}, {"client_id", QString::number(party)},
            {"device_id", "phone-1"}, {"amount", gave}, {"subamount", got}, {"notes", notes},
            {"bill", ""}, {"date", kTime}, {"sms", 0}, {"ref", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

} // namespace

class tst_ScenarioOtherDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theSecondStartFollowsTheAccountLive();
    void aNewPartyShowsInTheList();
    void newEntriesReachTheOpenLedgerAndTheTotals();

private:
    double storedBalance() const
    {
        const QString party = m_app.sqlValue("SELECT id FROM Clients WHERE name = ?", {QStringLiteral("Kamran")}).toString();
        return m_app
            .sqlValue("SELECT total(CAST(subamount AS REAL)) - total(CAST(amount AS REAL)) FROM Transactions "
                      "WHERE customer_id = ? AND ifnull(isDeleted, 0) = 0",
                      {party})
            .toDouble();
    }

    ScenarioApp m_app;
};

void tst_ScenarioOtherDevice::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("multiDevice", true);
    account.insert("syncDevices", true);
    QVERIFY(m_app.seed(account));
}

// The phone switched sync on as the desktop's node was written: from the
// next start on the desktop listens on the socket.
void tst_ScenarioOtherDevice::theSecondStartFollowsTheAccountLive()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY(m_app.activate("rwd"));
    QVERIFY(m_app.advance(3500));
    QVERIFY2(m_app.waitFor([&] { return !m_app.standIn().socketClients().isEmpty(); }),
             "the desktop never connected to the socket");
    QVERIFY(m_app.waitForWidget("partyListPane"));
}

void tst_ScenarioOtherDevice::aNewPartyShowsInTheList()
{
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord(kPartyId, "Kamran")}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains("Kamran"); }),
             qPrintable(m_app.rows("partyList").join(',')));
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Clients WHERE name = 'Kamran'").toInt(), 1);
}

void tst_ScenarioOtherDevice::newEntriesReachTheOpenLedgerAndTheTotals()
{
    const int row = int(m_app.rows("partyList").indexOf("Kamran"));
    QVERIFY(m_app.clickRow("partyList", row));
    QVERIFY(m_app.waitForWidget("ledgerPane"));
    QCOMPARE(m_app.rowCount("ledgerList"), 0);

    QVERIFY(m_app.standIn().playChange(
        "Transaction", {entryRecord(9101, kPartyId, "300", "", "rice"), entryRecord(9102, kPartyId, "", "120", "cash")}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 2; }),
             qPrintable(m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));
    QCOMPARE(storedBalance(), -180.0);
    // The ledger's header, the list's row and the list's totals all say 180.
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance").contains("180"); }),
             qPrintable(m_app.text("ledgerBalance")));
    QVERIFY2(m_app.waitFor([&] { return (m_app.text("totalToGet") + m_app.text("totalToGive")).contains("180"); }),
             qPrintable(m_app.text("totalToGet") + " / " + m_app.text("totalToGive")));
}

QTEST_MAIN(tst_ScenarioOtherDevice)
#include "tst_scenario_otherdevice.moc"
