// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <billbookdetails.h>
#include <billbookdetailsservice.h>
#include <colorclass.h>
#include <eventbus.h>
#include <kitpresenter.h>
#include <layoutdirections.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <s.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Creation and update stamp of the seeded rows. It lies before kNow, so a row that a delete has
// stamped again can be told from an untouched one.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");
// Entry date of the seeded bills and entries; loadsTheBill() expects it to be shown as "Wed, 01
// May 24 • 02:05 PM".
const QString kDate = QStringLiteral("2024-05-01 14:05:00");
const QString kNow = QStringLiteral("2024-06-10 09:30:00");
// The fb_id of party 1. Its ledger entries have ids below it, such as kAli + "/Transactions/T1",
// and a credit bill refers to its entry by that path.
const QString kAli = QStringLiteral("B1/Clients/A");

// The fbId of a seeded bill. Ledger, cash and stock rows carry the same path in their local_path,
// which ties them to the bill.
QString billPath(const QString &key)
{
    return QStringLiteral("B1/Invoices/") + key;
}

using TestRows::column;
using TestRows::deleted;
using TestRows::exec;

// The one stamp a delete writes everywhere, the device's last activity included.
QString activityStamp()
{
    return AppSharedPref::getInfo(QStringLiteral("device_activity_date"));
}

// What a topic received, in order, with the manual clock's time of arrival.
struct BusLog
{
    QStringList lines;
    QObject owner;

    void listen(const QString &topic)
    {
        // The topic is put in front of each message so that one list shows the order across
        // several topics. The lambda holds `this`, so the log must outlive the subscription and
        // stay where it is; its QObject member already prevents copying.
        EventBus::subscribe(topic, &owner, [this, topic](const QString &message) {
            lines.append(topic + u' ' + message);
        });
    }
};

QColor inkOf(QLabel *label)
{
    // A label that has not been polished may not have its final palette yet, so the colour is read
    // only after this call.
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

QStringList lineNames()
{
    QStringList names;
    // Loading a bill puts its lines into this shared list and not into the service, so the names
    // are read from there. as_const keeps the loop from detaching the list.
    for (const ItemModel &line : std::as_const(ParentClass::selectedItems))
        names.append(line.name);
    return names;
}

} // namespace

class tst_BillDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheBill_data();
    void loadsTheBill();
    void partyBlock_data();
    void partyBlock();
    void businessHeader_data();
    void businessHeader();
    void aMissingBillStopsWithTheButtonsShown();
    void aSecondBillLeavesNothingOfTheFirst();
    void changeBillMessages_data();
    void changeBillMessages();
    void reloadOnlyOnTrue();
    void aDisposedServiceNeverActs();
    void editRequestAndItsTiming();
    void rights_data();
    void rights();
    void deleteCreditBill();
    void deleteCashBill();
    void deleteMarksEveryStockLine();
    void deleteOfAGoneBill();
    void aFailedWriteRollsBackTheWholeDelete();
    void paneShowsTheBill_data();
    void paneShowsTheBill();
    void paneCells();
    void panePhotoSlots();
    void paneMirrors_data();
    void paneMirrors();

private:
    void seed();
    qint64 addBill(const QString &key, double amount, const QString &details, int bill,
                   const QString &link);
    void load(const QString &key)
    {
        // A key that was not seeded falls back to the id 99999, which no seeded bill has; the test
        // of a missing bill relies on that. waitFor() runs the event loop until the coroutine
        // ends, so after load() returns both steps are complete and the fields can be checked at
        // once.
        QCoro::waitFor(m_service->onCreate(QString::number(m_ids.value(key, 99999)),
                                           QStringLiteral("Bill"), nullptr, QStringLiteral("1"),
                                           QString()));
        QCoro::waitFor(m_service->onResume());
    }
    // The dialogs are found as descendants of the main window, so those left over from one test
    // would be counted in the next unless cleanup() deletes them.
    int deniedDialogs() const { return int(m_window->findChildren<AccessDeniedDialog *>().size()); }

    TestEnv m_env;
    RecordingPresenter m_messages;
    QMainWindow *m_window = nullptr;
    BillBookDetailsService *m_service = nullptr;
    QHash<QString, qint64> m_ids;
    // Counts how often the service asked for confirmation of a delete; rights() uses it to tell a
    // refused delete from a requested one.
    int m_confirmations = 0;
    QMetaObject::Connection m_deleteOk; // answers "Delete Entry" with OK
};

void tst_BillDetails::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 800);
    m_window->show();
    // The pane tests check isVisible(), which is true only if the window around the widget is
    // shown as well.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window);
    UiBridge::setPresenter(&m_messages);
    S::load(QStringLiteral("en"));
    // Pins the application's clock to kNow, so results do not depend on the day the tests run.
    AppClock::fixed = [] { return QDateTime::fromString(kNow, TextForm::kStorage); };
}

void tst_BillDetails::init()
{
    // The old connection is closed before the environment is replaced; seed() then gets its
    // database through SQLHelper::db().
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    ParentClass::selectedItems.clear();
    m_messages.messages.clear();
    m_ids.clear();
    m_confirmations = 0;
    // Delayed work now waits for AppTimer::advance(), so the tests can check the state just before
    // and just after a delay without really waiting.
    AppTimer::setManual(true);
    // The bus is shared by the whole process. Listeners left over from an earlier test would react
    // to this one's messages and spoil the listener counts, so they go before the new service is
    // created.
    for (const char *topic : {"changeBill", "editBillDetails", "showInOut", "editBill", "saveBill"})
        EventBus::removeAll(QLatin1String(topic));
    m_service = new BillBookDetailsService();
    // Stands in for the user pressing OK: the request raised by deleteEntry() is answered with
    // deletData() straight away, which lets a test look at the database right after deleteEntry().
    // The connection is kept so that rights() can cut it.
    m_deleteOk = connect(m_service, &BillBookDetailsService::deleteConfirmationRequested, m_service,
                         [this] {
                             ++m_confirmations;
                             m_service->deletData();
                         });
    // Full rights are the default for each test; rights() overwrites them with its own value.
    AppSharedPref::saveInfo("access", "rwd");
    seed();
}

