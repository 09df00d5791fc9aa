// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <appsharedpref.h>
#include <cashentrydetails.h>
#include <cashreportservice.h>
#include <kitappbar.h>
#include <kitpresenter.h>
#include <layoutdirections.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Both time stamps of the seeded rows. A test sees that a delete wrote to a row when its
// updated_at no longer equals this, and that a rollback worked when it still does.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");
// The entry date the seeded cash rows get by default. The afternoon hour makes the 12-hour label
// visible: 14:05 must be shown as 02:05 PM.
const QString kDate = QStringLiteral("2024-05-01 14:05:00");
// The party record paths, stored in Clients.fb_id. A ledger entry's path starts with its party's
// path, so a cash entry's link leads to the party through this prefix.
const QString kA = QStringLiteral("B1/Clients/A");
const QString kK = QStringLiteral("B1/Clients/K");
const QString kD = QStringLiteral("B1/Clients/D");

// The record path of a seeded cash entry. The key is also the entry's name in m_ids, so one word
// finds both its row id and its path.
QString cashPath(const QString &key)
{
    return QStringLiteral("B1/CashRegister/") + key;
}

// The record path of a party's ledger entry, for example B1/Clients/A/Transactions/T1. A cash
// entry holds it as its link, and stock lines may hold it too.
QString trxPath(const QString &party, const QString &key)
{
    return party + QStringLiteral("/Transactions/") + key;
}

using TestRows::column;
using TestRows::deleted;
using TestRows::exec;

} // namespace

// Drives CashReportService's view of one cash entry against a real database, from loading through
// editing to deletion, first through the service alone and then through the CashEntryDetails pane.
// Each test gets a renewed environment, a new service and the same seeded rows, while the window
// is shared. A load fills the service's detail fields and the global ParentClass::selectedItems.
// Edit and delete ask through detailConfirmationRequested where a confirmation is needed, and
// confirmDetail carries the answer back, so a test decides who answers by keeping or cutting
// m_confirmOk.
class tst_CashDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsEachKindOfEntry_data();
    void loadsEachKindOfEntry();
    void stockLinesOfTheEntryOrItsOrigin();
    void anotherEntryLeavesNothingOfTheFirst();
    void aNewerLoadIsNeverOverwritten();
    void rights_data();
    void rights();
    void editPath_data();
    void editPath();
    void partyRow();
    void deleteCascades_data();
    void deleteCascades();
    void aFailedWriteRollsBackTheWholeDelete();
    void paneShowsTheEntry_data();
    void paneShowsTheEntry();
    void paneConfirmsThroughItsDialogs();

private:
    void seed();
    qint64 addCash(const QString &key, double in, double out, const QString &details,
                   const QString &link, const QString &date = kDate, int synced = 0);
    qint64 addTrx(int party, const QString &amount, const QString &subamount, const QString &fbId,
                  const QString &link);
    // Loads a seeded entry and blocks until the coroutine has finished, so the detail fields can
    // be compared on the next line. A key that was not seeded becomes id 99999, which no row has,
    // and so stands for a missing entry.
    void load(const QString &key)
    {
        QCoro::waitFor(m_service->cashDetails_get(QString::number(m_ids.value(key, 99999)),
                                                  nullptr));
    }
    // Counts the dialogs that exist under the window, not the new ones, so the number adds up
    // within a test. cleanup() deletes them to start the next test at 0.
    int deniedDialogs() const { return int(m_window->findChildren<AccessDeniedDialog *>().size()); }

    TestEnv m_env;
    RecordingPresenter m_messages;
    QMainWindow *m_window = nullptr;
    // Made in init() and deleted in cleanup(), so connections to it end with each test.
    CashReportService *m_service = nullptr;
    // Answers every confirmation with OK.
    QMetaObject::Connection m_confirmOk;
    // Row ids by key for several tables together: a cash entry under its own key, ledger entries
    // under keys such as "customerTrx", the invoice under "bill". Keys must therefore be unique
    // across tables.
    QHash<QString, qint64> m_ids;
};

// Runs once for the whole class. The window must be exposed before the pane tests check visibility
// and send mouse clicks to it.
void tst_CashDetails::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window); // the window the access dialog opens over
    // Messages to the user are collected in m_messages, where the tests compare the full list. It
    // stays registered for all tests, so init() empties it.
    UiBridge::setPresenter(&m_messages);
}

