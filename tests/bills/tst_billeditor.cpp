// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billinoutservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <apputil.h>
#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Three days are kept apart on purpose: rows are stamped 2024-03-01, the fixed clock stands at
// 2024-03-07 and addInvoice dates its entries 2025-03-03, so a date seen in a check tells which
// source it came from.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// Prefix of the client, item, invoice and cash register paths below; a link is told apart by what
// follows it, such as /CashRegister/ or /Transactions/.
const QString kBizPath = QStringLiteral("users/9/Business/b1");
// Must stay readable with TextForm::kStorage, because init parses it with that format for the
// fixed clock.
const QString kNow = QStringLiteral("2024-03-07 09:05:00");

// The request the details pane's Edit Entry publishes.
QString editRequest(const QString &tId)
{
    // The two literals join into one JSON object, and arg() replaces both %1 marks, so cId and tId
    // carry the same id. An empty tId still gives well-formed JSON, which editBillIgnored relies
    // on.
    return QStringLiteral(R"({"type":1,"phone":"","name":"","cId":"%1","tId":"%1","color":"red",)"
                          R"("from":"edit","entryCount":"1","types":"edit","from2":"red"})")
        .arg(tId);
}

} // namespace

// Drives BillInOutService without a window: tests fill its fields or publish on the event bus,
// then read its public fields back. The picked lines, the session values, the clock and the bus
// topics are static state shared by all services, so init and cleanup put them in a known state
// around each test.
class tst_BillEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row as well as around each plain test, so a
    // row never sees the records of the one before it.
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newModeFill();
    void editLoad_data();
    void editLoad();
    void editLoadOfMissingInvoice();
    void editLoadTakesStoredPhotos();
    void resetDataLeavesItsFields();
    void editBillMessage();
    void editBillIgnored_data();
    void editBillIgnored();
    void addItemsTotals_data();
    void addItemsTotals();
    void itemCount_data();
    void itemCount();
    void disposedServiceNeverActs();
    void closeEditor();

private:
    // An invoice row with these columns over the defaults; its id.
    QString addInvoice(const QVariantMap &columns);

    TestEnv m_env;
    // Ids are kept as text, the form the service uses for them. These three are set by init, so
    // they are still empty while a _data function runs.
    QString m_aliId;
    QString m_aliPath;
    QString m_riceId;
};

void tst_BillEditor::init()
{
    // The close comes before the renewal, so a database left open by the previous test is not
    // carried into the new environment.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Has to follow the reset. It names the business inserted below, whose id must come out as 1.
    Session::businessId = QStringLiteral("1");
    // With the clock fixed, the new-mode fill gives 2024-03-07 and 09:05 on whatever day the tests
    // run.
    AppClock::fixed = [] { return QDateTime::fromString(kNow, TextForm::kStorage); };
    AppTimer::setManual(true);
    // Saved with its plus sign; newModeFill expects the login phone without it.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    // A static list, so lines picked in an earlier test would otherwise be counted in this one.
    ParentClass::selectedItemsINOUt.clear();
    // The returned id has to be 1, because Session::businessId and the bId default in addInvoice
    // both assume it. If the check fails, Qt Test skips the test function.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    // Set before the insert that stores it; editLoad later builds the ledger link by adding
    // /Transactions/x1 to it.
    m_aliPath = kBizPath + QStringLiteral("/Clients/c1");
    m_aliId = QString::number(SQLHelper::insertClient(QStringLiteral("1"), 0, QStringLiteral("Ali"),
                                                      m_aliPath, kStamp, QStringLiteral("923001111111"),
                                                      QStringLiteral("c1")));
    // The stock line in editLoad hangs on this item, so its id must exist before any invoice is
    // built.
    m_riceId = QString::number(SQLHelper::insertItem(1, QStringLiteral("Rice"), QStringLiteral("kg"), 80,
                                                     150, kBizPath + QStringLiteral("/Items/rice"),
                                                     kStamp, QStringLiteral("rice")));
}

