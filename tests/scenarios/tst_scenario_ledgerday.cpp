// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A day in the party ledger as a new user lives it, step by step in one
// session and the start after it: parties, "You Gave" and "You Got", edits
// between new entries, a delete with the ledger open, a business switch and
// back, a restart once the service has every row, and a save while another
// program holds the file.
#include <scenarioapp.h>

#include <myapp.h>

#include <homeclassservice.h>
#include <ledgerlistmodel.h>
#include <providertree.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <processlock.h>
#include <session.h>

#include <QtTest>

namespace {

const QString kCustomer = QStringLiteral("Bilal");
const QString kSupplier = QStringLiteral("Zafar Traders");
const QString kSecondShop = QStringLiteral("Depot");

} // namespace

class tst_ScenarioLedgerDay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInGivesTheFirstSessionItsRights();
    void addACustomerAndASupplier();
    void gaveAndGotEntries();
    void editOneThenAddTwoAndEditAnother();
    void deleteWithTheLedgerOpen();
    void switchBusinessAndBack();
    void restartKeepsEverythingAndNothingIsUnsynced();
    void saveWhileAnotherProgramHoldsTheFile();

private:
    // The party's row in the list, clicked: its ledger opens.
    bool openLedger(const QString &name);
    // "You Gave" (red) or "You Got" (green), an amount and a note, Save; the
    // form's reset after the saved mark.
    bool addEntry(bool gave, const QString &amount, const QString &notes);
    // The ledger row whose note is `notes`, its details, "Edit", a new
    // amount, Save; the form closes after the saved mark.
    bool editEntry(const QString &notes, const QString &amount);
    int ledgerRowOf(const QString &notes) const;
    // The entry's stored row (not deleted).
    QVariantMap entryRow(const QString &notes) const;
    int storedEntries() const;
    QString partyId(const QString &name) const;
    // The party's balance as the database holds it: got minus gave.
    double storedBalance(const QString &name) const;
    QString unsyncedTables() const;
    HomeClassService *service() const { return ProviderTree::of<HomeClassService>(); }

    ScenarioApp m_app;
};

void tst_ScenarioLedgerDay::initTestCase()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount(
        {ScenarioApp::businessRecord(ScenarioApp::kBusinessId, ScenarioApp::kBusinessName),
         ScenarioApp::businessRecord(502, kSecondShop)})));
}

bool tst_ScenarioLedgerDay::openLedger(const QString &name)
{
    const QStringList parties = m_app.rows("partyList");
    const int row = int(parties.indexOf(name));
    if (row < 0) {
        qWarning().noquote() << "no party row" << name << "in" << parties;
        return false;
    }
    return m_app.clickRow("partyList", row) && m_app.waitForWidget("ledgerPane")
           && m_app.waitFor([&] { return m_app.text("ledgerTitle") == name; });
}

bool tst_ScenarioLedgerDay::addEntry(bool gave, const QString &amount, const QString &notes)
{
    const int before = storedEntries();
    if (!m_app.click(gave ? "Redbutton" : "buttonGreen") || !m_app.waitForWidget("entryFormPane"))
        return false;
    if (!m_app.text("amountField").isEmpty() || !m_app.text("notesField").isEmpty()) {
        qWarning() << "the form opened with the last entry's values";
        return false;
    }
    if (!m_app.type("amountField", amount) || !m_app.type("notesField", notes) || !m_app.click("entrySave"))
        return false;
    if (!m_app.waitFor([&] { return storedEntries() == before + 1; })) {
        qWarning() << "the save stored nothing";
        return false;
    }
    // The saved mark, then the form empty for the next entry.
    return m_app.advance(1100) && m_app.text("amountField").isEmpty();
}

bool tst_ScenarioLedgerDay::editEntry(const QString &notes, const QString &amount)
{
    const int row = ledgerRowOf(notes);
    if (row < 0 || !m_app.clickRow("ledgerList", row) || !m_app.waitForWidget("transDetails"))
        return false;
    if (!m_app.click("transDetailsEdit") || !m_app.waitForWidget("entryFormPane"))
        return false;
    if (!m_app.waitFor([&] { return !m_app.text("amountField").isEmpty(); }))
        return false;
    if (!m_app.type("amountField", amount) || !m_app.click("entrySave"))
        return false;
    const QVariantMap stored = entryRow(notes);
    if (!m_app.waitFor([&] {
            const QVariantMap now = entryRow(notes);
            return now.value("amount").toString() == amount || now.value("subamount").toString() == amount;
        })) {
        qWarning() << "the edit stored nothing:" << stored;
        return false;
    }
    // After an edit the form closes.
    return m_app.advance(1100) && m_app.waitFor([&] {
        QWidget *form = m_app.find("entryFormPane");
        return !form || !form->isVisible();
    });
}

int tst_ScenarioLedgerDay::ledgerRowOf(const QString &notes) const
{
    const QStringList shown = m_app.rows("ledgerList", LedgerListModel::NotesRole);
    return int(shown.indexOf(notes));
}

