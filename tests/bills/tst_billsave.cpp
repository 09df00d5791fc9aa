// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billinoutservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <apputil.h>
#include <databaselock.h>
#include <eventturns.h>
#include <eventbus.h>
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
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Seeded rows carry this stamp, several days before kMoment, so a date that a save writes can't be
// mistaken for one that init() put there.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// Prefix of the record paths the tests build. init() stores the business under this path, so a
// change here moves the seeded rows and the expectations together.
const QString kBizPath = QStringLiteral("users/9/Business/b1");
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");

QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
{
    return SqlExec::maps(sql, values);
}

using TestRows::col;

// The highest id wins. With no invoice stored, value(0) gives an empty map rather than failing, so
// a caller sees blank columns.
QVariantMap lastInvoice()
{
    return rows(QStringLiteral("SELECT * FROM Invoice ORDER BY id DESC")).value(0);
}

// Every row of the tables a save touches: equal snapshots mean nothing changed.
QStringList snapshot()
{
    // A table that a save starts to write must be added to this list, or the rollback tests could
    // not notice a row left behind in it.
    return TestRows::snapshot({"Invoice", "CashRegister", "Transactions", "ItemsDetail", "Clients",
                               "Items", "TransactionImages"});
}

// The live ledger entries as "name:amount" in row order.
QString liveLedger()
{
    QStringList out;
    // The join drops an entry whose customer_id matches no client, so such an entry shows up as
    // missing text. A null isDeleted counts as live.
    for (const QVariantMap &row :
         rows(QStringLiteral("SELECT c.name AS name, t.amount AS amount FROM Transactions t "
                             "JOIN Clients c ON c.id = t.customer_id "
                             "WHERE IFNULL(t.isDeleted, 0) = 0 ORDER BY t.id")))
        out << col(row, "name") + u':' + col(row, "amount");
    return out.join(u',');
}

// Cash amounts pass through a double and TextForm::amount(), so the text doesn't depend on how the
// column spells the number. Two live entries would read "1500,350" in row order.
QString liveCash()
{
    QStringList out;
    for (const QVariantMap &row : rows(QStringLiteral(
             "SELECT cashIN FROM CashRegister WHERE IFNULL(isDeleted, 0) = 0 ORDER BY id")))
        out << TextForm::amount(row.value(QStringLiteral("cashIN")).toDouble());
    return out.join(u',');
}

// Which kinds of linked rows were soft-deleted.
QString deletedKinds()
{
    // A kind appears once however many of its rows are deleted, and cash comes before ledger, so a
    // test can compare against a fixed text.
    QStringList out;
    if (!rows(QStringLiteral("SELECT id FROM CashRegister WHERE isDeleted = 1")).isEmpty())
        out << QStringLiteral("cash");
    if (!rows(QStringLiteral("SELECT id FROM Transactions WHERE isDeleted = 1")).isEmpty())
        out << QStringLiteral("ledger");
    return out.join(u',');
}

// Each party's live balance with the cache a recompute writes beside it:
// "Ali=350" only when the cached column agrees.
QString balances()
{
    QStringList out;
    for (const QVariantMap &row :
         rows(QStringLiteral("SELECT id, name, amount, subamount FROM Clients ORDER BY id"))) {
        // A balance that can't be read is shown as -1, a figure no expectation uses, so the
        // comparison fails visibly.
        const double balance = SQLHelper::getTotalBalance(col(row, "id")).value_or(-1);
        const QString text = QStringLiteral("Rs.") + TextForm::amount(std::fabs(balance));
        // A positive balance is cached in amount and a negative one in subamount. For zero both
        // columns must be empty, hence the concatenation: text in either one marks the party
        // stale. A balance of 350 therefore needs "Rs.350" in amount.
        const QString cached = balance > 0 ? col(row, "amount")
                               : balance < 0 ? col(row, "subamount")
                                             : col(row, "amount") + col(row, "subamount");
        const QString expected = balance == 0 ? QString() : text;
        out << col(row, "name") + u'=' + TextForm::amount(balance)
                   + (cached == expected ? QString() : QStringLiteral("(stale)"));
    }
    return out.join(u',');
}

// A seeded party as settle() needs it: the row id as text for partyId, and the record path for
// partyFbId, under which the party's ledger entries are filed.
struct Party
{
    QString id;
    QString path;
};

} // namespace

// Drives BillInOutService through its save button and then reads the result back with plain SQL. A
// typical test opens an editor with openNew() or openEdit(), chooses the payment with settle(),
// picks lines with pickItems() and calls save(). Clock, timers, messages and connectivity are
// replaced in init() and put back in cleanup(), because they are shared by the whole process.
// After-save steps run only when a test advances the manual timer.
class tst_BillSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newInvoices_data();
    void newInvoices();
    void billNumbers_data();
    void billNumbers();
    void amountAtSave_data();
    void amountAtSave();
    void editCases_data();
    void editCases();
    void editRemovesAndRewritesLines();
    void partyWithoutRecordPathWritesNothing_data();
    void partyWithoutRecordPathWritesNothing();
    void failedRowRollsBack_data();
    void failedRowRollsBack();
    // The rows come from HeldLock, which must supply the bool columns "process" and "write" that
    // the test fetches.
    void anotherProgramHoldsTheFile_data() { HeldLock::addRows(); }
    void anotherProgramHoldsTheFile();
    void rights_data();
    void rights();
    void secondPressIgnored();
    void noLoginPhoneWritesNothing();
    void busAfterSave_data();
    void busAfterSave();
    void newEditorAfterSave();
    void uploadsStarted_data();
    void uploadsStarted();
    void pickedPhotoStored();

private:
    // The editor as the pane opens it for a new invoice at kMoment.
    void openNew(const QString &amount);
    void settle(const QString &how);
    // Lines of the items Rice and Oil at 150, picked `qty` of each.
    void pickItems(const QList<double> &qty);
    // finish() runs the save to its end and returns the number of turns it took; a negative result
    // fails the test. QVERIFY returns from this helper alone, so the calling test records the
    // failure but goes on to its next line.
    void save() { QVERIFY(EventTurns::finish(m_svc->btnSaveClick()) >= 0); }
    // A saved invoice: its id. The after-save steps have run out.
    QString addInvoice(const QString &how, const QString &amount, const QList<double> &qty = {});
    void openEdit(const QString &invoiceId, const QString &amount);

    TestEnv m_env;
    // Collects the messages shown to the user. It outlives the single test, so init() empties it,
    // and an empty list afterwards means the save said nothing.
    RecordingPresenter m_presenter;
    // Replaced by openNew() and openEdit(), so pointers or references into the old editor must not
    // be kept across those calls.
    std::unique_ptr<BillInOutService> m_svc;
    // Keyed by the words the data tables use: "customer" is Ali and "other customer" is Bilal.
    QMap<QString, Party> m_parties;
    // Rice first, then Oil. pickItems() and the stock checks address the items by this position.
    QList<ItemModel> m_items;
};