void tst_BillEditor::cleanup()
{
    // The advance has to come while the timers are still in manual mode, hence before the switch
    // back on the next line.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    AppClock::fixed = nullptr;
    // Several tests compare exact listener counts, so a subscription left on a topic would make a
    // later one fail.
    EventBus::removeAll(QStringLiteral("editBill"));
    EventBus::removeAll(QStringLiteral("addItems"));
    EventBus::removeAll(QStringLiteral("cancelInout"));
    ParentClass::selectedItemsINOUt.clear();
    // -1 stands for no new total. disposedServiceNeverActs leaves 300 here, which the next
    // addItems message would otherwise pick up.
    Session::pickedItemsTotal = -1;
}

// Starts from a complete row and lets the caller replace single columns, so each test names only
// the values it is about.
QString tst_BillEditor::addInvoice(const QVariantMap &columns)
{
    // The bill column holds 7 and fbId ends in x1. Tests that need the invoice's path rebuild it
    // from kBizPath, so a changed default here has to be followed there.
    QVariantMap row{{QStringLiteral("bId"), 1},
                    {QStringLiteral("bill"), 7},
                    {QStringLiteral("amount"), 500},
                    {QStringLiteral("details"), QStringLiteral("Rice")},
                    {QStringLiteral("entryDate"), QStringLiteral("2025-03-03 15:30:00")},
                    {QStringLiteral("fbId"), kBizPath + QStringLiteral("/Invoices/x1")},
                    {QStringLiteral("offlineId"), QStringLiteral("x1")},
                    {QStringLiteral("local_path"), QString()},
                    {QStringLiteral("created_at"), kStamp},
                    {QStringLiteral("updated_at"), kStamp}};
    // Inserting under a key that is present replaces its value: passing bill 11 turns the default
    // 7 into 11 and leaves the other columns as they are.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    const qint64 id = TestRows::insert(QStringLiteral("Invoice"), row);
    return QString::number(id);
}

void tst_BillEditor::newModeFill()
{
    // Gives the numbering something to continue from: the highest bill is 11, so the new one must
    // be 12.
    addInvoice({{QStringLiteral("bill"), 11}});
    BillInOutService b;
    // The placeholder labels are checked before setData, since the fill replaces the date label
    // while the party label stays until a party is known.
    QCOMPARE(b.dateLabel, QStringLiteral("Text"));
    QCOMPARE(b.partyLabel, QStringLiteral("Select Party"));
    // Attached after construction, so only signals sent during setData are counted.
    QSignalSpy changed(&b, &BillInOutService::changed);
    // setData is a coroutine; waitFor runs the event loop until it has finished, so the checks
    // below see the completed fill. Mode 0 with an empty type is the new-bill case.
    QCoro::waitFor(b.setData(QStringLiteral("9"), QStringLiteral("0300"), QString(), QString(), 0,
                             QString(), QString(), nullptr));
    QVERIFY(changed.count() > 0);
    QCOMPARE(b.billNumber, 12);
    QCOMPARE(b.date, QStringLiteral("2024-03-07"));
    QCOMPARE(b.day, QStringLiteral("07"));
    QCOMPARE(b.month, QStringLiteral("03"));
    QCOMPARE(b.dateLabel, QStringLiteral("07 Mar, 2024"));
    QCOMPARE(b.dateOnly, QDate(2024, 3, 7));
    // The seconds are left open; only the hour, the minute and the full length of eight characters
    // are fixed.
    QVERIFY(b.time.startsWith(QStringLiteral("09:05:")));
    QCOMPARE(b.time.size(), 8);
    // entryDate is the date and the time joined by one blank, the same form the edit load takes
    // apart again.
    QCOMPARE(b.entryDate, b.date + u' ' + b.time);
    QCOMPARE(b.loginPhone, QStringLiteral("923001234567"));
    // Both lists hold just Ali, the one client init inserted; with no search text the shown list
    // equals the full one.
    QCOMPARE(b.allParties.size(), 1);
    QCOMPARE(b.shownParties.size(), 1);
    // The ignored arguments change nothing.
    QVERIFY(b.partyId.isEmpty());
    QVERIFY(b.partyPhone.isEmpty());
}