// Builds the state each test and each data row starts from. The order matters: the old database is
// closed before the environment is renewed, the session is reset before the business is chosen,
// and seeding comes last because it needs the open database.
void tst_CashDetails::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Must match the id of the business that seed() inserts and the businessId that addCash()
    // writes.
    Session::businessId = QStringLiteral("1");
    ParentClass::selectedItems.clear();
    m_messages.messages.clear();
    m_ids.clear();
    m_service = new CashReportService();
    // The screen starts with the details pane open, so a test can tell a finished delete or an
    // opened editor by this flag turning false.
    m_service->showDetails = true;
    // The service is the connection's context object, so the connection ends when cleanup()
    // deletes it. The handle is kept because tests that count questions or click real dialogs must
    // cut this automatic answer first.
    m_confirmOk = connect(m_service, &CashReportService::detailConfirmationRequested, m_service,
                          [service = m_service](CashReportService::DetailConfirmation kind,
                                                QPointer<QObject> context) {
                              service->confirmDetail(kind, context);
                          });
    // Full rights by default, so that only rights() meets a refusal.
    AppSharedPref::saveInfo("access", "rwd");
    seed();
}

void tst_CashDetails::cleanup()
{
    // Replaces a pane left by the test before its service is deleted below. The window owns its
    // central widget and disposes of the old one itself.
    m_window->setCentralWidget(new QWidget());
    delete m_service;
    m_service = nullptr;
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
    SQLHelper::closeForTesting();
}

// Inserts a cash row by plain SQL, which lets a test store states such as an unreadable date or an
// entry already backed up. The entry's own path goes into fb_id and its link into local_path.
qint64 tst_CashDetails::addCash(const QString &key, double in, double out, const QString &details,
                                const QString &link, const QString &date, int synced)
{
    // A null link is stored as an empty string, so an entry without a link has text in local_path
    // and not a database null.
    const qint64 id = SqlExec::insert(
        QStringLiteral("INSERT INTO CashRegister (businessId, entryDate, cashIN, cashOUT, details, "
                       "local_path, fb_id, isSynced, created_at, updated_at) "
                       "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {date, in, out, details, link.isNull() ? QStringLiteral("") : link, cashPath(key), synced,
         kStamp, kStamp});
    // QVERIFY contains a plain return, which does not compile in a function returning a value, so
    // it sits in a void lambda. A failed insert is recorded as a failure, but the function still
    // goes on and stores the id.
    [id] { QVERIFY(id > 0); }();
    m_ids[key] = id;
    return id;
}

// Inserts a ledger entry. fbId is its own path and link is the path of the cash entry it belongs
// to, so linked pairs point at each other through local_path.
qint64 tst_CashDetails::addTrx(int party, const QString &amount, const QString &subamount,
                               const QString &fbId, const QString &link)
{
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, fb_id, "
                       "local_path, created_at, updated_at) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?)"),
        {party, amount, subamount, kDate, fbId, link, kStamp, kStamp});
}

