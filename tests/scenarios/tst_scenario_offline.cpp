// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The network goes in the middle of a day: entries in the ledger, the cash
// book and the stock book with the service gone, "Backup Now" with no
// service, the window closing, then the service back: every row reaches it
// once, in the same run of the app.
#include <scenarioapp.h>

#include <backup.h>
#include <backupservice.h>
#include <more.h>
#include <myapp.h>
#include <unitgrid.h>
#include <windowmanager.h>

#include <kitbutton.h>
#include <loadingoverlay.h>

#include <helperfunctions.h>
#include <session.h>
#include <sqlhelper.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kCustomer = QStringLiteral("Bilal");
const QString kItem = QStringLiteral("Sugar");
const QString kNoInternet = QStringLiteral("No Internet!");
const QString kNotBackedUp = QStringLiteral("Backup not successful.");
const QString kBackedUp = QStringLiteral("Backup is up to date.");

// The local table of each book's rows and the stand-in's upload table.
struct Book
{
    const char *local;
    const char *uploaded;
};
constexpr Book kBooks[] = {{"Clients", "clients"},
                           {"Transactions", "transactions"},
                           {"CashRegister", "cash"},
                           {"Items", "items"}};

bool overlayShowing()
{
    return LoadingOverlay::isShow();
}

} // namespace

class tst_ScenarioOffline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void theBooksOpenWhileOnline();
    void entriesInThreeBooksWithTheServiceGone();
    void backupNowWithoutTheService_data();
    void backupNowWithoutTheService();
    void closingTheWindowWorks();
    void idleInUrduOnThePaneWithoutTheService();
    void theServiceBackTakesEveryRowOnce();
    void theNextSaveAfterAnotherOutageTakesEveryRowOnce();
    void liveChangesComeBackWithTheService();

private:
    // The Backup pane of the More section, opened.
    Backup *openBackupPane();
    // The message of a toast now showing, or empty.
    static QString toastText();
    QString unsynced() const;
    // The steps of a user, each answering false with m_why set.
    bool failStep(const QString &why);
    // One more row in `table` than `before`, then `markMs` for what the save shows.
    bool storedOneMore(const char *table, int before, int markMs);
    bool addParty(const QString &name);
    bool chooseLanguage(const QString &code);
    bool addLedgerEntry(const QString &party, const QString &amount, const QString &notes);
    bool addCashIn(const QString &amount);
    bool addItem(const QString &name);
    // The rows waiting in each book (kBooks' order) are `expected` many;
    // their offline ids are noted.
    bool noteWaitingRows(const QList<int> &expected);
    bool eachStoredOnce();
    int count(const char *table) const
    {
        return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    QTemporaryDir m_stateDir;
    ScenarioApp m_app;
    QPointer<MyApp> m_window;
    QList<int> m_endCodes;
    // Each book's offline ids of the rows made while the service was gone.
    QHash<QString, QStringList> m_madeOffline;
    QHash<QString, QStringList> m_thisRound; // since the service last went
    QString m_why;
};

void tst_ScenarioOffline::initTestCase()
{
    QVERIFY(m_stateDir.isValid());
    // The stand-in keeps its accounts, tokens and stored rows across its stop.
    m_app.standIn().useStateFile(m_stateDir.filePath(QStringLiteral("stand-in.json")));
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    // "Yes" on the close question would end the process: noted here.
    WindowManager::setEndProcessHandler([this](int code) { m_endCodes.append(code); });
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    m_window = m_app.window();
}

