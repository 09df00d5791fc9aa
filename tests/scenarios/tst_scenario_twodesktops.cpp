// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Two desktops of one account, the second in a process of its own: a day's
// work on the first in every book, backed up, comes down whole to a fresh
// sign-in on the second; then both work at once and each open screen shows
// the other's changes live; then the faults between them (the second
// desktop off while the first works, the service restarted from its state
// file, a desktop killed during an upload, one entry edited on both while
// one is offline), after each of which both hold the same rows.
#include <scenarioapp.h>

#include <deskwork.h>
#include <otherdesktop.h>
#include <tablecompare.h>

#include <cashdayentrymodel.h>
#include <ledgerlistmodel.h>

#include <servicedialogs.h>
#include <sqlhelper.h>

#include <QImage>

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kDeviceB = QStringLiteral("B51D0E5C7A0F4E0C9D2B6A1F3E5C7D90");
const QString kBilal = QStringLiteral("Bilal");
const QString kKamran = QStringLiteral("Kamran");

// The tables the downloads cover, and the columns that hold one device's
// local ids (of the row or of its parent) or its own upload state.
const QStringList kTables{"Clients",  "Transactions", "CashRegister", "Invoice", "Items",
                          "ItemsDetail", "Staff",      "Attendance",   "Salary"};
const QStringList kLocalColumns{"id",  "customer_id", "business_id", "businessId", "customerId", "bId",
                                "cId", "itemId",      "staffId",     "trxId",      "isSynced",   "isEdited",
                                // The service stamps a record's first store and every store.
                                "created_at", "updated_at", "serverTime"};

// What a round trip leaves different by design: each a cache or a default
// the receiving desktop fills in, never an amount, a date of an entry or a name.
struct Known
{
    const char *table;
    const char *column;
};
constexpr Known kKnown[] = {
    // The party's cached balance text: the saving desktop writes it with its
    // currency prefix, the download as the service keeps it; both lists and
    // headers compute the balance from the entries.
    {"Clients", "amount"},
    {"Clients", "subamount"},
    // The address: nothing on the saving desktop, the download's five
    // empty keys on the other.
    {"Clients", "status"},
    // The photo count: unknown (-1) where the entry was made, the service's
    // count where it came down.
    {"Transactions", "ImageCount"},
    {"CashRegister", "ImageCount"},
    {"Invoice", "ImageCount"},
    {"ItemsDetail", "ImageCount"},
    // A day's numbers left empty where it was marked, the download's 0.
    {"Attendance", "overtime_salary"},
    {"Attendance", "overtime_hour"},
    {"Attendance", "late_fine"},
    // A payment keeps its time where it was made; the download stores its
    // payment day there, as it does not travel up.
    {"Salary", "entryDate"},
};

QStringList ignoredIn(const QString &table)
{
    QStringList ignored = kLocalColumns;
    for (const Known &known : kKnown)
        if (table == QLatin1String(known.table))
            ignored << QLatin1String(known.column);
    return ignored;
}

// The rows the ledger and the cash book hold on a desktop, not deleted.
const QString kLedgerRows = QStringLiteral("SELECT count(*) FROM Transactions WHERE ifnull(isDeleted, 0) = 0");
const QString kCashRows = QStringLiteral("SELECT count(*) FROM CashRegister WHERE ifnull(isDeleted, 0) = 0");

} // namespace

class tst_ScenarioTwoDesktops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // 1. The round trip.
    void aDaysWorkOnTheFirstDesktop();
    void aFreshSignInOnTheSecondDownloadsTheSameBooks();
    void everyScreenOfTheSecondShowsTheFirstsBalances();
    // 2. Both at once.
    void bothListenLive();
    void eachOpenLedgerShowsTheOthersEntries();
    void eachCashBookShowsTheOthersEntries();
    void bothAndTheServiceHoldTheSameRows();
    // 3. Faults between them.
    void theSecondOffWhileTheFirstWorks();
    void theServiceRestartedMidDay();
    void aDesktopKilledDuringItsUploadSendsOnce();
    void oneEntryEditedOnBothWhileOneIsOffline();