// Each row gives the stored columns first and then what the editor must show for them. The rows
// cover the split of the details text, the kind of link, the rounding of the amount and dates that
// cannot be read.
void tst_BillEditor::editLoad_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("link");      // "cash", "ledger" or a stored link
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("entryDate");
    QTest::addColumn<QString>("shownDetails");
    QTest::addColumn<QString>("shownBill");
    QTest::addColumn<QString>("shownAmount");
    QTest::addColumn<QString>("settlement"); // "cash", "credit" or ""
    QTest::addColumn<QString>("dateLabel");  // empty: the new-mode fill's label stays

    const QString when = QStringLiteral("2025-03-03 15:30:00");
    // The stored text carries two fields: Rice goes to the details and 7 to the bill text.
    QTest::newRow("details and bill") << "Rice_bill_7" << "" << 500.0 << when << "Rice" << "7"
                                      << "500" << "" << "03 Mar, 2025";
    // Here the suffix says 12 while the bill column stays 7, which shows that the bill text comes
    // from the details and billNumber from the column.
    QTest::newRow("bill suffix only") << "_bill_12" << "" << 500.0 << when << "" << "12" << "500"
                                      << "" << "03 Mar, 2025";
    QTest::newRow("no suffix") << "Rice" << "" << 500.0 << when << "Rice" << "" << "500" << ""
                               << "03 Mar, 2025";
    // Split at the _bill_ mark this gives a, b and c. The first part becomes the details, the last
    // one the bill, and the middle one is not shown.
    QTest::newRow("two suffixes") << "a_bill_b_bill_c" << "" << 500.0 << when << "a" << "c" << "500"
                                  << "" << "03 Mar, 2025";
    // The word null stored as text counts as no details.
    QTest::newRow("details null") << "null" << "" << 500.0 << when << "" << "" << "500" << ""
                                  << "03 Mar, 2025";
    // 1234.5 is shown without a thousands separator, as the text goes into an editable field.
    QTest::newRow("cash link") << "Rice" << "cash" << 1234.5 << when << "Rice" << "" << "1234.5"
                               << "cash" << "03 Mar, 2025";
    // 2.12345 is cut to three decimals, giving 2.123. The total taken over from the picker has
    // two, as addItemsTotals shows.
    QTest::newRow("ledger link") << "Rice" << "ledger" << 2.12345 << when << "Rice" << "" << "2.123"
                                 << "credit" << "03 Mar, 2025";
    // The link is the invoice's own path, neither a cash register nor a ledger entry, so neither
    // settlement is switched on.
    QTest::newRow("link to nothing") << "Rice" << "users/9/Business/b1/Invoices/x1" << 1500.0 << when
                                     << "Rice" << "" << "1500" << "" << "03 Mar, 2025";
    // Without a time part the stored text is still kept as entryDate, but the label of the
    // new-mode fill remains.
    QTest::newRow("date without time") << "Rice" << "" << 500.0 << "2025-03-03" << "Rice" << ""
                                       << "500" << "" << "";
    QTest::newRow("date that does not read") << "Rice" << "" << 500.0 << "soon 15:30:00" << "Rice"
                                             << "" << "500" << "" << "";
}