void tst_BillSave::init()
{
    // The database is closed before the environment under it is renewed. After the last test no
    // further init() comes, so cleanupTestCase() does this close.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // A save without a login phone writes nothing, as noLoginPhoneWritesNothing() shows, so the
    // other tests depend on this value.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    Session::businessId = QStringLiteral("1");
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    // Time stands still at kMoment until a test installs another function, so dates and names
    // taken from the clock can be compared exactly.
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    // From here on timers move through AppTimer::advance() alone, which lets a test stop just
    // before a delayed step and just after it.
    AppTimer::setManual(true);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    ParentClass::selectedItemsINOUt.clear();
    // The result must be 1 because the session, the parties and the items below all name business
    // 1.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);

    m_parties.clear();
    // The first word of each tuple is what settle() looks up; the last one ends the party's record
    // path.
    for (const auto &[kind, name, key] :
         {std::tuple{"customer", "Ali", "c1"}, std::tuple{"other customer", "Bilal", "c2"}}) {
        const QString path = kBizPath + QStringLiteral("/Clients/") + QLatin1String(key);
        const qint64 id = SQLHelper::insertClient(QStringLiteral("1"), 0, QLatin1String(name), path,
                                                  kStamp, QStringLiteral("92300111"), QLatin1String(key));
        QVERIFY(id > 0);
        m_parties.insert(QLatin1String(kind), {QString::number(id), path});
    }

    m_items.clear();
    for (const QString &name : {QStringLiteral("Rice"), QStringLiteral("Oil")}) {
        // The lower-case name ends the item's record path, which is how failedRowRollsBack() picks
        // out the Oil line with '%oil%'.
        const QString key = name.toLower();
        const QString path = kBizPath + QStringLiteral("/Items/") + key;
        const qint64 id = SQLHelper::insertItem(1, name, QStringLiteral("kg"), 80, 150, path, kStamp, key);
        QVERIFY(id > 0);
        // Opening stock of 10 units at 80, worth 800. The quantity checks count down from it:
        // selling 2 Rice leaves 8. Being entered for "Items", it stays out of the queries that ask
        // for source 'Invoice'.
        QVERIFY(SQLHelper::insertStock(QString::number(id), QStringLiteral("10.0"), QStringLiteral("0"),
                                       QStringLiteral("80.0"), QStringLiteral("0"), QStringLiteral("800.0"),
                                       QString(), kStamp, path + QStringLiteral("/Stock/o") + key,
                                       kStamp, QString(), QStringLiteral("Items"), QStringLiteral("o") + key)
                > 0);
        ItemModel item;
        item.id = QString::number(id);
        item.name = name;
        item.fbId = path;
        // The selling price behind the expected line amounts, such as 2 * 150 = 300.
        item.unitPrice = QStringLiteral("150");
        m_items.append(item);
    }
    m_svc = std::make_unique<BillInOutService>();
}

void tst_BillSave::cleanup()
{
    // The order matters. The editor goes first, then the timers run out while they are still
    // manual, and only then are the replaced globals restored. 5000 lies well past the 1000 at
    // which the last after-save step tested here falls due, so nothing pending spills into the
    // next test.
    m_svc.reset();
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    AppClock::fixed = nullptr;
    // These are the topics busAfterSave() listens to. Its callback refers to a list local to that
    // test, so no subscription may stay behind.
    EventBus::removeAll(QStringLiteral("saveBill"));
    EventBus::removeAll(QStringLiteral("editBillDetails"));
    EventBus::removeAll(QStringLiteral("cancelInout"));
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    ParentClass::selectedItemsINOUt.clear();
}

void tst_BillSave::openNew(const QString &amount)
{
    m_svc = std::make_unique<BillInOutService>();
    // setData() is a coroutine and must have finished before the fields below are set, otherwise
    // its loading could overwrite the date and the amount.
    QCoro::waitFor(m_svc->setData({}, {}, {}, {}, 0, {}, {}, nullptr));
    m_svc->clearItemx();
    m_svc->entryDate = kMoment;
    m_svc->resultController = amount;
}

// Puts the editor into the state that a choice in the payment and party boxes leaves behind. The
// words come from the data tables, and a word without a branch of its own, the empty one included,
// means neither cash nor credit. Branches set just the fields their choice concerns, so after
// openEdit() the rest keeps what was loaded.
void tst_BillSave::settle(const QString &how)
{
    BillInOutService &b = *m_svc;
    if (how == QLatin1String("cash")) {
        b.isCash = true;
        b.isCredit = false;
        b.partyId.clear();
        b.partyFbId.clear();
        b.isNewParty = false;
    } else if (how == QLatin1String("typed")) {
        b.isCash = false;
        b.isCredit = true;
        b.isNewParty = true;
        b.partyId.clear();
        b.partyFbId.clear();
        // The blanks around the name are deliberate: the tests look the party up as 'Zara', so the
        // save has to trim it.
        b.partyName = QStringLiteral(" Zara ");
        b.partyPhone = QStringLiteral("923009999999");
    } else if (m_parties.contains(how)) {
        b.isCash = false;
        b.isCredit = true;
        b.isNewParty = false;
        // Id and path are set together. The id ends up in the invoice's cId, while the path is
        // what the ledger entry's own path is built from.
        b.partyId = m_parties.value(how).id;
        b.partyFbId = m_parties.value(how).path;
    } else if (how == QLatin1String("given up")) {
        // The party box cleared: the saved party is given up.
        b.isCash = b.isCredit = b.isNewParty = false;
        b.partyId.clear();
        b.partyFbId.clear();
        // This flag is what separates "given up" from "party cleared" below. With it, edit case 9
        // deletes the ledger entry and empties the link; without it, case 11 keeps both.
        b.partyChanged = true;
    } else if (how == QLatin1String("cash, party given up")) {
        // "given up" switches isCash off, so cash has to be chosen after it and not before.
        settle(QStringLiteral("given up"));
        b.isCash = true;
    } else if (how == QLatin1String("typed, party given up")) {
        settle(QStringLiteral("typed"));
        b.partyChanged = true;
    } else if (how == QLatin1String("party cleared")) {
        b.isCash = b.isCredit = false;
        b.partyId.clear();
        b.partyFbId.clear();
    } else if (how == QLatin1String("link lost")) {
        // Credit stays chosen while the party id and the link to the ledger entry are blank. Edit
        // case 8 uses this state.
        b.partyId.clear();
        b.linkPath.clear();
    } else {
        b.isCash = b.isCredit = false;
    }
}

