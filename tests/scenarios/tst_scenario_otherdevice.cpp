// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Another device of the account writes while the party list and a ledger are
// open, live and through the change feed read as the desktop starts: the new
// party shows, and the open ledger, the list's balances, the header totals
// and the list's caption agree with the database. A search the user typed
// keeps its results; a business switch leaves the old business's ledger shut.
#include <scenarioapp.h>

#include <ledgerlistmodel.h>

#include <session.h>

#include <QLineEdit>
#include <QtTest>

namespace {

const QString kTime = QStringLiteral("2024-05-02 10:00:00");
constexpr qint64 kPartyId = 9001;
constexpr qint64 kSecondShopId = 502;
const QString kSecondShop = QStringLiteral("Depot");

QJsonObject partyRecord(qint64 id, const QString &name)
{
    return {{"id", QString::number(id)}, {"offline_id", QStringLiteral("OFFP%1").arg(id)},
            {"business_id", QString::number(ScenarioApp::kBusinessId)}, {"device_id", "phone-1"},
            {"name", name}, {"phone", ""}, {"country_code", ""}, {"phone2", ""},
            {"type", 0}, {"cnic", ""}, {"amount", ""}, {"subamount", ""},
            {"paydate", ""}, {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

QJsonObject entryRecord(qint64 id, qint64 party, const QString &gave, const QString &got, const QString &notes,
                        bool deleted = false)
{
    return {{"id", QString::number(id)}, {"offline_id", QStringLiteral("OFFT%1").arg(id)},
            {"fb_key", QString::number(id)}, {"client_id", QString::number(party)},
            {"device_id", "phone-1"}, {"amount", gave}, {"subamount", got}, {"notes", notes},
            {"bill", ""}, {"date", kTime}, {"sms", 0}, {"ref", ""}, {"is_deleted", deleted ? "1" : "0"},
            {"created_at", kTime}, {"updated_at", deleted ? "2024-05-02 11:00:00" : kTime}};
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
    void aDeleteOnTheOtherDeviceLeavesTheOpenLedger();
    void theCaptionFollowsWhileTheSearchFlagIsSet();
    void theChangeFeedBringsWhatCameBeforeTheReceiver();
    void aBusinessSwitchLeavesTheOldLedgerShut();

private:
    QString partyId(const QString &name) const
    {
        return m_app.sqlValue("SELECT id FROM Clients WHERE name = ?", {name}).toString();
    }
    double storedBalance(const QString &name = QStringLiteral("Kamran")) const
    {
        return m_app
            .sqlValue("SELECT total(CAST(subamount AS REAL)) - total(CAST(amount AS REAL)) FROM Transactions "
                      "WHERE customer_id = ? AND ifnull(isDeleted, 0) = 0",
                      {partyId(name)})
            .toDouble();
    }
    bool openLedger(const QString &name)
    {
        const int row = int(m_app.rows("partyList").indexOf(name));
        return row >= 0 && m_app.clickRow("partyList", row) && m_app.waitForWidget("ledgerPane")
               && m_app.waitFor([&] { return m_app.text("ledgerTitle") == name; });
    }
    // The search field's placeholder: "N Parties".
    QString caption() const
    {
        const auto *field = m_app.find<QLineEdit>("partySearch");
        return field ? field->placeholderText() : QString();
    }
    QString totals() const { return m_app.text("totalToGet") + " / " + m_app.text("totalToGive"); }

    ScenarioApp m_app;
};

void tst_ScenarioOtherDevice::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount(
        {ScenarioApp::businessRecord(ScenarioApp::kBusinessId, ScenarioApp::kBusinessName),
         ScenarioApp::businessRecord(kSecondShopId, kSecondShop)});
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

// The entry goes from the ledger, the header and the totals at once.
void tst_ScenarioOtherDevice::aDeleteOnTheOtherDeviceLeavesTheOpenLedger()
{
    QVERIFY(m_app.standIn().playChange("Transaction", {entryRecord(9101, kPartyId, "300", "", "rice", true)}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 1; }),
             qPrintable(m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));
    QCOMPARE(m_app.rows("ledgerList", LedgerListModel::NotesRole), QStringList{"cash"});
    QCOMPARE(storedBalance(), 120.0);
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance").contains("120"); }),
             qPrintable(m_app.text("ledgerBalance")));
    QVERIFY2(m_app.waitFor([&] { return totals().contains("120") && !totals().contains("180"); }), qPrintable(totals()));
}

// A click into the search field sets the search flag with nothing typed:
// the list and its caption still follow. A search the user typed keeps its
// results while the caption counts every party.
void tst_ScenarioOtherDevice::theCaptionFollowsWhileTheSearchFlagIsSet()
{
    QCOMPARE(caption(), QStringLiteral("1 Party"));
    QVERIFY(m_app.click("partySearch"));
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord(9002, "Naveed")}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains("Naveed"); }),
             qPrintable(m_app.rows("partyList").join(',')));
    QVERIFY2(m_app.waitFor([&] { return caption() == "2 Parties"; }), qPrintable(caption()));

    QVERIFY(m_app.type("partySearch", "Kam"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList") == QStringList{"Kamran"}; }),
             qPrintable(m_app.rows("partyList").join(',')));
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord(9003, "Sadia")}));
    QVERIFY2(m_app.waitFor([&] { return caption() == "3 Parties"; }), qPrintable(caption()));
    QVERIFY(!partyId("Sadia").isEmpty());
    QCOMPARE(m_app.rows("partyList"), QStringList{"Kamran"});
    QCOMPARE(m_app.text("partySearch"), QStringLiteral("Kam"));

    QVERIFY(m_app.click("partySearchClear"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("partyList") == 3; }),
             qPrintable(m_app.rows("partyList").join(',')));
}