// Writes the rows shared by the tests. Many expected numbers in the data tables are worked out
// from them, so a changed amount, link or quantity here can break several tests at once.
void tst_CashDetails::seed()
{
    QVERIFY(SQLHelper::db().isOpen());
    exec("INSERT INTO Business (id, name, fb_id) VALUES (1, 'Shop', 'B1')");
    // The types 0, 1 and 2 are shown as Customer, Supplier and Bank. The supplier is already
    // marked deleted but still has a cash entry, for the case where the party must be shown
    // although it is gone.
    exec("INSERT INTO Clients (id, business_id, type, name, phone, fb_id, isDeleted) VALUES "
         "(1, 1, 0, 'Ali Raza', '03001112223', ?, 0), (3, 1, 2, 'Meezan Bank', '0123456789', ?, 0), "
         "(4, 1, 1, 'Gone Supplier', '0300', ?, 1)",
         {kA, kK, kD});

    // A customer paid 500 in cash; his ledger entry carries the cash path.
    addCash("customer", 500, 0, "rice_bill_12", trxPath(kA, "T1"), kDate, 1);
    // The pair is linked both ways: the cash row's link is the T1 path, and this row's link is the
    // cash path. Deleting the cash entry must delete this row too.
    m_ids["customerTrx"] = addTrx(1, "0", "500", trxPath(kA, "T1"), cashPath("customer"));
    // A ledger entry of the same customer without a cash link. It must survive the deletion of the
    // customer's cash entry, which shows that the cascade follows the link and not the party.
    m_ids["otherTrx"] = addTrx(1, "900", "0", trxPath(kA, "T0"), QString());
    addCash("bank", 0, 250, "", trxPath(kK, "T2"));
    // This is the bank's only ledger entry, so deleting it brings the bank's balance to 0, the
    // case where the cached balance is expected to be empty.
    m_ids["bankTrx"] = addTrx(3, "250", "0", trxPath(kK, "T2"), cashPath("bank"));
    addCash("goneParty", 0, 40, "", trxPath(kD, "T3"));
    addTrx(4, "40", "0", trxPath(kD, "T3"), cashPath("goneParty"));
    addCash("noParty", 0, 0, "", QString());
    addCash("billOnly", 0, 75, "_bill_12", QString());
    addCash("badDate", 0, 10, "tea", QString(), QStringLiteral("yesterday"));
    addCash("invoice", 1200, 0, "", QStringLiteral("B1/Invoices/I1"));
    addCash("bankBook", 0, 5, "", QStringLiteral("B1/BankTrx/X1"));
    addCash("easyLoad", 0, 5, "", QStringLiteral("B1/EasyLoad/E1"));
    // Its fbId equals the link of the "invoice" cash entry. That match is how deleting the cash
    // entry reaches the bill.
    m_ids["bill"] = SqlExec::insert(
        "INSERT INTO Invoice (bId, bill, entryDate, amount, fbId, created_at, updated_at) "
        "VALUES (1, 1, ?, 1200, 'B1/Invoices/I1', ?, ?)",
        {kDate, kStamp, kStamp});
    // Lines saved with the cash entry itself (its link is its own path) ...
    addCash("items", 0, 300, "", cashPath("items"));
    // ... and lines kept on the party entry the cash entry was made from.
    addCash("fromLedger", 0, 90, "", trxPath(kA, "T6"));
    // The stock line for this pair hangs on the T6 path, so it has to be found through the cash
    // entry's link and not through the cash entry's own path.
    m_ids["fromLedgerTrx"] = addTrx(1, "90", "0", trxPath(kA, "T6"), cashPath("fromLedger"));

    // The quantity 99 deliberately disagrees with the stock lines below. It stays 99 when a delete
    // does not touch the item's stock, and becomes the real sum when the quantity is worked out
    // again.
    exec("INSERT INTO Items (id, bId, name, unit, qty, costPrice, sellingPrice, fbId, created_at, "
         "updated_at) VALUES (1, 1, 'Sugar', 'kg', 99, 80, 100, 'B1/Items/1', ?, ?), "
         "(2, 1, 'null', 'kg', 99, 10, 12, 'B1/Items/2', ?, ?)",
         {kStamp, kStamp, kStamp, kStamp});
    exec("INSERT INTO ItemsDetail (id, itemId, entryDate, stockIN, stockOUT, unitPrice, amount, "
         "subamount, local_path, fbId, created_at, updated_at) VALUES "
         "(1, 1, ?, 10, 0, 80, 800, 0, 'elsewhere', 'B1/Stock/P', ?, ?), "
         "(2, 1, ?, 0, 2, 100, 200, 0, ?, 'B1/Stock/L1', ?, ?), "
         "(3, 2, ?, 0, 0, 0, 0, 0, ?, 'B1/Stock/L2', ?, ?), "
         "(4, 1, ?, 0, 3, 30, 0, 90, ?, 'B1/Stock/L3', ?, ?)",
         {kDate, kStamp, kStamp, kDate, cashPath("items"), kStamp, kStamp, kDate, cashPath("items"),
          kStamp, kStamp, kDate, trxPath(kA, "T6"), kStamp, kStamp});
}

void tst_CashDetails::loadsEachKindOfEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("colourName");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("partyId");
    QTest::addColumn<QString>("kind"); // "" without a party block
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<bool>("partyDeleted");
    QTest::addColumn<QString>("details"); // "" without a details block
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("dateLabel");
    QTest::addColumn<QString>("backup");

    // kDate in the form the pane shows for a stored date that can be parsed.
    const QString listDate = QStringLiteral("Wed, 01 May 24 • 02:05 PM");
    const QString notUp = QStringLiteral("Entry is not backed up");
    // The details column holds "rice_bill_12", which is split at the marker: "rice" is shown as
    // details and "12" as the bill number.
    QTest::newRow("customer, details and bill, backed up")
        << "customer" << "In" << "green" << "Rs 500" << "1" << "Customer" << "Ali Raza" << false
        << "rice" << "12" << listDate << "Entry is backed up";
    // For a bank the expected name is its account number, which is taken from the phone column of
    // the Clients row.
    QTest::newRow("bank shows its account") << "bank" << "OUT" << "red" << "Rs 250" << "3" << "Bank"
                                            << "0123456789" << false << "" << "" << listDate << notUp;
    QTest::newRow("deleted party still shown") << "goneParty" << "OUT" << "red" << "Rs 40" << "4"
                                               << "Supplier" << "Gone Supplier" << true << "" << ""
                                               << listDate << notUp;
    // With both amounts 0 the entry counts as OUT. Without a party the id is the text "null", not
    // an empty string.
    QTest::newRow("no party, both amounts 0") << "noParty" << "OUT" << "red" << "Rs 0" << "null"
                                              << "" << "" << false << "" << "" << listDate << notUp;
    QTest::newRow("bill suffix only") << "billOnly" << "OUT" << "red" << "Rs 75" << "null" << ""
                                      << "" << false << "" << "12" << listDate << notUp;
    QTest::newRow("unparsable date shown as stored") << "badDate" << "OUT" << "red" << "Rs 10"
                                                     << "null" << "" << "" << false << "tea" << ""
                                                     << "yesterday" << notUp;
    QTest::newRow("made by the bill book") << "invoice" << "In" << "green" << "Rs 1,200" << "null"
                                           << "" << "" << false << "" << "" << listDate << notUp;
}