void tst_BillDetails::cleanup()
{
    // Giving the window a new central widget makes it dispose of the pane the test placed there,
    // together with whatever the pane owns.
    m_window->setCentralWidget(new QWidget());
    delete m_service;
    m_service = nullptr;
    // These dialogs belong to the window, which lives on through the whole run, so they have to be
    // removed here by hand.
    qDeleteAll(m_window->findChildren<AccessDeniedDialog *>());
    AppTimer::setManual(false);
    SQLHelper::closeForTesting();
}

qint64 tst_BillDetails::addBill(const QString &key, double amount, const QString &details, int bill,
                                const QString &link)
{
    // `link` goes into local_path. For a credit or cash bill it is the fb_id of the ledger or cash
    // entry; for the others it is the bill's own path or empty, which means no such entry.
    const qint64 id = SqlExec::insert(
        QStringLiteral("INSERT INTO Invoice (bId, bill, entryDate, amount, details, local_path, fbId, "
                       "serverId, created_at, updated_at) VALUES (1, ?, ?, ?, ?, ?, ?, 40, ?, ?)"),
        {bill, kDate, amount, details, link, billPath(key), kStamp, kStamp});
    // QVERIFY leaves the function with a plain `return`, which does not compile in a function that
    // returns a value. The lambda gives it a void function to return from; a failure is recorded,
    // but addBill() itself goes on.
    [id] { QVERIFY(id > 0); }();
    m_ids[key] = id;
    return id;
}

void tst_BillDetails::seed()
{
    QVERIFY(SQLHelper::db().isOpen());
    // The phone has a prefix and separators and the address has "_" for an empty part, so both
    // must be rewritten before they are shown: "03001112223" and "12 Mall Road".
    exec("INSERT INTO Business (id, name, phone, address, fb_id) "
         "VALUES (1, 'Shop', '+92 300-1112223', '12,_,Mall Road', 'B1')");
    // The four parties differ in what their status column holds: address JSON with a "null" text
    // and a real null in it, a reminder line, an empty text, and plain text that is no JSON. Their
    // phones are full, NULL, empty and short.
    exec("INSERT INTO Clients (id, business_id, type, name, phone, status, fb_id, isDeleted) VALUES "
         "(1, 1, 0, 'Ali Raza', '923004445556', ?, ?, 0), "
         "(2, 1, 0, 'No Phone', NULL, 'You''ll Get Rs 100 by 5 May', 'B1/Clients/N', 0), "
         "(3, 1, 0, 'Blank', '', '', 'B1/Clients/E', 0), "
         "(4, 1, 0, 'Not Json', '0300', 'near the mosque', 'B1/Clients/J', 0)",
         {R"({"flat":"House 5","landmark":"null","pincode":null,"city":"Lahore"})", kAli});
    // Adds a ledger entry for a party. `fbId` is what the bill's local_path points to and `link`
    // is the path of the bill, so the two rows refer to each other.
    const auto trx = [](int party, const QString &amount, const QString &fbId, const QString &link) {
        return SqlExec::insert(
            QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, "
                           "fb_id, local_path, created_at, updated_at) "
                           "VALUES (?, ?, '0', '', ?, ?, ?, ?, ?)"),
            {party, amount, kDate, fbId, link, kStamp, kStamp});
    };

    // Here the bill column is 0 and the number 12 exists only in the suffix of the details; other
    // bills below have it the other way round.
    addBill("suffixOnly", 500, "_bill_12", 0, QString());
    addBill("textAndSuffix", 1000, "rice\nsugar_bill_7", 0, billPath("textAndSuffix"));
    addBill("emptyBillZero", 250, "", 0, QString());
    addBill("detailsNoLines", 90, "tea\nand milk", 3, QString());
    // The amount of 800 is below the 900 of its stock line, which makes a discount of 100. The
    // next bill has the same line and an equal amount, so it must show no adjustment.
    addBill("discount", 800, "", 4, billPath("discount"));
    addBill("even", 900, "", 5, billPath("even"));
    addBill("big", 1234567.5, "", 6, QString());
    // Credit bills, each linked to its party's ledger entry.
    addBill("credit", 1000, "", 8, kAli + QStringLiteral("/Transactions/T1"));
    m_ids["creditTrx"] = trx(1, "1000", kAli + QStringLiteral("/Transactions/T1"), billPath("credit"));
    // A second entry of the same party without a bill behind it. A delete of the credit bill must
    // leave it alone, and it is what remains in the balance: 1300 - 1000 = 300.
    m_ids["otherTrx"] = trx(1, "300", kAli + QStringLiteral("/Transactions/T0"), QString());
    addBill("noPhone", 10, "", 9, QStringLiteral("B1/Clients/N/Transactions/T2"));
    trx(2, "10", QStringLiteral("B1/Clients/N/Transactions/T2"), billPath("noPhone"));
    addBill("blankParty", 10, "", 10, QStringLiteral("B1/Clients/E/Transactions/T3"));
    trx(3, "10", QStringLiteral("B1/Clients/E/Transactions/T3"), billPath("blankParty"));
    addBill("notJson", 10, "", 11, QStringLiteral("B1/Clients/J/Transactions/T4"));
    trx(4, "10", QStringLiteral("B1/Clients/J/Transactions/T4"), billPath("notJson"));
    // A cash bill and its cash entry.
    addBill("cash", 600, "", 12, QStringLiteral("B1/CashRegister/C1"));
    // Bill and cash entry point at each other: the bill's local_path is "B1/CashRegister/C1", and
    // the entry's local_path is the path of the bill.
    m_ids["cashEntry"] = SqlExec::insert(
        "INSERT INTO CashRegister (businessId, entryDate, cashIN, cashOUT, details, local_path, "
        "fb_id, created_at, updated_at) VALUES (1, ?, 600, 0, '', ?, 'B1/CashRegister/C1', ?, ?)",
        {kDate, billPath("cash"), kStamp, kStamp});

    // The stored quantity of 99 does not agree with the stock moves below, so a recount after a
    // delete is visible in the result. The second item has the text 'null' as its name.
    exec("INSERT INTO Items (id, bId, name, unit, qty, costPrice, sellingPrice, fbId, created_at, "
         "updated_at) VALUES (1, 1, 'Sugar', 'kg', 99, 80, 100, 'B1/Items/1', ?, ?), "
         "(2, 1, 'null', 'kg', 99, 10, 12, 'B1/Items/2', ?, ?)",
         {kStamp, kStamp, kStamp, kStamp});
    // 20 of sugar bought; the bills' lines take some out.
    const auto line = [](int id, int item, double out, double rate, double amount,
                         const QString &owner) {
        exec("INSERT INTO ItemsDetail (id, itemId, entryDate, stockIN, stockOUT, unitPrice, amount, "
             "subamount, local_path, fbId, created_at, updated_at) "
             "VALUES (?, ?, ?, 0, ?, ?, ?, 0, ?, ?, ?, ?)",
             {id, item, kDate, out, rate, amount, owner, QStringLiteral("B1/Stock/%1").arg(id),
              kStamp, kStamp});
    };
    exec("INSERT INTO ItemsDetail (id, itemId, entryDate, stockIN, stockOUT, unitPrice, amount, "
         "subamount, local_path, fbId, created_at, updated_at) "
         "VALUES (100, 1, ?, 20, 0, 80, 1600, 0, 'bought', 'B1/Stock/P', ?, ?)",
         {kDate, kStamp, kStamp});
    line(1, 1, 5, 100, 500, billPath("textAndSuffix"));
    // A line with an amount but without quantity or rate. It belongs to the item named 'null' and
    // brings this bill's lines to 500 + 400 = 900.
    line(2, 2, 0, 0, 400, billPath("textAndSuffix"));
    line(3, 1, 9, 100, 900, billPath("discount"));
    line(4, 1, 9, 100, 900, billPath("even"));
    // The one seeded photo row. trxId holds the id of the bill here, and
    // aSecondBillLeavesNothingOfTheFirst() needs it to see a photo list filled and then emptied.
    exec("INSERT INTO TransactionImages (trxId, local_path, storage_path, fb_id, created_at, "
         "updated_at) VALUES (?, 'a.jpg', '', ?, ?, ?)",
         {m_ids["textAndSuffix"], billPath("textAndSuffix") + QStringLiteral("/Images/1"), kStamp,
          kStamp});
}