// Quantity i belongs to m_items[i], so at most two may be passed: {2} is 2 Rice, {2, 3} is 2 Rice
// and 3 Oil. The shared selection is replaced as a whole, and an empty list clears it.
void tst_BillSave::pickItems(const QList<double> &qty)
{
    QList<ItemModel> lines;
    for (qsizetype i = 0; i < qty.size(); ++i) {
        ItemModel line = m_items.at(i);
        line.pickedQty = qty.at(i);
        line.isSelected = true;
        lines.append(line);
    }
    ParentClass::selectedItemsINOUt = lines;
    // The editor keeps its own count of the lines, so it has to count again after the shared list
    // was changed behind its back.
    QCoro::waitFor(m_svc->getItemCount());
}

QString tst_BillSave::addInvoice(const QString &how, const QString &amount, const QList<double> &qty)
{
    openNew(amount);
    settle(how);
    pickItems(qty);
    save();
    // Runs the delayed steps to their end, so a later edit in the same test isn't disturbed by a
    // reset that belongs to this save.
    AppTimer::advance(1000);
    // Messages and upload steps of the preparing save are dropped; what a test finds afterwards
    // comes from its own save.
    m_presenter.messages.clear();
    FirebaseData::startedSteps.clear();
    return col(lastInvoice(), "id");
}

void tst_BillSave::openEdit(const QString &invoiceId, const QString &amount)
{
    m_svc = std::make_unique<BillInOutService>();
    QCoro::waitFor(m_svc->setData({}, {}, QStringLiteral("red"), {}, 1, QStringLiteral("edit"),
                                  invoiceId, nullptr));
    // Shows that the editor really loaded the invoice. As in save(), a failure here leaves the
    // helper but not the calling test.
    QCOMPARE(m_svc->invoiceId, invoiceId);
    // Set after loading, so it replaces the amount the invoice was saved with.
    m_svc->resultController = amount;
}

void tst_BillSave::newInvoices_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<double>>("qty");
    QTest::addColumn<QString>("link");   // the invoice's link by what it names
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("balances");

    QTest::newRow("cash") << "cash" << QList<double>{} << "cash entry" << "" << "1500"
                          << "Ali=0,Bilal=0";
    QTest::newRow("credit") << "customer" << QList<double>{} << "party entry" << "Ali:1500" << ""
                            << "Ali=1500,Bilal=0";
    QTest::newRow("typed customer") << "typed" << QList<double>{} << "party entry" << "Zara:1500"
                                    << "" << "Ali=0,Bilal=0,Zara=1500";
    // The amount typed is what counts, not the sum of the lines: 2 * 150 + 3 * 150 is 750, yet the
    // invoice must store 1500. Without cash or party the invoice links to its own path, because it
    // has lines.
    QTest::newRow("lines only") << "" << QList<double>{2, 3} << "own" << "" << "" << "Ali=0,Bilal=0";
    QTest::newRow("credit with lines") << "customer" << QList<double>{2} << "party entry"
                                       << "Ali:1500" << "" << "Ali=1500,Bilal=0";
    // With no cash, no party and no lines there is nothing to link to, so the link stays empty.
    QTest::newRow("none") << "" << QList<double>{} << "" << "" << "" << "Ali=0,Bilal=0";
}

void tst_BillSave::newInvoices()
{
    QFETCH(QString, how);
    QFETCH(QList<double>, qty);
    QFETCH(QString, link);
    QFETCH(QString, ledger);
    QFETCH(QString, cash);
    QFETCH(QString, balances);

    openNew(QStringLiteral("1500"));
    settle(how);
    pickItems(qty);
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QList<QVariantMap> invoices = rows(QStringLiteral("SELECT * FROM Invoice"));
    QCOMPARE(invoices.size(), 1);
    const QVariantMap inv = invoices.first();
    // The offline id is generated by the save, so the test reads it from the invoice and builds
    // the other expectations from it.
    const QString x = col(inv, "offlineId");
    const QString path = kBizPath + QStringLiteral("/Invoices/") + x;
    QCOMPARE(col(inv, "fbId"), path);
    QCOMPARE(inv.value(QStringLiteral("amount")).toDouble(), 1500.0);
    QCOMPARE(col(inv, "entryDate"), kMoment);
    QCOMPARE(col(inv, "bill"), QStringLiteral("1"));
    // Details were left empty, so the stored text is just the suffix with the bill number. It is 1
    // because no invoice existed before.
    QCOMPARE(col(inv, "details"), QStringLiteral("_bill_1"));

    // One offline id names the invoice and every entry that hangs on it.
    const QString partyPath = how == QLatin1String("typed")
                                  ? kBizPath + QStringLiteral("/Clients/") + x
                                  : m_parties.value(how).path;
    // For a credit bill to Ali this gives the business path, then /Clients/c1/Transactions/ and
    // the offline id. Where no party is involved partyPath is empty, but those branches don't use
    // it.
    const QString expectedLink =
        link == QLatin1String("cash entry")    ? kBizPath + QStringLiteral("/CashRegister/") + x
        : link == QLatin1String("party entry") ? partyPath + QStringLiteral("/Transactions/") + x
        : link == QLatin1String("own")         ? path
                                               : QString();
    QCOMPARE(col(inv, "local_path"), expectedLink);
    QCOMPARE(liveLedger(), ledger);
    QCOMPARE(liveCash(), cash);
    // The fetched variable hides the helper of the same name, so the :: is needed to reach the
    // function.
    QCOMPARE(::balances(), balances);

    // liveLedger() has fixed how many live entries there are; this loop checks the links in both
    // directions. The entry's local_path names the invoice, and the invoice's local_path names the
    // entry.
    for (const QVariantMap &row : rows(QStringLiteral("SELECT * FROM Transactions"))) {
        QCOMPARE(col(row, "fb_id"), expectedLink);
        QCOMPARE(col(row, "offlineId"), x);
        QCOMPARE(col(row, "subamount"), QStringLiteral("0"));
        QCOMPARE(col(row, "local_path"), path);
        QCOMPARE(col(row, "notes"), QStringLiteral("_bill_1"));
        // A new invoice stores the party's row id even when the party was typed and created by
        // this very save.
        QCOMPARE(col(inv, "cId"), col(row, "customer_id"));
    }
    for (const QVariantMap &row : rows(QStringLiteral("SELECT * FROM CashRegister"))) {
        QCOMPARE(col(row, "fb_id"), expectedLink);
        QCOMPARE(col(row, "offlineId"), x);
        QCOMPARE(row.value(QStringLiteral("cashOUT")).toDouble(), 0.0);
        QCOMPARE(col(row, "local_path"), path);
    }
    // The party created on the way shares the invoice's offline id, both as its own offlineId and
    // at the end of its path.
    if (how == QLatin1String("typed")) {
        const QVariantMap party = rows(QStringLiteral("SELECT * FROM Clients WHERE name = 'Zara'")).value(0);
        QCOMPARE(col(party, "fb_id"), partyPath);
        QCOMPARE(col(party, "offlineId"), x);
        QCOMPARE(col(party, "type"), QStringLiteral("0"));
        QCOMPARE(col(party, "phone"), QStringLiteral("923009999999"));
    }

    const QList<QVariantMap> moves = rows(
        QStringLiteral("SELECT * FROM ItemsDetail WHERE source = 'Invoice' ORDER BY id"));
    // Row order must follow pick order, since move i is compared with item i and quantity i below.
    QCOMPARE(moves.size(), qty.size());
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const QVariantMap &move = moves.at(i);
        // The paths of two lines end in the same offline id and differ by the item they lie under.
        // The offlineId column therefore can't repeat that id and has to be the line's own.
        QCOMPARE(col(move, "fbId"), m_items.at(i).fbId + QStringLiteral("/Stock/") + x);
        QVERIFY(col(move, "offlineId") != x);
        QCOMPARE(col(move, "local_path"), path);
        QCOMPARE(move.value(QStringLiteral("stockOUT")).toDouble(), qty.at(i));
        // Quantity times the selling price: 3 Oil give 450.
        QCOMPARE(move.value(QStringLiteral("amount")).toDouble(), qty.at(i) * 150);
        QCOMPARE(move.value(QStringLiteral("stockIN")).toDouble(), 0.0);
        QCOMPARE(move.value(QStringLiteral("unitPrice")).toDouble(), 150.0);
        // The item's stored quantity follows its moves.
        QCOMPARE(SQLHelper::getSingleItem(m_items.at(i).id).value(0).value(QStringLiteral("qty")).toDouble(),
                 10 - qty.at(i));
    }
}