// The morning: the cash book and the stock book were opened once online,
// so their first downloads are done.
void tst_ScenarioOffline::theBooksOpenWhileOnline()
{
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitForWidget("dayCashIn"), "the cash book shows no day with its Cash In");
    QVERIFY2(m_app.openSection("Stock Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitForWidget("addItemButton"), "the stock book shows no add-item button");
    QVERIFY2(m_app.openSection("Tolvarane"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("partyListPane"));
    QCOMPARE(unsynced(), QString());
}

void tst_ScenarioOffline::entriesInThreeBooksWithTheServiceGone()
{
    m_app.standIn().takeDown();
    QVERIFY2(addParty(kCustomer), qPrintable(m_why));
    QVERIFY2(addLedgerEntry(kCustomer, "500", "rice"), qPrintable(m_why));
    QVERIFY2(addCashIn("750"), qPrintable(m_why));
    QVERIFY2(addItem(kItem), qPrintable(m_why));
    // Every row waits for the service, and nothing blocks the window.
    QVERIFY2(noteWaitingRows({1, 1, 1, 1}), qPrintable(m_why));
    QVERIFY2(!overlayShowing(), qPrintable(LoadingOverlay::instance()->text()));
}

void tst_ScenarioOffline::backupNowWithoutTheService_data()
{
    QTest::addColumn<bool>("linkUp");
    // The computer has no network at all, or it has one and the service
    // does not answer (the requests fail).
    QTest::newRow("no link") << false;
    QTest::newRow("a link, no service") << true;
}

// A message, the overlay gone, the pane refreshed, the window taking clicks.
void tst_ScenarioOffline::backupNowWithoutTheService()
{
    QFETCH(bool, linkUp);
    HelperFunctions::setConnectivityOverride(linkUp);
    const auto restoreLink = qScopeGuard([] { HelperFunctions::setConnectivityOverride(true); });

    Backup *pane = openBackupPane();
    QVERIFY2(pane, qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return pane->statusLabel()->text() == kNotBackedUp; }),
             qPrintable("the pane says: " + pane->statusLabel()->text()));
    QVERIFY(m_app.click(pane->backupButton()));
    QVERIFY2(m_app.waitFor([] { return toastText() == kNoInternet || toastText() == kNotBackedUp; }),
             qPrintable("no message after Backup Now; the overlay shows: "
                        + (LoadingOverlay::instance() ? LoadingOverlay::instance()->text() : QString())));
    QVERIFY(m_app.advance(2100));
    QVERIFY2(!overlayShowing(), "the overlay stayed after the message");
    QVERIFY(pane->service() && !pane->service()->isBackingUp());
    QCOMPARE(pane->statusLabel()->text(), kNotBackedUp);
    QVERIFY(pane->backupButton()->isVisible());

    // The window takes the next clicks.
    QVERIFY2(m_app.openSection("Tolvarane"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains(kCustomer); }), "the party list");
    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
}

// The close question comes over the overlay of a running Backup Now and
// after it, and "Yes" goes through.
void tst_ScenarioOffline::closingTheWindowWorks()
{
    Backup *pane = openBackupPane();
    QVERIFY2(pane, qPrintable(m_app.lastError()));
    QVERIFY(m_app.click(pane->backupButton()));
    QVERIFY2(overlayShowing(), "Backup Now showed no overlay");
    m_window->close();
    QVERIFY2(m_app.waitForWidget("closeConfirmDialog"), "closing during Backup Now asked nothing");
    QVERIFY2(m_app.click("closeNo"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return !m_app.find("closeConfirmDialog"); }));
    QVERIFY2(m_app.waitFor([] { return !toastText().isEmpty(); }), "the run did not end with a message");
    QVERIFY(m_app.advance(2100));
    QVERIFY2(!overlayShowing(), "the overlay stayed");

    m_window->close();
    QVERIFY2(m_app.waitForWidget("closeConfirmDialog"), "closing after Backup Now asked nothing");
    QVERIFY2(m_app.click("closeYes"), qPrintable(m_app.lastError()));
    QCOMPARE(m_endCodes, QList<int>{0});
    QVERIFY(m_app.waitFor([&] { return !m_app.find("closeConfirmDialog"); }));
}

// The window once vanished while idle on the Backup pane in Urdu: here with
// the service gone and a failed Backup Now in between, minutes of the app's
// clock pass and the window, the pane and the session stay.
void tst_ScenarioOffline::idleInUrduOnThePaneWithoutTheService()
{
    QVERIFY2(chooseLanguage(QStringLiteral("ur")), qPrintable(m_why));
    Backup *pane = openBackupPane();
    QVERIFY2(pane, qPrintable(m_app.lastError()));
    QVERIFY(m_app.click(pane->backupButton()));
    QVERIFY2(m_app.waitFor([] { return !toastText().isEmpty(); }), "Backup Now in Urdu showed no message");
    QVERIFY2(m_app.advance(6 * 60 * 1000, 1000), qPrintable(m_app.lastError()));
    QVERIFY2(m_window && m_window->isVisible(), "the window went");
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QVERIFY2(openBackupPane() == pane && pane->isVisible(), "the Backup pane went");
    QVERIFY2(!overlayShowing(), "the overlay stayed");
    QVERIFY2(chooseLanguage(QStringLiteral("en")), qPrintable(m_why));
}

