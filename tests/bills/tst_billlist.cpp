// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_billlistfixture.h"

#include <billbookservice.h>
#include <billrowmodel.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <bookread.h>
#include <databaselock.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <owntexts.h>
#include <recordingpresenter.h>
#include <sqlexec.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QScopeGuard>
#include <QtTest>

using namespace BillListFixture;

namespace {

// Keeps the order of the rows, so comparing two results checks their order as well as their
// members.
QStringList ids(const QList<ItemModel> &rows)
{
    QStringList out;
    for (const ItemModel &row : rows)
        out.append(BillRow::id(row));
    return out;
}

// Scans for the first row with this id and returns a pointer into the caller's list, or null when
// there is none. The pointer holds only while that list is neither changed nor destroyed, so look
// the row up again after a reload.
const ItemModel *rowOf(const QList<ItemModel> &rows, const QString &id)
{
    for (const ItemModel &row : rows)
        if (BillRow::id(row) == id)
            return &row;
    return nullptr;
}

// The tests read the service's lists straight after this call, without waiting, so they depend on
// loadData() finishing before it returns. It goes past onCreate(), so no stored business_id,
// download check or caption is involved.
void load(BillBookService &service)
{
    service.loadData(); // runs to its end at once
}

} // namespace

// Drives a real BillBookService against bills written through the fixture helpers. Qt Test runs
// init() before each test function and again before each data row, so no row sees another's bills.
// A slot ending in _data fills the table for the slot of the same name, which fetches the columns
// by name and type, so both must change together.
class tst_BillList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void billNumberAndDetails_data();
    void billNumberAndDetails();
    void partyNameAndChips();
    void sort_data();
    void sort();
    void search_data();
    void search();
    void monthTotal();
    void caption_data();
    void caption();
    void selectionPublishesChangeBill();
    void openingDownloadedBusiness();
    void openingNeverDownloaded_data();
    void openingNeverDownloaded();
    void openingWithTheFileLocked();
    void busHandlers();
    void saveBillOtherMessagesIgnored_data();
    void saveBillOtherMessagesIgnored();
    void disposedServiceDoesNotAct();

private:
    // Lives as long as the test object; init() renews it instead of building a new one.
    TestEnv m_env;
};

void tst_BillList::initTestCase()
{
    // Sets the interface language for the whole run. It is separate from the "language" preference
    // that caption() saves, and the rows marked "English interface" rely on the two being
    // different.
    S::load(QStringLiteral("en"));
    // Pins the clock, since the expected month key "2024-03" and the "Mar" captions would
    // otherwise depend on the day the tests run.
    AppClock::fixed = [] { return kNow; };
}

// The order matters: the database is closed before its environment is renewed, and the business is
// added only afterwards, so that it lands in the new one.
void tst_BillList::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    addBusiness();
    // Subscriptions sit in the shared bus, not in the service. One left over from an earlier test
    // would still get messages and would upset the exact listener counts checked further down.
    for (const char *topic : {"saveBill", "showInOut", "cancelInout", "InvoiceSocket", "changeBill"})
        EventBus::removeAll(QString::fromLatin1(topic));
}