// A number typed by the user goes into the details text while the bill column gets 0. The offered
// number goes into both. Blanks around the details and the typed number are dropped, so "Rice "
// becomes "Rice_bill_12".
void tst_BillSave::billNumbers_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storedDetails");
    QTest::addColumn<int>("bill");

    // The next offered number is 12: an invoice with 11 is stored already.
    QTest::newRow("typed number") << "Rice" << " 45 " << "Rice_bill_45" << 0;
    QTest::newRow("offered number") << "Rice " << "" << "Rice_bill_12" << 12;
    QTest::newRow("offered number, no details") << "" << "" << "_bill_12" << 12;
}

void tst_BillSave::billNumbers()
{
    QFETCH(QString, details);
    QFETCH(QString, typed);
    QFETCH(QString, storedDetails);
    QFETCH(int, bill);

    QVERIFY(SQLHelper::insertInvoice(QStringLiteral("1"), QString(), 11, 10, QString(), kStamp,
                                     kBizPath + QStringLiteral("/Invoices/old"), kStamp, QString(),
                                     QStringLiteral("old"))
            > 0);
    // The old invoice must be stored before this, because the next number is already settled once
    // the editor is open.
    openNew(QStringLiteral("100"));
    QCOMPARE(m_svc->billNumber, 12);
    m_svc->detailsController = details;
    m_svc->billController = typed;
    save();
    const QVariantMap inv = lastInvoice();
    QCOMPARE(col(inv, "details"), storedDetails);
    QCOMPARE(inv.value(QStringLiteral("bill")).toInt(), bill);
}

// Two refusals are told apart. An expression that can't be worked out, or a value above 99999999,
// is "Invalid Amount". A value of zero or less, and text such as "1.2.3" or nothing at all, must
// be "greater than 0".
void tst_BillSave::amountAtSave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<double>("stored");

    QTest::newRow("expression not evaluated") << "100+50" << "" << 150.0;
    // Multiplication binds first: 3 * 4 = 12, plus 2 is 14. Working from left to right would give
    // 20.
    QTest::newRow("precedence") << "2+3*4" << "" << 14.0;
    QTest::newRow("grouped figures") << "1,500.50" << "" << 1500.5;
    QTest::newRow("persian zero typed") << QStringLiteral("5۰") << "" << 50.0;
    // An operator with nothing after it is dropped rather than refused.
    QTest::newRow("trailing operator") << "80+" << "" << 80.0;
    // The bound itself is still accepted; the next two rows go one past it, once by a sum and once
    // typed directly.
    QTest::newRow("at the bound") << "99999999" << "" << 99999999.0;
    QTest::newRow("expression past the bound") << "99999999+1" << "Invalid Amount" << 0.0;
    QTest::newRow("plain number past the bound") << "100000000" << "Invalid Amount" << 0.0;
    QTest::newRow("does not evaluate") << "5/0" << "Invalid Amount" << 0.0;
    QTest::newRow("open parenthesis") << "(2+3" << "Invalid Amount" << 0.0;
    QTest::newRow("negative value") << "5-10" << "Amount must be greater than 0" << 0.0;
    QTest::newRow("zero") << "0" << "Amount must be greater than 0" << 0.0;
    QTest::newRow("empty") << "" << "Amount must be greater than 0" << 0.0;
    QTest::newRow("two points") << "1.2.3" << "Amount must be greater than 0" << 0.0;
}

void tst_BillSave::amountAtSave()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(double, stored);

    openNew(typed);
    save();
    // Holds for refused and stored amounts alike. While isSaving is set a press is ignored, so a
    // flag left on would block the next try.
    QVERIFY(!m_svc->isSaving);
    if (!message.isEmpty()) {
        QCOMPARE(m_presenter.messages, QStringList{message});
        QVERIFY(rows(QStringLiteral("SELECT id FROM Invoice")).isEmpty());
        return;
    }
    QCOMPARE(m_presenter.messages, QStringList());
    QCOMPARE(lastInvoice().value(QStringLiteral("amount")).toDouble(), stored);
}