// Loads one seeded entry and compares the fields the pane draws from. QTEST reads its column by
// name, so only values used in a further expression are fetched into variables.
void tst_CashDetails::loadsEachKindOfEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, details);
    load(entry);
    const CashReportService &s = *m_service;
    QCOMPARE(s.detailCashId, QString::number(m_ids[entry]));
    QTEST(s.detailDirection, "direction");
    QTEST(s.detailColour, "colourName");
    QCOMPARE(s.detailAmountColour, QColor(s.detailColour == "green" ? 0xFF44AB54 : 0xFFF00000));
    QTEST(s.detailAmountText, "amountText");
    QTEST(s.detailPartyId, "partyId");
    QCOMPARE(s.detailHasParty, !kind.isEmpty());
    QCOMPARE(s.detailPartyKind, kind);
    QTEST(s.detailIsBank ? s.detailAccountNumber : s.detailPartyName, "shownName");
    QCOMPARE(s.detailIsBank, kind == QLatin1String("Bank"));
    QCOMPARE(s.detailBankIcon.isEmpty(), !s.detailIsBank);
    QTEST(s.detailPartyDeleted, "partyDeleted");
    QCOMPARE(s.detailShowDetails, !details.isEmpty());
    QCOMPARE(s.detailDetails, details);
    QTEST(s.detailBillNumber, "bill");
    QTEST(s.detailDateLabel, "dateLabel");
    QTEST(s.detailBackupText, "backup");
    QCOMPARE(s.detailRecordPath, cashPath(entry));
    QCOMPARE(s.detailPhotoCount, -1);
    // None of the entries in this table has stock lines, so the shared list must be empty after
    // the load.
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

// Stock lines are found by the entry's link. For "items" the link is the entry's own path, for
// "fromLedger" it is the path of the ledger entry the cash came from.
void tst_CashDetails::stockLinesOfTheEntryOrItsOrigin()
{
    load("items");
    QCOMPARE(ParentClass::selectedItems.size(), 2);
    QCOMPARE(m_service->detailItemCount, 2);
    // Refers into the shared list, so it must not be used after the next load has replaced the
    // contents.
    const ItemModel &sugar = ParentClass::selectedItems.at(0);
    QCOMPARE(sugar.name, QStringLiteral("Sugar"));
    // The picked quantity is the line's stockOUT of 2. The fallback of -1 makes a missing value
    // fail the comparison.
    QCOMPARE(sugar.pickedQty.value_or(-1), 2.0);
    // This is the id of the ItemsDetail row, not of the item, which is 1.
    QCOMPARE(sugar.stockId, QStringLiteral("2"));

    load("fromLedger");
    QCOMPARE(ParentClass::selectedItems.size(), 1);
    QCOMPARE(ParentClass::selectedItems.at(0).stockId, QStringLiteral("4"));
    // The amount of a stock-in line is its subamount.
    QCOMPARE(ParentClass::selectedItems.at(0).value.toDouble(), 90.0);
}

// Fills the bank fields, the picked lines and the photo flags in turn, then loads an entry that
// has none of them. A field that a load forgets to reset would show the previous entry's data
// here.
void tst_CashDetails::anotherEntryLeavesNothingOfTheFirst()
{
    load("bank");
    QVERIFY(m_service->detailIsBank);
    load("items");
    m_service->detailShowPhotos = true;
    m_service->detailServerPhoto1 = true;
    load("customer");
    QVERIFY(!m_service->detailIsBank);
    QVERIFY(m_service->detailBankIcon.isEmpty());
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QVERIFY(!m_service->detailShowPhotos);
    QVERIFY(!m_service->detailServerPhoto1);

    // An entry gone from the table shows the reset state, not the last one.
    load("no such entry");
    QCOMPARE(m_service->detailAmountText, QStringLiteral("Rs 0"));
    QCOMPARE(m_service->detailAmountColour, QColor(0xFF9494B8));
    QVERIFY(!m_service->detailHasParty);
    QVERIFY(!m_service->detailShowDetails);
    QCOMPARE(m_service->detailBillNumber, QString());
    // Counting the comma checks the form of the label without tying the test to the day it runs
    // on.
    QCOMPARE(m_service->detailDateLabel.count(u','), 1); // today, "EEE, dd MMM yyyy"
}