void tst_BillList::cleanupTestCase()
{
    // Clears the hook set in initTestCase(), so the pinned time does not outlast this class.
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// The number can come from the details text or from the bill column. In the expected values, text
// before the "_bill_" marker is shown as details and the piece after it is the number; the column
// counts only when the details hold no marker.
void tst_BillList::billNumberAndDetails_data()
{
    QTest::addColumn<QVariant>("details");
    QTest::addColumn<QVariant>("bill");
    QTest::addColumn<QString>("shownDetails");
    QTest::addColumn<QString>("number");

    QTest::newRow("suffix and number") << QVariant("_bill_15") << QVariant(0) << "" << "15";
    QTest::newRow("text, suffix, number") << QVariant("Sugar_bill_42") << QVariant(7) << "Sugar" << "42";
    // The marker decides even with nothing behind it: the number is empty and the stored 7 is not
    // used instead.
    QTest::newRow("ends with the suffix") << QVariant("Sugar_bill_") << QVariant(7) << "Sugar" << "";
    // Empty and NULL details differ from plain text here: empty text with a stored 0 shows no
    // number, while "Rice" with a stored 0 shows "0".
    QTest::newRow("empty, stored 0") << QVariant("") << QVariant(0) << "" << "";
    QTest::newRow("NULL, stored 9") << QVariant() << QVariant(9) << "" << "9";
    QTest::newRow("plain, stored 0 kept") << QVariant("Rice") << QVariant(0) << "Rice" << "0";
    QTest::newRow("plain, stored 12") << QVariant("Rice") << QVariant(12) << "Rice" << "12";
    // With the marker at the very start, the number is what remains once both markers are gone:
    // "1" and "2" join to "12".
    QTest::newRow("suffix twice at start") << QVariant("_bill_1_bill_2") << QVariant(0) << "" << "12";
    // With text in front, only the second piece counts: "Tea", "5", "6" gives the number "5", and
    // the "6" is dropped.
    QTest::newRow("three pieces") << QVariant("Tea_bill_5_bill_6") << QVariant(0) << "Tea" << "5";
}

void tst_BillList::billNumberAndDetails()
{
    QFETCH(QVariant, details);
    QFETCH(QVariant, bill);
    QFETCH(QString, shownDetails);
    QFETCH(QString, number);
    Bill b;
    b.details = details;
    b.bill = bill;
    const QString id = addBill(b);

    BillBookService service;
    load(service);
    // A failed QCOMPARE leaves the function, so this also keeps constFirst() from being called on
    // an empty list.
    QCOMPARE(service.allInvoices.size(), 1);
    const ItemModel &row = service.allInvoices.constFirst();
    QCOMPARE(BillRow::id(row), id);
    QCOMPARE(BillRow::details(row), shownDetails);
    QCOMPARE(BillRow::billNumber(row), number);
}

// Adds one bill for each kind of link, then checks the resolved party name twice: on the loaded
// row and through the model's PartyRole.
void tst_BillList::partyNameAndChips()
{
    addParty(QStringLiteral("ali traders"), QStringLiteral("p1"));
    const qint64 gone = addParty(QStringLiteral("Gone Party"), QStringLiteral("p2"));
    // The party is added and then deleted, so the link to p2 points at a deleted record, whereas
    // p9 was never added. Both must give an empty name.
    SQLHelper::deleteClient(QString::number(gone), kCreated);
    // Two parties sharing a record path: the first by id names the bill.
    addParty(QStringLiteral("First"), QStringLiteral("p3"));
    addParty(QStringLiteral("Second"), QStringLiteral("p3"));

    // Returns the new bill's id, which later pairs the bill with its expected name whatever order
    // the list is in.
    const auto withLink = [](const QVariant &link, double amount) {
        Bill b;
        b.link = link;
        b.amount = amount;
        return addBill(b);
    };
    const QString live = withLink(entryOf(QStringLiteral("p1")), 10);
    const QString deleted = withLink(entryOf(QStringLiteral("p2")), 20);
    const QString missing = withLink(entryOf(QStringLiteral("p9")), 30);
    const QString shared = withLink(entryOf(QStringLiteral("p3")), 40);
    // The one link here that must set CashInRole; it names no party, so its party name stays
    // empty.
    const QString cash = withLink(QStringLiteral("biz/CashRegister/c1"), 50);
    const QString none = withLink(QVariant(), 60);
    const QString own = withLink(QStringLiteral("biz/Invoice/i1"), 70);
    // Holds "Transactions" without the separator: the whole link is the party path.
    const QString bare = withLink(QStringLiteral("biz/Clients/p1Transactions"), 80);
    // A deleted bill is not listed.
    Bill dropped;
    dropped.deleted = true;
    addBill(dropped);

    BillBookService service;
    load(service);
    // Nine bills were added and one of them is deleted, which leaves eight.
    QCOMPARE(service.allInvoices.size(), 8);

    const QList<std::pair<QString, QString>> expected = {
        {live, QStringLiteral("ali traders")},
        {deleted, QString()},
        {missing, QString()},
        {shared, QStringLiteral("First")},
        {cash, QString()},
        {none, QString()},
        {own, QString()},
        {bare, SQLHelper::getClientNameFromTrxFbId(QStringLiteral("biz/Clients/p1Transactions"))},
    };
    const BillRowModel &model = *service.listModel();
    for (const auto &[id, name] : expected) {
        const ItemModel *row = rowOf(service.allInvoices, id);
        // Stops before the null pointer is used below and prints the id of the bill that was not
        // listed.
        QVERIFY2(row, qPrintable(id));
        QCOMPARE(BillRow::partyName(*row), name);
        const QModelIndex index = model.index(model.rowOf(id));
        QCOMPARE(index.data(BillRowModel::CashInRole).toBool(), id == cash);
        QCOMPARE(index.data(BillRowModel::PartyRole).toString(), name);
    }
    // A NULL link reads back as empty text. The pointer is used unchecked because the loop above
    // has already found this bill.
    QCOMPARE(BillRow::link(*rowOf(service.allInvoices, none)), QString());
}

void tst_BillList::sort_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QStringList>("order"); // by the bills' names a..d

    // a: oldest update, amount 30; b: newest update, 5; c: 100; d: 0.
    QTest::newRow("recent") << "recent" << false << QStringList{"b", "c", "d", "a"};
    // An empty or unknown key falls back to the "recent" order, newest update first: b on 19
    // March, c on 2 March, d on 11 February, a on 5 January.
    QTest::newRow("empty key") << "" << false << QStringList{"b", "c", "d", "a"};
    QTest::newRow("unknown key") << "sideways" << false << QStringList{"b", "c", "d", "a"};
    QTest::newRow("oldest") << "oldest" << false << QStringList{"a", "d", "c", "b"};
    // By amount, falling: 100, 30, 5, 0. The "least" row is the exact reverse.
    QTest::newRow("highest") << "highest" << false << QStringList{"c", "a", "b", "d"};
    QTest::newRow("least") << "least" << false << QStringList{"d", "b", "a", "c"};
    // While the switch flag is set, the chosen key is not applied: "least" gives the "recent"
    // order instead of d, b, a, c.
    QTest::newRow("least after a business switch") << "least" << true << QStringList{"b", "c", "d", "a"};
}

