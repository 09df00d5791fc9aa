// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <cashreportservice.h>

#include <appsharedpref.h>
#include <apptimer.h>
#include <databaselock.h>
#include <eventturns.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <processlock.h>
#include <savetransaction.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QImage>
#include <QtTest>

namespace {

// The stamp of the business, parties and items that init() stores. It is older than any save, so
// it cannot be mistaken for the stamp a save writes.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kBizPath = QStringLiteral("users/9/Business/b1");
const QString kDay = QStringLiteral("2024-03-07");
// kDay joined with the time that openNew() sets. The stored entryDate, ledger dates and stock
// dates have to equal it.
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");

QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
{
    return SqlExec::maps(sql, values);
}

using TestRows::col;

// A missing column, a null and text that is no number all read as 0, so comparing with 0.0 does
// not tell them apart.
double num(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toDouble();
}

// Without such a row the map is empty, and the comparisons that follow fail instead of the test
// reading past the list.
QVariantMap cashRow(const QString &id)
{
    return rows(QStringLiteral("SELECT * FROM CashRegister WHERE id = ?"), {id}).value(0);
}

// A ledger entry's local_path holds the fb_id of its cash row. Entries marked deleted are
// included, which the party change test needs to check their marks.
QList<QVariantMap> entriesLinkedTo(const QString &path)
{
    return rows(QStringLiteral("SELECT * FROM Transactions WHERE local_path = ? ORDER BY id"), {path});
}

// A null isDeleted counts as not deleted. The order by id puts the money entry first and the goods
// entry, stored after it, last, and the tests rely on first() and last() for that.
QList<QVariantMap> liveEntriesOf(const QString &partyId)
{
    return rows(QStringLiteral("SELECT * FROM Transactions WHERE customer_id = ? "
                               "AND IFNULL(isDeleted, 0) = 0 ORDER BY id"),
                {partyId});
}

// Stock moves carry the cash row's fb_id in local_path, with or without a party. Moves marked
// deleted are returned too, so callers that want the live ones filter them out.
QList<QVariantMap> movesLinkedTo(const QString &path)
{
    return rows(QStringLiteral("SELECT * FROM ItemsDetail WHERE local_path = ? ORDER BY id"), {path});
}

// Every row of the tables a save touches, as text: equal snapshots mean
// nothing changed.
QStringList snapshot()
{
    // The lines carry the table's name followed by a colon, so a test can count the rows of one
    // table by filtering for "CashRegister:".
    return TestRows::snapshot({"CashRegister", "Transactions", "ItemsDetail", "Clients", "Items",
                               "TransactionImages"});
}

// The balance cache the ledger writes for a balance.
std::pair<QString, QString> cacheOf(double balance)
{
    const QString text = QStringLiteral("Rs.") + TextForm::amount(std::fabs(balance));
    if (balance > 0)
        return {text, QString()};
    if (balance < 0)
        return {QString(), text};
    return {};
}

// Checks the shape of a stored stamp, not its value, since the saves in these tests run on the
// real clock.
const QRegularExpression kStorageTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

// What a test needs to know about a stored party: the row id as text, the fb_id as path, and the
// phone and name that the editor shows when the party is picked.
struct Party
{
    QString id;
    QString path;
    QString phone;
    QString name;
};

} // namespace

// Tests the cash editor's save from filled fields to stored rows. Each test fills the editor
// through openNew() or openEdit(), picks a party and items, saves, and compares the cash row, the
// party's ledger entries, the stock moves and the cached balances. init() gives each function and
// data row a renewed environment, and the timers stand still until a test advances them.
class tst_CashSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newEntryRows_data();
    void newEntryRows();
    void amountAtSave_data();
    void amountAtSave();
    void noLoginPhoneStoresNothing();
    void secondClickWhileSavingStoresOne();
    void typedPartyRefusedStoresEntryWithoutParty();

    void editSameParty_data();
    void editSameParty();
    void editPartyChanged_data();
    void editPartyChanged();
    void editFirstParty_data();
    void editFirstParty();
    void editInPlaceWithoutParty_data();
    void editInPlaceWithoutParty();
    void editTypedPartyReplacesParty();
    void editWithoutRecordPath();
    void partyChangeOfVanishedRowStillStoresNewRow();

    void rights_data();
    void rights();
    void failedWriteRollsBack_data();
    void failedWriteRollsBack();
    void anotherProgramHoldsTheFile_data() { HeldLock::addRows(); }
    void anotherProgramHoldsTheFile();

    void photosHandedToTheStore();
    void afterSaveStepsAreTimed();
    void uploadsStarted_data();
    void uploadsStarted();

private:
    void openNew(const QString &colour, const QString &amount);
    void pickParty(const QString &kind);
    // Lines of the items Rice and Oil (rate 100), picked `qty` of each.
    void pickItems(const QList<double> &qty);
    // Runs the save to its end, with a negative result meaning that it did not finish. A failed
    // check here returns from save() alone, so the calling test records the failure and still runs
    // on.
    void save() { QVERIFY(EventTurns::finish(m_svc->Cash_InOut_btnSaveClick(nullptr)) >= 0); }
    // Saves a new entry and lets the after-save steps run out; its row id.
    QString addEntry(const QString &colour, const QString &amount, const QString &party,
                     const QList<double> &qty = {});
    // The editor's fields as the load of an entry sets them.
    void openEdit(const QString &cashId, const QString &amount);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<CashReportService> m_svc;
    // The keys are the kinds the data tables name, such as "customer" or "bank". An unknown or
    // empty kind gives a Party with empty fields, which the tests read as no party.
    QMap<QString, Party> m_parties;
    // Rice is at 0 and Oil at 1. pickItems() and several checks depend on this order.
    QList<ItemModel> m_items;
};

// The database is closed before the environment is renewed, so no connection to the previous
// test's file stays open. The session, the static lists and the recorded messages are emptied as
// well, because they outlive a single test.
void tst_CashSave::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The editor reads the login phone from the preferences when it opens.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001234567"));
    Session::phone = QStringLiteral("923001234567");
    Session::businessId = QStringLiteral("1");
    FirebaseData::startedSteps.clear();
    // Offline, so that a save does not depend on a network. The upload steps it would start are
    // still recorded in startedSteps.
    HelperFunctions::setConnectivityOverride(false);
    AppTimer::setManual(true);
    // Full rights by default. The tests about rights and amounts overwrite this preference before
    // they save.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    ParentClass::selectedItems.clear();
    // The row id has to be 1, because Session::businessId is set to "1" above and the parties and
    // items are stored under that id.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);

    m_parties.clear();
    // Stores one party and remembers it under its kind. The type is 0 for a customer, 1 for a
    // supplier and 2 for a bank, and the path is built from the business path and the key.
    const auto addParty = [this](const QString &kind, const QString &name, int type,
                                 const QString &key, const QString &phone) {
        const QString path = kBizPath + QStringLiteral("/Clients/") + key;
        const qint64 id = SQLHelper::insertClient(QStringLiteral("1"), type, name, path, kStamp,
                                                  phone, key);
        QVERIFY(id > 0);
        m_parties.insert(kind, {QString::number(id), path, phone, name});
    };
    addParty(QStringLiteral("customer"), QStringLiteral("Ali"), 0, QStringLiteral("c1"),
             QStringLiteral("923001111111"));
    addParty(QStringLiteral("other customer"), QStringLiteral("Bilal"), 0, QStringLiteral("c2"),
             QStringLiteral("923002222222"));
    addParty(QStringLiteral("supplier"), QStringLiteral("Sana Traders"), 1, QStringLiteral("s1"),
             QStringLiteral("923003333333"));
    addParty(QStringLiteral("bank"), QStringLiteral("Meezan Bank (MBL)"), 2, QStringLiteral("k1"),
             QStringLiteral("0101234567"));
    // A stale cache that only a recompute replaces.
    QVERIFY(SqlExec::run(QStringLiteral("UPDATE Clients SET amount = 'stale', subamount = 'stale'")));

    m_items.clear();
    for (const QString &name : {QStringLiteral("Rice"), QStringLiteral("Oil")}) {
        const QString key = name.toLower();
        const QString path = kBizPath + QStringLiteral("/Items/") + key;
        // The price of 100 is repeated in the picked line below, so that two of an item come to
        // 200 in the stock checks.
        const qint64 id = SQLHelper::insertItem(1, name, QStringLiteral("kg"), 80, 100, path, kStamp, key);
        QVERIFY(id > 0);
        ItemModel item;
        item.id = QString::number(id);
        item.name = name;
        item.fbId = path;
        item.unitPrice = QStringLiteral("100");
        m_items.append(item);
    }
    m_svc = std::make_unique<CashReportService>();
}