// Starts a second load from inside the first one's change notice. The nested wait lets the bank
// load finish before the older load continues, so the older one must notice that it is out of date
// and write nothing more.
void tst_CashDetails::aNewerLoadIsNeverOverwritten()
{
    // A listener of the first load's notice asks for another entry at once.
    bool asked = false;
    connect(m_service, &CashReportService::changed, this, [&] {
        if (asked)
            return;
        // Set before the nested load, because that load sends its own notices and would otherwise
        // start another load from each of them.
        asked = true;
        QCoro::waitFor(m_service->cashDetails_get(QString::number(m_ids["bank"]), nullptr));
    });
    QCoro::waitFor(m_service->cashDetails_get(QString::number(m_ids["items"]), nullptr));
    QVERIFY(asked);
    QCOMPARE(m_service->detailCashId, QString::number(m_ids["bank"]));
    QCOMPARE(m_service->detailAmountText, QStringLiteral("Rs 250"));
    QVERIFY(m_service->detailIsBank);
    // The older load was for the entry with two stock lines, so a list that is not empty means its
    // result still got through.
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

void tst_CashDetails::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("r") << "r" << false << false;
    QTest::newRow("rw") << "rw" << true << false;
    QTest::newRow("rwd") << "rwd" << true << true;
}

// Tries edit and delete with each access string. An edit needs "w" and a delete needs "d", and a
// refusal opens the access dialog and leaves the screen as it was.
void tst_CashDetails::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, edits);
    QFETCH(bool, deletes);
    AppSharedPref::saveInfo("access", access);
    load("noParty");
    m_service->cashDetails_EditTran(nullptr);
    QCOMPARE(m_service->showEditor, edits);
    QCOMPARE(m_service->showDetails, !edits);
    QCOMPARE(deniedDialogs(), edits ? 0 : 1);

    // The edit above may have swapped details for the editor, so the flags are put back before the
    // delete is tried.
    m_service->showDetails = true;
    m_service->showEditor = false;
    load("customer");
    QList<CashReportService::DetailConfirmation> asked;
    // With the automatic answer cut, the question is only recorded, and the delete stops there.
    // The direct call further down is then the one that writes.
    disconnect(m_confirmOk);
    connect(m_service, &CashReportService::detailConfirmationRequested, m_service,
            [&asked](CashReportService::DetailConfirmation kind, QPointer<QObject>) { asked << kind; });
    m_service->cashDetails_DeleteTran(nullptr);
    QCOMPARE(asked.size(), deletes ? 1 : 0);
    // The count includes the refused edit: "r" gives 1 + 1 = 2 dialogs, "rw" gives 0 + 1 = 1, and
    // "rwd" gives 0.
    QCOMPARE(deniedDialogs(), (edits ? 0 : 1) + (deletes ? 0 : 1));
    // A delete reached by another way checks the right again before writing.
    QCoro::waitFor(m_service->cashDetails_deletData(nullptr));
    QCOMPARE(deleted("CashRegister", m_ids["customer"]), deletes);
    QCOMPARE(deleted("Transactions", m_ids["customerTrx"]), deletes);
}

void tst_CashDetails::editPath_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("confirms"); // the card for an entry with a party
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("colour");
    QTest::newRow("with a party asks first") << "customer" << true << true << "green";
    QTest::newRow("plain opens") << "noParty" << false << true << "red";
    // This entry's link is its own path, so it counts as an entry without a party and opens
    // without a question.
    QTest::newRow("own items open") << "items" << false << true << "red";
    QTest::newRow("bill book") << "invoice" << false << false << "";
    QTest::newRow("bank book") << "bankBook" << false << false << "";
    QTest::newRow("top-up") << "easyLoad" << false << false << "";
}

// Follows an edit from the request to the editor. Entries linked to another book are refused with
// a message and never reach the question.
void tst_CashDetails::editPath()
{
    QFETCH(QString, entry);
    QFETCH(bool, confirms);
    QFETCH(bool, opens);
    load(entry);
    QList<CashReportService::DetailConfirmation> asked;
    // The automatic answer is replaced by one that also records, so that a question is not
    // confirmed twice.
    disconnect(m_confirmOk);
    connect(m_service, &CashReportService::detailConfirmationRequested, m_service,
            [&asked, service = m_service](CashReportService::DetailConfirmation kind,
                                          QPointer<QObject> context) {
                asked << kind;
                service->confirmDetail(kind, context);
            });
    m_service->cashDetails_EditTran(nullptr);
    QCOMPARE(asked.size(), confirms ? 1 : 0);
    // The first test in the condition keeps first() from being called on an empty list.
    QVERIFY(!confirms || asked.first() == CashReportService::DetailConfirmation::EditWithParty);
    QCOMPARE(m_service->showEditor, opens);
    QCOMPARE(m_service->showDetails, !opens);
    QCOMPARE(m_messages.messages, opens ? QStringList() : QStringList{"Not editable!"});
    if (opens)
        QTEST(m_service->editorColour, "colour");
}