void tst_BillDetails::loadsTheBill_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("adjustLabel");
    QTest::addColumn<QString>("adjustText");
    QTest::addColumn<QString>("grandTotal");

    // A bill without stock lines gets a single line made from the bill itself, named "Item" and
    // carrying the whole amount.
    QTest::newRow("suffix only") << "suffixOnly" << "Bill # 12" << QStringList{"Item"} << ""
                                 << "Rs 500" << "" << "" << "Rs 500";
    // The lines add up to 900 and the bill is 1000, so the difference of 100 appears as other
    // charges. The line break in "rice\nsugar" becomes a space and the suffix gives the bill
    // number 7.
    QTest::newRow("text and suffix with lines, other charges")
        << "textAndSuffix" << "Bill # 7" << QStringList{"Sugar", "null"} << "rice sugar"
        << "Rs 900" << "Other Charges" << "Rs 100" << "Rs 1,000";
    // Neither the column nor the details hold a number, so the title ends after "# " instead of
    // showing a 0.
    QTest::newRow("empty details, bill 0") << "emptyBillZero" << "Bill # " << QStringList{"Item"}
                                           << "" << "Rs 250" << "" << "" << "Rs 250";
    // Without stock lines the details become the name of the line made from the bill, and the
    // details field is then empty so that the text does not appear twice.
    QTest::newRow("details without lines name the line")
        << "detailsNoLines" << "Bill # 3" << QStringList{"tea and milk"} << "" << "Rs 90" << ""
        << "" << "Rs 90";
    QTest::newRow("discount") << "discount" << "Bill # 4" << QStringList{"Sugar"} << ""
                              << "Rs 900" << "Discount" << "Rs 100" << "Rs 800";
    QTest::newRow("amount equals the lines") << "even" << "Bill # 5" << QStringList{"Sugar"} << ""
                                             << "Rs 900" << "" << "" << "Rs 900";
    QTest::newRow("grouped amount") << "big" << "Bill # 6" << QStringList{"Item"} << ""
                                    << "Rs 1,234,567.5" << "" << "" << "Rs 1,234,567.5";
}