// The service goes first, then the clock is moved past the last step of a save, due after 1000 ms.
// No pending step can then fire in the next test.
void tst_CashSave::cleanup()
{
    m_svc.reset();
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    ParentClass::selectedItems.clear();
}

// Sets every editor field that these tests vary, because one test may save several entries with
// the same service object. openEdit() builds on this clean state.
void tst_CashSave::openNew(const QString &colour, const QString &amount)
{
    CashReportService &c = *m_svc;
    // A successful save keeps this flag on until the editor reopens a second later, and a save
    // while it is on does nothing.
    c.saving = false;
    c.editorMode = QStringLiteral("new");
    c.entryColour = colour;
    c.editorColour = colour;
    c.editorBusinessId = QStringLiteral("1");
    c.resultController = amount;
    c.detailsController.clear();
    c.billNoController.clear();
    c.dateText = kDay;
    c.timeText = QStringLiteral("15:30:00");
    c.entryDateTime = kMoment;
    c.day = kDay;
    c.partyLabel = QStringLiteral("Select Party");
    c.newParty = false;
    c.selectedPartyId.clear();
    c.selectedPartyPath.clear();
    c.selectedPartyPhone.clear();
    c.editCashId.clear();
    c.editRecordPath.clear();
    c.loadedPartyId.clear();
    // The link and the selected items are static, so they would survive a new service object as
    // well.
    CashReportService::loadedEntryLink.clear();
    c.itemCount = 0;
    c.editorImages.clear();
    ParentClass::selectedItems.clear();
}

// An empty kind leaves the editor without a party. "typed" stands for a name entered by hand: it
// has a phone but neither id nor path, and the blanks around " Zara " check that the stored name
// is trimmed.
void tst_CashSave::pickParty(const QString &kind)
{
    CashReportService &c = *m_svc;
    if (kind.isEmpty())
        return;
    if (kind == QLatin1String("typed")) {
        c.newParty = true;
        c.partyLabel = QStringLiteral(" Zara ");
        c.selectedPartyId.clear();
        c.selectedPartyPath.clear();
        c.selectedPartyPhone = QStringLiteral("923009999999");
        return;
    }
    const Party p = m_parties.value(kind);
    c.newParty = false;
    c.partyLabel = p.name;
    c.selectedPartyId = p.id;
    c.selectedPartyPath = p.path;
    c.selectedPartyPhone = p.phone;
}

// Quantity i belongs to item i: {2, 3} picks 2 Rice and 3 Oil, and {1} picks Rice alone. An empty
// list unpicks everything. At most two quantities may be given, as there are two items.
void tst_CashSave::pickItems(const QList<double> &qty)
{
    QList<ItemModel> lines;
    for (qsizetype i = 0; i < qty.size(); ++i) {
        ItemModel line = m_items.at(i);
        line.pickedQty = qty.at(i);
        line.isSelected = true;
        lines.append(line);
    }
    ParentClass::selectedItems = lines;
    m_svc->itemCount = int(lines.size());
}

QString tst_CashSave::addEntry(const QString &colour, const QString &amount, const QString &party,
                               const QList<double> &qty)
{
    openNew(colour, amount);
    pickParty(party);
    pickItems(qty);
    save();
    // One second runs all three timed steps of the save, including the one that reopens the editor
    // and switches off its saving flag.
    AppTimer::advance(1000);
    // Messages and upload steps of the preparing save are dropped, so the test sees just those of
    // the save it is about.
    m_presenter.messages.clear();
    FirebaseData::startedSteps.clear();
    // The highest id is the row just stored.
    return col(rows(QStringLiteral("SELECT id FROM CashRegister ORDER BY id DESC")).value(0), "id");
}

void tst_CashSave::openEdit(const QString &cashId, const QString &amount)
{
    CashReportService &c = *m_svc;
    const QVariantMap row = SQLHelper::getSingleCashEntries(cashId).value(0);
    QVERIFY(!row.isEmpty());
    // openNew() has to run first, because it clears the edit fields, the link and the selected
    // items that are filled in below. The colour comes from the row: an entry with money in cashIN
    // is green, any other is red.
    openNew(num(row, "cashIN") > 0 ? QStringLiteral("green") : QStringLiteral("red"), amount);
    c.editorMode = QStringLiteral("edit");
    c.editCashId = cashId;
    c.editRecordPath = col(row, "fb_id");
    c.entryDateTime = col(row, "entryDate");
    c.detailsController = col(row, "details");
    // The link is the fb_id of the party's ledger entry, the entry's own fb_id when it has items
    // but no party, or empty when it has neither.
    CashReportService::loadedEntryLink = col(row, "local_path");
    c.selectedPartyPath = CashReportService::loadedEntryLink;
    // An entry without a party gives the text "null" here and not an empty string, so that text is
    // what the next condition compares with.
    c.loadedPartyId = TextForm::ofSql(row.value(QStringLiteral("coustmer_id")));
    c.selectedPartyId = c.loadedPartyId;
    if (c.loadedPartyId != QLatin1String("null")) {
        c.partyLabel = SQLHelper::getClientName(c.loadedPartyId);
        c.selectedPartyPhone = SQLHelper::getClientPhone(c.loadedPartyId);
    }
    if (!c.selectedPartyPath.isEmpty()) {
        // Items are looked up under the entry's own path first, and under its link when that finds
        // nothing.
        ParentClass::selectedItems = SQLHelper::getSelectedItems(c.editRecordPath);
        if (ParentClass::selectedItems.isEmpty())
            ParentClass::selectedItems = SQLHelper::getSelectedItems(c.selectedPartyPath);
    }
    c.itemCount = 0;
    // Lines marked as removed stay in the list but do not count, as in the editor itself.
    for (const ItemModel &line : std::as_const(ParentClass::selectedItems))
        c.itemCount += line.isRemoved ? 0 : 1;
}

// Red is cash out and fills "gave", green is cash in and fills "got", with "0" on the other side.
// Both are empty when there is no party, since no ledger entry is written then.
void tst_CashSave::newEntryRows_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("party");
    QTest::addColumn<bool>("items");
    QTest::addColumn<double>("cashIn");
    QTest::addColumn<double>("cashOut");
    QTest::addColumn<QString>("storedDetails");
    QTest::addColumn<QString>("gave"); // the ledger entry's amount and subamount
    QTest::addColumn<QString>("got");

    QTest::newRow("cash in, no party") << "green" << "500" << "" << "" << "" << false << 500.0
                                       << 0.0 << "" << "" << "";
    QTest::newRow("cash out to a supplier") << "red" << "300" << "" << "" << "supplier" << false
                                            << 0.0 << 300.0 << "" << "300" << "0";
    QTest::newRow("cash in from a bank") << "green" << "250" << "" << "" << "bank" << false
                                         << 250.0 << 0.0 << "" << "0" << "250";
    QTest::newRow("typed party") << "green" << "100" << "" << "" << "typed" << false << 100.0
                                 << 0.0 << "" << "0" << "100";
    QTest::newRow("cash in, items, customer") << "green" << "500" << "" << "" << "customer" << true
                                              << 500.0 << 0.0 << "" << "0" << "500";
    QTest::newRow("cash out, items, no party") << "red" << "300" << "" << "" << "" << true << 0.0
                                               << 300.0 << "" << "" << "";
    // Details and bill number are trimmed and joined: " rice " and " 12 " become "rice_bill_12". A
    // bill without details keeps the leading underscore, and details without a bill stay as they
    // are.
    QTest::newRow("details and bill") << "red" << "40" << " rice " << " 12 " << "customer" << false
                                      << 0.0 << 40.0 << "rice_bill_12" << "40" << "0";
    QTest::newRow("bill alone") << "red" << "40" << "" << "12" << "" << false << 0.0 << 40.0
                                << "_bill_12" << "" << "";
    QTest::newRow("details alone") << "red" << "40" << "rice" << "" << "" << false << 0.0 << 40.0
                                   << "rice" << "" << "";
    // The cash row keeps the full 12.345, while the ledger stores its amount as text rounded to
    // two decimals, "12.35".
    QTest::newRow("ledger text rounded") << "red" << "12.345" << "" << "" << "supplier" << false
                                         << 0.0 << 12.345 << "" << "12.35" << "0";
    QTest::newRow("ledger text without trailing zero") << "green" << "12.50" << "" << "" << "customer"
                                                       << false << 12.5 << 0.0 << "" << "0" << "12.5";
    QTest::newRow("grouped result") << "green" << "1,250.50" << "" << "" << "customer" << false
                                    << 1250.5 << 0.0 << "" << "0" << "1250.5";
    QTest::newRow("expression worked out") << "green" << "100+50" << "" << "" << "customer" << false
                                           << 150.0 << 0.0 << "" << "0" << "150";
}