void tst_CashDetails::partyRow()
{
    load("goneParty");
    m_service->cashDetails_nextGoLedger();
    QCOMPARE(m_messages.messages, QStringList{"Ledger not found."});
    load("customer");
    m_service->cashDetails_nextGoLedger();
    // The list was not cleared after the deleted party, so the one message is still the earlier
    // one: going to an existing party's ledger adds none.
    QCOMPARE(m_messages.messages, QStringList{"Ledger not found."});
}

void tst_CashDetails::deleteCascades_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("alsoDeleted"); // "Table:key" or "ItemsDetail:<id>"
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QList<int>>("rebalanced");
    QTest::addColumn<QString>("sugarOnHand");

    QTest::newRow("party entry") << "customer" << QStringList{"Transactions:customerTrx"}
                                 << QStringList{"Transactions:otherTrx", "Invoice:bill"}
                                 << QList<int>{1} << "99.0";
    QTest::newRow("bank party") << "bank" << QStringList{"Transactions:bankTrx"}
                                << QStringList{"Transactions:customerTrx"} << QList<int>{3} << "99.0";
    QTest::newRow("own items, no party") << "items" << QStringList{"ItemsDetail:2", "ItemsDetail:3"}
                                         << QStringList{"ItemsDetail:1", "ItemsDetail:4"}
                                         << QList<int>{} << "7.0";
    QTest::newRow("items of the party entry")
        << "fromLedger" << QStringList{"Transactions:fromLedgerTrx", "ItemsDetail:4"}
        << QStringList{"ItemsDetail:2", "Transactions:customerTrx"} << QList<int>{1} << "8.0";
    QTest::newRow("bill link") << "invoice" << QStringList{"Invoice:bill"}
                               << QStringList{"Transactions:customerTrx"} << QList<int>{} << "99.0";
    QTest::newRow("bank book link: the entry only") << "bankBook" << QStringList{}
                                                    << QStringList{"Invoice:bill"} << QList<int>{}
                                                    << "99.0";
}

// Deletes through the whole path, with the question answered by m_confirmOk, then checks the
// screen state, the marked rows, the rows that must stay, the cached party balances and the item
// quantity.
void tst_CashDetails::deleteCascades()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, alsoDeleted);
    QFETCH(QStringList, kept);
    QFETCH(QList<int>, rebalanced);
    load(entry);
    // A second entry stands next to the deleted one in both day lists, so a size of 1 shows that
    // the deleted entry was removed without clearing the list.
    CashModel shown;
    shown.id = m_ids[entry];
    CashModel other;
    other.id = m_ids["noParty"];
    m_service->dayEntries = {shown, other};
    m_service->dayEntriesAll = m_service->dayEntries;
    m_service->cashDetails_DeleteTran(nullptr);

    // The delete is started by the confirmation and not awaited here, so the test waits for the
    // pane to close before it reads the database.
    QTRY_VERIFY(!m_service->showDetails);
    QCOMPARE(m_messages.messages, QStringList{"Entry deleted!"});
    QVERIFY(!m_service->showEditor);
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(m_service->dayEntries.size(), 1);
    QCOMPARE(m_service->dayEntriesAll.size(), 1);

    const qint64 cash = m_ids[entry];
    QVERIFY(deleted("CashRegister", cash));
    // A deleted row must count as not backed up, so that the deletion is still to be sent. The
    // "customer" entry was seeded as backed up, which makes the change visible.
    QCOMPARE(column("CashRegister", cash, "isSynced"), QStringLiteral("0"));
    // One stamp is shared by the cash row, the device activity date and, further down, the parties
    // whose balance changed.
    const QString stamp = column("CashRegister", cash, "updated_at");
    QVERIFY(stamp != kStamp);
    QCOMPARE(AppSharedPref::getInfo("device_activity_date"), stamp);
    for (const QString &row : alsoDeleted) {
        const QStringList parts = row.split(u':');
        // A name such as "customerTrx" is looked up in m_ids. A plain number such as "2" is not a
        // key there, so the fallback turns it into the row id itself.
        const qint64 id = m_ids.value(parts[1], parts[1].toLongLong());
        QVERIFY2(deleted(parts[0], id), qPrintable(row));
        QCOMPARE(column(parts[0], id, "storage_path"), QStringLiteral("pDel"));
        QCOMPARE(column(parts[0], id, "isSynced"), QStringLiteral("0"));
    }
    for (const QString &row : kept) {
        const QStringList parts = row.split(u':');
        QVERIFY2(!deleted(parts[0], m_ids.value(parts[1], parts[1].toLongLong())), qPrintable(row));
    }
    for (int party : rebalanced) {
        const double balance = *SQLHelper::getTotalBalance(QString::number(party));
        // A party's balance is cached in one of two columns chosen by its sign: amount from 0
        // upwards, subamount below. The cached text ends with the formatted size of the balance,
        // and is empty for 0.
        const QString cached = column("Clients", party, balance >= 0 ? "amount" : "subamount");
        QVERIFY2(balance == 0 ? cached.isEmpty() : cached.endsWith(TextForm::amount(qAbs(balance))),
                 qPrintable(cached));
        QCOMPARE(column("Clients", party, "updated_at"), stamp);
    }
    QTEST(column("Items", 1, "qty"), "sugarOnHand");
}