QVariantMap tst_ScenarioLedgerDay::entryRow(const QString &notes) const
{
    return m_app.sql("SELECT * FROM Transactions WHERE notes = ? AND ifnull(isDeleted, 0) = 0", {notes}).value(0);
}

int tst_ScenarioLedgerDay::storedEntries() const
{
    return m_app.sqlValue("SELECT count(*) FROM Transactions WHERE ifnull(isDeleted, 0) = 0").toInt();
}

QString tst_ScenarioLedgerDay::partyId(const QString &name) const
{
    return m_app.sqlValue("SELECT id FROM Clients WHERE name = ?", {name}).toString();
}

// Which tables still wait for the service, for a failing step's message.
QString tst_ScenarioLedgerDay::unsyncedTables() const
{
    QStringList waiting;
    for (const char *table : {"Business", "Clients", "Transactions"}) {
        const int count = m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isSynced, 0) = 0")
                                             .arg(QLatin1String(table)))
                              .toInt();
        if (count > 0)
            waiting << QStringLiteral("%1: %2").arg(QLatin1String(table)).arg(count);
    }
    for (const QVariantMap &row :
         m_app.sql("SELECT notes, isDeleted, serverId FROM Transactions WHERE ifnull(isSynced, 0) = 0"))
        waiting << QStringLiteral("'%1' deleted %2 server id '%3'")
                       .arg(row.value("notes").toString(), row.value("isDeleted").toString(),
                            row.value("serverId").toString());
    return waiting.join(QStringLiteral(", "));
}

double tst_ScenarioLedgerDay::storedBalance(const QString &name) const
{
    return m_app
        .sqlValue("SELECT total(CAST(subamount AS REAL)) - total(CAST(amount AS REAL)) FROM Transactions "
                  "WHERE customer_id = ? AND ifnull(isDeleted, 0) = 0",
                  {partyId(name)})
        .toDouble();
}

void tst_ScenarioLedgerDay::signInGivesTheFirstSessionItsRights()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    // The phone granted the rights when the device list got this desktop's
    // node; the window's activation read them.
    QCOMPARE(AppSharedPref::getInfo("access"), QStringLiteral("rwd"));
    QVERIFY(m_app.waitForWidget("partyListPane"));
    QCOMPARE(ScenarioApp::textOf(m_app.findIn("partyListPane", "businessName")), ScenarioApp::kBusinessName);
}

void tst_ScenarioLedgerDay::addACustomerAndASupplier()
{
    const struct
    {
        const char *kind;
        QString name;
        int type;
    } parties[] = {{"kindCustomer", kCustomer, 0}, {"kindSupplier", kSupplier, 1}};
    for (const auto &party : parties) {
        QVERIFY2(m_app.click("addCustomer"), qPrintable(m_app.lastError()));
        QVERIFY(m_app.waitForWidget("AddPartyPane"));
        QVERIFY(m_app.click(party.kind));
        QVERIFY(m_app.type("addPartyName", party.name));
        QVERIFY(m_app.click("addPartyContinue"));
        // The first session's save is allowed: the row is there.
        QVERIFY2(m_app.waitFor([&] { return !partyId(party.name).isEmpty(); }),
                 qPrintable(party.name + " was not stored"));
        QCOMPARE(m_app.sqlValue("SELECT type FROM Clients WHERE name = ?", {party.name}).toInt(), party.type);
        QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains(party.name); }),
                 qPrintable(m_app.rows("partyList").join(',')));
    }
}

void tst_ScenarioLedgerDay::gaveAndGotEntries()
{
    QVERIFY(openLedger(kCustomer));
    QVERIFY2(addEntry(true, "500", "rice"), qPrintable(m_app.lastError()));
    QVERIFY2(addEntry(false, "200", "paid cash"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 2; }));
    QCOMPARE(storedBalance(kCustomer), -300.0);
    QVERIFY2(m_app.text("ledgerBalance").contains("300"), qPrintable(m_app.text("ledgerBalance")));

    QVERIFY(openLedger(kSupplier));
    QVERIFY2(addEntry(false, "1000", "flour bags"), qPrintable(m_app.lastError()));
    QCOMPARE(storedBalance(kSupplier), 1000.0);
}

// Every save is stored and every form reset, an edit's save included.
void tst_ScenarioLedgerDay::editOneThenAddTwoAndEditAnother()
{
    QVERIFY(openLedger(kCustomer));
    // Only the user sizes the window: the details and the edit form open
    // within it.
    const QSize size = m_app.window()->size();
    QVERIFY2(editEntry("rice", "550"), "the first edit");
    QVERIFY2(m_app.window()->size() == size,
             qPrintable(QStringLiteral("the edit made the window %1x%2, from %3x%4")
                            .arg(m_app.window()->width())
                            .arg(m_app.window()->height())
                            .arg(size.width())
                            .arg(size.height())));
    QVERIFY2(addEntry(true, "50", "sugar"), "the first new entry after the edit");
    QVERIFY2(addEntry(false, "25", "change back"), "the second new entry after the edit");
    QVERIFY2(editEntry("paid cash", "250"), "the second edit");
    QCOMPARE(storedEntries(), 5);
    QCOMPARE(storedBalance(kCustomer), 250.0 + 25.0 - 550.0 - 50.0);
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 4; }));
}