// The cases run through what an invoice was linked to before and what the edit chooses. Each
// invoice is saved with 500 and edited to 350, so an amount tells whether an entry was written by
// the edit or left from before.
void tst_BillSave::editCases_data()
{
    QTest::addColumn<QString>("saved");     // how the invoice was saved
    QTest::addColumn<QString>("change");    // what the edit chooses
    QTest::addColumn<QList<double>>("qty"); // picked lines of the saved invoice
    QTest::addColumn<QString>("link");      // the new link by what it names
    // Name of the party whose row id the invoice must hold afterwards. Only cases 6 and 7, where a
    // saved party stays or is swapped for another saved one, expect one.
    QTest::addColumn<QString>("cId");
    QTest::addColumn<QString>("deleted");   // soft-deleted linked rows
    QTest::addColumn<QString>("ledger");    // live ledger entries afterwards
    QTest::addColumn<QString>("cash");      // live cash entries afterwards
    // "(stale)" marks a party whose cached balance the edit did not recompute, so this column also
    // shows which parties were touched.
    QTest::addColumn<QString>("balances");

    const QList<double> none;
    const QList<double> lines{2};
    // clang-format off
    QTest::newRow("1 cash to typed party") << "cash" << "typed" << none
        << "new party entry of Zara" << "" << "cash" << "Zara:350" << "" << "Ali=0(stale),Bilal=0(stale),Zara=350";
    QTest::newRow("2 cash to a party") << "cash" << "other customer" << none
        << "new party entry of Bilal" << "" << "cash" << "Bilal:350" << "" << "Ali=0(stale),Bilal=350";
    QTest::newRow("3 cash stays cash") << "cash" << "cash" << none
        << "kept" << "" << "" << "" << "350" << "Ali=0(stale),Bilal=0(stale)";
    // The two rows numbered 4 differ only in the lines: without any the link becomes empty, with
    // some it becomes the invoice's own path. Both rows numbered 15 follow the same rule.
    QTest::newRow("4 cash to neither") << "cash" << "" << none
        << "" << "" << "cash" << "" << "" << "Ali=0(stale),Bilal=0(stale)";
    QTest::newRow("4 cash to neither, lines") << "cash" << "" << lines
        << "own" << "" << "cash" << "" << "" << "Ali=0(stale),Bilal=0(stale)";
    QTest::newRow("5 credit to cash") << "customer" << "cash, party given up" << none
        << "new cash entry" << "" << "ledger" << "" << "350" << "Ali=0,Bilal=0(stale)";
    // The existing ledger entry is updated in place: same link, nothing deleted, 500 becomes 350,
    // and Ali's balance is recomputed.
    QTest::newRow("6 same party") << "customer" << "customer" << none
        << "kept" << "Ali" << "" << "Ali:350" << "" << "Ali=350,Bilal=0(stale)";
    // Ali's entry is deleted and Bilal gets a new one, so both balances are recomputed: Ali falls
    // to 0 and Bilal rises to 350. Unlike the "new" entries, this one reuses the invoice's offline
    // id in its path.
    QTest::newRow("7 another party") << "customer" << "other customer" << none
        << "party entry of Bilal with the invoice's id" << "Bilal" << "ledger" << "Bilal:350" << ""
        << "Ali=0,Bilal=350";
    // With the link gone the ledger is left alone: Ali's entry stays at 500 and his balance isn't
    // recomputed, while the invoice itself takes the 350.
    QTest::newRow("8 credit whose link is gone") << "customer" << "link lost" << lines
        << "own" << "" << "" << "Ali:500" << "" << "Ali=500(stale),Bilal=0(stale)";
    QTest::newRow("9 party given up") << "customer" << "given up" << none
        << "" << "" << "ledger" << "" << "" << "Ali=0,Bilal=0(stale)";
    QTest::newRow("10 credit to typed party") << "customer" << "typed" << none
        << "new party entry of Zara" << "" << "ledger" << "Zara:350" << ""
        << "Ali=0,Bilal=0(stale),Zara=350";
    // Compare with case 9: partyChanged was not set, so the link and the entry of 500 remain
    // although the party fields are blank.
    QTest::newRow("11 party cleared, not given up") << "customer" << "party cleared" << none
        << "kept" << "" << "" << "Ali:500" << "" << "Ali=500(stale),Bilal=0(stale)";
    QTest::newRow("12 neither to cash") << "" << "cash" << lines
        << "new cash entry" << "" << "" << "" << "350" << "Ali=0(stale),Bilal=0(stale)";
    QTest::newRow("13 neither to typed party") << "" << "typed" << none
        << "new party entry of Zara" << "" << "" << "Zara:350" << "" << "Ali=0(stale),Bilal=0(stale),Zara=350";
    QTest::newRow("14 neither to a party") << "" << "customer" << none
        << "new party entry of Ali" << "" << "" << "Ali:350" << "" << "Ali=350,Bilal=0(stale)";
    QTest::newRow("15 neither stays neither") << "" << "" << none
        << "" << "" << "" << "" << "" << "Ali=0(stale),Bilal=0(stale)";
    QTest::newRow("15 neither stays neither, lines") << "" << "" << lines
        << "own" << "" << "" << "" << "" << "Ali=0(stale),Bilal=0(stale)";
    // clang-format on
}