// Makes the second write of a delete fail and checks that the first one is undone, the pane stays
// open and no activity date is saved.
void tst_CashDetails::aFailedWriteRollsBackTheWholeDelete()
{
    load("customer");
    // The ledger entry refuses the change after the cash row was marked.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON Transactions BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Calls the writing step directly and waits for it, without passing through the confirmation.
    QCoro::waitFor(m_service->cashDetails_deletData(nullptr));
    QCOMPARE(m_messages.messages, QStringList{"Entry not deleted!"});
    QVERIFY(!deleted("CashRegister", m_ids["customer"]));
    // RAISE(ABORT) undoes just the statement that failed. The earlier change to the cash row goes
    // back to the seeded stamp only if the whole delete runs in one transaction that is rolled
    // back.
    QCOMPARE(column("CashRegister", m_ids["customer"], "updated_at"), kStamp);
    QVERIFY(m_service->showDetails);
    QVERIFY(AppSharedPref::getInfo("device_activity_date").isEmpty());
    exec("DROP TRIGGER refuse");

    // A missing entry is refused the same way.
    m_messages.messages.clear();
    load("no such entry");
    QCoro::waitFor(m_service->cashDetails_deletData(nullptr));
    QCOMPARE(m_messages.messages, QStringList{"Entry not deleted!"});
    m_messages.messages.clear();
    // An empty id is tried as well as an id that has no row. Both must end in the same message.
    m_service->detailCashId.clear();
    QCoro::waitFor(m_service->cashDetails_deletData(nullptr));
    QCOMPARE(m_messages.messages, QStringList{"Entry not deleted!"});
}

void tst_CashDetails::paneShowsTheEntry_data()
{
    addLayoutDirections();
}

// Runs for each layout direction. The entry is turned into cash in before the load, because the
// stock bar offers a bill for cash in and not for cash out.
void tst_CashDetails::paneShowsTheEntry()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Urdu words in the details and the party name.
    exec("UPDATE CashRegister SET details = ?, cashIN = 300, cashOUT = 0 WHERE id = ?",
         {QStringLiteral("چینی اور چاول_bill_42"), m_ids["fromLedger"]});
    exec("UPDATE Clients SET name = ? WHERE id = 1", {QStringLiteral("علی رضا")});
    auto *pane = new CashEntryDetails(m_window);
    pane->setLayoutDirection(direction);
    pane->setService(m_service);
    m_window->setCentralWidget(pane);
    QTRY_VERIFY(pane->isVisible());
    load("fromLedger");
    // The photo flags are set after the load, since a load clears them, and the pane learns of
    // them through the notice that follows.
    m_service->detailShowPhotos = true;
    m_service->detailServerPhoto1 = true;
    m_service->detailServerPhoto2 = true;
    m_service->notifyListeners();

    const auto text = [pane](const char *name) {
        auto *label = pane->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    };
    QCOMPARE(text("cashDetailsDirection"), QStringLiteral("IN "));
    QCOMPARE(text("cashDetailsAmount"), QStringLiteral("Rs 300"));
    QCOMPARE(text("cashDetailsPartyKind"), QStringLiteral("Customer"));
    QCOMPARE(text("cashDetailsPartyName"), QStringLiteral("علی رضا"));
    QCOMPARE(text("cashDetailsDetails"), QStringLiteral("چینی اور چاول"));
    QCOMPARE(text("cashDetailsBill"), QStringLiteral("42"));
    QCOMPARE(text("cashDetailsItemCount"), QStringLiteral("1 Item"));
    QCOMPARE(text("cashDetailsCreateBill"), QStringLiteral("Create Bill"));
    QCOMPARE(text("cashDetailsBackup"), QStringLiteral("Entry is not backed up"));
    // Two server photos are flagged, so the second has its download control and there is no third
    // photo.
    QVERIFY(pane->findChild<QWidget *>("cashDetailsDownload2"));
    QVERIFY(!pane->findChild<QWidget *>("cashDetailsPhoto3"));
    // The amount reads left to right and stands at the pane's trailing edge.
    const auto x = [pane](const char *name) {
        return pane->findChild<QLabel *>(QString::fromLatin1(name))->mapTo(pane, QPoint()).x();
    };
    QCOMPARE(pane->findChild<QLabel *>("cashDetailsAmount")->layoutDirection(), Qt::LeftToRight);
    // Retried because the layout may settle only after events have run. The amount is right of the
    // direction label in a left-to-right pane and left of it in a mirrored one.
    QTRY_VERIFY(direction == Qt::LeftToRight ? x("cashDetailsAmount") > x("cashDetailsDirection")
                                             : x("cashDetailsAmount") < x("cashDetailsDirection"));

    // Saves a picture for each direction when the variable names a folder, and is skipped
    // otherwise. The window gets its old size back so that the checks below run in the same layout
    // either way.
    if (const QByteArray shots = qgetenv("TOLVARANE_SHOTS"); !shots.isEmpty()) {
        m_window->resize(460, 900);
        // Lets the new size take effect before the window is drawn into the picture.
        QCoreApplication::processEvents();
        m_window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/details-%1.png")
                                  .arg(direction == Qt::LeftToRight ? "ltr" : "rtl"));
        m_window->resize(900, 700);
    }

    // A cash out entry's stock bar offers no bill; the bank's logo replaces the person.
    load("items");
    QCOMPARE(text("cashDetailsItemCount"), QStringLiteral("2 Items"));
    QVERIFY(pane->findChild<QWidget *>("cashDetailsItem2"));
    QVERIFY(!pane->findChild<QWidget *>("cashDetailsCreateBill"));
    QVERIFY(!pane->findChild<QWidget *>("cashDetailsPhotos"));
    load("bank");
    QVERIFY(pane->findChild<QLabel *>("cashDetailsPartyIcon")->property("bankLogo").toBool());
    QVERIFY(!pane->findChild<QWidget *>("cashDetailsItem1"));
    load("customer");
    QVERIFY(!pane->findChild<QLabel *>("cashDetailsPartyIcon")->property("bankLogo").toBool());

    // Close leaves the screen with neither pane and no picked lines.
    load("items");
    pane->findChild<KitAppBar *>()->closeButton()->click();
    QVERIFY(!m_service->showDetails);
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