private:
    // Every table of the downloads equal on both desktops; `step` names the
    // moment in the message.
    bool sameRows(const QString &step);
    // Nothing left unsynced on the first desktop.
    bool firstBackedUp();
    bool liveAgain(); // both desktops' sockets connected

    QTemporaryDir m_stateDir;
    QTemporaryDir m_picks;
    ScenarioApp m_app;
    DeskWork m_work{m_app};
    OtherDesktop m_b;
    QString m_why;
};

void tst_ScenarioTwoDesktops::initTestCase()
{
    QVERIFY(m_stateDir.isValid() && m_picks.isValid());
    m_app.standIn().useStateFile(m_stateDir.filePath(QStringLiteral("stand-in.json")));
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("multiDevice", true);
    account.insert("syncDevices", true);
    QVERIFY(m_app.seed(account));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
}

void tst_ScenarioTwoDesktops::cleanupTestCase()
{
    m_b.stop();
}

bool tst_ScenarioTwoDesktops::sameRows(const QString &step)
{
    QStringList found;
    for (const QString &table : kTables)
        found << TableCompare::differences(m_app.databasePath(), m_b.databasePath(), table, ignoredIn(table));
    if (found.isEmpty())
        return true;
    m_why = step + QStringLiteral(": the desktops differ in %1 rows").arg(found.size());
    for (const QString &line : found)
        qWarning().noquote() << step << line;
    return false;
}

bool tst_ScenarioTwoDesktops::firstBackedUp()
{
    QString waiting;
    const bool done = m_app.waitFor(
        [&] {
            waiting.clear();
            for (const QString &table : kTables) {
                const int rows = m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isSynced, 0) = 0").arg(table)).toInt();
                if (rows > 0)
                    waiting += QStringLiteral(" %1: %2").arg(table).arg(rows);
            }
            return waiting.isEmpty();
        },
        60000);
    if (!done)
        m_why = QStringLiteral("still waiting on the first desktop:") + waiting;
    return done;
}

bool tst_ScenarioTwoDesktops::liveAgain()
{
    const auto both = [&] { return m_app.standIn().socketClients().size() >= 2; };
    // The receivers' delays run on each desktop's own clock.
    for (int moved = 0; moved < 60000 && !both(); moved += 500) {
        if (!m_app.advance(500, 500) || !m_b.advance(500, 500))
            return false;
        if (QTest::qWaitFor(both, 250))
            break;
    }
    return m_app.waitFor(both) || (m_why = QStringLiteral("the desktops' sockets did not both connect"), false);
}

// ---- 1. the round trip ----