void tst_BillEditor::editLoad()
{
    QFETCH(QString, details);
    QFETCH(QString, link);
    QFETCH(double, amount);
    QFETCH(QString, entryDate);
    QFETCH(QString, shownDetails);
    QFETCH(QString, shownBill);
    QFETCH(QString, shownAmount);
    QFETCH(QString, settlement);
    QFETCH(QString, dateLabel);

    // Must equal the default fbId in addInvoice, because the ledger entry and the stock line refer
    // to the invoice by this path.
    const QString invoicePath = kBizPath + QStringLiteral("/Invoices/x1");
    // The data rows hold the words cash and ledger because editLoad_data runs before init has set
    // m_aliPath; the real link can only be built here.
    QString storedLink = link;
    if (link == QLatin1String("cash")) {
        storedLink = kBizPath + QStringLiteral("/CashRegister/x1");
    } else if (link == QLatin1String("ledger")) {
        storedLink = m_aliPath + QStringLiteral("/Transactions/x1");
        // The credit case needs a real entry under Ali, from which the party is found. The cash
        // case gets no such row and must be recognised from its link alone.
        QVERIFY(SQLHelper::insertTransaction(m_aliId, QStringLiteral("500"), QStringLiteral("0"), details,
                                             entryDate, storedLink, invoicePath, kStamp,
                                             QStringLiteral("x1"))
                > 0);
    }
    const QString id = addInvoice({{QStringLiteral("details"), details},
                                   {QStringLiteral("amount"), amount},
                                   {QStringLiteral("entryDate"), entryDate},
                                   {QStringLiteral("local_path"), storedLink}});
    // Tied to the invoice through invoicePath, not through its row id. It is the first stock line
    // in a fresh database, so its id is 1, which is checked below.
    QVERIFY(SQLHelper::insertStock(m_riceId, QStringLiteral("0"), QStringLiteral("2.0"), QStringLiteral("150.0"),
                                   QStringLiteral("300.0"), QStringLiteral("0"), details, entryDate,
                                   kBizPath + QStringLiteral("/Items/rice/Stock/x1"), kStamp, invoicePath,
                                   QStringLiteral("Invoice"), QStringLiteral("s1"))
            > 0);

    BillInOutService b;
    // Mode 1 with the type edit loads the invoice with this id; the party arguments are left empty
    // because the invoice itself brings the party.
    QCoro::waitFor(b.setData({}, {}, QStringLiteral("red"), {}, 1, QStringLiteral("edit"), id, nullptr));
    QCOMPARE(b.types, QStringLiteral("edit"));
    QCOMPARE(b.invoicePath, invoicePath);
    QCOMPARE(b.linkPath, storedLink);
    QCOMPARE(b.billNumber, 7);
    QCOMPARE(b.detailsController, shownDetails);
    QCOMPARE(b.billController, shownBill);
    // All three amount texts start out equal, so a calculation begun after the load continues from
    // the stored amount.
    QCOMPARE(b.amountController, shownAmount);
    QCOMPARE(b.historyController, shownAmount);
    QCOMPARE(b.resultController, shownAmount);

    const bool credit = settlement == QLatin1String("credit");
    const bool cash = settlement == QLatin1String("cash");
    // The was fields hold the settlement as loaded and the is fields the current one; directly
    // after a load they agree.
    QCOMPARE(b.wasCredit, credit);
    QCOMPARE(b.isCredit, credit);
    QCOMPARE(b.showParty, credit);
    QCOMPARE(b.wasCash, cash);
    QCOMPARE(b.isCash, cash);
    // Index 0 is cash and index 1 is credit. The extra parentheses keep the commas from splitting
    // the macro's arguments.
    QCOMPARE(b.cashCredit, (std::array<bool, 2>{cash, credit}));
    // No party is the text null after an edit load, not an empty string as after the new-mode
    // fill, so a test for emptiness alone does not cover both.
    QCOMPARE(b.originalPartyId, credit ? m_aliId : QStringLiteral("null"));
    QCOMPARE(b.partyId, b.originalPartyId);
    QCOMPARE(b.partyLabel, credit ? QStringLiteral("Ali") : QStringLiteral("Select Party"));
    QCOMPARE(b.partyPhone, credit ? QStringLiteral("923001111111") : QString());
    // The party a saved invoice brings has no clear mark.
    QVERIFY(b.partyPath.isEmpty());

    QCOMPARE(ParentClass::selectedItemsINOUt.size(), 1);
    // The line's stockId is the id of the stock row, not that of the item.
    QCOMPARE(ParentClass::selectedItemsINOUt.first().stockId, QStringLiteral("1"));
    QCOMPARE(b.itemCount, 1);

    // Kept exactly as stored, even for a text such as "soon 15:30:00" that gives no date.
    QCOMPARE(b.entryDate, entryDate);
    if (dateLabel.isEmpty()) {
        // The new-mode fill's day stays.
        QCOMPARE(b.dateLabel, QStringLiteral("07 Mar, 2024"));
        QCOMPARE(b.dateOnly, QDate(2024, 3, 7));
    } else {
        QCOMPARE(b.date, QStringLiteral("2025-03-03"));
        QCOMPARE(b.time, QStringLiteral("15:30:00"));
        QCOMPARE(b.dateLabel, dateLabel);
        QCOMPARE(b.dateOnly, QDate(2025, 3, 3));
        QCOMPARE(b.pickedDate.date(), QDate(2025, 3, 3));
        QCOMPARE(b.timeOfDay, QTime(15, 30));
    }
}