void tst_BillSave::editCases()
{
    QFETCH(QString, saved);
    QFETCH(QString, change);
    QFETCH(QList<double>, qty);
    QFETCH(QString, link);
    QFETCH(QString, cId);
    QFETCH(QString, deleted);
    QFETCH(QString, ledger);
    QFETCH(QString, cash);
    QFETCH(QString, balances);

    const QString id = addInvoice(saved, QStringLiteral("500"), qty);
    const QVariantMap before = lastInvoice();
    const QString path = col(before, "fbId");
    const QString ownId = col(before, "offlineId");
    const QString oldLink = col(before, "local_path");

    openEdit(id, QStringLiteral("350"));
    // The saved lines must have been loaded into the editor, otherwise the check at the end that
    // they survive the edit would prove little.
    QCOMPARE(m_svc->itemCount, int(qty.size()));
    settle(change);
    // Only a recompute replaces this: the balances the edit leaves alone read "(stale)".
    QVERIFY(SqlExec::run(QStringLiteral("UPDATE Clients SET amount = 'stale', subamount = 'stale'")));
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QVariantMap inv = lastInvoice();
    QCOMPARE(col(inv, "id"), id);
    QCOMPARE(inv.value(QStringLiteral("amount")).toDouble(), 350.0);
    const QString newLink = col(inv, "local_path");
    // Looked up after the save, because a typed party has no row and no path before it.
    const auto partyPathOf = [](const QString &name) {
        return col(rows(QStringLiteral("SELECT fb_id FROM Clients WHERE name = ?"), {name}).value(0),
                   "fb_id");
    };
    if (link == QLatin1String("kept")) {
        QCOMPARE(newLink, oldLink);
    } else if (link == QLatin1String("own")) {
        QCOMPARE(newLink, path);
    } else if (link.isEmpty()) {
        QCOMPARE(newLink, QString());
    } else if (link == QLatin1String("new cash entry")) {
        // The new entry gets an id of its own, which must both end the link and stand in the
        // entry's offlineId.
        QVERIFY(newLink.startsWith(kBizPath + QStringLiteral("/CashRegister/")));
        QVERIFY(newLink != oldLink);
        const QVariantMap entry =
            rows(QStringLiteral("SELECT * FROM CashRegister WHERE fb_id = ?"), {newLink}).value(0);
        QCOMPARE(col(entry, "offlineId"), newLink.section(u'/', -1));
        QCOMPARE(col(entry, "local_path"), path);
    } else if (link.startsWith(QLatin1String("party entry of "))) {
        // The invoice's own offline id ends the new entry's record path.
        const QString name = link.section(u' ', 3, 3);
        // The party's name is word 3, counted from 0, of "party entry of Bilal with the invoice's
        // id". Descriptions that begin with "new" don't match this branch and go to the last one.
        QCOMPARE(newLink, partyPathOf(name) + QStringLiteral("/Transactions/") + ownId);
    } else {
        const QString name = link.section(u' ', -1);
        QVERIFY(newLink.startsWith(partyPathOf(name) + QStringLiteral("/Transactions/")));
        // Here a fresh id is expected. This is what separates these cases from case 7, which
        // reuses the invoice's id.
        QVERIFY(newLink.section(u'/', -1) != ownId);
        const QVariantMap entry =
            rows(QStringLiteral("SELECT * FROM Transactions WHERE fb_id = ?"), {newLink}).value(0);
        QCOMPARE(col(entry, "offlineId"), newLink.section(u'/', -1));
        QCOMPARE(col(entry, "local_path"), path);
    }
    // Row ids depend on the order of inserts, so the table gives a name and the id is looked up
    // here.
    const QString expectedCId = cId.isEmpty() ? QString()
                                              : col(rows(QStringLiteral("SELECT id FROM Clients WHERE name = ?"),
                                                         {cId}).value(0), "id");
    QCOMPARE(col(inv, "cId"), expectedCId);
    QCOMPARE(deletedKinds(), deleted);
    QCOMPARE(liveLedger(), ledger);
    QCOMPARE(liveCash(), cash);
    QCOMPARE(::balances(), balances);
    // Lines stay on the invoice, rewritten with its record path.
    const QList<QVariantMap> moves = rows(QStringLiteral(
        "SELECT * FROM ItemsDetail WHERE source = 'Invoice' AND IFNULL(isDeleted, 0) = 0"));
    QCOMPARE(moves.size(), qty.size());
    for (const QVariantMap &move : moves)
        QCOMPARE(col(move, "local_path"), path);
}

// Rewrites one line, removes another and adds a third in a single edit. Stock starts at 10 each
// and stands at 8 Rice and 7 Oil after the first save.
void tst_BillSave::editRemovesAndRewritesLines()
{
    const QString id = addInvoice(QString(), QStringLiteral("750"), {2, 3});
    openEdit(id, QStringLiteral("600"));
    QList<ItemModel> lines = ParentClass::selectedItemsINOUt;
    // openEdit() has filled the shared selection. The size is checked before lines[0] and lines[1]
    // are used, as a shorter list would be read out of range.
    QCOMPARE(lines.size(), 2);
    lines[0].pickedQty = 4;  // Rice rewritten
    lines[1].isRemoved = true; // Oil taken off
    // The same item may be removed and picked again in one edit; the removed line and the new one
    // stay separate entries in the list.
    ItemModel added = m_items.at(1);
    added.pickedQty = 1;
    lines.append(added);     // Oil picked again as a new line
    ParentClass::selectedItemsINOUt = lines;
    QCoro::waitFor(m_svc->getItemCount());
    // Three entries are in the list, but the one marked as removed is not counted.
    QCOMPARE(m_svc->itemCount, 2);
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QString path = col(lastInvoice(), "fbId");
    QStringList live;
    for (const QVariantMap &move : rows(QStringLiteral(
             "SELECT * FROM ItemsDetail WHERE source = 'Invoice' AND IFNULL(isDeleted, 0) = 0 ORDER BY id"))) {
        live << col(move, "stockOUT") + u'@' + col(move, "unitPrice") + u'=' + col(move, "amount");
        QCOMPARE(col(move, "local_path"), path);
        QVERIFY(col(move, "fbId").endsWith(u'/' + path.section(u'/', -1)));
    }
    QCOMPARE(live, (QStringList{QStringLiteral("4.0@150.0=600.0"), QStringLiteral("1.0@150.0=150.0")}));
    // One deleted row is the Oil line. Had Rice been deleted and inserted again instead of
    // rewritten in place, there would be two.
    QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail WHERE isDeleted = 1")).size(), 1);
    // Rice goes from 8 to 6, since 4 units replace the former 2. Oil first gets its 3 back and
    // then loses 1, which gives 9.
    QCOMPARE(SQLHelper::getSingleItem(m_items.at(0).id).value(0).value(QStringLiteral("qty")).toDouble(), 6.0);
    QCOMPARE(SQLHelper::getSingleItem(m_items.at(1).id).value(0).value(QStringLiteral("qty")).toDouble(), 9.0);
}

void tst_BillSave::partyWithoutRecordPathWritesNothing_data()
{
    QTest::addColumn<QString>("partyPath");
    QTest::newRow("empty") << "";
    // The text "null" counts as a missing path, just like an empty one.
    QTest::newRow("null") << "null";
}

void tst_BillSave::partyWithoutRecordPathWritesNothing()
{
    QFETCH(QString, partyPath);
    const QString id = addInvoice(QStringLiteral("customer"), QStringLiteral("500"));
    openEdit(id, QStringLiteral("350"));
    settle(QStringLiteral("other customer"));
    // The party id stays valid and just the path is spoiled. The new ledger entry's path would be
    // built from it, so the whole edit has to be refused.
    m_svc->partyFbId = partyPath;
    // Taken after the editor is prepared and right before the save, so any difference can come
    // only from the save.
    const QStringList before = snapshot();
    save();
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not updated!")});
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_svc->isSaving);
}

// Each trigger refuses one kind of row at a different depth of the save. Whatever was written
// before that row has to disappear again.
void tst_BillSave::failedRowRollsBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("trigger"); // empty: the database is locked
    QTest::addColumn<QString>("message");

    QTest::newRow("stock line refused") << "new" << "BEFORE INSERT ON ItemsDetail" << "Entry not saved!";
    // The Rice line goes in before Oil is refused, so this row shows that a line already written
    // is undone as well.
    QTest::newRow("second stock line refused")
        << "new" << "BEFORE INSERT ON ItemsDetail WHEN NEW.fbId LIKE '%oil%'" << "Entry not saved!";
    QTest::newRow("ledger entry refused") << "new" << "BEFORE INSERT ON Transactions" << "Entry not saved!";
    // The edit moves the invoice from Ali to Bilal, which needs a new ledger entry, and that
    // insert is the one refused.
    QTest::newRow("entry of the new party refused")
        << "edit" << "BEFORE INSERT ON Transactions" << "Entry not updated!";
    QTest::newRow("stock rewrite refused") << "edit" << "BEFORE UPDATE ON ItemsDetail" << "Entry not updated!";
    QTest::newRow("locked database on an edit") << "edit" << "" << "Entry not updated!";
}

