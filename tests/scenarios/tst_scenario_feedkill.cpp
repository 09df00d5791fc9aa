// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Another device writes a long day while the desktop is shut; the desktop's
// next run reads the change feed and is killed half-way through its merge
// (the service has forgotten the answer by then). The start after that
// merges the rest before anything else, and the whole day is in the ledger,
// every entry once.
#include <scenarioapp.h>

#include <killedmerge.h>

#include <QApplication>
#include <QtTest>

namespace {

const QString kTime = QStringLiteral("2024-05-02 10:00:00");
constexpr qint64 kPartyId = 9001;
// At an amount of 2 each, 1500 entries add up to the 3,000 that the ledger balance must show, so a
// change here or to the amount has to reach that check too.
constexpr int kEntries = 1500;

// The id is what dayOfEntries() puts in client_id, and the name is what the SQL and the party list
// look for; the tests find their entries only while both agree.
QJsonObject partyRecord()
{
    return {{"id", QString::number(kPartyId)}, {"offline_id", "OFFP9001"},
            {"business_id", QString::number(ScenarioApp::kBusinessId)}, {"device_id", "phone-1"},
            {"name", "Kamran"}, {"phone", ""}, {"country_code", ""}, {"phone2", ""},
            {"type", 0}, {"cnic", ""}, {"amount", ""}, {"subamount", ""},
            {"paydate", ""}, {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

// Ids run from 20001 to 21500 without a repeat, which lets the last test tell lost entries from
// repeated ones by counting distinct ids.
QJsonArray dayOfEntries()
{
    QJsonArray records;
    for (int n = 1; n <= kEntries; ++n)
        records.append(QJsonObject{
            {"id", QString::number(20000 + n)}, {"offline_id", QStringLiteral("OFFT%1").arg(20000 + n)},
            {"fb_key", QString::number(20000 + n)}, {"client_id", QString::number(kPartyId)},
            {"device_id", "phone-1"}, {"amount", "2"}, {"subamount", ""}, {"notes", "milk"},
            {"bill", ""}, {"date", kTime}, {"sms", 0}, {"ref", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}});
    return records;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they form one story: each starts from
// the database and feed the one before it left in m_app. A failed slot does not stop the later
// ones, so the first failure is the one to read; only a failure in initTestCase() skips the rest.
class tst_ScenarioFeedKill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theDesktopIsShutWhileThePhoneWrites();
    void theRunReadingTheFeedIsKilledHalfWay();
    void theNextStartMergesTheRestOnce();

private:
    // The join counts an entry only when its customer_id leads to the party, so one stored without
    // its party counts as missing.
    qint64 storedEntries() const
    {
        return m_app.sqlValue("SELECT count(*) FROM Transactions t JOIN Clients c ON c.id = t.customer_id "
                              "WHERE c.name = 'Kamran'")
            .toLongLong();
    }

    ScenarioApp m_app;
};

void tst_ScenarioFeedKill::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("multiDevice", true);
    account.insert("syncDevices", true);
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioFeedKill::theDesktopIsShutWhileThePhoneWrites()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY(m_app.activate("rwd"));
    QVERIFY(m_app.advance(3500));
    QVERIFY2(m_app.waitFor([&] { return !m_app.standIn().socketClients().isEmpty(); }),
             "the desktop never connected to the socket");
    // The party is merged while the desktop still runs, so the entries played after quit() refer
    // to a client already stored.
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord()}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains("Kamran"); }),
             qPrintable(m_app.rows("partyList").join(',')));
    m_app.quit();
    // The phone's day waits in the change feed.
    QVERIFY(m_app.standIn().playChange("Transaction", dayOfEntries()));
}

void tst_ScenarioFeedKill::theRunReadingTheFeedIsKilledHalfWay()
{
    QString why;
    QVERIFY2(KilledMerge::runKilled(KilledMerge::Road::Feed, kEntries / 2, &why), qPrintable(why));
    const qint64 stored = storedEntries();
    // With 1500 entries, 750 to 1499 may be stored: fewer means the merge never got half-way, and
    // all 1500 would leave the next start nothing to prove.
    QVERIFY2(stored >= kEntries / 2 && stored < kEntries, qPrintable(QString::number(stored)));
    // The answer's row has to outlive the kill, since the next start takes the remaining entries
    // from it.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM FeedAnswers").toInt(), 1);
}

void tst_ScenarioFeedKill::theNextStartMergesTheRestOnce()
{
    m_app.standIn().pointPreferencesAtMe();
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY(m_app.activate("rwd"));
    QVERIFY(m_app.advance(3500));
    QVERIFY2(m_app.waitFor([&] { return storedEntries() == kEntries; }),
             qPrintable(QString::number(storedEntries())));
    QVERIFY(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM FeedAnswers").toInt() == 0; }));
    // Repeats do not raise this number: 1500 rows with one id stored twice would give 1499.
    QCOMPARE(m_app.sqlValue("SELECT count(DISTINCT serverId) FROM Transactions").toInt(), kEntries);

    // The ledger shows the whole day.
    QVERIFY(m_app.waitForWidget("partyListPane"));
    // indexOf() gives -1 for a missing party, so the row is checked before it is clicked.
    const int row = int(m_app.rows("partyList").indexOf("Kamran"));
    QVERIFY2(row >= 0, qPrintable(m_app.rows("partyList").join(',')));
    QVERIFY(m_app.clickRow("partyList", row));
    QVERIFY(m_app.waitForWidget("ledgerPane"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == kEntries; }),
             qPrintable(QString::number(m_app.rowCount("ledgerList"))));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance").contains("3,000"); }),
             qPrintable(m_app.text("ledgerBalance")));
}

int main(int argc, char **argv)
{
    // Decided before any application object exists, because a process may hold only one; a child
    // does its merge and returns without running the tests.
    if (KilledMerge::isChild()) {
        QCoreApplication app(argc, argv);
        return KilledMerge::runChild();
    }
    QApplication app(argc, argv);
    tst_ScenarioFeedKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scenario_feedkill.moc"