void tst_BillEditor::editLoadOfMissingInvoice()
{
    BillInOutService b;
    // Set before the load, so that an untouched field can be told from one that was filled with an
    // empty value.
    b.detailsController = QStringLiteral("kept");
    // init inserts no invoice, so no row has the id 404. The load must end without an error and
    // leave the invoice fields alone.
    QCoro::waitFor(b.setData({}, {}, QStringLiteral("red"), {}, 1, QStringLiteral("edit"),
                             QStringLiteral("404"), nullptr));
    QCOMPARE(b.detailsController, QStringLiteral("kept"));
    QVERIFY(b.invoicePath.isEmpty());
    QCOMPARE(b.partyLabel, QStringLiteral("Select Party"));
}

// The edit load shows the invoice's stored photos and those of its linked
// entry; it never asks the user for a file.
void tst_BillEditor::editLoadTakesStoredPhotos()
{
    const QString invoicePath = kBizPath + QStringLiteral("/Invoices/x1");
    const QString link = kBizPath + QStringLiteral("/CashRegister/x1");
    const QString id = addInvoice({{QStringLiteral("local_path"), link}});
    const QString folder = AppUtil::createFolderInAppDocDir();
    // The stored photo name plus .jpg is the file name. The folder path comes with its closing
    // separator, since the name is simply appended.
    QFile file(folder + QStringLiteral("1700000000000.jpg"));
    // An empty file will do, as only its path is compared.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Three photos are told apart by their paths: one under the invoice, one under its linked
    // entry and one under another invoice. The last must not be taken.
    QVERIFY(SQLHelper::insertTransactionImages(id.toLongLong(), QStringLiteral("1700000000000"),
                                               invoicePath + QStringLiteral("/Images/p1"), kStamp,
                                               QStringLiteral("p1"))
            > 0);
    QVERIFY(SQLHelper::insertTransactionImages(1, QStringLiteral("1700000000001"),
                                               link + QStringLiteral("/Images/p2"), kStamp,
                                               QStringLiteral("p2"))
            > 0);
    QVERIFY(SQLHelper::insertTransactionImages(2, QStringLiteral("1700000000002"),
                                               kBizPath + QStringLiteral("/Invoices/other/Images/p3"),
                                               kStamp, QStringLiteral("p3"))
            > 0);

    BillInOutService b;
    QCoro::waitFor(b.setData({}, {}, QStringLiteral("red"), {}, 1, QStringLiteral("edit"), id, nullptr));
    // Two of the three rows belong here. The invoice's own photo takes the first slot and the
    // linked entry's the second.
    QCOMPARE(b.images.size(), 2);
    QCOMPARE(b.file1, file.fileName());
    // The linked entry's photo has no file here yet: its slot shows the download mark.
    QVERIFY(b.file2.isEmpty() || !QFileInfo::exists(b.file2));
}