// Nothing notices the service on its own: the rows go with the next pass,
// here the user's next Backup Now. Each reaches the service once.
void tst_ScenarioOffline::theServiceBackTakesEveryRowOnce()
{
    QVERIFY2(m_app.standIn().startAgain(), "the stand-in did not start again on its ports");
    QVERIFY(m_app.advance(30000, 1000));
    QVERIFY2(m_window && m_app.window() == m_window.data(), "the window is not the one of the first start");

    Backup *pane = openBackupPane();
    QVERIFY2(pane, qPrintable(m_app.lastError()));
    QVERIFY(m_app.click(pane->backupButton()));
    QVERIFY2(m_app.waitFor([&] { return pane->statusLabel()->text() == kBackedUp; }),
             qPrintable("the pane says " + pane->statusLabel()->text() + "; waiting: " + unsynced()));
    QVERIFY(m_app.advance(2100));
    QVERIFY2(!overlayShowing(), "the overlay stayed after a complete backup");
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);

    QVERIFY2(eachStoredOnce(), qPrintable(m_why));
}

// The more common road: the service goes again, entries wait in three
// books, and once it is back the next save's upload takes them all along.
void tst_ScenarioOffline::theNextSaveAfterAnotherOutageTakesEveryRowOnce()
{
    m_app.standIn().takeDown();
    m_thisRound.clear();
    QVERIFY2(addLedgerEntry(kCustomer, "120", "tea"), qPrintable(m_why));
    QVERIFY2(addCashIn("300"), qPrintable(m_why));
    QVERIFY2(addItem(QStringLiteral("Flour")), qPrintable(m_why));
    // The party waits too (its collection date went with its new balance);
    // the item whose ledger the stock book showed does not, as its figures
    // stored again are the ones already uploaded.
    QVERIFY2(noteWaitingRows({1, 1, 1, 1}), qPrintable(m_why));

    QVERIFY2(m_app.standIn().startAgain(), "the stand-in did not start again on its ports");
    QVERIFY(m_app.advance(30000, 1000));
    QVERIFY2(addLedgerEntry(kCustomer, "80", "soap"), qPrintable(m_why));
    QVERIFY2(m_app.waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; }),
             qPrintable("after the next save, waiting: " + unsynced()));
    // The new entry goes along; its party's change rides with the one waiting.
    const QString soap = m_app.sqlValue("SELECT offlineId FROM Transactions WHERE notes = 'soap'").toString();
    m_madeOffline["transactions"].append(soap);
    m_thisRound["transactions"].append(soap);
    QVERIFY2(eachStoredOnce(), qPrintable(m_why));
    QVERIFY2(!overlayShowing(), qPrintable(LoadingOverlay::instance()->text()));
}

// An account that follows its other devices live: the socket goes with the
// service and comes back with it, and another device's new party shows.
void tst_ScenarioOffline::liveChangesComeBackWithTheService()
{
    QVERIFY(m_app.start()); // a fresh profile
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("multiDevice", true);
    account.insert("syncDevices", true);
    QVERIFY(m_app.seed(account));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError())); // from this start on it listens
    QVERIFY(m_app.activate("rwd"));
    QVERIFY(m_app.advance(3500));
    QVERIFY2(m_app.waitFor([&] { return !m_app.standIn().socketClients().isEmpty(); }),
             "the desktop never connected to the socket");

    m_app.standIn().takeDown();
    QVERIFY(m_app.advance(20000, 500));
    QVERIFY2(m_app.standIn().startAgain(), "the stand-in did not start again on its ports");
    // The retries run on the app's clock, their handshakes on the real one:
    // each step gives a handshake under way its time before the clock moves,
    // or a loaded machine would see each attempt time out on a clock that ran ahead.
    const auto connected = [&] { return !m_app.standIn().socketClients().isEmpty(); };
    for (int moved = 0; moved < 60000 && !connected(); moved += 500) {
        QVERIFY(m_app.advance(500, 500));
        if (QTest::qWaitFor(connected, 250))
            break;
    }
    QVERIFY2(m_app.waitFor(connected), "the socket did not connect again once the service was back");

    const QString time = QStringLiteral("2024-05-02 10:00:00");
    const QJsonObject party{{"id", "9001"}, {"offline_id", "OFFP9001"},
                            {"business_id", QString::number(ScenarioApp::kBusinessId)}, {"device_id", "phone-1"},
                            {"name", "Kamran"}, {"phone", ""}, {"country_code", ""}, {"phone2", ""},
                            {"type", 0}, {"cnic", ""}, {"amount", ""}, {"subamount", ""},
                            {"paydate", ""}, {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
                            {"created_at", time}, {"updated_at", time}};
    QVERIFY(m_app.standIn().playChange("Client", {party}));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM Clients WHERE name = 'Kamran'").toInt() == 1; }),
             "another device's party did not arrive after the service came back");
}