void tst_BillSave::failedRowRollsBack()
{
    QFETCH(QString, kind);
    QFETCH(QString, trigger);
    QFETCH(QString, message);

    if (kind == QLatin1String("new")) {
        openNew(QStringLiteral("500"));
        settle(QStringLiteral("customer"));
        pickItems({2, 3});
    } else {
        const QString id = addInvoice(QStringLiteral("customer"), QStringLiteral("500"), {2, 3});
        openEdit(id, QStringLiteral("350"));
        settle(QStringLiteral("other customer"));
    }
    const QStringList before = snapshot();
    if (trigger.isEmpty()) {
        // The lock lives for this block only. It is gone before the snapshot is read and before
        // the second save.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        save();
    } else {
        // In SQLite, RAISE(ABORT) undoes the refused statement but leaves the transaction open.
        // Rows written earlier therefore vanish only if the save itself rolls back, which is what
        // the snapshot comparison checks.
        QVERIFY(SqlExec::run(
            QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger)));
        save();
        // Dropped before the second save, which would otherwise be refused again.
        QVERIFY(SqlExec::run(QStringLiteral("DROP TRIGGER refuse")));
    }
    QCOMPARE(m_presenter.messages, QStringList{message});
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->isSaved);
    // No upload step may start for a bill that was not stored.
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    // Once the cause is gone the same editor saves.
    m_presenter.messages.clear();
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    // The retry uses the same editor without filling it in again, so the failed save must have
    // left the form usable.
    QVERIFY(snapshot() != before);
    QVERIFY(m_svc->isSaved);
}

// Saving needs the "w" in the access text; "r" alone and an empty value are refused with a message
// and without a row.
void tst_BillSave::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("saves");
    QTest::newRow("read only") << "r" << false;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("read and write") << "rw" << true;
    QTest::newRow("all") << "rwd" << true;
}

void tst_BillSave::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, saves);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    openNew(QStringLiteral("500"));
    save();
    QCOMPARE(rows(QStringLiteral("SELECT id FROM Invoice")).size(), saves ? 1 : 0);
    QCOMPARE(m_presenter.messages, saves ? QStringList() : QStringList{QStringLiteral("Access Denied")});
    QVERIFY(!m_svc->isSaving);
}

void tst_BillSave::secondPressIgnored()
{
    openNew(QStringLiteral("500"));
    m_svc->isSaving = true; // a save still running
    save();
    QVERIFY(rows(QStringLiteral("SELECT id FROM Invoice")).isEmpty());
    QCOMPARE(m_presenter.messages, QStringList());
    // The ignored press must leave the flag alone, because it belongs to the save that is still
    // running.
    QVERIFY(m_svc->isSaving);
}

void tst_BillSave::noLoginPhoneWritesNothing()
{
    AppSharedPref::saveInfo(QStringLiteral("phone"), QString());
    openNew(QStringLiteral("500"));
    // A typed party is chosen so that the test also catches a client row written ahead of the
    // refused invoice.
    settle(QStringLiteral("typed"));
    save();
    QCOMPARE(snapshot().filter(QStringLiteral("Invoice:")), QStringList());
    QVERIFY(rows(QStringLiteral("SELECT id FROM Clients WHERE name = 'Zara'")).isEmpty());
    QCOMPARE(m_presenter.messages, QStringList());
    QVERIFY(!m_svc->isSaving);
}

void tst_BillSave::busAfterSave_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("new invoice") << false;
    QTest::newRow("edit") << true;
}

void tst_BillSave::busAfterSave()
{
    QFETCH(bool, edit);
    QStringList heard;
    QObject listener;
    for (const QString &topic : {QStringLiteral("saveBill"), QStringLiteral("editBillDetails"),
                                QStringLiteral("cancelInout")})
        EventBus::subscribe(topic, &listener,
                            [&heard, topic](const QString &m) { heard << topic + u' ' + m; });
    // Preparing the edit saves an invoice too, which publishes messages of its own. They are
    // delivered and then cleared below, so the list starts empty for the save under test.
    if (edit)
        openEdit(addInvoice(QStringLiteral("cash"), QStringLiteral("500")), QStringLiteral("350"));
    else
        openNew(QStringLiteral("500"));
    QCoreApplication::processEvents();
    heard.clear();

    save();
    QVERIFY(m_svc->isSaved);
    QVERIFY(!AppSharedPref::getInfo(QStringLiteral("device_activity_date")).isEmpty());
    // The event loop is run before the list is read, so messages still queued for delivery are
    // counted as well.
    QCoreApplication::processEvents();
    const QStringList atSave = edit ? QStringList{QStringLiteral("saveBill true"),
                                                  QStringLiteral("editBillDetails true")}
                                    : QStringList{QStringLiteral("saveBill true")};
    QCOMPARE(heard, atSave);

    // Stops one step short: at 99 nothing new may be heard, and at 100 an edit publishes
    // cancelInout. A new invoice publishes nothing then.
    AppTimer::advance(99);
    QCoreApplication::processEvents();
    QCOMPARE(heard, atSave);
    AppTimer::advance(1);
    QCoreApplication::processEvents();
    QCOMPARE(heard, edit ? atSave + QStringList{QStringLiteral("cancelInout true")} : atSave);

    // 100 + 899 is 999, where isSaved is still set; the next step reaches 1000 and clears it.
    AppTimer::advance(899);
    QVERIFY(m_svc->isSaved);
    AppTimer::advance(1);
    QVERIFY(!m_svc->isSaved);
    QCoreApplication::processEvents();
    // The reset at 1000 publishes nothing further: three messages for an edit, one for a new
    // invoice.
    QCOMPARE(heard.size(), edit ? 3 : 1);
}