void tst_BillDetails::loadsTheBill()
{
    QFETCH(QString, bill);
    // Emptied first, so the comparison below proves that this load set the value and not an
    // earlier test.
    Session::currentRecord.clear();
    load(bill);
    const BillBookDetailsService &s = *m_service;
    QCOMPARE(Session::currentRecord, QStringLiteral("invoice_detail"));
    QTEST(s.billTitle, "title");
    QTEST(lineNames(), "lines");
    QTEST(s.details, "details");
    QTEST(s.itemsTotalText, "total");
    QTEST(s.adjustLabel, "adjustLabel");
    QTEST(s.adjustText, "adjustText");
    QTEST(s.grandTotalText, "grandTotal");
    QCOMPARE(s.dateText, QStringLiteral("Wed, 01 May 24 • 02:05 PM"));
    QCOMPARE(s.entryPath, billPath(bill));
    QCOMPARE(s.serverId, QStringLiteral("40"));
    QVERIFY(s.showEdit && s.showDelete);
    // Bills without a ledger entry have no party.
    QCOMPARE(s.partyId, QStringLiteral("null"));
    QVERIFY(!s.showParty);
    // The line made from the bill has no stock move to delete.
    if (lineNames() == QStringList{"Item"}) {
        QVERIFY(ParentClass::selectedItems.first().stockId.isEmpty());
        QCOMPARE(ParentClass::selectedItems.first().value.toDouble(), s.itemsTotal);
    }
}

void tst_BillDetails::partyBlock_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("partyId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("address");

    // The leading 92 of "923004445556" becomes 0. In the address the "null" text, the real null
    // and the missing state all count as empty, but the spaces of the join stay: "House 5" and
    // "Lahore" are three spaces apart.
    QTest::newRow("phone in local form, null parts skipped")
        << "credit" << "1" << "Ali Raza" << "03004445556" << "House 5   Lahore";
    QTest::newRow("no phone, reminder status") << "noPhone" << "2" << "No Phone" << "" << "";
    QTest::newRow("empty phone and status") << "blankParty" << "3" << "Blank" << "" << "";
    // The pane shows no address for plain text in the status column, whereas
    // UploadValues::address() passes such text on as the joined address.
    QTest::newRow("status that is no JSON") << "notJson" << "4" << "Not Json" << "0300" << "";
}

void tst_BillDetails::partyBlock()
{
    QFETCH(QString, bill);
    load(bill);
    QVERIFY(m_service->showParty);
    QTEST(m_service->partyId, "partyId");
    QTEST(m_service->partyName, "name");
    QTEST(m_service->partyPhone, "phone");
    QTEST(m_service->partyAddress, "address");
}

void tst_BillDetails::businessHeader_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("phone");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownPhone");
    QTest::addColumn<QString>("shownAddress");

    QTest::newRow("stored") << QVariant("Shop") << QVariant("+92 300-1112223")
                            << QVariant("12,_,Mall Road") << "Shop" << "03001112223"
                            << "12 Mall Road";
    // A NULL name and a phone holding the text "null" both count as missing and are replaced from
    // the preferences, the phone again in local form. The address has no such replacement and
    // stays empty.
    QTest::newRow("no name or phone: the preferences")
        << QVariant() << QVariant("null") << QVariant("") << "Umar" << "03009998887" << "";
}

void tst_BillDetails::businessHeader()
{
    QFETCH(QVariant, name);
    QFETCH(QVariant, phone);
    QFETCH(QVariant, address);
    // The row and the preferences have to be in place before load(), which is when the header
    // fields are filled.
    exec("UPDATE Business SET name = ?, phone = ?, address = ? WHERE id = 1", {name, phone, address});
    AppSharedPref::saveInfo("username", "Umar");
    AppSharedPref::saveInfo("phone", "923009998887");
    load("suffixOnly");
    QTEST(m_service->businessName, "shownName");
    QTEST(m_service->businessPhone, "shownPhone");
    QTEST(m_service->businessAddress, "shownAddress");
    QVERIFY(m_service->headerColour.isValid());
    // Without an address the pane shows its prompt in the accent colour.
    QCOMPARE(m_service->addressColour.isValid(), !m_service->businessAddress.isEmpty());
}

void tst_BillDetails::aMissingBillStopsWithTheButtonsShown()
{
    load("nothing");
    QVERIFY(m_service->showEdit && m_service->showDelete);
    QVERIFY(m_service->billTitle.isEmpty());
    QVERIFY(ParentClass::selectedItems.isEmpty());
    // The business header is filled even though the bill was not found, so the pane is not left
    // without its heading.
    QCOMPARE(m_service->businessName, QStringLiteral("Shop"));
}

void tst_BillDetails::aSecondBillLeavesNothingOfTheFirst()
{
    // One service loads three bills in turn. The first fills the photos and details and the second
    // the party; the third has none of these, so a value that survives in its fields must come
    // from an earlier bill.
    load("textAndSuffix");
    QVERIFY(!m_service->images.isEmpty());
    QVERIFY(!m_service->details.isEmpty());
    load("credit");
    QVERIFY(m_service->showParty);
    // Without its row the business cannot be found either, so the header texts and colours of the
    // earlier loads must be cleared as well.
    exec("DELETE FROM Business");
    load("emptyBillZero");
    const BillBookDetailsService &s = *m_service;
    QCOMPARE(s.entryId, QString::number(m_ids["emptyBillZero"]));
    QCOMPARE(s.cid, s.entryId);
    QVERIFY(!s.showParty);
    QVERIFY(s.partyName.isEmpty() && s.partyPhone.isEmpty() && s.partyAddress.isEmpty());
    QVERIFY(s.details.isEmpty() && s.adjustLabel.isEmpty() && s.adjustText.isEmpty());
    QVERIFY(s.images.isEmpty());
    QVERIFY(s.businessName.isEmpty() && s.businessPhone.isEmpty() && s.businessAddress.isEmpty());
    QVERIFY(!s.headerColour.isValid() && !s.addressColour.isValid());
    QCOMPARE(s.imageCount, -1);
    QCOMPARE(lineNames(), QStringList{"Item"});
    QCOMPARE(s.itemsTotalText, QStringLiteral("Rs 250"));
}