// Checks that the pane's buttons open the right dialog and that its answer reaches the service:
// the card for an entry with a party, the plain dialog for one without.
void tst_CashDetails::paneConfirmsThroughItsDialogs()
{
    disconnect(m_confirmOk); // the pane's own dialogs answer
    auto *pane = new CashEntryDetails(m_window);
    pane->setService(m_service);
    m_window->setCentralWidget(pane);

    // An entry with a party asks on the card; Cancel changes nothing.
    load("customer");
    // The click goes through the whole chain: the service asks, the pane opens its dialog, and the
    // dialog's button answers.
    QTest::mouseClick(pane->findChild<QPushButton *>("cashDetailsDelete"), Qt::LeftButton);
    auto *cancel = m_window->findChild<QAbstractButton *>("cashConfirmationCancel");
    QVERIFY(cancel);
    QCOMPARE(m_window->findChild<QLabel *>("cashConfirmationQuestion")->text(),
             QStringLiteral("Do you want to Delete this entry?"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The dialog may disappear only after the event loop has run, so its absence is awaited. It
    // must be gone before the edit card is looked up by the same object names.
    QTRY_VERIFY(!m_window->findChild<QAbstractButton *>("cashConfirmationCancel"));
    QVERIFY(!deleted("CashRegister", m_ids["customer"]));

    // Edit asks on the same card and opens the editor from it.
    QTest::mouseClick(pane->findChild<QPushButton *>("cashDetailsEdit"), Qt::LeftButton);
    QCOMPARE(m_window->findChild<QLabel *>("cashConfirmationQuestion")->text(),
             QStringLiteral("Do you want to Edit this entry?"));
    QTest::mouseClick(m_window->findChild<QAbstractButton *>("cashConfirmationOk"), Qt::LeftButton);
    QVERIFY(m_service->showEditor);
    QCOMPARE(m_service->editorColour, QStringLiteral("green"));

    // An entry without a party has the plain dialog; OK deletes.
    m_service->showEditor = false;
    // Opening the editor closed the details, so the flag is set again. Otherwise the wait for it
    // to turn false after the delete would succeed at once.
    m_service->showDetails = true;
    load("noParty");
    QTest::mouseClick(pane->findChild<QPushButton *>("cashDetailsDelete"), Qt::LeftButton);
    auto *ok = m_window->findChild<QPushButton *>("deleteEntryOk");
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!m_service->showDetails);
    QVERIFY(deleted("CashRegister", m_ids["noParty"]));
}

// Starts the tests with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_CashDetails)
#include "tst_cashdetails.moc"