void tst_BillList::sort()
{
    QFETCH(QString, key);
    QFETCH(bool, switched);
    QFETCH(QStringList, order);
    // Maps generated ids back to the short names, so the expected order can be written as letters.
    QHash<QString, QString> names;
    const auto add = [&](const QString &name, double amount, const QString &entry, const QString &updated) {
        Bill b;
        b.details = name;
        b.amount = amount;
        b.entryDate = entry;
        b.updatedAt = updated;
        names.insert(addBill(b), name);
    };
    // Entry dates run the other way: the order follows the updated time.
    add(QStringLiteral("a"), 30, QStringLiteral("2024-03-19 10:00:00"), QStringLiteral("2024-01-05 10:00:00"));
    add(QStringLiteral("b"), 5, QStringLiteral("2023-12-01 10:00:00"), QStringLiteral("2024-03-19 08:00:00"));
    add(QStringLiteral("c"), 100, QStringLiteral("2024-02-01 10:00:00"), QStringLiteral("2024-03-02 10:00:00"));
    add(QStringLiteral("d"), 0, QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("2024-02-11 10:00:00"));

    BillBookService service;
    service.sortKey = key;
    // The flag is shared by the whole program. It is set just around the load and cleared before
    // the checks, because a failing check returns at once and would leave it set for later tests.
    Session::businessSwitched = switched;
    load(service);
    Session::businessSwitched = false;
    QStringList shown;
    for (const ItemModel &row : std::as_const(service.shownInvoices))
        shown.append(names.value(BillRow::id(row)));
    QCOMPARE(shown, order);
    // Sorting applies to the full list too, not just to the shown one.
    QCOMPARE(ids(service.allInvoices), ids(service.shownInvoices));
    // The first bill of a fresh screen opens by itself.
    QCOMPARE(service.selectedBillId, BillRow::id(service.shownInvoices.constFirst()));
    QVERIFY(service.value);
}