void tst_BillDetails::changeBillMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("acts");

    // "%1" stands for the id of the credit bill, which is known only after seeding; the test puts
    // it in before publishing.
    QTest::newRow("a bill") << R"({"tid":"%1","from":"Bill","partyId":""})" << true;
    QTest::newRow("keys in another order") << R"({"partyId":"","tid":"%1","from":"Bill"})" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("empty tid") << R"({"tid":"","from":"Bill","partyId":""})" << false;
    // The message is then a bare id. The number itself is a real bill, but without the JSON around
    // it the message must have no effect.
    QTest::newRow("no JSON") << "%1" << false;
}

void tst_BillDetails::changeBillMessages()
{
    QFETCH(QString, message);
    QFETCH(bool, acts);
    load("suffixOnly");
    m_service->startListen();
    EventBus::publish("changeBill", message.contains(u'%')
                                        ? message.arg(m_ids["credit"])
                                        : message);
    // A message that must be ignored leaves no change to wait for, so the event loop is turned a
    // fixed number of times and the state is checked afterwards.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_service->billTitle, acts ? QStringLiteral("Bill # 8") : QStringLiteral("Bill # 12"));
    QCOMPARE(m_service->showParty, acts);
    QCOMPARE(m_service->source, QStringLiteral("Bill"));
    // The handler renewed itself: one listener, and the next message is heard.
    QCOMPARE(EventBus::listenerCount("changeBill"), 1);
    // The tid alone is enough here. Sending a second message also shows that a message that was
    // ignored did not end the listening.
    EventBus::publish("changeBill", QStringLiteral(R"({"tid":"%1"})").arg(m_ids["even"]));
    QTRY_COMPARE(m_service->billTitle, QStringLiteral("Bill # 5"));
}

void tst_BillDetails::reloadOnlyOnTrue()
{
    load("suffixOnly");
    m_service->startListenForNew();
    // The row is changed behind the service's back, so the title tells whether the bill was read
    // again: "Bill # 12" before a reload, "Bill # 77" after one.
    exec("UPDATE Invoice SET details = '_bill_77' WHERE id = ?", {m_ids["suffixOnly"]});
    // The message must be exactly "true"; a longer text that begins with it, such as "true 2",
    // does not cause a reload.
    for (const char *message : {"", "false", "true 2"})
        EventBus::publish("editBillDetails", QLatin1String(message));
    QCoreApplication::processEvents();
    QCOMPARE(m_service->billTitle, QStringLiteral("Bill # 12"));
    EventBus::publish("editBillDetails", "true");
    QTRY_COMPARE(m_service->billTitle, QStringLiteral("Bill # 77"));
    QCOMPARE(EventBus::listenerCount("editBillDetails"), 1);
}

void tst_BillDetails::aDisposedServiceNeverActs()
{
    load("suffixOnly");
    m_service->startListen();
    m_service->startListenForNew();
    // The object still exists until cleanup(), so it could still react. What must stop it is
    // dispose(), not its destruction.
    m_service->dispose();
    int notified = 0;
    // Connected after the load and dispose(), so the counter sees just what the two messages below
    // might cause.
    connect(m_service, &BillBookDetailsService::changed, this, [&notified] { ++notified; });
    EventBus::publish("changeBill", QStringLiteral(R"({"tid":"%1"})").arg(m_ids["even"]));
    EventBus::publish("editBillDetails", "true");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_service->billTitle, QStringLiteral("Bill # 12"));
    QCOMPARE(notified, 0);
}

void tst_BillDetails::editRequestAndItsTiming()
{
    BusLog bus;
    bus.listen("showInOut");
    bus.listen("editBill");
    load("credit");
    // The edit request has two parts: "showInOut" goes out at once, and "editBill" follows 200 ms
    // later on the manual clock. The steps of 199 and 1 pin down that delay.
    m_service->editEntry(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(bus.lines, QStringList{"showInOut true"});
    AppTimer::advance(199);
    QCoreApplication::processEvents();
    QCOMPARE(bus.lines.size(), 1);
    AppTimer::advance(1);
    QCoreApplication::processEvents();
    const QString id = QString::number(m_ids["credit"]);
    // value(1) gives an empty string if the second message did not come, so the test fails with a
    // comparison instead of reading past the end. arg() replaces both "%1" in one call, because
    // the bill's id is expected as cId and as tId.
    QCOMPARE(bus.lines.value(1),
             QStringLiteral(R"(editBill {"type":1,"phone":"","name":"","cId":"%1","tId":"%1",)"
                            R"("color":"red","from":"edit","entryCount":"1","types":"edit",)"
                            R"("from2":"red"})")
                 .arg(id));
}

void tst_BillDetails::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("deletes");

    // Editing needs the "w" and deleting the "d": "rw" opens the edit request but still refuses a
    // delete.
    QTest::newRow("none") << "" << false << false;
    QTest::newRow("r") << "r" << false << false;
    QTest::newRow("rw") << "rw" << true << false;
    QTest::newRow("rwd") << "rwd" << true << true;
}