// Checks every table a new entry writes to and how the rows point at each other. The cash row
// links to the ledger entry, and the ledger entries and stock moves link back to the cash row.
void tst_CashSave::newEntryRows()
{
    QFETCH(QString, colour);
    QFETCH(QString, result);
    QFETCH(QString, details);
    QFETCH(QString, bill);
    QFETCH(QString, party);
    QFETCH(bool, items);
    QFETCH(double, cashIn);
    QFETCH(double, cashOut);
    QFETCH(QString, storedDetails);
    QFETCH(QString, gave);
    QFETCH(QString, got);

    const qsizetype partiesBefore = rows(QStringLiteral("SELECT id FROM Clients")).size();
    openNew(colour, result);
    m_svc->detailsController = details;
    m_svc->billNoController = bill;
    pickParty(party);
    if (items)
        pickItems({2, 3});
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QList<QVariantMap> cash = rows(QStringLiteral("SELECT * FROM CashRegister"));
    QCOMPARE(cash.size(), 1);
    const QVariantMap c = cash.first();
    // The offline id is generated by the save, so the test reads it from the row and derives the
    // expected paths of the other rows from it.
    const QString oid = col(c, "offlineId");
    QVERIFY(!oid.isEmpty());
    const QString path = kBizPath + QStringLiteral("/CashRegister/") + oid;
    // The save's own stamp is also taken from the row. The ledger entries, the stock moves and a
    // typed party have to carry the same one, which shows that it is taken once per save.
    const QString stamp = col(c, "created_at");
    QVERIFY2(kStorageTime.match(stamp).hasMatch(), qPrintable(stamp));
    QCOMPARE(col(c, "updated_at"), stamp);
    QCOMPARE(col(c, "fb_id"), path);
    QCOMPARE(col(c, "businessId"), QStringLiteral("1"));
    QCOMPARE(col(c, "entryDate"), kMoment);
    QCOMPARE(num(c, "cashIN"), cashIn);
    QCOMPARE(num(c, "cashOUT"), cashOut);
    QCOMPARE(col(c, "details"), storedDetails);
    QCOMPARE(col(c, "serverTime"), QString());
    QCOMPARE(col(c, "isSynced"), QStringLiteral("0"));
    QCOMPARE(col(c, "isEdited"), QStringLiteral("0"));
    QCOMPARE(col(c, "isDeleted"), QStringLiteral("0"));

    // The party: a picked one, or the typed one stored under the entry's offline id.
    Party p = m_parties.value(party);
    const QList<QVariantMap> parties = rows(QStringLiteral("SELECT * FROM Clients ORDER BY id"));
    if (party == QLatin1String("typed")) {
        QCOMPARE(parties.size(), partiesBefore + 1);
        const QVariantMap typed = parties.last();
        QCOMPARE(col(typed, "offlineId"), oid);
        QCOMPARE(col(typed, "name"), QStringLiteral("Zara"));
        QCOMPARE(col(typed, "phone"), QStringLiteral("923009999999"));
        QCOMPARE(col(typed, "type"), QStringLiteral("0"));
        QCOMPARE(col(typed, "business_id"), QStringLiteral("1"));
        QCOMPARE(col(typed, "fb_id"), kBizPath + QStringLiteral("/Clients/") + oid);
        QCOMPARE(col(typed, "paydate"), QString());
        QCOMPARE(col(typed, "created_at"), stamp);
        // From here on the typed party is treated like a picked one, with the id and path it was
        // just given.
        p = {col(typed, "id"), col(typed, "fb_id"), QString(), QString()};
    } else {
        QCOMPARE(parties.size(), partiesBefore);
    }

    // With a party the link names the ledger entry, with items alone the entry links to itself,
    // and with neither it stays empty.
    const QString expectedLink = !p.id.isEmpty() ? p.path + QStringLiteral("/Transactions/") + oid
                                 : items          ? path
                                                  : QString();
    QCOMPARE(col(c, "local_path"), expectedLink);

    const QList<QVariantMap> entries = rows(QStringLiteral("SELECT * FROM Transactions ORDER BY id"));
    // No party means no ledger entry. With items there are two, one for the money and one for the
    // goods, and otherwise there is the money entry alone.
    QCOMPARE(entries.size(), p.id.isEmpty() ? 0 : items ? 2 : 1);
    // Collects the offline ids met so far, so that every further one can be checked to be
    // different.
    QStringList offlineIds{oid};
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariantMap &e = entries.at(i);
        // The goods entry mirrors the money entry. For 500 cash in with items, the money entry
        // holds "0" and "500" and the goods entry "500" and "0".
        const bool goods = i == 1;
        QCOMPARE(col(e, "customer_id"), p.id);
        QCOMPARE(col(e, "amount"), goods ? got : gave);
        QCOMPARE(col(e, "subamount"), goods ? gave : got);
        QCOMPARE(col(e, "notes"), storedDetails);
        QCOMPARE(col(e, "date"), kMoment);
        QCOMPARE(col(e, "sms"), QStringLiteral("0"));
        QCOMPARE(col(e, "local_path"), path);
        QCOMPARE(col(e, "created_at"), stamp);
        QCOMPARE(col(e, "updated_at"), stamp);
        QCOMPARE(col(e, "serverTime"), QString());
        if (goods) {
            QVERIFY(!offlineIds.contains(col(e, "offlineId")));
            offlineIds << col(e, "offlineId");
        } else {
            QCOMPARE(col(e, "offlineId"), oid);
        }
        QCOMPARE(col(e, "fb_id"), p.path + QStringLiteral("/Transactions/") + col(e, "offlineId"));
    }
    if (!p.id.isEmpty()) {
        const QVariantMap partyRow = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {p.id}).first();
        // With items the two entries cancel out and the balance is 0. Without them it is cash out
        // minus cash in, so 250 from a bank gives -250 and fills subamount with "Rs.250".
        const auto [amount, subamount] = cacheOf(items ? 0.0 : cashOut - cashIn);
        QCOMPARE(col(partyRow, "amount"), amount);
        QCOMPARE(col(partyRow, "subamount"), subamount);
    }

    const QList<QVariantMap> moves = rows(QStringLiteral("SELECT * FROM ItemsDetail ORDER BY id"));
    QCOMPARE(moves.size(), items ? 2 : 0);
    // Money coming in means goods going out, and the other way round.
    const bool out = colour == QLatin1String("green");
    const QList<double> qty{2, 3};
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const QVariantMap &m = moves.at(i);
        const ItemModel &item = m_items.at(i);
        QCOMPARE(col(m, "itemId"), item.id);
        QCOMPARE(num(m, "stockIN"), out ? 0.0 : qty.at(i));
        QCOMPARE(num(m, "stockOUT"), out ? qty.at(i) : 0.0);
        QCOMPARE(num(m, "unitPrice"), 100.0);
        // The value of the goods is the price times the quantity, 200 for 2 Rice. It goes into
        // amount when they leave and into subamount when they arrive.
        QCOMPARE(num(m, "amount"), out ? 100 * qty.at(i) : 0.0);
        QCOMPARE(num(m, "subamount"), out ? 0.0 : 100 * qty.at(i));
        QCOMPARE(col(m, "details"), storedDetails);
        QCOMPARE(col(m, "entryDate"), kMoment);
        // The move's path ends in the cash entry's offline id, while the move's own offline id is
        // a different one, as checked below.
        QCOMPARE(col(m, "fbId"), item.fbId + QStringLiteral("/Stock/") + oid);
        QCOMPARE(col(m, "source"), QStringLiteral("CashRegister"));
        QCOMPARE(col(m, "local_path"), path);
        QCOMPARE(col(m, "created_at"), stamp);
        QCOMPARE(col(m, "updated_at"), stamp);
        QCOMPARE(col(m, "serverTime"), QString());
        QVERIFY(!col(m, "offlineId").isEmpty());
        QVERIFY(!offlineIds.contains(col(m, "offlineId")));
        offlineIds << col(m, "offlineId");
        // The item's quantity on hand follows its moves.
        const QVariantMap itemRow = rows(QStringLiteral("SELECT qty FROM Items WHERE id = ?"), {item.id}).first();
        // The items start with nothing on hand, so after one entry the quantity equals its move,
        // and it may be negative: 2 Rice going out leave -2.
        QCOMPARE(num(itemRow, "qty"), out ? -qty.at(i) : qty.at(i));
    }
    QVERIFY(m_svc->showSavedMark);
}