// The total covers the found bills whose entry date is in the pinned month. Rice is dated
// February, so finding it alone gives "0", and finding it along with Tea gives "100".
void tst_BillList::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found"); // by details, newest update first
    QTest::addColumn<QString>("total");

    QTest::newRow("party in capitals") << "ALI" << QStringList{"Tea"} << "100";
    // The query may match any part of the number: "77" is inside 1770. That bill's details are
    // empty once the marker is taken off, hence the empty name in the list.
    QTest::newRow("number from the details") << "77" << QStringList{""} << "40";
    QTest::newRow("number from the column") << "31" << QStringList{"Rice"} << "0";
    QTest::newRow("details, any case") << "rIcE" << QStringList{"Rice"} << "0";
    QTest::newRow("matches several") << "e" << QStringList{"Tea", "Rice"} << "100";
    QTest::newRow("nothing") << "zzz" << QStringList{} << "0";
    QTest::newRow("empty text: all") << "" << QStringList{"Tea", "", "Rice"} << "140";
}

void tst_BillList::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(QString, total);
    addParty(QStringLiteral("ali traders"), QStringLiteral("p1"));
    Bill tea;
    tea.details = QStringLiteral("Tea");
    tea.amount = 100;
    tea.link = entryOf(QStringLiteral("p1"));
    tea.updatedAt = QStringLiteral("2024-03-15 10:00:00");
    addBill(tea);
    Bill numbered;
    numbered.details = QStringLiteral("_bill_1770");
    numbered.amount = 40;
    numbered.updatedAt = QStringLiteral("2024-03-14 10:00:00");
    addBill(numbered);
    Bill rice; // last month's: listed, not counted
    rice.details = QStringLiteral("Rice");
    // The details hold no marker, so the number is taken from this column, and "31" matches as
    // part of 312.
    rice.bill = 312;
    rice.amount = 55;
    rice.entryDate = QStringLiteral("2024-02-10 10:00:00");
    rice.updatedAt = QStringLiteral("2024-03-13 10:00:00");
    addBill(rice);

    BillBookService service;
    load(service);
    const BillRowModel &model = *service.listModel();
    // Created after the load, so it counts only the resets caused by the search.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    service.Search(query);
    QStringList shown;
    for (const ItemModel &row : std::as_const(service.shownInvoices))
        shown.append(BillRow::details(row));
    QCOMPARE(shown, found);
    // The list holds the shown bills; a search that keeps them all keeps the list.
    QCOMPARE(model.rows().size(), found.size());
    for (int at = 0; at < found.size(); ++at)
        QCOMPARE(BillRow::details(model.row(at)), found.at(at));
    QCOMPARE(resets.count(), query.isEmpty() ? 0 : 1);
    QCOMPARE(service.monthTotal, total);
    QCOMPARE(service.showClear, !query.isEmpty());
    // A search narrows shownInvoices and leaves allInvoices whole, which is what lets a new order
    // or a cleared search bring back every bill.
    QCOMPARE(service.allInvoices.size(), 3);

    // A new order shows every bill again; the text stays in the field.
    service.searchController = query;
    service.filterData(QStringLiteral("oldest"));
    QCOMPARE(service.shownInvoices.size(), 3);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(service.searchController, query);

    service.clearSearch();
    QVERIFY(!service.showClear);
    QVERIFY(service.searchController.isEmpty());
    // Back to 100 + 40; Rice's 55 still stays out because of its February entry date.
    QCOMPARE(service.monthTotal, QStringLiteral("140"));
}

void tst_BillList::monthTotal()
{
    const auto add = [](const QString &entry, double amount) {
        Bill b;
        b.entryDate = entry;
        b.amount = amount;
        addBill(b);
    };
    // The first second of the month counts. The bill dated one second before it, on 29 February,
    // does not.
    add(QStringLiteral("2024-03-01 00:00:00"), 100);
    add(QStringLiteral("2024-03-20 15:29:59"), 12400.5);
    add(QStringLiteral("2024-02-29 23:59:59"), 50);
    // The same month a year earlier: the year must match as well as the month.
    add(QStringLiteral("2023-03-15 10:00:00"), 7);
    add(QStringLiteral("2024-03-31 12:00:00"), 0.125);

    BillBookService service;
    load(service);
    QCOMPARE(service.allInvoices.size(), 5);
    QCOMPARE(service.monthKey, QStringLiteral("2024-03"));
    // 100 + 12400.5 + 0.125 = 12500.625, shown with a thousands separator and with all three
    // decimals kept.
    QCOMPARE(service.monthTotal, QStringLiteral("12,500.625"));
    QVERIFY(!service.isLoading);
}