void tst_BillDetails::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, edits);
    QFETCH(bool, deletes);
    AppSharedPref::saveInfo("access", access);
    BusLog bus;
    bus.listen("showInOut");
    load("suffixOnly");
    // The automatic OK from init() is cut, and a handler that merely counts takes its place. The
    // bill must then still be there at the end, even with full rights.
    disconnect(m_deleteOk);
    connect(m_service, &BillBookDetailsService::deleteConfirmationRequested, m_service, [this] {
        ++m_confirmations; // not confirmed: nothing is deleted here
    });
    m_service->editEntry(nullptr);
    m_service->deleteEntry(nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(!bus.lines.isEmpty(), edits);
    QCOMPARE(m_confirmations > 0, deletes);
    // One dialog is expected for each refused action: two for "" and "r", one for "rw" and none
    // for "rwd".
    QCOMPARE(deniedDialogs(), int(!edits) + int(!deletes));
    QVERIFY(!deleted("Invoice", m_ids["suffixOnly"]));
}

void tst_BillDetails::deleteCreditBill()
{
    BusLog bus;
    bus.listen("saveBill");
    bus.listen("editBillDetails");
    // The cached balance is empty after seeding, so it is built first: 1000 + 300 gives "Rs.1300".
    // Without this there would be no earlier value for the delete to lower.
    SQLHelper::recacheCustomerBalance("1", kStamp);
    QCOMPARE(column("Clients", 1, "amount"), QStringLiteral("Rs.1300"));
    load("credit");
    m_service->deleteEntry(nullptr);
    QCOMPARE(m_confirmations, 1);
    QCOMPARE(column("Invoice", m_ids["credit"], "isDeleted"), QStringLiteral("1"));
    // The stamp is the yardstick for the comparisons that follow, so it is checked on its own
    // first; otherwise two empty texts would count as equal.
    QVERIFY(QDateTime::fromString(activityStamp(), TextForm::kStorage).isValid());
    QCOMPARE(column("Invoice", m_ids["credit"], "updated_at"), activityStamp());
    QCOMPARE(column("Transactions", m_ids["creditTrx"], "updated_at"), activityStamp());
    QCOMPARE(column("Transactions", m_ids["creditTrx"], "isDeleted"), QStringLiteral("1"));
    // A delete sets isDeleted and also writes "pDel" into storage_path, the mark that
    // UploadValues::pDel() looks for.
    QCOMPARE(column("Transactions", m_ids["creditTrx"], "storage_path"), QStringLiteral("pDel"));
    QVERIFY(!deleted("Transactions", m_ids["otherTrx"]));
    // The party's cached balance no longer counts the bill.
    QCOMPARE(column("Clients", 1, "amount"), QStringLiteral("Rs.300"));
    QCOMPARE(m_messages.messages, QStringList{"Bill deleted!"});

    QCoreApplication::processEvents();
    // The two messages come apart: "saveBill" at once, "editBillDetails" after 200 ms of manual
    // time, hence the steps of 199 and 1.
    QCOMPARE(bus.lines, QStringList{"saveBill true 2"});
    AppTimer::advance(199);
    QCoreApplication::processEvents();
    QCOMPARE(bus.lines.size(), 1);
    AppTimer::advance(1);
    QCoreApplication::processEvents();
    QCOMPARE(bus.lines, (QStringList{"saveBill true 2", "editBillDetails true"}));
}

void tst_BillDetails::deleteCashBill()
{
    load("cash");
    m_service->deleteEntry(nullptr);
    QCOMPARE(column("Invoice", m_ids["cash"], "isDeleted"), QStringLiteral("1"));
    // The entry linked to the bill is marked together with it, here in the cash register instead
    // of the ledger.
    QCOMPARE(column("CashRegister", m_ids["cashEntry"], "isDeleted"), QStringLiteral("1"));
    QCOMPARE(column("CashRegister", m_ids["cashEntry"], "storage_path"), QStringLiteral("pDel"));
    QVERIFY(!deleted("Transactions", m_ids["otherTrx"]));
    QCOMPARE(m_messages.messages, QStringList{"Bill deleted!"});
}

void tst_BillDetails::deleteMarksEveryStockLine()
{
    load("textAndSuffix");
    // The shared list is another pane's by now; the delete reads the lines again.
    ParentClass::selectedItems.clear();
    m_service->deleteEntry(nullptr);
    // Moves 1 and 2 are the two seeded lines of this bill; move 3 belongs to the discount bill and
    // must stay.
    for (qint64 move : {1, 2}) {
        QCOMPARE(column("ItemsDetail", move, "isDeleted"), QStringLiteral("1"));
        QCOMPARE(column("ItemsDetail", move, "storage_path"), QStringLiteral("pDel"));
    }
    QVERIFY(!deleted("ItemsDetail", 3));
    // 20 in, 9 and 9 still out on the other bills.
    QCOMPARE(column("Items", 1, "qty").toDouble(), 2.0);
    QCOMPARE(column("Items", 1, "updated_at"), activityStamp());
    // The single move of this item has just been deleted, so the recount gives 0 in place of the
    // seeded 99.
    QCOMPARE(column("Items", 2, "qty").toDouble(), 0.0);
}

void tst_BillDetails::deleteOfAGoneBill()
{
    load("credit");
    // The row disappears after the bill was loaded, so the service still holds an id that no
    // longer exists. The delete must then report failure and leave the linked ledger entry alone.
    exec("DELETE FROM Invoice WHERE id = ?", {m_ids["credit"]});
    BusLog bus;
    bus.listen("saveBill");
    m_service->deleteEntry(nullptr);
    QCOMPARE(m_messages.messages, QStringList{"Bill not deleted!"});
    QVERIFY(!deleted("Transactions", m_ids["creditTrx"]));
    // The device's activity date is written even though nothing was deleted.
    QVERIFY(QDateTime::fromString(activityStamp(), TextForm::kStorage).isValid());
    QCoreApplication::processEvents();
    // Moves the manual clock on by the 200 ms that a successful delete uses for its later message,
    // so a delayed "saveBill" would show up as well.
    AppTimer::advance(200);
    QCoreApplication::processEvents();
    QVERIFY(bus.lines.isEmpty());
}