void tst_BillSave::newEditorAfterSave()
{
    // The clock reads 09:05 at the save and 10:45 at the reset, so the time in the emptied editor
    // shows which of the two moments it was taken from.
    AppClock::fixed = [] { return QDateTime::fromString(QStringLiteral("2024-03-07 09:05:00"), TextForm::kStorage); };
    openNew(QStringLiteral("500"));
    // openNew() has put kMoment here; it is cleared so that the editor doesn't carry a preset date
    // into the save.
    m_svc->entryDate.clear();
    settle(QStringLiteral("customer"));
    m_svc->partyLabel = QStringLiteral("Ali");
    m_svc->showParty = true;
    m_svc->detailsController = QStringLiteral("Rice");
    pickItems({1});
    save();
    AppClock::fixed = [] { return QDateTime::fromString(QStringLiteral("2024-03-07 10:45:00"), TextForm::kStorage); };
    // Reaches the delayed reset. The clock had to be moved on before this call, since the reset
    // reads it.
    AppTimer::advance(1000);

    // A newly opened editor: the time of the reset, the next number, no party, no lines.
    const BillInOutService &b = *m_svc;
    QVERIFY(!b.isSaved);
    QCOMPARE(b.billNumber, 2);
    QCOMPARE(b.date, QStringLiteral("2024-03-07"));
    // Only hour and minute are pinned; the seconds are left open.
    QVERIFY(b.time.startsWith(QStringLiteral("10:45:")));
    QCOMPARE(b.entryDate, b.date + u' ' + b.time);
    QCOMPARE(b.partyLabel, QStringLiteral("Select Party"));
    QVERIFY(!b.showParty);
    QVERIFY(b.partyId.isEmpty());
    QVERIFY(!b.isCredit);
    QVERIFY(b.detailsController.isEmpty());
    QVERIFY(ParentClass::selectedItemsINOUt.isEmpty());
    QCOMPARE(b.itemCount, 0);
    // Ali and Bilal are offered again, so emptying the form must not empty the list of parties to
    // choose from.
    QCOMPARE(b.allParties.size(), 2);

    // The second invoice takes that date and the next number.
    m_svc->resultController = QStringLiteral("20");
    // No new editor is opened here: the reset one must be able to save with nothing but an amount
    // entered.
    save();
    const QVariantMap second = lastInvoice();
    QCOMPARE(second.value(QStringLiteral("bill")).toInt(), 2);
    QVERIFY(col(second, "entryDate").startsWith(QStringLiteral("2024-03-07 10:45:")));
}

// The steps expected depend on Session::isMigrated alone. The invoice has no lines, yet the item
// and stock steps are expected as well.
void tst_BillSave::uploadsStarted_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("not migrated") << false
                                  << QStringList{QStringLiteral("invoiceAPI"), QStringLiteral("itemsAPI"),
                                                 QStringLiteral("stockAPI")};
    QTest::newRow("migrated") << true << QStringList{QStringLiteral("businessAPI")};
}

void tst_BillSave::uploadsStarted()
{
    QFETCH(bool, migrated);
    QFETCH(QStringList, steps);
    Session::isMigrated = migrated;
    openNew(QStringLiteral("500"));
    save();
    QVERIFY(m_svc->isSaved);
    // Checks that the named steps are among those started; others may be there too. On failure the
    // full list is printed.
    for (const QString &step : std::as_const(steps))
        QVERIFY2(FirebaseData::startedSteps.contains(step), qPrintable(FirebaseData::startedSteps.join(u',')));
}

void tst_BillSave::pickedPhotoStored()
{
    QTemporaryDir dir;
    const QString picked = dir.filePath(QStringLiteral("picked.jpg"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(picture.save(picked, "JPG"));

    openNew(QStringLiteral("500"));
    ImageModel photo;
    photo.file = picked;
    ImageModel stored;
    // The image that has an id must not be inserted a second time, which is why a single row is
    // expected below.
    stored.id = 77; // already filed: left alone
    stored.localPath = QStringLiteral("1700000000000");
    m_svc->images = {stored, photo};
    save();

    const QVariantMap inv = lastInvoice();
    const QList<QVariantMap> photos = rows(QStringLiteral("SELECT * FROM TransactionImages"));
    QCOMPARE(photos.size(), 1);
    const QVariantMap &row = photos.first();
    QCOMPARE(col(row, "trxId"), col(inv, "id"));
    QVERIFY(col(row, "fb_id").startsWith(col(inv, "fbId") + QStringLiteral("/Images/")));
    // As with entries, the photo's offline id is the last part of its record path.
    QCOMPARE(col(row, "fb_id").section(u'/', -1), col(row, "offlineId"));
    const QString name = col(row, "local_path");
    // The file name is the clock's time in milliseconds. Since the clock is fixed, reading it
    // again here gives the value the save used.
    QCOMPARE(name, QString::number(AppClock::now().toMSecsSinceEpoch()));
    // The row holds the bare name; the folder and the .jpg ending are added when the file is
    // looked up.
    QVERIFY(QFile::exists(AppUtil::createFolderInAppDocDir() + name + QStringLiteral(".jpg")));
}

// Another program holding the file while the user saves: a reader takes
// nothing from the save; a writer makes it wait between turns, then it says
// so and keeps the form; once the lock goes the next save lands once.
void tst_BillSave::anotherProgramHoldsTheFile()
{
    QFETCH(bool, process);
    QFETCH(bool, write);
    openNew(QStringLiteral("300"));
    settle(QStringLiteral("cash"));
    m_svc->detailsController = QStringLiteral("Tiles");
    HeldLock lock(process ? HeldLock::Holder::Process : HeldLock::Holder::Connection, write);
    QVERIFY(lock.isHeld());
    // Called directly instead of through save(), because the number of turns is needed here.
    const int turns = EventTurns::finish(m_svc->btnSaveClick());
    // A negative count means the save did not finish; the upper bound keeps the wait for the lock
    // from going on without end.
    QVERIFY2(turns >= 0 && turns <= EventTurns::saveBound<EntrySave>(), qPrintable(QString::number(turns)));
    if (!write) {
        QCOMPARE(m_presenter.messages, QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT id FROM Invoice")).size(), 1);
        return;
    }
    // More than one turn shows that the save gave control back to the event loop while waiting
    // instead of blocking it.
    QVERIFY(turns > 1);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not saved!")});
    QCOMPARE(rows(QStringLiteral("SELECT id FROM Invoice")).size(), 0);
    QCOMPARE(m_svc->resultController, QStringLiteral("300"));
    QCOMPARE(m_svc->detailsController, QStringLiteral("Tiles"));
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->isSaved);
    lock.release();
    m_presenter.messages.clear();
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    // Exactly one row: the attempt made under the lock left nothing behind that the second save
    // would have doubled.
    QCOMPARE(rows(QStringLiteral("SELECT id FROM Invoice")).size(), 1);
}

// Runs the tests under a QCoreApplication, which provides the event loop but needs no display.
// QImage works without a GUI application, so the photo test can run this way too.
QTEST_GUILESS_MAIN(tst_BillSave)
#include "tst_billsave.moc"