void tst_BillList::caption_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");

    QTest::newRow("en") << "en" << "Total purchase for Mar";
    QTest::newRow("missing") << "" << "Total purchase for Mar";
    QTest::newRow("unknown") << "xx" << "Total purchase for Mar";
    // From this row on the month comes first, while the English caption puts it last.
    QTest::newRow("as") << "as" << "Mar ke liye total purchase";
    // The expected text has two spaces after the month, here and in the rows below. They are part
    // of the comparison, so do not tidy them.
    QTest::newRow("ur") << "ur" << QStringLiteral("مارچ  کے لیے ٹوٹل خرید");
    QTest::newRow("ar takes Urdu months") << "ar" << QStringLiteral("مارچ  إجمالي الشراء لـ");
    QTest::newRow("fa, English interface") << "fa" << QStringLiteral("Mar  از کل خرید");
    QTest::newRow("sd, English interface") << "sd" << QStringLiteral("Mar  لاءِ ڪل خريد");
    QTest::newRow("ps, English interface") << "ps" << QStringLiteral("Mar  دپاره ټول اخستۀ");
}

// Calls getTotalPurchase() without loading any bills: the caption depends on the saved language
// and the clock, so the preference has to be stored first.
void tst_BillList::caption()
{
    QFETCH(QString, language);
    QFETCH(QString, caption);
    AppSharedPref::saveInfo(QStringLiteral("language"), language);
    BillBookService service;
    service.getTotalPurchase();
    QCOMPARE(service.purchaseCaption, caption);
}

void tst_BillList::selectionPublishesChangeBill()
{
    Bill b;
    b.amount = 5;
    const QString id = addBill(b);
    QStringList messages;
    QObject listener;
    EventBus::subscribe(QStringLiteral("changeBill"), &listener,
                        [&](const QString &message) { messages.append(message); });

    BillBookService service;
    // Both panels start open to show what an automatic selection does to them: it closes the PDF
    // and leaves the editor as it was.
    service.showEditor = true;
    service.showPdf = true;
    load(service);
    QCOMPARE(service.selectedBillId, id);
    QVERIFY(service.showEditor);
    QVERIFY(!service.showPdf);
    // Runs the event loop while it waits, so the check does not depend on the message arriving
    // before load() returns.
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.constFirst(),
             QStringLiteral("{\"tid\":\"%1\",\"from\":\"Bill\",\"partyId\":\"\"}").arg(id));

    // A reload keeps the user's choice; no second message.
    ItemModel other = service.shownInvoices.constFirst();
    // No stored bill has this id. If the reload picked the first row again, the selection would
    // jump back to the real bill and the check would fail.
    other.id = QStringLiteral("999");
    service.loadLedgerData(other);
    load(service);
    QCOMPARE(service.selectedBillId, QStringLiteral("999"));
    // Two in all: one from the automatic selection at the first load and one from
    // loadLedgerData().
    QTRY_COMPARE(messages.size(), 2);
    QCOMPARE(messages.constLast(),
             QStringLiteral("{\"tid\":\"999\",\"from\":\"Bill\",\"partyId\":\"\"}"));
}

void tst_BillList::openingDownloadedBusiness()
{
    Bill b;
    b.amount = 20;
    addBill(b);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    AppSharedPref::saveInfo(QStringLiteral("language"), QStringLiteral("en"));
    BillBookService service;
    QSignalSpy changed(&service, &BillBookService::changed);
    service.onCreate(nullptr);
    QVERIFY(!service.isDownloading);
    QVERIFY(!service.isLoading);
    QCOMPARE(service.allInvoices.size(), 1);
    QCOMPARE(service.monthTotal, QStringLiteral("20"));
    QCOMPARE(service.purchaseCaption, QStringLiteral("Total purchase for Mar"));
    QVERIFY(changed.count() > 0);

    // A business with no live bill: nothing selected, a total of 0.
    addBusiness();
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    BillBookService empty;
    empty.onCreate(nullptr);
    QVERIFY(empty.allInvoices.isEmpty());
    QVERIFY(empty.selectedBillId.isEmpty());
    QCOMPARE(empty.monthTotal, QStringLiteral("0"));
}

void tst_BillList::openingNeverDownloaded_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online: the download starts") << true;
    QTest::newRow("offline: the no-connection sheet") << false;
}