void tst_BillDetails::aFailedWriteRollsBackTheWholeDelete()
{
    load("credit");
    // From here on each update of a ledger row fails. In SQLite, RAISE(ABORT) undoes just the
    // failing statement, so a mark already set on the invoice would remain unless the surrounding
    // transaction is rolled back.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON Transactions BEGIN SELECT RAISE(ABORT, 'no'); END");
    m_service->deleteEntry(nullptr);
    QCOMPARE(m_messages.messages, QStringList{"Bill not deleted!"});
    QVERIFY(!deleted("Invoice", m_ids["credit"]));
    QVERIFY(!deleted("Transactions", m_ids["creditTrx"]));
}

void tst_BillDetails::paneShowsTheBill_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("phone");   // "-" without a party block
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("adjusted");

    QTest::newRow("party with both") << "credit" << "03004445556" << "House 5   Lahore" << false;
    QTest::newRow("party without phone or address") << "noPhone" << "Add Phone" << "Add Address"
                                                    << false;
    // "-" is what the helper in the test returns for a label that is missing or hidden, so here it
    // means that no party block may be seen.
    QTest::newRow("no party, other charges") << "textAndSuffix" << "-" << "-" << true;
}

void tst_BillDetails::paneShowsTheBill()
{
    QFETCH(QString, bill);
    QFETCH(QString, phone);
    QFETCH(QString, address);
    QFETCH(bool, adjusted);
    // Takes the address away so that the pane has to show its prompt in place of one.
    exec("UPDATE Business SET address = NULL");
    // The pane works with its own service, reached through pane->service(); m_service plays no
    // part here. The window takes ownership of the pane in the next line.
    auto *pane = new BillBookDetails(QString::number(m_ids[bill]), "Bill", "1", "");
    m_window->setCentralWidget(pane);
    QCoreApplication::processEvents();
    const auto shown = [pane](const char *name) {
        auto *label = pane->findChild<QLabel *>(QLatin1String(name));
        return label && label->isVisible() ? label->text() : QStringLiteral("-");
    };
    QCOMPARE(pane->findChild<QLabel *>("billDetailsTitle")->text(), pane->service()->billTitle);
    QCOMPARE(shown("billDetailsBusinessAddress"), QStringLiteral("Add Business Address"));
    QCOMPARE(inkOf(pane->findChild<QLabel *>("billDetailsBusinessAddress")),
             ColorClass::color(ColorClass::accent));
    QCOMPARE(shown("billDetailsPartyPhone"), phone);
    QCOMPARE(shown("billDetailsPartyAddress"), address);
    // The adjustment and the grand total appear together, and just when the bill's amount differs
    // from the sum of its lines; otherwise the total line is enough.
    QCOMPARE(shown("billDetailsAdjust") != QLatin1String("-"), adjusted);
    QCOMPARE(shown("billDetailsGrandTotal") != QLatin1String("-"), adjusted);
    QCOMPARE(shown("billDetailsTotal"), pane->service()->itemsTotalText);
    QVERIFY(pane->findChild<QAbstractButton *>("billDetailsEdit")->isVisible());
    QVERIFY(pane->findChild<QAbstractButton *>("billDetailsDelete")->isVisible());
}

void tst_BillDetails::paneCells()
{
    auto *pane = new BillBookDetails(QString::number(m_ids["textAndSuffix"]), "Bill", "1", "");
    m_window->setCentralWidget(pane);
    QCoreApplication::processEvents();
    // Rows are counted from 1 in the widget names. A missing row gives four "-", so the comparison
    // fails with readable texts instead of a null pointer.
    const auto cells = [pane](int row) {
        QWidget *line = pane->findChild<QWidget *>(QStringLiteral("billDetailsItem%1").arg(row));
        QStringList texts;
        for (const char *cell : {"name", "qty", "rate", "amount"})
            texts.append(line ? line->findChild<QLabel *>(QLatin1String(cell))->text() : "-");
        return texts;
    };
    QCOMPARE(cells(1), (QStringList{"Sugar", "5", "100", "500"}));
    // A "null" name shows "item"; a quantity and a rate of 0 show nothing.
    QCOMPARE(cells(2), (QStringList{"item", "", "", "400"}));
    QCOMPARE(pane->findChild<QLabel *>("billDetailsDetails")->text(), QStringLiteral("rice sugar"));

    // Hovering Edit Entry turns it red, leaving turns it grey again.
    const auto ink = [pane] {
        return inkOf(pane->findChild<QLabel *>("billDetailsEditText"));
    };
    QCOMPARE(ink(), ColorClass::color(ColorClass::appbarInk));
    // Only the button is recoloured: the card keeps its widgets.
    const QPointer<QLabel> title = pane->findChild<QLabel *>("billDetailsTitle");
    // If the whole card were rebuilt, the remembered title would be deleted and the QPointer would
    // turn null, or a new label would be found in its place. Both would fail the comparison below.
    pane->service()->setEditHover(true);
    QCOMPARE(ink(), ColorClass::color(ColorClass::red));
    QCOMPARE(pane->findChild<QLabel *>("billDetailsTitle"), title.data());
    pane->service()->setEditHover(false);
    QCOMPARE(ink(), ColorClass::color(ColorClass::appbarInk));

    // A reload publishes nothing on its own but rebuilds the pane from the new row.
    exec("UPDATE Invoice SET details = 'flour_bill_21' WHERE id = ?", {m_ids["textAndSuffix"]});
    EventBus::publish("editBillDetails", "true");
    // The label is looked up anew on each try, because the reload replaces the widgets and a
    // pointer taken earlier could dangle.
    QTRY_COMPARE(pane->findChild<QLabel *>("billDetailsTitle")->text(), QStringLiteral("Bill # 21"));
}