// The row and the header balance go at once: no reopening of the ledger.
void tst_ScenarioLedgerDay::deleteWithTheLedgerOpen()
{
    const int row = ledgerRowOf("sugar");
    QVERIFY(row >= 0);
    QVERIFY(m_app.clickRow("ledgerList", row));
    QVERIFY(m_app.waitForWidget("transDetails"));
    QVERIFY(m_app.click("transDetailsDelete"));
    QVERIFY(m_app.click("deleteEntryOk"));
    QVERIFY2(m_app.waitFor([&] { return entryRow("sugar").isEmpty(); }), "the entry is still stored");
    const double balance = storedBalance(kCustomer);
    QCOMPARE(balance, 250.0 + 25.0 - 550.0);
    QVERIFY2(m_app.waitFor([&] { return ledgerRowOf("sugar") < 0 && m_app.rowCount("ledgerList") == 3; }),
             qPrintable(m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));
    QVERIFY2(m_app.text("ledgerBalance").contains(QString::number(-balance)), qPrintable(m_app.text("ledgerBalance")));
}

void tst_ScenarioLedgerDay::switchBusinessAndBack()
{
    QVERIFY2(m_app.switchBusiness(kSecondShop), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("partyList") == 0; }));
    QVERIFY2(m_app.switchBusiness(ScenarioApp::kBusinessName), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] {
        const QStringList shown = m_app.rows("partyList");
        return shown.contains(kCustomer) && shown.contains(kSupplier);
    }));
    // The ledger of the first business opens with what it holds.
    QVERIFY(openLedger(kCustomer));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 3; }));
}

void tst_ScenarioLedgerDay::restartKeepsEverythingAndNothingIsUnsynced()
{
    // The stand-in confirmed every row, once the app's upload timers ran.
    QVERIFY(m_app.advance(60000, 1000));
    QVERIFY2(m_app.waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; }, 30000),
             qPrintable(unsyncedTables()));
    const QHash<QString, QJsonObject> uploaded = m_app.uploaded("transactions");
    const QList<QVariantMap> entries = m_app.sql("SELECT offlineId, amount, subamount, isDeleted FROM Transactions");
    QCOMPARE(entries.size(), 5);
    for (const QVariantMap &entry : entries)
        QVERIFY2(uploaded.contains(entry.value("offlineId").toString()), qPrintable(entry.value("offlineId").toString()));

    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QVERIFY(m_app.activate("rwd"));
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    QCOMPARE(storedEntries(), 4);
    QVERIFY(m_app.waitForWidget("partyListPane"));
    QVERIFY(m_app.waitFor([&] {
        const QStringList shown = m_app.rows("partyList");
        return shown.contains(kCustomer) && shown.contains(kSupplier);
    }));
    QVERIFY(openLedger(kCustomer));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 3; }));
    QCOMPARE(storedBalance(kCustomer), 250.0 + 25.0 - 550.0);
}

// Another program (a backup tool) holds the file's write lock as the user
// saves: the window goes on turning, the user is told the entry was not
// saved and the form keeps what was typed; once the lock goes the same
// Save stores the entry, once.
void tst_ScenarioLedgerDay::saveWhileAnotherProgramHoldsTheFile()
{
    QVERIFY(openLedger(kCustomer));
    const int before = storedEntries();
    QVERIFY(m_app.click("Redbutton"));
    QVERIFY(m_app.waitForWidget("entryFormPane"));
    QVERIFY(m_app.type("amountField", "75"));
    QVERIFY(m_app.type("notesField", "tea crates"));

    ProcessLock lock;
    QVERIFY(lock.isHeld());
    QVERIFY(m_app.click("entrySave"));
    // The save's tries wait on the application's clock, between turns.
    QVERIFY(m_app.advance(1500));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("snackBarText") == QLatin1String("Entry not saved!"); }),
             qPrintable(m_app.text("snackBarText")));
    QCOMPARE(storedEntries(), before);
    QCOMPARE(m_app.text("amountField"), QStringLiteral("75"));
    QCOMPARE(m_app.text("notesField"), QStringLiteral("tea crates"));

    lock.release();
    QVERIFY(m_app.click("entrySave"));
    QVERIFY(m_app.waitFor([&] { return storedEntries() == before + 1; }));
    QVERIFY(m_app.advance(1100));
    QVERIFY(m_app.text("amountField").isEmpty());
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Transactions WHERE notes = ?", {"tea crates"}).toInt(), 1);
    QCOMPARE(entryRow("tea crates").value("amount").toString(), QStringLiteral("75"));
    QVERIFY(m_app.waitFor([&] { return ledgerRowOf("tea crates") >= 0; }));
}

QTEST_MAIN(tst_ScenarioLedgerDay)
#include "tst_scenario_ledgerday.moc"