// The amount field may hold an expression, which the save works out first. A result of 0 or less
// and an expression that cannot be worked out are refused with different messages.
void tst_CashSave::amountAtSave_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("stored"); // cashIN of the stored row; -1 for none

    const QString refused = QStringLiteral("Amount must be greater than 0");
    const QString invalid = QStringLiteral("Invalid Amount");
    // The amount is valid here, so the message shows the missing right to be the reason.
    QTest::newRow("read-only device") << "r" << "500" << "Access Denied" << -1.0;
    QTest::newRow("zero") << "rw" << "0" << refused << -1.0;
    QTest::newRow("zero with decimals") << "rw" << "0.00" << refused << -1.0;
    QTest::newRow("empty") << "rw" << "" << refused << -1.0;
    // The refusal follows from the result: 5-10 is -5, although both numbers in it are positive.
    QTest::newRow("negative expression") << "rw" << "5-10" << refused << -1.0;
    QTest::newRow("negative number") << "rw" << "-5" << refused << -1.0;
    QTest::newRow("sum, not its digits") << "rw" << "100+50" << "" << 150.0;
    QTest::newRow("precedence") << "rw" << "2+3*4" << "" << 14.0;
    QTest::newRow("parentheses") << "rw" << "2*(3+4)" << "" << 14.0;
    QTest::newRow("trailing operator dropped") << "rw" << "12+" << "" << 12.0;
    // 10/3 is cut to two decimals before it is stored, so cashIN holds 3.33 and not the longer
    // fraction.
    QTest::newRow("two decimals as Enter writes") << "rw" << "10/3" << "" << 3.33;
    QTest::newRow("division by zero") << "rw" << "1/0" << invalid << -1.0;
    QTest::newRow("letters in an expression") << "rw" << "5+x" << invalid << -1.0;
    // The sum is 100000000, which is over the bound although the first number alone has just eight
    // digits.
    QTest::newRow("sum past the bound") << "rw" << "99999999+1" << invalid << -1.0;
    QTest::newRow("delete right saves too") << "rwd" << "7" << "" << 7.0;
    // The second character is a Persian zero. It is read as a digit, so the amount is 50.
    QTest::newRow("persian zero typed") << "rw" << QStringLiteral("5۰") << "" << 50.0;
}

void tst_CashSave::amountAtSave()
{
    QFETCH(QString, access);
    QFETCH(QString, result);
    QFETCH(QString, message);
    QFETCH(double, stored);

    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    openNew(QStringLiteral("green"), result);
    save();
    QCOMPARE(m_presenter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    const QList<QVariantMap> cash = rows(QStringLiteral("SELECT * FROM CashRegister"));
    // The -1 in the data table stands for no row at all, so a refusal is checked by the empty
    // table and not by an amount.
    QCOMPARE(cash.size(), stored < 0 ? 0 : 1);
    if (stored >= 0) {
        QCOMPARE(num(cash.first(), "cashIN"), stored);
        return;
    }
    QVERIFY(!m_svc->saving);
    // Without the right to write, the second attempt below would be refused as well.
    if (access == QLatin1String("r"))
        return;
    // A refusal leaves Save usable at once.
    m_svc->resultController = QStringLiteral("7");
    save();
    QCOMPARE(rows(QStringLiteral("SELECT * FROM CashRegister")).size(), 1);
}

// The save gives up silently when the session has no login phone. The phone is still in the
// preferences, so this shows that the save looks at the session.
void tst_CashSave::noLoginPhoneStoresNothing()
{
    Session::phone.clear();
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    pickParty(QStringLiteral("customer"));
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    QCOMPARE(snapshot().filter(QStringLiteral("CashRegister:")).size(), 0);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM Transactions")).size(), 0);
    QVERIFY(!m_svc->saving);
    QVERIFY(!m_svc->showSavedMark);
}

// The first save has already finished when the second starts. It is the saving flag, still on
// until the editor reopens, that stops the second one from storing the entry twice.
void tst_CashSave::secondClickWhileSavingStoresOne()
{
    openNew(QStringLiteral("red"), QStringLiteral("20"));
    save();
    save();
    QCOMPARE(rows(QStringLiteral("SELECT * FROM CashRegister")).size(), 1);
    // The reopening a second later frees Save for the next entry.
    AppTimer::advance(1000);
    QVERIFY(!m_svc->saving);
    // The reopening has emptied the amount, so a further save would need a new one to be entered.
    QVERIFY(m_svc->resultController.isEmpty());
    openNew(QStringLiteral("red"), QStringLiteral("30"));
    save();
    QCOMPARE(rows(QStringLiteral("SELECT * FROM CashRegister")).size(), 2);
}

// A typed party that cannot be stored does not stop the save. The entry, its items and the money
// are kept, just without a party and therefore without ledger entries.
void tst_CashSave::typedPartyRefusedStoresEntryWithoutParty()
{
    // Uploads are started for a migrated account, so the flag is needed for the step checked at
    // the end.
    Session::isMigrated = true;
    // The trigger makes any insert of a party fail. It needs no cleaning up, as init() starts the
    // next test with a renewed environment.
    QVERIFY(SqlExec::run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Clients "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const qsizetype parties = rows(QStringLiteral("SELECT id FROM Clients")).size();
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    pickParty(QStringLiteral("typed"));
    pickItems({1});
    save();

    QCOMPARE(m_presenter.messages, QStringList());
    const QVariantMap c = rows(QStringLiteral("SELECT * FROM CashRegister")).value(0);
    QCOMPARE(num(c, "cashIN"), 500.0);
    // Without party the items link the entry to itself.
    QCOMPARE(col(c, "local_path"), col(c, "fb_id"));
    QCOMPARE(rows(QStringLiteral("SELECT id FROM Clients")).size(), parties);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM Transactions")).size(), 0);
    QCOMPARE(movesLinkedTo(col(c, "fb_id")).size(), 1);
    // The confirmation of an entry without party.
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("sendCashRegisterToFirebase")});
}