void tst_BillList::openingNeverDownloaded()
{
    QFETCH(bool, online);
    Bill b;
    addBill(b);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    // Marks the bills of this business as not yet downloaded, which sends onCreate() to the
    // download or the no-connection sheet. The bill added above is there to prove that local rows
    // are held back.
    SqlExec::change(QStringLiteral("UPDATE Business SET billDone = 0 WHERE id = ?"), {Session::businessId});
    HelperFunctions::setConnectivityOverride(online);
    QList<std::optional<QString>> sheets;
    BillBookService service;
    connect(&service, &BillBookService::networkSheetRequested,
            [&sheets](QObject *, std::optional<QString> tag) { sheets.append(tag); });
    QSignalSpy changed(&service, &BillBookService::changed);
    service.onCreate(nullptr);
    // Lets events run until at least two change signals have come, and only then reads the
    // outcome.
    QTRY_VERIFY(changed.count() >= 2);
    QCOMPARE(service.isDownloading, online);
    // Nothing local is listed before the download; the list waits.
    QVERIFY(service.allInvoices.isEmpty());
    QVERIFY(service.isLoading);
    if (online) {
        QVERIFY(sheets.isEmpty());
    } else {
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.constFirst(), std::optional<QString>(QStringLiteral("billBook")));
    }
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Another program holding the file as the bill book opens: its business row
// does not read. No download starts and no empty list shows as complete:
// the user is told, the spinner stays, and the bills show once the lock goes.
void tst_BillList::openingWithTheFileLocked()
{
    Bill b;
    b.amount = 20;
    addBill(b);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    HelperFunctions::setConnectivityOverride(true);
    RecordingPresenter presenter;
    UiBridge::setPresenter(&presenter);
    // Timers now move only through advance(), so the retry cannot run while the lock is still
    // being checked.
    AppTimer::setManual(true);
    // Runs on every way out, including a failed check. Pending timers are run down while the clock
    // is still manual. Being declared after the presenter, the guard also clears the pointer to it
    // before that local object is destroyed.
    const auto restore = qScopeGuard([] {
        AppTimer::advance(10000);
        AppTimer::setManual(false);
        UiBridge::setPresenter(nullptr);
        HelperFunctions::setConnectivityOverride(std::nullopt);
    });
    // In SQLite's write-ahead mode, readers can go on beside a writer. The log has to go first, or
    // the lock would not stop the business row from being read.
    QVERIFY(DatabaseLock::dropWriteAheadLog());
    // Held in an optional so that reset() can release the lock halfway through the test.
    std::optional<DatabaseLock> lock(std::in_place);
    QVERIFY(lock->isHeld());

    BillBookService service;
    service.onCreate(nullptr);
    QCOMPARE(presenter.messages, QStringList{OwnTexts::text(QStringLiteral("db_book_not_read"))});
    QVERIFY(!service.isDownloading);
    QVERIFY(service.isLoading);
    QVERIFY(service.allInvoices.isEmpty());

    lock.reset();
    // Moves time on by the retry delay, which triggers the next attempt now that the file is free.
    AppTimer::advance(BookRead::kRetryMs);
    QTRY_COMPARE(service.allInvoices.size(), 1);
    QVERIFY(!service.isDownloading);
    // Still the one message from the failed read; the successful retry adds no other.
    QCOMPARE(presenter.messages.size(), 1);
}