void tst_ScenarioTwoDesktops::aDaysWorkOnTheFirstDesktop()
{
    QVERIFY2(m_work.addParty(kBilal), qPrintable(m_work.why()));
    QVERIFY2(m_work.addParty(kKamran), qPrintable(m_work.why()));
    QVERIFY2(m_work.addEntry(kBilal, true, "500", "rice"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addEntry(kBilal, false, "200", "paid"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addEntry(kBilal, true, "50", "sugar"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addEntry(kKamran, false, "80", "advance"), qPrintable(m_work.why()));
    // A photo of the receipt with the flour.
    ServiceDialogs::setOpenFile([this](QObject *, const QString &, const QStringList &) {
        const QString file = m_picks.filePath(QStringLiteral("receipt.png"));
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image.save(file, "PNG") ? file : QString();
    });
    QVERIFY2(m_work.addEntry(kBilal, true, "90", "flour bag", true), qPrintable(m_work.why()));
    QVERIFY2(m_work.editEntry(kBilal, "paid", "250"), qPrintable(m_work.why()));
    QVERIFY2(m_work.deleteEntry(kBilal, "sugar"), qPrintable(m_work.why()));

    QVERIFY2(m_work.addCash(true, "750", "sales"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addCash(false, "120", "tea"), qPrintable(m_work.why()));
    QVERIFY2(m_work.editCash("tea", "150"), qPrintable(m_work.why()));

    QVERIFY2(m_work.addItem("Rice", "120", "100"), qPrintable(m_work.why()));
    QVERIFY2(m_work.stockIn("Rice", "10", "100"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addBill({{"Rice", "2"}}), qPrintable(m_work.why()));

    QVERIFY2(m_work.addStaff("Saima", "30000"), qPrintable(m_work.why()));
    QVERIFY2(m_work.markPresent("Saima"), qPrintable(m_work.why()));
    QVERIFY2(m_work.giveSalary("Saima", "1200"), qPrintable(m_work.why()));

    QVERIFY2(m_work.backUp(), qPrintable(m_work.why()));
    QVERIFY2(firstBackedUp(), qPrintable(m_why));
    // The photo goes on the upload timers.
    const auto photoSent = [&] {
        return m_app.sqlValue("SELECT count(*) FROM TransactionImages WHERE isSynced = 1").toInt() == 1;
    };
    for (int moved = 0; moved < 120000 && !photoSent(); moved += 1000)
        QVERIFY(m_app.advance(1000, 1000));
    QVERIFY2(m_app.waitFor(photoSent), "the photo did not reach the service");
}

void tst_ScenarioTwoDesktops::aFreshSignInOnTheSecondDownloadsTheSameBooks()
{
    QVERIFY2(m_b.start(m_app.standIn().readyInfo()), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.launchAs(kDeviceB) && m_b.ok("signIn"), qPrintable(m_b.lastError()));
    QCOMPARE(m_b.sqlValue("SELECT count(*) FROM Business WHERE serverId = ?", {ScenarioApp::kBusinessId}).toInt(), 1);
    // Each book downloads on its first opening.
    for (const char *section : {"Cash Book", "Bill Book", "Stock Book", "Staff Book", "Tolvarane"})
        QVERIFY2(m_b.ok("openSection", {{"key", section}}) && m_b.ok("settle"),
                 qPrintable(QStringLiteral("the second desktop's %1: %2").arg(section, m_b.lastError())));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM Salary WHERE ifnull(isDeleted, 0) = 0", {}, "1"), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM ItemsDetail WHERE ifnull(isDeleted, 0) = 0", {},
                         m_app.sqlValue("SELECT count(*) FROM ItemsDetail WHERE ifnull(isDeleted, 0) = 0").toString()),
             qPrintable(m_b.lastError()));
    QVERIFY2(sameRows(QStringLiteral("after the second desktop's sign-in")), qPrintable(m_why));
    // The entry came down with its photo counted; its details list the photo.
    QCOMPARE(m_b.sqlValue("SELECT ImageCount FROM Transactions WHERE notes = 'flour bag'").toInt(), 1);
    const QString photo = m_app.sqlValue("SELECT offlineId FROM TransactionImages").toString();
    QVERIFY2(m_b.desk("openEntry", {kBilal, "flour bag"})
                 && m_b.waitSql("SELECT count(*) FROM TransactionImages WHERE offlineId = ?", {photo}, "1"),
             qPrintable("the photo on the second desktop: " + m_b.lastError()));
    QCOMPARE(m_b.sqlValue("SELECT storage_path FROM TransactionImages WHERE offlineId = ?", {photo}).toString(),
             m_app.sqlValue("SELECT storage_path FROM TransactionImages WHERE offlineId = ?", {photo}).toString());
    // Its own node, under the id written before its first start.
    QStringList ids;
    for (const QJsonValue &node : m_app.standIn().deviceRecords())
        ids << node.toObject().value("record").toObject().value("device_id").toString();
    QVERIFY2(ids.contains(kDeviceB) && ids.removeDuplicates() == 0 && ids.size() == 2, qPrintable(ids.join(',')));
}

void tst_ScenarioTwoDesktops::everyScreenOfTheSecondShowsTheFirstsBalances()
{
    struct Screen
    {
        const char *section;
        const char *widget;
    };
    for (const Screen screen : {Screen{"Tolvarane", "totalToGet"}, Screen{"Tolvarane", "totalToGive"},
                                Screen{"Cash Book", "cashInHand"}}) {
        QVERIFY2(m_app.openSection(screen.section), qPrintable(m_app.lastError()));
        QVERIFY(m_app.waitForWidget(screen.widget));
        const QString shown = m_app.text(screen.widget);
        QVERIFY2(!shown.isEmpty(), screen.widget);
        QVERIFY2(m_b.ok("openSection", {{"key", screen.section}})
                     && m_b.ok("waitText", {{"name", screen.widget}, {"contains", shown}}),
                 qPrintable(QStringLiteral("%1 on the second desktop: %2").arg(screen.widget, m_b.lastError())));
    }
    // Rice's ledger: the stock in hand after the purchase and the bill.
    QVERIFY2(m_work.openItem("Rice"), qPrintable(m_work.why()));
    const QString inHand = m_app.text("ledgerStockInHand");
    QVERIFY2(inHand.startsWith('8'), qPrintable(inHand));
    QVERIFY2(m_b.desk("openItem", {"Rice"}) && m_b.ok("waitText", {{"name", "ledgerStockInHand"}, {"contains", inHand}}),
             qPrintable("Rice's stock in hand on the second desktop: " + m_b.lastError()));
    QVERIFY2(m_b.ok("openSection", {{"key", "Staff Book"}})
                 && m_b.ok("waitRows", {{"view", "staffList"}, {"contains", "Saima"}}),
             qPrintable(m_b.lastError()));
    QVERIFY2(m_b.ok("openSection", {{"key", "Bill Book"}}), qPrintable(m_b.lastError()));
    QCOMPARE(m_b.call("rows", {{"view", "billRows"}}).toArray().size(), 1);
}

// ---- 2. both at once ----

// Sync was on as each desktop's node was written: from the next start on
// each listens on the socket.
void tst_ScenarioTwoDesktops::bothListenLive()
{
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY(m_app.activate("rwd"));
    QVERIFY2(m_b.ok("restart") && m_b.ok("activate", {{"rights", "rwd"}}), qPrintable(m_b.lastError()));
    QVERIFY2(liveAgain(), qPrintable(m_why));
}

void tst_ScenarioTwoDesktops::eachOpenLedgerShowsTheOthersEntries()
{
    QVERIFY2(m_work.openLedger(kBilal), qPrintable(m_work.why()));
    QVERIFY2(m_b.desk("openLedger", {kBilal}), qPrintable(m_b.lastError()));
    const int before = m_app.sqlValue(kLedgerRows).toInt();

    QVERIFY2(m_work.addEntry(kBilal, true, "40", "soap"), qPrintable(m_work.why()));
    QVERIFY2(m_b.ok("waitRows", {{"view", "ledgerList"}, {"role", int(LedgerListModel::NotesRole)}, {"contains", "soap"}}),
             qPrintable("the first desktop's entry on the second's open ledger: " + m_b.lastError()));

    QVERIFY2(m_b.desk("addEntry", {kBilal, false, "60", "cash back"}), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] {
                 return m_app.rows("ledgerList", LedgerListModel::NotesRole).contains("cash back");
             }, 60000),
             qPrintable("the second desktop's entry on the first's open ledger: "
                        + m_app.rows("ledgerList", LedgerListModel::NotesRole).join(',')));

    QVERIFY2(m_b.desk("editEntry", {kBilal, "soap", "45"}), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] {
                 return m_app.sqlValue("SELECT amount FROM Transactions WHERE notes = 'soap'").toString() == "45";
             }, 60000),
             "the second desktop's edit did not reach the first");
    QVERIFY2(m_work.editEntry(kBilal, "cash back", "65"), qPrintable(m_work.why()));
    QVERIFY2(m_b.waitSql("SELECT subamount FROM Transactions WHERE notes = 'cash back'", {}, "65"),
             qPrintable("the first desktop's edit on the second: " + m_b.lastError()));
    // One row each, on both: no echo doubled a row.
    QCOMPARE(m_app.sqlValue(kLedgerRows).toInt(), before + 2);
    QVERIFY2(m_b.waitSql(kLedgerRows, {}, QString::number(before + 2)), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerBalance") == m_b.text("ledgerBalance"); }),
             qPrintable(m_app.text("ledgerBalance") + " / " + m_b.text("ledgerBalance")));
}