Backup *tst_ScenarioOffline::openBackupPane()
{
    if (!m_app.openSection("More"))
        return nullptr;
    auto *more = m_app.find<More>("more");
    if (!more)
        return nullptr;
    if (!more->backupPane() && !m_app.click(more->backupEntry()))
        return nullptr;
    if (!m_app.waitFor([more] { return more->backupPane() && more->backupPane()->isVisible(); }))
        return nullptr;
    return more->backupPane();
}

QString tst_ScenarioOffline::toastText()
{
    LoadingOverlay *overlay = LoadingOverlay::instance();
    return overlay && overlay->state() == LoadingOverlay::State::Toast ? overlay->text() : QString();
}

// The tables with rows still waiting, for a failing step's message.
QString tst_ScenarioOffline::unsynced() const
{
    QStringList waiting;
    for (const char *table : {"Business", "Clients", "Transactions", "CashRegister", "Items", "ItemsDetail"}) {
        const int rows = m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isSynced, 0) = 0")
                                            .arg(QLatin1String(table)))
                             .toInt();
        if (rows > 0)
            waiting << QStringLiteral("%1: %2").arg(QLatin1String(table)).arg(rows);
    }
    return waiting.join(QStringLiteral(", "));
}

bool tst_ScenarioOffline::failStep(const QString &why)
{
    m_why = why + (m_app.lastError().isEmpty() ? QString() : QStringLiteral(" (") + m_app.lastError() + u')');
    return false;
}

bool tst_ScenarioOffline::storedOneMore(const char *table, int before, int markMs)
{
    if (!m_app.waitFor([&] { return count(table) == before + 1; }))
        return failStep(QStringLiteral("the save stored no row in %1").arg(QLatin1String(table)));
    // The saved mark or the toast runs out.
    return m_app.advance(markMs) || failStep(QStringLiteral("after the save in %1").arg(QLatin1String(table)));
}

bool tst_ScenarioOffline::chooseLanguage(const QString &code)
{
    if (!m_app.openSection("More") || !m_app.click("settingsEntry") || !m_app.click("languageRow")
        || !m_app.click("languageRow_" + code))
        return failStep(QStringLiteral("the language sheet did not offer ") + code);
    return m_app.waitFor([&] { return Session::languageCode == code; })
           || failStep(QStringLiteral("the language is %1, not %2").arg(Session::languageCode, code));
}

bool tst_ScenarioOffline::addParty(const QString &name)
{
    if (!m_app.openSection("Tolvarane") || !m_app.click("addCustomer") || !m_app.waitForWidget("AddPartyPane"))
        return failStep(QStringLiteral("the add-party pane did not open"));
    if (!m_app.click("kindCustomer") || !m_app.type("addPartyName", name) || !m_app.click("addPartyContinue"))
        return failStep(QStringLiteral("the add-party pane took no input"));
    return m_app.waitFor([&] { return m_app.rows("partyList").contains(name); })
           || failStep(name + QStringLiteral(" is not in the party list"));
}

bool tst_ScenarioOffline::addLedgerEntry(const QString &party, const QString &amount, const QString &notes)
{
    const int before = count("Transactions");
    if (!m_app.openSection("Tolvarane") || !m_app.waitForWidget("partyListPane")
        || !m_app.clickRow("partyList", int(m_app.rows("partyList").indexOf(party)))
        || !m_app.waitFor([&] { return m_app.text("ledgerTitle") == party; }))
        return failStep(QStringLiteral("the ledger of %1 did not open").arg(party));
    if (!m_app.click("Redbutton") || !m_app.waitForWidget("entryFormPane") || !m_app.type("amountField", amount)
        || !m_app.type("notesField", notes) || !m_app.click("entrySave"))
        return failStep(QStringLiteral("the \"You Gave\" form took no input"));
    return storedOneMore("Transactions", before, 1100);
}