void tst_CashSave::editSameParty_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QList<double>>("itemsBefore");
    QTest::addColumn<QString>("change"); // "", "pick again", "add items", "untick oil", "untick all"
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("gave"); // the money entry after the edit
    QTest::addColumn<QString>("got");
    QTest::addColumn<int>("liveMoves");
    QTest::addColumn<double>("balance");

    // The balance follows from the entries after the edit. A supplier given 350 without goods has
    // 350, and a customer who pays 600 for goods has 0, because the goods entry offsets the money.
    QTest::newRow("amount of a supplier's cash out")
        << "red" << "supplier" << QList<double>{} << "" << "350" << "350" << "0" << 0 << 350.0;
    QTest::newRow("same party picked again")
        << "red" << "supplier" << QList<double>{} << "pick again" << "350" << "350" << "0" << 0
        << 350.0;
    QTest::newRow("items added later") << "green" << "customer" << QList<double>{} << "add items"
                                       << "500" << "0" << "500" << 2 << 0.0;
    QTest::newRow("items kept") << "green" << "customer" << QList<double>{2, 3} << "" << "600"
                                << "0" << "600" << 2 << 0.0;
    QTest::newRow("one of two items unticked") << "green" << "customer" << QList<double>{2, 3}
                                               << "untick oil" << "200" << "0" << "200" << 1 << 0.0;
    // With every item gone the goods entry goes too, and the 200 received are no longer offset: 0
    // minus 200 gives -200.
    QTest::newRow("every item unticked") << "green" << "customer" << QList<double>{2, 3}
                                         << "untick all" << "200" << "0" << "200" << 0 << -200.0;
}

// While the party stays the same, the edit rewrites the rows that exist. The cash row and the
// money entry keep their paths and offline ids, and the goods entry comes and goes with the items.
void tst_CashSave::editSameParty()
{
    QFETCH(QString, colour);
    QFETCH(QString, party);
    QFETCH(QList<double>, itemsBefore);
    QFETCH(QString, change);
    QFETCH(QString, amount);
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(int, liveMoves);
    QFETCH(double, balance);

    const QString id = addEntry(colour, QStringLiteral("500"), party, itemsBefore);
    const QVariantMap before = cashRow(id);
    const QString path = col(before, "fb_id");
    const QString moneyPath = col(before, "local_path");
    openEdit(id, amount);
    QCOMPARE(m_svc->itemCount, int(itemsBefore.size()));

    if (change == QLatin1String("pick again")) {
        pickParty(party);
    } else if (change == QLatin1String("add items")) {
        pickItems({2, 3});
    } else if (change.startsWith(QLatin1String("untick"))) {
        // An unticked line is marked and stays in the list, because the save needs it to know
        // which stored move to delete.
        for (ItemModel &line : ParentClass::selectedItems) {
            if (change == QLatin1String("untick all") || line.name == QLatin1String("Oil"))
                line.isRemoved = true;
        }
        // itemCount counts the lines still ticked, which here equals the number of moves expected
        // to remain.
        m_svc->itemCount = liveMoves;
    }
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QVariantMap after = cashRow(id);
    QCOMPARE(col(after, "fb_id"), path);
    QCOMPARE(col(after, "offlineId"), col(before, "offlineId"));
    QCOMPARE(col(after, "local_path"), moneyPath);
    QCOMPARE(num(after, colour == QLatin1String("green") ? "cashIN" : "cashOUT"), amount.toDouble());
    QCOMPARE(col(after, "isEdited"), QStringLiteral("1"));
    QCOMPARE(col(after, "isSynced"), QStringLiteral("0"));
    // The stamps have a fixed width, so comparing them as text compares the times. They may be
    // equal, because both saves can fall within one second.
    QVERIFY(col(after, "updated_at") >= col(before, "updated_at"));
    QCOMPARE(rows(QStringLiteral("SELECT id FROM CashRegister")).size(), 1);

    const Party p = m_parties.value(party);
    const QList<QVariantMap> live = liveEntriesOf(p.id);
    // Any remaining item brings one goods entry beside the money entry, however many items there
    // are.
    QCOMPARE(live.size(), liveMoves > 0 ? 2 : 1);
    QCOMPARE(col(live.first(), "fb_id"), moneyPath);
    QCOMPARE(col(live.first(), "amount"), gave);
    QCOMPARE(col(live.first(), "subamount"), got);
    QCOMPARE(col(live.first(), "isEdited"), QStringLiteral("1"));
    if (liveMoves > 0) {
        // The goods entry follows the items, the other way round.
        const QVariantMap goods = live.last();
        QCOMPARE(col(goods, "amount"), got);
        QCOMPARE(col(goods, "subamount"), gave);
        QCOMPARE(col(goods, "local_path"), path);
        QVERIFY(col(goods, "fb_id").startsWith(p.path + QStringLiteral("/Transactions/")));
    }
    const QVariantMap partyRow = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {p.id}).first();
    const auto [cacheAmount, cacheSubamount] = cacheOf(balance);
    QCOMPARE(col(partyRow, "amount"), cacheAmount);
    QCOMPARE(col(partyRow, "subamount"), cacheSubamount);

    const QList<QVariantMap> moves = movesLinkedTo(path);
    int liveCount = 0;
    double onHand = 0;
    for (const QVariantMap &m : moves) {
        if (num(m, "isDeleted") != 0)
            continue;
        ++liveCount;
        // Cash In keeps the goods going out.
        QCOMPARE(num(m, "stockIN"), 0.0);
        // Items added during the edit also get the offline id of the cash row in their path, just
        // like those stored with it.
        QVERIFY(col(m, "fbId").endsWith(QStringLiteral("/Stock/") + col(before, "offlineId")));
        onHand += num(m, "stockOUT");
    }
    QCOMPARE(liveCount, liveMoves);
    if (!itemsBefore.isEmpty() || liveMoves > 0) {
        // The goods have gone out, so the quantities on hand are negative. Turned round, their
        // total has to equal the live moves: 2 Rice and 3 Oil leave -5, which gives 5.
        const double qty = -(SqlExec::maps(QStringLiteral("SELECT TOTAL(qty) AS q FROM Items")).first().value(QStringLiteral("q")).toDouble());
        QCOMPARE(qty, onHand);
    }
}

void tst_CashSave::editPartyChanged_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QList<double>>("itemsBefore");
    QTest::addColumn<bool>("untickOil");
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");

    QTest::newRow("cash out, no items") << "red" << QList<double>{} << false << "300" << "0";
    QTest::newRow("cash in, items ticked") << "green" << QList<double>{2, 3} << false << "0" << "300";
    QTest::newRow("cash in, one item unticked") << "green" << QList<double>{2, 3} << true << "0"
                                                << "300";
}