// The live merge of cash entries writes the database only: an open cash
// book shows another desktop's entry when it next loads its day.
void tst_ScenarioTwoDesktops::eachCashBookShowsTheOthersEntries()
{
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_b.ok("openSection", {{"key", "Cash Book"}}), qPrintable(m_b.lastError()));
    const int before = m_app.sqlValue(kCashRows).toInt();
    const int details = int(CashDayEntryModel::DetailsRole);
    const auto reloadB = [&] {
        return m_b.ok("openSection", {{"key", "Tolvarane"}}) && m_b.ok("openSection", {{"key", "Cash Book"}});
    };

    QVERIFY2(m_work.addCash(true, "300", "milk"), qPrintable(m_work.why()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM CashRegister WHERE details = 'milk'", {}, "1"),
             qPrintable("the first desktop's cash entry on the second: " + m_b.lastError()));
    QVERIFY2(reloadB() && m_b.ok("waitRows", {{"view", "dayEntries"}, {"role", details}, {"contains", "milk"}}),
             qPrintable("the first desktop's cash entry on the second's day: " + m_b.lastError()));

    QVERIFY2(m_b.desk("addCash", {false, "90", "bread"}), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM CashRegister WHERE details = 'bread'").toInt() == 1; }, 60000),
             "the second desktop's cash entry did not reach the first");
    QVERIFY2(m_app.openSection("Tolvarane") && m_app.openSection("Cash Book")
                 && m_app.waitFor([&] { return m_app.rows("dayEntries", details).contains("bread"); }),
             qPrintable("the second desktop's cash entry on the first's day: " + m_app.rows("dayEntries", details).join(',')));

    QVERIFY2(m_b.desk("editCash", {"milk", "320"}), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT cashIN FROM CashRegister WHERE details = 'milk'").toDouble() == 320; }, 60000),
             "the second desktop's cash edit did not reach the first");
    QVERIFY2(m_work.editCash("bread", "95"), qPrintable(m_work.why()));
    QVERIFY2(m_b.waitSql("SELECT cashOUT FROM CashRegister WHERE details = 'bread'", {}, "95"), qPrintable(m_b.lastError()));
    // One row each, on both: no echo doubled a row.
    QCOMPARE(m_app.sqlValue(kCashRows).toInt(), before + 2);
    QVERIFY2(m_b.waitSql(kCashRows, {}, QString::number(before + 2)), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.openSection("Tolvarane") && m_app.openSection("Cash Book") && reloadB(), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] { return !m_app.text("cashInHand").isEmpty(); }), "no cash in hand on the first desktop");
    QVERIFY2(m_b.ok("waitText", {{"name", "cashInHand"}, {"contains", m_app.text("cashInHand")}}),
             qPrintable(m_app.text("cashInHand") + " / " + m_b.lastError()));
}