// A slot for each photo row or expected server photo: the photo once its file
// is there, else the spinner while loading, else the download mark.
void tst_BillDetails::panePhotoSlots()
{
    // A bill without photo rows: the slots come only from the fields set below.
    auto *pane = new BillBookDetails(QString::number(m_ids["discount"]), "Bill", "1", "");
    m_window->setCentralWidget(pane);
    QCoreApplication::processEvents();
    QVERIFY(!pane->findChild<QWidget *>("billDetailsPhotos"));
    const QString photo = m_env.path() + QStringLiteral("/a.png");
    // The slot shows a photo only if its file exists, so a small real image is written first.
    QImage(8, 8, QImage::Format_RGB32).save(photo);
    BillBookDetailsService &s = *pane->service();
    // The fields are set directly instead of loading photos; the pane follows when
    // notifyListeners() is called. Slot 1 has its file, slot 2 is loading and slot 3 is not
    // expected, so it must not be created.
    s.showImages = true;
    s.expectSlot1 = true;
    s.imageFile1 = photo;
    s.expectSlot2 = true;
    s.loading2 = true;
    s.expectSlot3 = false;
    s.notifyListeners();
    QVERIFY(pane->findChild<QWidget *>("billDetailsPhotos"));
    QVERIFY(pane->findChild<QWidget *>("billDetailsPhoto1")->findChild<QLabel *>());
    QVERIFY(pane->findChild<QWidget *>("billDetailsPhoto2"));
    QVERIFY(!pane->findChild<QWidget *>("billDetailsPhoto3"));
    // The path is set but no such file exists, which must count the same as having no photo.
    s.imageFile1 = m_env.path() + QStringLiteral("/gone.png");
    s.loading2 = false;
    s.notifyListeners();
    // Neither slot has its file now: both show the download mark.
    for (const char *slot : {"billDetailsPhoto1", "billDetailsPhoto2"}) {
        const auto *mark = pane->findChild<QWidget *>(QLatin1String(slot))->findChild<QLabel *>();
        QVERIFY(mark && !mark->pixmap().isNull() && mark->pixmap().width() < 60);
    }
}

void tst_BillDetails::paneMirrors_data()
{
    addLayoutDirections();
}

// Right to left in Urdu: names at the right edge, amounts left to right at the left.
void tst_BillDetails::paneMirrors()
{
    // The column comes from addLayoutDirections(), which supplies the rows for this test.
    QFETCH(Qt::LayoutDirection, direction);
    const bool urdu = direction == Qt::RightToLeft;
    S::load(urdu ? QStringLiteral("ur") : QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(direction);
    exec("UPDATE Clients SET name = ? WHERE id = 1", {QStringLiteral("علی رضا")});
    // The bill with stock lines is tied to Ali's ledger entry from both sides, first the bill's
    // link and then the entry's. This gives one bill with a party, details and lines, so all of
    // them can be checked in one layout.
    exec("UPDATE Invoice SET details = ?, local_path = ? WHERE id = ?",
         {QStringLiteral("چینی اور چاول_bill_7"), kAli + QStringLiteral("/Transactions/T1"),
          m_ids["textAndSuffix"]});
    exec("UPDATE Transactions SET local_path = ? WHERE id = ?",
         {billPath("textAndSuffix"), m_ids["creditTrx"]});
    auto *pane = new BillBookDetails(QString::number(m_ids["textAndSuffix"]), "Bill", "1", "");
    m_window->setCentralWidget(pane);
    m_window->resize(480, 900);
    QTRY_VERIFY(pane->isVisible());
    QCOMPARE(pane->layoutDirection(), direction);
    QWidget *row = pane->findChild<QWidget *>("billDetailsItem1");
    auto *name = row->findChild<QLabel *>("name");
    auto *amount = row->findChild<QLabel *>("amount");
    // Figures keep their left to right order in Urdu too; just the position of the amount column
    // changes sides.
    QCOMPARE(amount->layoutDirection(), Qt::LeftToRight);
    // Both positions are relative to the same row, so they can be compared directly. The check is
    // repeated because the layout may need some turns of the event loop after the resize.
    QTRY_VERIFY(urdu ? amount->x() < name->x() : amount->x() > name->x());
    QCOMPARE(pane->findChild<QLabel *>("billDetailsPartyName")->text(), QStringLiteral("علی رضا"));
    QCOMPARE(pane->findChild<QLabel *>("billDetailsDetails")->text(),
             QStringLiteral("چینی اور چاول"));

    // Pictures of the pane are saved only when the variable names a folder; an ordinary run writes
    // none.
    if (const QString shots = qEnvironmentVariable("TOLVARANE_SHOTS"); !shots.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY(m_window->grab().save(shots + QStringLiteral("/details-%1.png")
                                                  .arg(urdu ? "urdu-rtl" : "english-ltr")));
    }
    // Window size, layout direction and language are shared by the whole run and init() does not
    // reset them, so they are put back for the tests that follow.
    m_window->resize(900, 800);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    S::load(QStringLiteral("en"));
}

// Real widgets are created, so a full QApplication is needed here, unlike in the calculator tests.
QTEST_MAIN(tst_BillDetails)
#include "tst_billdetails.moc"