// Another picked party does not move the entry. The old cash row and its ledger entries are marked
// for deletion, and the entry is stored again with a new offline id under the new party.
void tst_CashSave::editPartyChanged()
{
    QFETCH(QString, colour);
    QFETCH(QList<double>, itemsBefore);
    QFETCH(bool, untickOil);
    QFETCH(QString, gave);
    QFETCH(QString, got);

    const Party x = m_parties.value(QStringLiteral("customer"));
    const Party y = m_parties.value(QStringLiteral("other customer"));
    const QString oldId = addEntry(colour, QStringLiteral("500"), QStringLiteral("customer"), itemsBefore);
    const QVariantMap old = cashRow(oldId);
    const QString oldPath = col(old, "fb_id");
    // Spoils the caches again after the preparing save, so that correct values at the end prove a
    // recompute for both parties.
    QVERIFY(SqlExec::run(QStringLiteral("UPDATE Clients SET amount = 'stale', subamount = 'stale'")));

    openEdit(oldId, QStringLiteral("300"));
    pickParty(QStringLiteral("other customer"));
    if (untickOil) {
        // Oil is the second line. The count is lowered with it, as the editor would do.
        ParentClass::selectedItems[1].isRemoved = true;
        m_svc->itemCount = 1;
    }
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    // The old row and the old party's entries are marked for permanent deletion.
    const QVariantMap gone = cashRow(oldId);
    QCOMPARE(col(gone, "storage_path"), QStringLiteral("pDel"));
    QCOMPARE(col(gone, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(col(gone, "isSynced"), QStringLiteral("0"));
    QCOMPARE(liveEntriesOf(x.id).size(), 0);
    for (const QVariantMap &e : entriesLinkedTo(oldPath))
        QCOMPARE(col(e, "storage_path"), QStringLiteral("pDel"));

    // Any other row than the old one has to come from this save, and there must be exactly one.
    const QList<QVariantMap> fresh = rows(QStringLiteral("SELECT * FROM CashRegister WHERE id <> ?"), {oldId});
    QCOMPARE(fresh.size(), 1);
    const QVariantMap c = fresh.first();
    const QString oid = col(c, "offlineId");
    QVERIFY(oid != col(old, "offlineId"));
    const QString path = kBizPath + QStringLiteral("/CashRegister/") + oid;
    QCOMPARE(col(c, "fb_id"), path);
    QCOMPARE(col(c, "local_path"), y.path + QStringLiteral("/Transactions/") + oid);
    QCOMPARE(num(c, colour == QLatin1String("green") ? "cashIN" : "cashOUT"), 300.0);

    const QList<QVariantMap> live = liveEntriesOf(y.id);
    // The items still ticked: 0, 2 or 1 in the three data rows.
    const int lines = int(itemsBefore.size()) - (untickOil ? 1 : 0);
    QCOMPARE(live.size(), lines > 0 ? 2 : 1);
    QCOMPARE(col(live.first(), "fb_id"), col(c, "local_path"));
    QCOMPARE(col(live.first(), "offlineId"), oid);
    QCOMPARE(col(live.first(), "local_path"), path);
    QCOMPARE(col(live.first(), "amount"), gave);
    QCOMPARE(col(live.first(), "subamount"), got);
    if (lines > 0) {
        QCOMPARE(col(live.last(), "amount"), got);
        QCOMPARE(col(live.last(), "subamount"), gave);
    }

    // The kept moves now hang on the new row, still going out for Cash In.
    const QList<QVariantMap> moves = movesLinkedTo(path);
    // Only the ticked items are found under the new row's path. The unticked Oil does not come
    // along, and the check below finds its move marked deleted.
    QCOMPARE(moves.size(), lines);
    for (const QVariantMap &m : moves) {
        QCOMPARE(num(m, "stockIN"), 0.0);
        QVERIFY(num(m, "stockOUT") > 0);
    }
    if (untickOil) {
        const QVariantMap oil = rows(QStringLiteral("SELECT * FROM ItemsDetail WHERE itemId = ?"),
                                     {m_items.at(1).id}).first();
        QCOMPARE(col(oil, "isDeleted"), QStringLiteral("1"));
    }
    // Both parties' caches are recomputed: the old one has nothing left.
    const QVariantMap oldParty = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {x.id}).first();
    QCOMPARE(col(oldParty, "amount"), QString());
    QCOMPARE(col(oldParty, "subamount"), QString());
    const QVariantMap newParty = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {y.id}).first();
    // Items bring the new party's balance to 0. The row without items is cash out, so 300 remain
    // in the party's amount.
    const auto [amount, subamount] = cacheOf(lines > 0 ? 0.0 : 300.0);
    QCOMPARE(col(newParty, "amount"), amount);
    QCOMPARE(col(newParty, "subamount"), subamount);
}

void tst_CashSave::editFirstParty_data()
{
    QTest::addColumn<QList<double>>("itemsBefore");
    QTest::addColumn<bool>("addItem");

    QTest::newRow("no items") << QList<double>{} << false;
    QTest::newRow("items ticked") << QList<double>{2} << false;
    QTest::newRow("item added") << QList<double>{} << true;
}

// Giving a party to an entry that had none keeps the cash row, unlike a change from one party to
// another. It gains a ledger entry, and a goods entry as well if there are items.
void tst_CashSave::editFirstParty()
{
    QFETCH(QList<double>, itemsBefore);
    QFETCH(bool, addItem);

    const Party y = m_parties.value(QStringLiteral("customer"));
    const QString id = addEntry(QStringLiteral("green"), QStringLiteral("500"), QString(), itemsBefore);
    const QVariantMap before = cashRow(id);
    const QString path = col(before, "fb_id");
    openEdit(id, QStringLiteral("400"));
    QCOMPARE(m_svc->loadedPartyId, QStringLiteral("null"));
    pickParty(QStringLiteral("customer"));
    if (addItem)
        pickItems({4});
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QVariantMap after = cashRow(id);
    QCOMPARE(col(after, "fb_id"), path);
    QCOMPARE(num(after, "cashIN"), 400.0);
    const QString link = col(after, "local_path");
    QVERIFY(link.startsWith(y.path + QStringLiteral("/Transactions/")));
    // The last segment of the link is the offline id of the new ledger entry.
    const QString newOid = link.section(u'/', -1);
    // For a new entry the cash row and the money entry share one offline id. Here the cash row
    // already had its own, so the ledger entry gets a fresh one.
    QVERIFY(newOid != col(before, "offlineId"));

    const QList<QVariantMap> live = liveEntriesOf(y.id);
    const bool items = !itemsBefore.isEmpty() || addItem;
    QCOMPARE(live.size(), items ? 2 : 1);
    QCOMPARE(col(live.first(), "fb_id"), link);
    QCOMPARE(col(live.first(), "offlineId"), newOid);
    QCOMPARE(col(live.first(), "local_path"), path);
    QCOMPARE(col(live.first(), "subamount"), QStringLiteral("400"));

    const QList<QVariantMap> moves = movesLinkedTo(path);
    QCOMPARE(moves.size(), items ? 1 : 0);
    // A move added in this edit takes the ledger entry's new id in its path. A move that was there
    // before keeps its row and is marked as edited.
    if (addItem)
        QCOMPARE(col(moves.first(), "fbId"), m_items.first().fbId + QStringLiteral("/Stock/") + newOid);
    else if (items)
        QCOMPARE(col(moves.first(), "isEdited"), QStringLiteral("1"));
}

void tst_CashSave::editInPlaceWithoutParty_data()
{
    QTest::addColumn<bool>("untickAll");

    QTest::newRow("items kept") << false;
    QTest::newRow("every item unticked") << true;
}

// An entry with items and no party links to itself, so the edit touches the cash row and the stock
// moves while the ledger stays empty.
void tst_CashSave::editInPlaceWithoutParty()
{
    QFETCH(bool, untickAll);

    const QString id = addEntry(QStringLiteral("red"), QStringLiteral("500"), QString(), {2, 3});
    const QVariantMap before = cashRow(id);
    const QString path = col(before, "fb_id");
    QCOMPARE(col(before, "local_path"), path);
    openEdit(id, QStringLiteral("450"));
    QCOMPARE(m_svc->itemCount, 2);
    if (untickAll) {
        for (ItemModel &line : ParentClass::selectedItems)
            line.isRemoved = true;
        m_svc->itemCount = 0;
    } else {
        // Raises Rice from 2 to 5 and leaves Oil at 3.
        ParentClass::selectedItems[0].pickedQty = 5;
    }
    save();

    const QVariantMap after = cashRow(id);
    QCOMPARE(num(after, "cashOUT"), 450.0);
    // The link to itself stands for the items, so it goes when the last item does.
    QCOMPARE(col(after, "local_path"), untickAll ? QString() : path);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM Transactions")).size(), 0);
    const QList<QVariantMap> moves = movesLinkedTo(path);
    // Unticked moves stay in the table and are marked deleted, so both rows are found either way.
    QCOMPARE(moves.size(), 2);
    for (const QVariantMap &m : moves)
        QCOMPARE(col(m, "isDeleted"), untickAll ? QStringLiteral("1") : QStringLiteral("0"));
    if (!untickAll) {
        // Cash out brings goods in: 5 Rice at 100 make 500, in subamount.
        QCOMPARE(num(moves.first(), "stockIN"), 5.0);
        QCOMPARE(num(moves.first(), "subamount"), 500.0);
    }
    const QVariantMap rice = rows(QStringLiteral("SELECT qty FROM Items WHERE id = ?"), {m_items.first().id}).first();
    // The quantity is worked out from the live moves. It is 5 and not 7, so the old 2 are not
    // added to, and with both moves deleted it falls back to 0.
    QCOMPARE(num(rice, "qty"), untickAll ? 0.0 : 5.0);
}