void tst_ScenarioTwoDesktops::bothAndTheServiceHoldTheSameRows()
{
    QVERIFY2(m_b.desk("backUp") && m_work.backUp(), qPrintable(m_b.lastError() + m_work.why()));
    QVERIFY2(sameRows(QStringLiteral("after both desktops' work")), qPrintable(m_why));
    // The service keeps one record per entry, as each desktop keeps one row.
    for (const auto &[table, local] : {std::pair{"transactions", "Transactions"}, std::pair{"cash", "CashRegister"}}) {
        const QHash<QString, QJsonObject> stored = m_app.uploaded(table);
        const QList<QVariantMap> rows = m_app.sql(QStringLiteral("SELECT offlineId FROM %1").arg(local));
        QCOMPARE(stored.size(), rows.size());
        for (const QVariantMap &row : rows)
            QVERIFY2(stored.contains(row.value("offlineId").toString()),
                     qPrintable(QStringLiteral("%1 %2 is not on the service").arg(local, row.value("offlineId").toString())));
    }
}

// ---- 3. faults between them ----

// The second desktop closed for the morning; at its next start the change
// feed brings what the first did meanwhile.
void tst_ScenarioTwoDesktops::theSecondOffWhileTheFirstWorks()
{
    QVERIFY2(m_b.stop(), qPrintable(m_b.lastError()));
    QVERIFY2(m_work.addEntry(kKamran, true, "500", "flour"), qPrintable(m_work.why()));
    QVERIFY2(m_work.deleteEntry(kBilal, "soap"), qPrintable(m_work.why()));
    QVERIFY2(m_work.addCash(true, "410", "evening sales"), qPrintable(m_work.why()));
    QVERIFY2(firstBackedUp(), qPrintable(m_why));

    QVERIFY2(m_b.start(m_app.standIn().readyInfo()), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.ok("launch") && m_b.ok("activate", {{"rights", "rwd"}}), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.advance(1500), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM Transactions WHERE notes = 'flour' AND ifnull(isDeleted, 0) = 0", {}, "1"),
             qPrintable("the change feed did not bring the entry: " + m_b.lastError()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM Transactions WHERE notes = 'soap' AND ifnull(isDeleted, 0) = 0", {}, "0"),
             qPrintable("the delete came back to life: " + m_b.lastError()));
    QVERIFY2(m_b.waitSql(kCashRows, {}, m_app.sqlValue(kCashRows).toString()), qPrintable(m_b.lastError()));
    QVERIFY2(sameRows(QStringLiteral("after the change feed")), qPrintable(m_why));
    QCOMPARE(m_b.sqlValue("SELECT count(*) FROM Transactions WHERE notes = 'flour'").toInt(), 1);
}

// The service stops and starts again from its state file: what both
// uploaded is still served, and the day goes on live.
void tst_ScenarioTwoDesktops::theServiceRestartedMidDay()
{
    QVERIFY2(m_app.standIn().restart(), "the stand-in did not start again");
    QVERIFY2(liveAgain(), qPrintable(m_why));
    QVERIFY2(m_work.addEntry(kKamran, false, "300", "after the restart"), qPrintable(m_work.why()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM Transactions WHERE notes = 'after the restart'", {}, "1"),
             qPrintable("the entry after the restart did not reach the second desktop: " + m_b.lastError()));
    // A fresh sign-in elsewhere would get the whole day: the service kept it.
    for (const auto &[table, local] : {std::pair{"transactions", "Transactions"}, std::pair{"cash", "CashRegister"},
                                       std::pair{"items", "Items"}, std::pair{"staff", "Staff"}})
        QCOMPARE(m_app.uploaded(table).size(), m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1").arg(local)).toInt());
    QVERIFY2(sameRows(QStringLiteral("after the service's restart")), qPrintable(m_why));
}

// The second desktop's upload reaches the service, which stores it and
// answers late; the process is killed before the answer. At its next start
// the row goes again and stays one record and one row everywhere.
void tst_ScenarioTwoDesktops::aDesktopKilledDuringItsUploadSendsOnce()
{
    QVERIFY(m_app.standIn().behaveUpload({{"path", "transactions"}, {"delayMs", 600000}, {"times", 1}}));
    const qsizetype sent = m_app.requests("/v1/").size();
    const QString notes = QStringLiteral("killed mid-upload");
    // The save's own wait for a quiet network runs out while the upload
    // hangs: only the stored row and the request that left count here.
    m_b.desk("addEntry", {kKamran, true, "70", notes});
    QVERIFY2(m_b.sqlValue("SELECT count(*) FROM Transactions WHERE notes = ? AND ifnull(isSynced, 0) = 0", {notes}).toInt() == 1,
             "the entry was not stored, waiting for its upload");
    QVERIFY2(m_app.waitFor([&] {
                 const QJsonArray requests = m_app.requests("/v1/");
                 for (qsizetype at = sent; at < requests.size(); ++at)
                     for (const QJsonValue &record : requests.at(at).toObject().value("json").toArray())
                         if (record.toObject().value("notes").toString() == notes)
                             return true;
                 return false;
             }, 60000),
             "the second desktop sent no upload of the entry");
    m_b.kill();

    QVERIFY2(m_b.start(m_app.standIn().readyInfo()), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.ok("launch") && m_b.ok("activate", {{"rights", "rwd"}}) && m_b.desk("backUp"), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.waitSql("SELECT count(*) FROM Transactions WHERE notes = ? AND isSynced = 1", {notes}, "1"),
             qPrintable(m_b.lastError()));
    const QString offlineId = m_b.sqlValue("SELECT offlineId FROM Transactions WHERE notes = ?", {notes}).toString();
    QVERIFY(!offlineId.isEmpty());
    const QJsonArray served = m_app.standIn().control("GET", "/served?table=transactions").toObject().value("transactions").toArray();
    int records = 0;
    for (const QJsonValue &record : served)
        records += record.toObject().value("offline_id").toString() == offlineId;
    QCOMPARE(records, 1);
    QVERIFY2(m_app.waitFor([&] {
                 return m_app.sqlValue("SELECT count(*) FROM Transactions WHERE offlineId = ?", {offlineId}).toInt() == 1;
             }, 60000),
             "the first desktop does not hold the entry");
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Transactions WHERE notes = ?", {notes}).toInt(), 1);
    QVERIFY2(liveAgain(), qPrintable(m_why));
    QVERIFY2(sameRows(QStringLiteral("after the killed upload")), qPrintable(m_why));
}

// The first desktop's upload of its edit of "rice" fails (the service is
// unavailable to it);
// the second edits the same entry and uploads it. The first, hearing the
// socket, takes the second's content over its own row and leaves the row's
// synced flag cleared, so that its next upload sends that content: both end
// with the second's edit.
void tst_ScenarioTwoDesktops::oneEntryEditedOnBothWhileOneIsOffline()
{
    const QString rice = QStringLiteral("SELECT amount FROM Transactions WHERE notes = 'rice'");
    const QString riceSynced = QStringLiteral("SELECT isSynced FROM Transactions WHERE notes = 'rice'");
    QVERIFY(m_app.standIn().behaveUpload({{"path", "transactions"}, {"code", 503}, {"times", 1}}));
    QVERIFY2(m_work.editEntry(kBilal, "rice", "600"), qPrintable(m_work.why()));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue(riceSynced).toInt() == 0; }), "the first desktop's edit was taken");

    QVERIFY2(m_b.desk("editEntry", {kBilal, "rice", "700"}), qPrintable(m_b.lastError()));
    QVERIFY2(m_b.waitSql(riceSynced, {}, "1"), qPrintable(m_b.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue(rice).toString() == "700"; }, 60000),
             qPrintable("the first desktop's row: " + m_app.sqlValue(rice).toString()));
    QCOMPARE(m_app.sqlValue(riceSynced).toInt(), 0);

    QVERIFY2(m_work.backUp(), qPrintable(m_work.why()));
    QVERIFY2(firstBackedUp(), qPrintable(m_why));
    QVERIFY2(m_b.waitSql(rice, {}, "700"), qPrintable(m_b.lastError()));
    QVERIFY2(sameRows(QStringLiteral("after the edit on both")), qPrintable(m_why));
}

QTEST_MAIN(tst_ScenarioTwoDesktops)
#include "tst_scenario_twodesktops.moc"