void tst_BillEditor::resetDataLeavesItsFields()
{
    BillInOutService b;
    // Fills the colour and the dates, which are then expected to be cleared.
    QCoro::waitFor(b.setData({}, {}, QStringLiteral("green"), {}, 0, QString(), QString(), nullptr));
    ParentClass::selectedItemsINOUt = {ItemModel{}};
    // Every field is given a value other than its reset value first; otherwise a reset that
    // skipped one would go unnoticed.
    b.isSaved = b.isSaving = b.isCash = b.wasCredit = b.isNewParty = true;
    b.cashCredit = {true, false};
    b.itemCount = 3;
    b.partyId = b.partyPhone = b.invoiceId = QStringLiteral("5");
    b.amountController = b.resultController = b.billController = QStringLiteral("9");
    b.images = {ImageModel{}};
    b.file1 = QStringLiteral("/tmp/a.jpg");
    b.linkPath = QStringLiteral("link");
    b.runningResult = 42;
    b.partyName = b.partyLabel = QStringLiteral("Ali");
    b.partyPath = QStringLiteral("path");
    b.showParty = true;
    b.searchController = QStringLiteral("al");
    // Taken after the fill and just before the reset, so the checks at the end compare with what
    // the editor really held.
    const QDateTime picked = b.pickedDate;
    const QString label = b.dateLabel;
    const qint64 bill = b.billNumber;

    // The reset is partial: the checks first list what is cleared, then what stays. A caller that
    // needs a clean label, party name or link has to set it itself.
    b.resetData();
    QVERIFY(ParentClass::selectedItemsINOUt.isEmpty());
    QVERIFY(!b.isSaved && !b.isSaving && !b.isCash && !b.wasCredit && !b.isNewParty);
    QCOMPARE(b.cashCredit, (std::array<bool, 2>{false, false}));
    QCOMPARE(b.itemCount, 0);
    QVERIFY(b.partyId.isEmpty() && b.partyPhone.isEmpty() && b.invoiceId.isEmpty());
    QVERIFY(b.amountController.isEmpty() && b.resultController.isEmpty() && b.billController.isEmpty());
    // The date text is cleared although dateLabel and pickedDate keep their old values, so the
    // three do not agree after a reset.
    QVERIFY(b.color.isEmpty() && b.date.isEmpty() && b.entryDate.isEmpty());
    QVERIFY(b.images.isEmpty());
    QVERIFY(b.file1.isEmpty());
    // Left as they were.
    QCOMPARE(b.linkPath, QStringLiteral("link"));
    QCOMPARE(b.runningResult, 42.0);
    QCOMPARE(b.partyName, QStringLiteral("Ali"));
    QCOMPARE(b.partyLabel, QStringLiteral("Ali"));
    QCOMPARE(b.partyPath, QStringLiteral("path"));
    QVERIFY(b.showParty);
    QCOMPARE(b.searchController, QStringLiteral("al"));
    QCOMPARE(b.pickedDate, picked);
    QCOMPARE(b.dateLabel, label);
    QCOMPARE(b.billNumber, bill);
}