bool tst_ScenarioOffline::addCashIn(const QString &amount)
{
    const int before = count("CashRegister");
    if (!m_app.openSection("Cash Book") || !m_app.click("dayCashIn") || !m_app.waitForWidget("cashInOut")
        || !m_app.type("amountField", amount) || !m_app.click("cashSave"))
        return failStep(QStringLiteral("the Cash In form took no input"));
    return storedOneMore("CashRegister", before, 1100);
}

bool tst_ScenarioOffline::addItem(const QString &name)
{
    const int before = count("Items");
    if (!m_app.openSection("Stock Book") || !m_app.click("addItemButton") || !m_app.waitForWidget("addItemDialog")
        || !m_app.type("addItemName", name) || !m_app.click("addItemUnit"))
        return failStep(QStringLiteral("the add-item dialog took no input"));
    auto *grid = qobject_cast<UnitGrid *>(m_app.waitForWidget("unitGrid"));
    if (!grid)
        return failStep(QStringLiteral("no unit grid"));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(3).center());
    if (!m_app.waitFor([&] { return !m_app.text("addItemUnit").isEmpty(); }) || !m_app.type("addItemSaleRate", "120")
        || !m_app.type("addItemPurchaseRate", "100") || !m_app.click("addItemSave"))
        return failStep(QStringLiteral("the add-item dialog took no unit or rates"));
    return storedOneMore("Items", before, 2100); // the "Item added!" toast
}

bool tst_ScenarioOffline::noteWaitingRows(const QList<int> &expected)
{
    for (qsizetype i = 0; i < qsizetype(std::size(kBooks)); ++i) {
        const Book &book = kBooks[i];
        const QList<QVariantMap> rows = m_app.sql(
            QStringLiteral("SELECT offlineId FROM %1 WHERE ifnull(isSynced, 0) = 0").arg(QLatin1String(book.local)));
        if (rows.size() != expected.value(i))
            return failStep(QStringLiteral("%1: %2 rows waiting, not %3")
                                .arg(QLatin1String(book.local))
                                .arg(rows.size())
                                .arg(expected.value(i)));
        for (const QVariantMap &row : rows) {
            m_madeOffline[QLatin1String(book.uploaded)].append(row.value("offlineId").toString());
            m_thisRound[QLatin1String(book.uploaded)].append(row.value("offlineId").toString());
        }
    }
    return true;
}

// The stand-in stored every row noted once per noting (a row changed again
// goes again), and since it started again it received once each row noted
// in this round and none of the others.
bool tst_ScenarioOffline::eachStoredOnce()
{
    const QJsonArray requests = m_app.requests("/v1/");
    for (auto it = m_madeOffline.cbegin(); it != m_madeOffline.cend(); ++it) {
        const QHash<QString, QJsonObject> stored = m_app.uploaded(it.key());
        const QStringList noted = it.value();
        for (const QString &offlineId : QSet<QString>(noted.cbegin(), noted.cend())) {
            const int writes = stored.value(offlineId).value("writes").toInt();
            if (writes != noted.count(offlineId))
                return failStep(QStringLiteral("%1 %2 stored %3 times, not %4")
                                    .arg(it.key(), offlineId)
                                    .arg(writes)
                                    .arg(noted.count(offlineId)));
            int sent = 0;
            for (const QJsonValue &request : requests)
                for (const QJsonValue &record : request.toObject().value("json").toArray())
                    sent += record.toObject().value("offline_id").toVariant().toString() == offlineId;
            const int expected = m_thisRound.value(it.key()).contains(offlineId) ? 1 : 0;
            if (sent != expected)
                return failStep(QStringLiteral("%1 %2 sent %3 times, not %4").arg(it.key(), offlineId).arg(sent).arg(expected));
        }
    }
    return true;
}

QTEST_MAIN(tst_ScenarioOffline)
#include "tst_scenario_offline.moc"