// A typed party replacing a picked one keeps the cash row, whereas choosing another stored party
// makes a new one. The old party's ledger entry is marked for deletion and the row's link moves to
// the new party.
void tst_CashSave::editTypedPartyReplacesParty()
{
    const Party x = m_parties.value(QStringLiteral("customer"));
    const QString id = addEntry(QStringLiteral("red"), QStringLiteral("300"), QStringLiteral("customer"));
    const QVariantMap before = cashRow(id);
    const QString path = col(before, "fb_id");
    const QString oldEntry = col(before, "local_path");
    QVERIFY(SqlExec::run(QStringLiteral("UPDATE Clients SET amount = 'stale', subamount = 'stale'")));
    openEdit(id, QStringLiteral("300"));
    pickParty(QStringLiteral("typed"));
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QVariantMap typed = rows(QStringLiteral("SELECT * FROM Clients WHERE name = 'Zara'")).value(0);
    QVERIFY(!typed.isEmpty());
    // One fresh id serves both the new party and its ledger entry, so the link ends in
    // "/Clients/", the id, "/Transactions/" and the same id again.
    const QString pid = col(typed, "offlineId");
    QCOMPARE(col(typed, "fb_id"), kBizPath + QStringLiteral("/Clients/") + pid);
    QVERIFY(pid != col(before, "offlineId"));

    // The old party's entries are gone; the cash row keeps its id and links to the new party.
    const QVariantMap oldRow = rows(QStringLiteral("SELECT * FROM Transactions WHERE fb_id = ?"), {oldEntry}).first();
    QCOMPARE(col(oldRow, "storage_path"), QStringLiteral("pDel"));
    QCOMPARE(col(oldRow, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(liveEntriesOf(x.id).size(), 0);
    const QVariantMap after = cashRow(id);
    QCOMPARE(col(after, "fb_id"), path);
    const QString link = col(typed, "fb_id") + QStringLiteral("/Transactions/") + pid;
    QCOMPARE(col(after, "local_path"), link);
    const QList<QVariantMap> live = liveEntriesOf(col(typed, "id"));
    QCOMPARE(live.size(), 1);
    QCOMPARE(col(live.first(), "fb_id"), link);
    QCOMPARE(col(live.first(), "offlineId"), pid);
    QCOMPARE(col(live.first(), "local_path"), path);
    QCOMPARE(col(live.first(), "amount"), QStringLiteral("300"));
    const QVariantMap oldParty = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {x.id}).first();
    // The old party has no live entry left, so the recompute empties the cache that was set to
    // "stale".
    QCOMPARE(col(oldParty, "amount"), QString());
    QCOMPARE(col(typed, "amount"), QStringLiteral("Rs.300"));
}

// Without the record path the save cannot tell which rows to rewrite. It says so, changes nothing
// and leaves the editor ready for another save.
void tst_CashSave::editWithoutRecordPath()
{
    const QString id = addEntry(QStringLiteral("red"), QStringLiteral("300"), QString());
    openEdit(id, QStringLiteral("350"));
    m_svc->editRecordPath.clear();
    const QStringList before = snapshot();
    save();
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not updated!")});
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_svc->saving);
}

// The cash row disappears between opening and saving. Marking the old entry fails with a message,
// and the save still goes on to store the entry for the new party.
void tst_CashSave::partyChangeOfVanishedRowStillStoresNewRow()
{
    const QString id = addEntry(QStringLiteral("red"), QStringLiteral("300"), QStringLiteral("customer"));
    openEdit(id, QStringLiteral("300"));
    pickParty(QStringLiteral("other customer"));
    // The entry is the only cash row at this point, so deleting all of them removes just that one.
    QVERIFY(SqlExec::run(QStringLiteral("DELETE FROM CashRegister")));
    save();
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not Update!")});
    // The old party's entry stays; the new party gets the entry.
    QCOMPARE(liveEntriesOf(m_parties.value(QStringLiteral("customer")).id).size(), 1);
    QCOMPARE(liveEntriesOf(m_parties.value(QStringLiteral("other customer")).id).size(), 1);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM CashRegister")).size(), 1);
}

void tst_CashSave::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("kind"); // "new", "edit", "party change"
    QTest::addColumn<bool>("stored");

    for (const char *kind : {"new", "edit", "party change"}) {
        QTest::addRow("r, %s", kind) << "r" << kind << false;
        // A party change deletes the old entry, so "rw" is enough for a new entry and for an edit
        // in place, but not for this kind.
        QTest::addRow("rw, %s", kind) << "rw" << kind << (qstrcmp(kind, "party change") != 0);
        QTest::addRow("rwd, %s", kind) << "rwd" << kind << true;
    }
}

void tst_CashSave::rights()
{
    QFETCH(QString, access);
    QFETCH(QString, kind);
    QFETCH(bool, stored);

    if (kind == QLatin1String("new")) {
        openNew(QStringLiteral("red"), QStringLiteral("70"));
        pickParty(QStringLiteral("customer"));
    } else {
        const QString id = addEntry(QStringLiteral("red"), QStringLiteral("300"), QStringLiteral("customer"));
        openEdit(id, QStringLiteral("350"));
        if (kind == QLatin1String("party change"))
            pickParty(QStringLiteral("other customer"));
    }
    // The right is lowered after the preparation, because addEntry() itself has to be able to
    // save.
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    const QStringList before = snapshot();
    save();
    QCOMPARE(m_presenter.messages, stored ? QStringList() : QStringList{QStringLiteral("Access Denied")});
    // One comparison covers both outcomes: a refused save must leave the tables equal, and an
    // allowed one must change them.
    QCOMPARE(snapshot() == before, !stored);
    if (!stored)
        QVERIFY(!m_svc->showSavedMark);
}

// Each trigger breaks the save at a different write, so that the writes made before it have to be
// taken back. The message depends on which part failed.
void tst_CashSave::failedWriteRollsBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("trigger"); // empty: the database is locked
    QTest::addColumn<QString>("message");

    QTest::newRow("stock line refused") << "new" << "BEFORE INSERT ON ItemsDetail" << "Entry not saved!";
    QTest::newRow("ledger entry refused") << "new" << "BEFORE INSERT ON Transactions" << "Entry not saved!";
    // The condition lets the first ledger insert pass while the table is empty and refuses the
    // second, so the money entry is already written when the goods entry fails.
    QTest::newRow("goods entry refused after the money entry")
        << "new" << "BEFORE INSERT ON Transactions WHEN (SELECT COUNT(*) FROM Transactions) > 0"
        << "Entry not saved!";
    QTest::newRow("ledger rewrite refused after the cash row")
        << "edit" << "BEFORE UPDATE ON Transactions" << "Entry not updated!";
    QTest::newRow("locked database on an edit") << "edit" << "" << "Entry not updated!";
    // The same edit ends in different messages: "not saved" when the new cash row is refused, and
    // "not updated" when the new party's ledger entry is.
    QTest::newRow("new row of a party change refused")
        << "party change" << "BEFORE INSERT ON CashRegister" << "Entry not saved!";
    QTest::newRow("entry of the new party refused")
        << "party change" << "BEFORE INSERT ON Transactions" << "Entry not updated!";
}

void tst_CashSave::failedWriteRollsBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, trigger);
    QFETCH(QString, message);

    const auto prepare = [&] {
        if (kind == QLatin1String("new")) {
            openNew(QStringLiteral("green"), QStringLiteral("500"));
            pickParty(QStringLiteral("customer"));
            pickItems({2, 3});
            return;
        }
        const QString id = addEntry(QStringLiteral("green"), QStringLiteral("500"),
                                    QStringLiteral("customer"), {2, 3});
        openEdit(id, QStringLiteral("350"));
        if (kind == QLatin1String("party change"))
            pickParty(QStringLiteral("other customer"));
    };
    // The preparation and the snapshot come before the trigger. Otherwise the trigger could refuse
    // the preparing save, and the snapshot would not show the state to return to.
    prepare();
    const QStringList before = snapshot();
    if (trigger.isEmpty()) {
        // The lock ends with this block, so the second save below finds the database free.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        save();
    } else {
        QVERIFY(SqlExec::run(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(trigger)));
        save();
        QVERIFY(SqlExec::run(QStringLiteral("DROP TRIGGER refuse")));
    }
    QCOMPARE(m_presenter.messages, QStringList{message});
    QCOMPARE(snapshot(), before);
    // After a failure the flag is off at once, with no timer to wait for, which is what allows the
    // retry below.
    QVERIFY(!m_svc->saving);
    QVERIFY(!m_svc->showSavedMark);
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    // Once the cause is gone the same editor saves.
    m_presenter.messages.clear();
    // Nothing is filled in again here: the party, the items and the amount have to have survived
    // the failed attempt.
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    QVERIFY(snapshot() != before);
    QVERIFY(m_svc->showSavedMark);
}