void tst_BillEditor::editBillMessage()
{
    // No stock line is added for this invoice, so loading it must leave the picked list empty.
    const QString id = addInvoice({{QStringLiteral("details"), QStringLiteral("Rice_bill_7")}});
    BillInOutService b;
    QCoro::waitFor(b.setData({}, {}, {}, {}, 0, {}, {}, nullptr));
    b.startListenEditt();
    // A half-typed text and one picked line stand for unsaved work, which the request has to
    // replace.
    b.detailsController = QStringLiteral("half typed");
    ParentClass::selectedItemsINOUt = {ItemModel{}};

    EventBus::publish(QStringLiteral("editBill"), editRequest(id));
    // The load started by the message finishes through the event loop, so pending events are run
    // before anything is read.
    QCoreApplication::processEvents();
    QCOMPARE(b.types, QStringLiteral("edit"));
    QCOMPARE(b.color, QStringLiteral("red"));
    QCOMPARE(b.invoiceId, id);
    QCOMPARE(b.detailsController, QStringLiteral("Rice"));
    QVERIFY(ParentClass::selectedItemsINOUt.isEmpty());
    // The topic keeps exactly this handler.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("editBill")), 1);

    // A later request replaces what the editor held.
    const QString other = addInvoice({{QStringLiteral("details"), QStringLiteral("Oil")},
                                      {QStringLiteral("fbId"), kBizPath + QStringLiteral("/Invoices/x2")}});
    // Oil has no suffix, so the bill text 7 from the first request must disappear and not linger
    // beside the new details.
    EventBus::publish(QStringLiteral("editBill"), editRequest(other));
    QCoreApplication::processEvents();
    QCOMPARE(b.invoiceId, other);
    QCOMPARE(b.detailsController, QStringLiteral("Oil"));
    QVERIFY(b.billController.isEmpty());
}

// Each message lacks a usable tId in its own way, and each must leave the editor as it was.
void tst_BillEditor::editBillIgnored_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("empty message") << "";
    // Well-formed and complete, but with an empty id.
    QTest::newRow("empty tId") << editRequest(QString());
    QTest::newRow("no tId") << R"({"type":1,"color":"red","types":"edit"})";
    // The word tId occurs here as an array element, not as a key, so it names no invoice.
    QTest::newRow("not an object") << R"(["tId","1"])";
    // The word that addItems listeners act on means nothing on this topic.
    QTest::newRow("not JSON") << "true";
}

void tst_BillEditor::editBillIgnored()
{
    QFETCH(QString, message);
    BillInOutService b;
    QCoro::waitFor(b.setData({}, {}, {}, {}, 0, {}, {}, nullptr));
    b.startListenEditt();
    // Typed values that a load or a reset would overwrite.
    b.amountController = QStringLiteral("120");
    b.detailsController = QStringLiteral("half typed");
    b.isCash = true;
    const QString entryDate = b.entryDate;

    EventBus::publish(QStringLiteral("editBill"), message);
    QCoreApplication::processEvents();
    QCOMPARE(b.amountController, QStringLiteral("120"));
    QCOMPARE(b.detailsController, QStringLiteral("half typed"));
    QVERIFY(b.isCash);
    // A request that is taken sets this to edit, so an empty value shows that the load never
    // began.
    QVERIFY(b.types.isEmpty());
    QCOMPARE(b.entryDate, entryDate);
    // The handler stays subscribed after a message it passed over, so a later valid request can
    // still be heard.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("editBill")), 1);
}

void tst_BillEditor::addItemsTotals_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1500") << 1500.0 << "1500";
    // A total of zero empties the field instead of showing 0.
    QTest::newRow("0 empties") << 0.0 << "";
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("7.0") << 7.0 << "7";
    // 2.125 is exact in binary, a true tie at the third decimal, and it goes up to 2.13.
    QTest::newRow("three decimals") << 2.125 << "2.13";
}