// The phone adds a party and entries as the desktop starts, before its
// receiver is up: no socket hears them, and the change feed read a moment
// after the window opens brings them to the open list and ledger.
void tst_ScenarioOtherDevice::theChangeFeedBringsWhatCameBeforeTheReceiver()
{
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY(m_app.activate("rwd"));
    QVERIFY(m_app.waitForWidget("partyListPane"));
    QVERIFY2(openLedger("Kamran"), qPrintable(m_app.rows("partyList").join(',')));
    QVERIFY2(m_app.waitFor([&] { return m_app.standIn().socketClients().isEmpty(); }),
             "the receiver is up before its delay");
    const qsizetype feedReads = m_app.requests("/v2/users/fetchData").size();
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord(9004, "Rehan")}));
    QVERIFY(m_app.standIn().playChange(
        "Transaction", {entryRecord(9103, kPartyId, "50", "", "sugar"), entryRecord(9104, 9004, "", "70", "paid")}));
    QVERIFY(m_app.settle());
    QVERIFY(!m_app.rows("partyList").contains("Rehan"));
    QCOMPARE(m_app.rowCount("ledgerList"), 1);

    QVERIFY(m_app.advance(1500));
    QVERIFY2(m_app.waitFor([&] { return m_app.requests("/v2/users/fetchData").size() > feedReads; }),
             "the start read no change feed after the window");
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains("Rehan"); }),
             qPrintable(m_app.rows("partyList").join(',')));
    QCOMPARE(storedBalance(), 70.0);
    QCOMPARE(storedBalance("Rehan"), 70.0);
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerTitle") == "Kamran" && m_app.rowCount("ledgerList") == 2; }),
             qPrintable(m_app.text("ledgerTitle") + ": "
                        + m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance").contains("70"); }),
             qPrintable(m_app.text("ledgerBalance")));
    // Kamran and Rehan each 70 on the same side.
    QVERIFY2(m_app.waitFor([&] { return totals().contains("140"); }), qPrintable(totals()));
    QVERIFY2(m_app.waitFor([&] { return caption() == "4 Parties"; }), qPrintable(caption()));
}

// After a switch, an entry of another device for the old business's party
// reopens nothing of the old business: its ledger stays shut until the user
// goes back, and then shows the entry.
void tst_ScenarioOtherDevice::aBusinessSwitchLeavesTheOldLedgerShut()
{
    QVERIFY(m_app.advance(3500));
    QVERIFY2(m_app.waitFor([&] { return !m_app.standIn().socketClients().isEmpty(); }),
             "the desktop did not connect to the socket again");
    QVERIFY(openLedger("Kamran"));
    const QString kamran = partyId("Kamran");
    QVERIFY2(m_app.switchBusiness(kSecondShop), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("partyList") == 0; }));
    QVERIFY(Session::currentRecord != kamran);

    QVERIFY(m_app.standIn().playChange("Transaction", {entryRecord(9105, kPartyId, "", "30", "tea")}));
    QVERIFY2(m_app.waitFor([&] {
                 return m_app.sqlValue("SELECT count(*) FROM Transactions WHERE notes = 'tea'").toInt() == 1;
             }),
             "the entry of the old business was not stored");
    QVERIFY(m_app.settle());
    QCOMPARE(ScenarioApp::textOf(m_app.findIn("partyListPane", "businessName")), kSecondShop);
    QCOMPARE(m_app.rowCount("partyList"), 0);
    QVERIFY2(Session::currentRecord != kamran, "the old business's party became the open one again");
    QWidget *ledger = m_app.find("ledgerPane");
    QVERIFY2(!ledger || !ledger->isVisible() || m_app.text("ledgerTitle") != "Kamran",
             "the old business's ledger was opened again");

    QVERIFY2(m_app.switchBusiness(ScenarioApp::kBusinessName), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return m_app.rows("partyList").contains("Kamran"); }));
    QVERIFY(openLedger("Kamran"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 3; }),
             qPrintable(m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));
    QCOMPARE(storedBalance(), 100.0);
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance").contains("100"); }),
             qPrintable(m_app.text("ledgerBalance")));
}

QTEST_MAIN(tst_ScenarioOtherDevice)
#include "tst_scenario_otherdevice.moc"