// Checks which photos the editor's list holds after a save, for an edit in place and for a party
// change. The list is what matters here, not the rows in the photo table.
void tst_CashSave::photosHandedToTheStore()
{
    QTemporaryDir dir;
    const QString onDisk = dir.filePath(QStringLiteral("1700000000000.jpg"));
    // A small real JPEG on disk, as a party change copies photos from their files.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(onDisk, "JPG"));
    const auto photo = [](const QVariant &id, const QString &localPath, const QString &file) {
        ImageModel p;
        p.id = id;
        p.localPath = localPath;
        p.file = file;
        return p;
    };
    // Four cases in one list: a stored photo with its file, a stored photo that is only on the
    // service, a removed photo, and a new one without a row id.
    const QList<ImageModel> photos{photo(7, QStringLiteral("1700000000000"), onDisk),
                                   photo(8, QString(), QString()),
                                   photo(9, QStringLiteral("deleted"), QString()),
                                   photo(QVariant(), QString(), onDisk)};

    // An edit in place hands the list as it is: the store writes the new one and the removal.
    QString id = addEntry(QStringLiteral("red"), QStringLiteral("300"), QStringLiteral("customer"));
    openEdit(id, QStringLiteral("310"));
    m_svc->editorImages = photos;
    save();
    QCOMPARE(m_svc->editorImages.size(), 4);
    QCOMPARE(m_svc->editorImages.at(0).id, QVariant(7));
    // Lets the timed reopening of the editor happen now, so that it cannot clear the fields of the
    // edit that follows.
    AppTimer::advance(1000);

    // A party change stores the entry again: every photo it can copy counts as new, a
    // photo only on the service stays behind, the removal is still written.
    openEdit(id, QStringLiteral("320"));
    pickParty(QStringLiteral("other customer"));
    m_svc->editorImages = photos;
    save();
    // The ids here are made up, so the store's removal of row 9 has nothing to remove;
    // the entry itself is saved.
    QVERIFY(m_presenter.messages.filter(QStringLiteral("Entry not")).isEmpty());
    const QList<ImageModel> handed = m_svc->editorImages;
    // Three of four remain: photo 8 has no file to copy and drops out.
    QCOMPARE(handed.size(), 3);
    // The photo lost its row id 7 but kept its file, so it will be stored as a new photo of the
    // new entry.
    QVERIFY(handed.at(0).id.isNull());
    QCOMPARE(handed.at(0).file, onDisk);
    // The removal keeps its id, because it is about the row stored with the old entry.
    QCOMPARE(handed.at(1).id, QVariant(9));
    QCOMPARE(handed.at(1).localPath, QStringLiteral("deleted"));
    QVERIFY(handed.at(2).id.isNull());
}

// After a save three steps are due, at 300, 800 and 1000 ms. The test stops one millisecond before
// each of them and then at it, so both the order and the exact delays are fixed.
void tst_CashSave::afterSaveStepsAreTimed()
{
    m_svc->startDate = QStringLiteral("2024-03-01");
    m_svc->endDate = QStringLiteral("2024-03-31");
    // A text that no real label would have, so the test can see when the day book replaces it.
    m_svc->startLabel = QStringLiteral("before");
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    QSignalSpy changed(m_svc.get(), &CashReportService::changed);
    save();
    QVERIFY(m_svc->showSavedMark);
    // The save is complete, yet the flag stays on until the last step, which blocks a second click
    // in the meantime.
    QVERIFY(m_svc->saving);
    QVERIFY(changed.count() > 0);
    QVERIFY(!AppSharedPref::getInfo(QStringLiteral("device_activity_date")).isEmpty());
    QCOMPARE(AppTimer::pending(), 3);

    AppTimer::advance(299);
    QCOMPARE(AppTimer::pending(), 3);
    AppTimer::advance(1); // the one-day pane
    QCOMPARE(AppTimer::pending(), 2);
    // 300 + 499 is 799 ms, one before the second step, so the label is still the old one.
    AppTimer::advance(499);
    QCOMPARE(m_svc->startLabel, QStringLiteral("before"));
    AppTimer::advance(1); // the day book, labelled for its period
    QCOMPARE(AppTimer::pending(), 1);
    QCOMPARE(m_svc->startLabel, QStringLiteral("01 Mar 24"));
    // 800 + 199 is 999 ms, and the saved mark stays visible up to the last millisecond.
    AppTimer::advance(199);
    QVERIFY(m_svc->showSavedMark);
    AppTimer::advance(1); // the editor reopens
    QCOMPARE(AppTimer::pending(), 0);
    QVERIFY(!m_svc->showSavedMark);
    QVERIFY(!m_svc->saving);
}

// A save starts uploads for a migrated account only. An entry without a party is sent on its own,
// and one with a party starts the wider business step instead.
void tst_CashSave::uploadsStarted_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("no party") << "" << false << QStringList();
    QTest::newRow("no party, migrated") << "" << true
                                        << QStringList{QStringLiteral("sendCashRegisterToFirebase")};
    QTest::newRow("party") << "customer" << false << QStringList();
    QTest::newRow("party, migrated") << "customer" << true << QStringList{QStringLiteral("businessAPI")};
}

void tst_CashSave::uploadsStarted()
{
    QFETCH(QString, party);
    QFETCH(bool, migrated);
    QFETCH(QStringList, steps);

    Session::isMigrated = migrated;
    openNew(QStringLiteral("red"), QStringLiteral("80"));
    pickParty(party);
    save();
    QCOMPARE(FirebaseData::startedSteps, steps);
    QVERIFY(m_svc->showSavedMark);
}

// Another program holding the file while the user saves: a reader takes
// nothing from the save; a writer makes it wait between turns, then it says
// so and keeps the form; once the lock goes the next save lands once.
void tst_CashSave::anotherProgramHoldsTheFile()
{
    QFETCH(bool, process);
    QFETCH(bool, write);
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    m_svc->detailsController = QStringLiteral("Rent");
    // The data rows choose who holds the file, another process or a second connection, and whether
    // that holder reads or writes.
    HeldLock lock(process ? HeldLock::Holder::Process : HeldLock::Holder::Connection, write);
    QVERIFY(lock.isHeld());
    // Called directly and not through save(), because the number of turns is needed below.
    const int turns = EventTurns::finish(m_svc->Cash_InOut_btnSaveClick(nullptr));
    // A negative number means that the save did not finish. The upper bound keeps it from waiting
    // for the lock without end.
    QVERIFY2(turns >= 0 && turns <= EventTurns::saveBound<EntrySave>(), qPrintable(QString::number(turns)));
    if (!write) {
        QCOMPARE(m_presenter.messages, QStringList());
        QCOMPARE(snapshot().filter(QStringLiteral("CashRegister:")).size(), 1);
        return;
    }
    // More than one turn shows that the save went back to the event loop while it waited and did
    // not block the program in a single long try.
    QVERIFY(turns > 1);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not saved!")});
    QCOMPARE(snapshot().filter(QStringLiteral("CashRegister:")).size(), 0);
    QCOMPARE(m_svc->resultController, QStringLiteral("500"));
    QCOMPARE(m_svc->detailsController, QStringLiteral("Rent"));
    QVERIFY(!m_svc->saving);
    QVERIFY(!m_svc->showSavedMark);
    lock.release();
    m_presenter.messages.clear();
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    // One row, so nothing of the failed attempt was stored later in addition to this save.
    QCOMPARE(snapshot().filter(QStringLiteral("CashRegister:")).size(), 1);
}

// The tests need an event loop but no window, as a recording presenter receives the messages. The
// moc include below belongs to the class declared in this source file.
QTEST_GUILESS_MAIN(tst_CashSave)
#include "tst_cashsave.moc"