void tst_BillList::busHandlers()
{
    Bill first;
    first.amount = 10;
    // Older than the second bill, which will therefore sort first. If the reload chose the first
    // row again, the selection would move to the newer bill, so the check below can tell the
    // difference.
    first.updatedAt = QStringLiteral("2024-03-01 10:00:00");
    const QString older = addBill(first);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);

    BillBookService service;
    // These four calls subscribe the service to the four topics used below. Loading alone does not
    // make it listen.
    service.startListenForNew();
    service.showEditINOut();
    service.cancleService();
    service.InvoiceSocket();
    load(service);
    QCOMPARE(service.selectedBillId, older);

    // "true" on saveBill: the list reloads, the selection stays.
    Bill second;
    second.amount = 15;
    second.updatedAt = QStringLiteral("2024-03-02 10:00:00");
    const QString newer = addBill(second);
    EventBus::publish(QStringLiteral("saveBill"), QStringLiteral("true"));
    QTRY_COMPARE(service.allInvoices.size(), 2);
    QCOMPARE(service.selectedBillId, older);
    // Handling a message must neither lose the subscription nor add a second one, which would
    // reload the list twice for each later message.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("saveBill")), 1);

    // "true 2" after a delete: the reload selects the first bill again.
    SQLHelper::deleteBill(older, kCreated);
    EventBus::publish(QStringLiteral("saveBill"), QStringLiteral("true 2"));
    QTRY_COMPARE(service.allInvoices.size(), 1);
    QCOMPARE(service.selectedBillId, newer);
    QVERIFY(service.value);

    service.showPdf = true;
    EventBus::publish(QStringLiteral("showInOut"), QStringLiteral("true"));
    QTRY_VERIFY(service.showEditor);
    QVERIFY(!service.showPdf);
    EventBus::publish(QStringLiteral("cancelInout"), QStringLiteral("true"));
    QTRY_VERIFY(!service.showEditor);

    Bill third;
    third.amount = 1;
    addBill(third);
    // This topic acts on "newEntry", not on "true". The two bills then listed are the newer one
    // and the third.
    EventBus::publish(QStringLiteral("InvoiceSocket"), QStringLiteral("newEntry"));
    QTRY_COMPARE(service.allInvoices.size(), 2);
    for (const char *topic : {"saveBill", "showInOut", "cancelInout", "InvoiceSocket"})
        QCOMPARE(EventBus::listenerCount(QString::fromLatin1(topic)), 1);
}

// Messages are matched as a whole: "true 3" is ignored although "true" and "true 2" are accepted,
// and the "true" that works on other topics means nothing to InvoiceSocket.
void tst_BillList::saveBillOtherMessagesIgnored_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("message");
    QTest::newRow("saveBill false") << "saveBill" << "false";
    QTest::newRow("saveBill empty") << "saveBill" << "";
    QTest::newRow("saveBill true 3") << "saveBill" << "true 3";
    QTest::newRow("showInOut false") << "showInOut" << "false";
    QTest::newRow("cancelInout empty") << "cancelInout" << "";
    QTest::newRow("InvoiceSocket true") << "InvoiceSocket" << "true";
}

void tst_BillList::saveBillOtherMessagesIgnored()
{
    QFETCH(QString, topic);
    QFETCH(QString, message);
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    BillBookService service;
    service.startListenForNew();
    service.showEditINOut();
    service.cancleService();
    service.InvoiceSocket();
    // Starts open so that a wrongly accepted cancelInout would show. For the other topics the
    // change signal count is the evidence.
    service.showEditor = true;
    QSignalSpy changed(&service, &BillBookService::changed);
    // Another screen's listener stays too, since no accepted message came.
    QObject other;
    EventBus::subscribe(topic, &other, [](const QString &) {});
    // A marker message behind it, delivered after it.
    QStringList seen;
    EventBus::subscribe(topic, &other, [&](const QString &m) { seen.append(m); });
    EventBus::publish(topic, message);
    // Nothing happening cannot be waited for directly. Once the listener that subscribed last has
    // its message, the service has had its turn, so the checks below are not made too early.
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(changed.count(), 0);
    QVERIFY(service.showEditor);
    // The service's own subscription plus the two made with the other object.
    QCOMPARE(EventBus::listenerCount(topic), 3);
}

void tst_BillList::disposedServiceDoesNotAct()
{
    AppSharedPref::saveInfo(QStringLiteral("business_id"), Session::businessId);
    BillBookService service;
    service.showEditINOut();
    // Called while the object is still alive, so its state can be read after the message has
    // passed.
    service.dispose();
    QStringList seen;
    QObject other;
    EventBus::subscribe(QStringLiteral("showInOut"), &other, [&](const QString &m) { seen.append(m); });
    EventBus::publish(QStringLiteral("showInOut"), QStringLiteral("true"));
    // Proves that the message was really delivered; otherwise a closed editor would say nothing
    // about dispose().
    QTRY_COMPARE(seen.size(), 1);
    QVERIFY(!service.showEditor);
}

// Supplies main(). The moc file is included after it because the Q_OBJECT class is defined in this
// source file, and the generated code needs the full class definition before it.
QTEST_MAIN(tst_BillList)
#include "tst_billlist.moc"