void tst_BillEditor::addItemsTotals()
{
    QFETCH(double, total);
    QFETCH(QString, shown);
    BillInOutService b;
    // Subscribes the service to addItems; without this call the publish below would reach nobody.
    b.itemsService();
    // Old texts, so that the row with a total of 0 proves the fields are emptied and not merely
    // left empty.
    b.amountController = b.historyController = QStringLiteral("99");
    // The message carries only true; the amount itself travels through this static value, which
    // has to be set before publishing.
    Session::pickedItemsTotal = total;
    ItemModel line;
    line.pickedQty = 1;
    ParentClass::selectedItemsINOUt = {line};

    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    QCoreApplication::processEvents();
    QCOMPARE(b.amountController, shown);
    QCOMPARE(b.historyController, shown);
    QCOMPARE(b.itemCount, 1);
    // Taking the total over puts -1 back, so one total is used once. The second publish below
    // therefore finds nothing new.
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("addItems")), 1);

    // Without a new total the texts stay; another message is passed over.
    b.amountController = QStringLiteral("55");
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("false"));
    QCoreApplication::processEvents();
    QCOMPARE(b.amountController, QStringLiteral("55"));
}

void tst_BillEditor::itemCount_data()
{
    QTest::addColumn<QList<bool>>("removed");
    QTest::addColumn<int>("count");
    QTest::newRow("one of three removed") << QList<bool>{false, true, false} << 2;
    QTest::newRow("all removed") << QList<bool>{true, true} << 0;
    QTest::newRow("empty pick") << QList<bool>{} << 0;
}

void tst_BillEditor::itemCount()
{
    QFETCH(QList<bool>, removed);
    QFETCH(int, count);
    QList<ItemModel> lines;
    // One line for each flag: false, true, false makes three lines of which the middle is removed,
    // and the count is 2.
    for (const bool r : removed) {
        ItemModel line;
        line.isRemoved = r;
        lines.append(line);
    }
    ParentClass::selectedItemsINOUt = lines;
    BillInOutService b;
    // None of the rows expects 9, so a matching count can only come from a fresh count.
    b.itemCount = 9;
    QCoro::waitFor(b.getItemCount());
    QCOMPARE(b.itemCount, count);
}

void tst_BillEditor::disposedServiceNeverActs()
{
    const QString id = addInvoice({});
    BillInOutService b;
    b.startListenEditt();
    b.itemsService();
    // Only dispose is called; the object lives on and its handlers stay on the topics, so they
    // themselves have to do nothing.
    b.dispose();
    QSignalSpy changed(&b, &BillInOutService::changed);
    Session::pickedItemsTotal = 300;
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    EventBus::publish(QStringLiteral("editBill"), editRequest(id));
    QCoreApplication::processEvents();
    QVERIFY(b.amountController.isEmpty());
    QVERIFY(b.invoiceId.isEmpty());
    // The total is not even consumed: a disposed service leaves it for a live one.
    QCOMPARE(Session::pickedItemsTotal, 300.0);
    QCOMPARE(changed.count(), 0);

    // A destroyed one is dropped from the topics.
    {
        // Ends with the block, and its destruction removes its handler. The one still counted
        // afterwards is that of b, which was disposed but not destroyed.
        BillInOutService gone;
        gone.startListenEditt();
    }
    QCOMPARE(EventBus::listenerCount(QStringLiteral("editBill")), 1);
}

void tst_BillEditor::closeEditor()
{
    BillInOutService b;
    b.startListenEditt();
    QObject other;
    // A second, unrelated subscriber on editBill. The count of 0 after closing shows that
    // closeEditor empties the whole topic and not just its own entry.
    EventBus::subscribe(QStringLiteral("editBill"), &other, [](const QString &) {});
    QStringList heard;
    EventBus::subscribe(QStringLiteral("cancelInout"), &other,
                        [&heard](const QString &m) { heard << m; });
    // Publishes true on cancelInout exactly once, which is how others learn that the editor was
    // closed.
    b.closeEditor();
    QCoreApplication::processEvents();
    QCOMPARE(EventBus::listenerCount(QStringLiteral("editBill")), 0);
    QCOMPARE(heard, QStringList{QStringLiteral("true")});
}

// A QCoreApplication is enough, since no test here creates a widget; it also provides the event
// loop that processEvents needs.
QTEST_GUILESS_MAIN(tst_BillEditor)
#include "tst_billeditor.moc"
