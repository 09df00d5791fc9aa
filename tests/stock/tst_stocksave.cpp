// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockinoutservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <apputil.h>
#include <eventbus.h>
#include <eventturns.h>
#include <firebasedata.h>
#include <helperfunctions.h>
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
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace {

// Seeded rows carry this time while saves run at kMoment, six days later, so a row stamped with
// kMoment must have been written by the save under test.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// Paths nest: the item, client, stock, transaction and image paths the tests expect are this one
// with segments appended.
const QString kBizPath = QStringLiteral("users/9/Business/b1");
const QString kItemPath = kBizPath + QStringLiteral("/Items/sugar");
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");

QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
{
    return SqlExec::maps(sql, values);
}

using TestRows::col;

// A missing column, NULL or text that is no number reads as 0, so a match with 0 does not prove
// that a zero was stored. newEntries() checks the stored types separately for that reason.
double num(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toDouble();
}

// The move with the highest id, which right after a new save is the entry just made. With no rows
// at all value(0) gives an empty map, so later lookups yield empty values instead of crashing.
QVariantMap lastMove()
{
    return rows(QStringLiteral("SELECT * FROM ItemsDetail ORDER BY id DESC")).value(0);
}

// Entries flagged isDeleted are included, oldest first. After a change of party, first() is
// therefore the dropped entry and last() the fresh one.
QList<QVariantMap> ledger()
{
    return rows(QStringLiteral("SELECT * FROM Transactions ORDER BY id"));
}

// Every row of the tables a save touches: equal snapshots mean nothing changed.
QStringList snapshot()
{
    return TestRows::snapshot({"Transactions", "ItemsDetail", "Clients", "Items", "TransactionImages"});
}

// Each party's live balance, "(stale)" when the cached column disagrees.
QString balances()
{
    QStringList out;
    for (const QVariantMap &row :
         rows(QStringLiteral("SELECT id, name, amount, subamount FROM Clients ORDER BY id"))) {
        // A balance that can't be read turns into -1, which matches none of the totals the tests
        // expect.
        const double balance = SQLHelper::getTotalBalance(col(row, "id")).value_or(-1);
        const QString text = QStringLiteral("Rs.") + TextForm::amount(std::fabs(balance));
        // A positive balance is cached in amount and a negative one in subamount. At zero both
        // columns must be empty, so they are joined and anything left in either one counts as
        // stale. A balance of 80 expects "Rs.80" in amount.
        const QString cached = balance > 0 ? col(row, "amount")
                               : balance < 0 ? col(row, "subamount")
                                             : col(row, "amount") + col(row, "subamount");
        const QString expected = balance == 0 ? QString() : text;
        out << col(row, "name").trimmed() + u'=' + TextForm::amount(balance)
                   + (cached == expected ? QString() : QStringLiteral("(stale)"));
    }
    return out.join(u',');
}

// The two keys of a seeded client: the local row id that ledger entries hold as customer_id, and
// the path that new transaction paths start with.
struct Party
{
    QString id;
    QString path;
};

} // namespace

// Drives the stock in/out form through its public fields and its save click, then reads the tables
// back with plain SQL. Qt Test runs init() and cleanup() around each data row, so every row starts
// from the same business, two clients and one item with 10 on hand. Tests share the helpers
// open(), fill(), choose() and save(), called in that order; open() replaces the form object, so
// what an edit form knows comes from what the earlier save stored. Time stands still unless a test
// advances the manual timer.
class tst_StockSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // init() closes the connection before it renews the environment; this closes the one the last
    // test leaves open.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newEntries_data();
    void newEntries();
    void billSuffix_data();
    void billSuffix();
    void editParties_data();
    void editParties();
    void partyBackAndForthKeepsOneLiveRow();
    void rateAfterAPrefixWithAPoint();
    void editKeepsOwnRows();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void refusals_data();
    void refusals();
    void doubleSaveSavesOnce();
    // The rows come from the lock helper and fill the process and write columns that the test
    // fetches.
    void anotherProgramHoldsTheFile_data() { HeldLock::addRows(); }
    void anotherProgramHoldsTheFile();
    void closingSequence_data();
    void closingSequence();
    void uploadAfterCommit_data();
    void uploadAfterCommit();
    void pickedPhotoStored();

private:
    void open(const QString &color, const QString &mode = QStringLiteral("new"),
              const QString &from = QStringLiteral("0"));
    void fill(const QString &qty, const QString &rate, const QString &amount);
    void choose(const QString &party);
    // Runs the click's task to its end; a negative result means it did not finish. A failed
    // QVERIFY returns from this helper only, so the calling test carries on with its next line.
    void save() { QVERIFY(EventTurns::finish(m_svc->btnSaveClick(nullptr)) >= 0); }
    // A saved stock out of 5 at 10 with the party given: the entry's id.
    QString addEntry(const QString &party);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Replaced by each open(), so two forms in one test share nothing but the database and the
    // global state.
    std::unique_ptr<StockInOutService> m_svc;
    // Keyed by client name. "typed" and "none" are not keys, which choose() relies on to tell the
    // cases apart.
    QMap<QString, Party> m_parties;
    QString m_itemId;
};

void tst_StockSave::init()
{
    // The old connection is closed before the environment is renewed, so that no handle from the
    // previous test is carried into this one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    // Set before any business exists; the insert below must return id 1 for this to hold, and its
    // QCOMPARE checks that.
    Session::businessId = QStringLiteral("1");
    // The list is static and outlives a test, so steps left from an earlier save would be read as
    // this one's.
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    // With the clock fixed, entryDate, created_at and updated_at can be compared for equality
    // instead of within a range.
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    // Delays now pass only through AppTimer::advance(), so the one second success sign costs no
    // real time and can be tested to the millisecond.
    AppTimer::setManual(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    m_parties.clear();
    for (const auto &[name, key] : {std::pair{"Ali", "c1"}, std::pair{"Bilal", "c2"}}) {
        const QString path = kBizPath + QStringLiteral("/Clients/") + QLatin1String(key);
        const qint64 id = SQLHelper::insertClient(QStringLiteral("1"), 0, QLatin1String(name), path,
                                                  kStamp, QStringLiteral("92300111"), QLatin1String(key));
        QVERIFY(id > 0);
        m_parties.insert(QLatin1String(name), {QString::number(id), path});
    }
    const qint64 item = SQLHelper::insertItem(1, QStringLiteral("Sugar"), QStringLiteral("KG"), 12.5, 15,
                                              kItemPath, kStamp, QStringLiteral("sugar"));
    QVERIFY(item > 0);
    m_itemId = QString::number(item);
    // The opening move: 10 in at 12.5, worth 125. Its offlineId "first" is what later queries
    // exclude when they count only the entries a test has saved.
    QVERIFY(SQLHelper::insertStock(m_itemId, QStringLiteral("10.0"), QStringLiteral("0"),
                                   QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("125.0"),
                                   QString(), kStamp, kItemPath + QStringLiteral("/Stock/first"), kStamp,
                                   QString(), QStringLiteral("Stock"), QStringLiteral("first"))
            > 0);
    // The item's own totals are set by hand to agree with the opening move. Expected quantities
    // start from this 10, so an entry of 5 out leaves 5.
    SqlExec::run(QStringLiteral("UPDATE Items SET qty = 10, stockValue = 125 WHERE id = ?"), {m_itemId});
}

void tst_StockSave::cleanup()
{
    // The form goes first, then time moves well past the 1000 ms closing delay, so timers still
    // pending run out while the manual timer and the presenter are in place. Restoring either one
    // earlier would let them leak into the next test.
    m_svc.reset();
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    AppClock::fixed = nullptr;
    // Subscriptions are held globally by topic, so listeners left by one test would add to the
    // counts closingSequence() checks.
    for (const char *topic : {"newEntry", "cancelStockInout", "stockInOut"})
        EventBus::removeAll(QLatin1String(topic));
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Opens a fresh form and waits until its data is loaded. "red" is stock out and "green" stock in;
// from is the id of the move to edit, or "0" for a new entry.
void tst_StockSave::open(const QString &color, const QString &mode, const QString &from)
{
    m_svc = std::make_unique<StockInOutService>();
    QCoro::waitFor(m_svc->setData(m_itemId, QString(), color, from, mode, QString(), nullptr));
}

// Sets the text as a user would type it, with spaces, prefixes or bad numbers left in, so that
// parsing and checking are left to the save.
void tst_StockSave::fill(const QString &qty, const QString &rate, const QString &amount)
{
    m_svc->qtyController = qty;
    m_svc->rateController = rate;
    m_svc->amountController = amount;
}

// Handles three cases: "typed" enters a party not on the list, a seeded name picks that client,
// and any other text such as "none" leaves the form as it is. On an edit form that last case keeps
// whatever party was loaded.
void tst_StockSave::choose(const QString &party)
{
    StockInOutService &f = *m_svc;
    if (party == QLatin1String("typed")) {
        f.isNewParty = true;
        f.partyId.clear();
        f.partyFbId.clear();
        // The spaces are deliberate: newEntries() expects the client to be stored as "Zara".
        f.partyName = QStringLiteral(" Zara ");
        f.partyPhone = QStringLiteral("923009999999");
        f.partyFieldText = f.partyName;
    } else if (m_parties.contains(party)) {
        f.isNewParty = false;
        f.partyId = m_parties.value(party).id;
        f.partyFbId = m_parties.value(party).path;
        f.partyName = party;
        f.partyFieldText = party;
    }
}

QString tst_StockSave::addEntry(const QString &party)
{
    open(QStringLiteral("red"));
    fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    choose(party);
    save();
    // Lets the closing delay of the first save run out. The messages and upload steps are then
    // cleared, so the caller sees only what its own save causes.
    AppTimer::advance(1000);
    m_presenter.messages.clear();
    FirebaseData::startedSteps.clear();
    return col(lastMove(), "id");
}

void tst_StockSave::newEntries_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QList<double>>("move"); // stockIN, stockOUT, unitPrice, amount, subamount
    QTest::addColumn<double>("onHand");

    using L = QList<double>;
    // Stock out books its amount in the amount column and stock in books it in subamount. Here 10
    // on hand less 5 gives 5; the next row adds 4 and gives 14.
    QTest::newRow("out to a listed party") << "red" << "Ali" << "5" << "10" << "50" << L{0, 5, 10, 50, 0} << 5.0;
    QTest::newRow("in from a typed party") << "green" << "typed" << "4" << "12.5" << "50" << L{4, 0, 12.5, 0, 50} << 14.0;
    QTest::newRow("in without a party") << "green" << "none" << "2" << "3" << "6" << L{2, 0, 3, 0, 6} << 12.0;
    QTest::newRow("rate with the currency prefix")
        << "green" << "none" << "2" << "Rs 12.5" << "25" << L{2, 0, 12.5, 0, 25} << 12.0;
    QTest::newRow("empty amount saves 0") << "red" << "Ali" << "1" << "8" << "" << L{0, 1, 8, 0, 0} << 9.0;
    // Selling more than is on hand is allowed: 10 less 15 is saved as -5.
    QTest::newRow("out beyond stock") << "red" << "none" << "15" << "10" << "150" << L{0, 15, 10, 150, 0} << -5.0;
    QTest::newRow("fractional qty") << "red" << "none" << " 0.5 " << "10" << "5" << L{0, 0.5, 10, 5, 0} << 9.5;
}

void tst_StockSave::newEntries()
{
    QFETCH(QString, color);
    QFETCH(QString, party);
    QFETCH(QString, qty);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(QList<double>, move);
    QFETCH(double, onHand);

    open(color);
    fill(qty, rate, amount);
    choose(party);
    const int partiesBefore = int(rows(QStringLiteral("SELECT id FROM Clients")).size());
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    QVERIFY(!m_svc->isSaving);

    const QVariantMap m = lastMove();
    // This one id ties the save together: the move, its ledger entry and a newly typed client all
    // carry it, and their paths end in it.
    const QString n = col(m, "offlineId");
    QVERIFY(!n.isEmpty());
    QCOMPARE(col(m, "itemId"), m_itemId);
    QCOMPARE((QList<double>{num(m, "stockIN"), num(m, "stockOUT"), num(m, "unitPrice"), num(m, "amount"),
                            num(m, "subamount")}),
             move);
    // Numbers, never text, in the REAL columns.
    const QVariantMap types = rows(QStringLiteral("SELECT typeof(unitPrice) AS r, typeof(stockIN) AS i, "
                                                  "typeof(amount) AS a FROM ItemsDetail WHERE id = ?"),
                                   {col(m, "id")})
                                  .value(0);
    // SQLite keeps text in a REAL column when it can't be read as a number, so "Rs 12.5" saved
    // unparsed would show here as "text".
    QCOMPARE(col(types, "r"), QStringLiteral("real"));
    QCOMPARE(col(types, "i"), QStringLiteral("real"));
    QCOMPARE(col(types, "a"), QStringLiteral("real"));
    QCOMPARE(col(m, "fbId"), kItemPath + QStringLiteral("/Stock/") + n);
    QCOMPARE(col(m, "source"), QStringLiteral("Stock"));
    QCOMPARE(col(m, "entryDate"), kMoment);
    QCOMPARE(col(m, "created_at"), kMoment);

    const QList<QVariantMap> entries = ledger();
    // Without a party there is nobody to owe the amount, so no ledger entry is made and the move's
    // link stays empty.
    if (party == QLatin1String("none")) {
        QCOMPARE(col(m, "local_path"), QString());
        QVERIFY(entries.isEmpty());
    } else {
        QCOMPARE(entries.size(), 1);
        const QVariantMap t = entries.first();
        // For "typed" the map has no such key and both values start empty; the branch below fills
        // them from the client row that the save created.
        QString partyId = m_parties.value(party).id;
        QString partyPath = m_parties.value(party).path;
        if (party == QLatin1String("typed")) {
            const QVariantMap c = rows(QStringLiteral("SELECT * FROM Clients ORDER BY id DESC")).value(0);
            QCOMPARE(rows(QStringLiteral("SELECT id FROM Clients")).size(), partiesBefore + 1);
            QCOMPARE(col(c, "name"), QStringLiteral("Zara"));
            QCOMPARE(col(c, "phone"), QStringLiteral("923009999999"));
            QCOMPARE(col(c, "type"), QStringLiteral("0"));
            QCOMPARE(col(c, "offlineId"), n);
            QCOMPARE(col(c, "fb_id"), kBizPath + QStringLiteral("/Clients/") + n);
            partyId = col(c, "id");
            partyPath = col(c, "fb_id");
        }
        QCOMPARE(col(t, "customer_id"), partyId);
        // The ledger entry uses the same side as the move, so 50 out is in amount for both and 50
        // in is in subamount for both.
        QCOMPARE(num(t, "amount"), move.at(3));
        QCOMPARE(num(t, "subamount"), move.at(4));
        QCOMPARE(col(t, "offlineId"), n);
        QCOMPARE(col(t, "fb_id"), partyPath + QStringLiteral("/Transactions/") + n);
        // Each points at the other.
        QCOMPARE(col(t, "local_path"), col(m, "fbId"));
        QCOMPARE(col(m, "local_path"), col(t, "fb_id"));
        QVERIFY(!balances().contains(QStringLiteral("(stale)")));
    }

    const QVariantMap item = rows(QStringLiteral("SELECT * FROM Items WHERE id = ?"), {m_itemId}).value(0);
    // The item row must be updated by the same save as the move, not left at the seeded 10.
    QCOMPARE(num(item, "qty"), onHand);
    // The value its ledger shows, as on every device holding these moves.
    QCOMPARE(num(item, "stockValue"), SQLHelper::getItemLedger(m_itemId).stockValue);
    QCOMPARE(col(item, "updated_at"), kMoment);
}

void tst_StockSave::billSuffix_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("stored");
    // Details and bill are each trimmed, then joined by "_bill_" into one column.
    QTest::newRow("details and bill") << "  sugar sack " << " 17 " << "sugar sack_bill_17";
    QTest::newRow("no bill") << "sugar sack" << "" << "sugar sack";
    // The separator stays even with no details before it; without it the edit form would read 17
    // back as details instead of as a bill number.
    QTest::newRow("bill alone") << "" << "17" << "_bill_17";
    QTest::newRow("neither") << "" << "" << "";
}

void tst_StockSave::billSuffix()
{
    QFETCH(QString, details);
    QFETCH(QString, bill);
    QFETCH(QString, stored);
    open(QStringLiteral("red"));
    fill(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"));
    choose(QStringLiteral("Ali"));
    m_svc->detailsController = details;
    m_svc->billController = bill;
    save();
    QCOMPARE(col(lastMove(), "details"), stored);
    // The ledger entry repeats the joined text as its notes.
    QCOMPARE(col(ledger().value(0), "notes"), stored);

    // The edit form reads the two halves back.
    open(QStringLiteral("red"), QStringLiteral("edit"), col(lastMove(), "id"));
    QCOMPARE(m_svc->detailsController, details.trimmed());
    QCOMPARE(m_svc->billController, bill.trimmed());
}

void tst_StockSave::editParties_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("balancesAfter");

    // The first save books 50 and the edit raises it to 80. Only the party chosen last may owe it:
    // a leftover 50 on Ali, or 130 in total, would mean the old entry still counts.
    QTest::newRow("keeps the party") << "Ali" << "Ali" << "Ali=80,Bilal=0";
    QTest::newRow("switches to another") << "Ali" << "Bilal" << "Ali=0,Bilal=80";
    QTest::newRow("adds a party") << "none" << "Ali" << "Ali=80,Bilal=0";
    QTest::newRow("switches to a typed party") << "Ali" << "typed" << "Ali=0,Bilal=0,Zara=80";
    QTest::newRow("adds a typed party") << "none" << "typed" << "Ali=0,Bilal=0,Zara=80";
    QTest::newRow("stays without a party") << "none" << "none" << "Ali=0,Bilal=0";
}

void tst_StockSave::editParties()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, balancesAfter);

    const QString id = addEntry(before);
    const QVariantMap saved = lastMove();
    const QString own = col(saved, "offlineId");
    const QList<QVariantMap> ledgerBefore = ledger();

    open(QStringLiteral("red"), QStringLiteral("edit"), id);
    QCOMPARE(m_svc->partyFieldText, before == QLatin1String("none") ? QString() : before);
    m_svc->qtyController = QStringLiteral("8");
    m_svc->amountController = QStringLiteral("80");
    // When the party stays the same it is not chosen again, so the save has to work with the party
    // the form loaded by itself.
    if (after != before)
        choose(after);
    save();
    QCOMPARE(m_presenter.messages, QStringList());

    const QVariantMap m = rows(QStringLiteral("SELECT * FROM ItemsDetail WHERE id = ?"), {id}).value(0);
    QCOMPARE(num(m, "stockOUT"), 8.0);
    QCOMPARE(num(m, "amount"), 80.0);
    // An edit changes the move in place: its id, offlineId and path stay, while isEdited and
    // isSynced mark it as changed and due for upload.
    QCOMPARE(col(m, "offlineId"), own);
    QCOMPARE(col(m, "fbId"), col(saved, "fbId"));
    QCOMPARE(col(m, "isEdited"), QStringLiteral("1"));
    QCOMPARE(col(m, "isSynced"), QStringLiteral("0"));
    QCOMPARE(balances(), balancesAfter);

    const QList<QVariantMap> entries = ledger();
    if (after == QLatin1String("none")) {
        QCOMPARE(col(m, "local_path"), QString());
        QVERIFY(entries.isEmpty());
        return;
    }
    if (after == before) {
        // Updated in place.
        QCOMPARE(entries.size(), 1);
        // With the same party the ledger row is kept as well; the same id shows that it was not
        // dropped and written anew.
        QCOMPARE(col(entries.first(), "id"), col(ledgerBefore.first(), "id"));
        QCOMPARE(num(entries.first(), "amount"), 80.0);
        QCOMPARE(col(entries.first(), "isEdited"), QStringLiteral("1"));
        QCOMPARE(col(m, "local_path"), col(saved, "local_path"));
        return;
    }
    const QVariantMap fresh = entries.last();
    if (before != QLatin1String("none")) {
        QCOMPARE(entries.size(), 2);
        // The old party's entry is not removed but flagged as deleted, with "pDel" in storage_path
        // and its link to the move cleared, so it no longer counts in the balance.
        const QVariantMap dropped = entries.first();
        QCOMPARE(col(dropped, "isDeleted"), QStringLiteral("1"));
        QCOMPARE(col(dropped, "storage_path"), QStringLiteral("pDel"));
        QCOMPARE(col(dropped, "local_path"), QString());
    } else {
        QCOMPARE(entries.size(), 1);
    }
    // For a listed party the fresh entry takes the move's own offlineId. For a typed party it
    // takes the id made for the new client, which must differ from the move's.
    QString partyPath = m_parties.value(after).path;
    QString offline = own;
    if (after == QLatin1String("typed")) {
        const QVariantMap c = rows(QStringLiteral("SELECT * FROM Clients ORDER BY id DESC")).value(0);
        partyPath = col(c, "fb_id");
        offline = col(c, "offlineId");
        QVERIFY(offline != own);
        QCOMPARE(col(fresh, "customer_id"), col(c, "id"));
    }
    QCOMPARE(col(fresh, "offlineId"), offline);
    QCOMPARE(col(fresh, "fb_id"), partyPath + QStringLiteral("/Transactions/") + offline);
    QCOMPARE(col(fresh, "local_path"), col(m, "fbId"));
    QCOMPARE(col(m, "local_path"), col(fresh, "fb_id"));
    QCOMPARE(num(fresh, "amount"), 80.0);
}

// A prefix such as "Nu. " carries its own point; the rate is what follows it.
void tst_StockSave::rateAfterAPrefixWithAPoint()
{
    // The prefix is put back before the first QCOMPARE, because a failing comparison returns from
    // the test at once and would leave the changed prefix behind.
    const QString kept = Session::currencyPrefix;
    Session::currencyPrefix = QStringLiteral("Nu. ");
    open(QStringLiteral("green"));
    // Dropping only the letters and spaces would leave ".12.5", a rate that refusals() expects to
    // be rejected.
    fill(QStringLiteral("2"), QStringLiteral("Nu. 12.5"), QStringLiteral("25"));
    choose(QStringLiteral("none"));
    save();
    Session::currencyPrefix = kept;
    QCOMPARE(m_presenter.messages, QStringList());
    QCOMPARE(num(lastMove(), "unitPrice"), 12.5);
}

// Ali, then Bilal, then Ali again: Ali's dropped row keeps its path, so the
// new one must not share it, or a later edit would revive the dropped row.
void tst_StockSave::partyBackAndForthKeepsOneLiveRow()
{
    const QString id = addEntry(QStringLiteral("Ali"));
    // The empty name stands for an edit that leaves the party alone. It is this third pass that
    // would revive Ali's dropped row if two rows shared a path.
    for (const QString &party : {QStringLiteral("Bilal"), QStringLiteral("Ali"), QString()}) {
        open(QStringLiteral("red"), QStringLiteral("edit"), id);
        m_svc->qtyController = QStringLiteral("8");
        m_svc->amountController = QStringLiteral("80");
        if (!party.isEmpty())
            choose(party);
        save();
        QCOMPARE(m_presenter.messages, QStringList());
        AppTimer::advance(1000);
    }
    QCOMPARE(balances(), QStringLiteral("Ali=80,Bilal=0"));
    const QList<QVariantMap> live = rows(QStringLiteral(
        "SELECT fb_id FROM Transactions WHERE IFNULL(isDeleted, 0) = 0"));
    QCOMPARE(live.size(), 1);
    // The number of distinct paths must equal the number of rows, deleted ones included.
    // COUNT(DISTINCT) skips NULL, so an entry without a path fails here too.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(DISTINCT fb_id) AS n, COUNT(*) AS m FROM Transactions"))
                 .value(0).value(QStringLiteral("n")),
             rows(QStringLiteral("SELECT COUNT(*) AS m FROM Transactions")).value(0).value(QStringLiteral("m")));
}

void tst_StockSave::editKeepsOwnRows()
{
    // A stock in edited to a larger quantity: the item's count follows.
    open(QStringLiteral("green"));
    fill(QStringLiteral("4"), QStringLiteral("12.5"), QStringLiteral("50"));
    save();
    AppTimer::advance(1000);
    const QString id = col(lastMove(), "id");
    open(QStringLiteral("green"), QStringLiteral("edit"), id);
    QCOMPARE(m_svc->qtyController, QStringLiteral("4"));
    m_svc->qtyController = QStringLiteral("6");
    save();
    // The opening move and the edited one; a third row would mean the edit was saved as a new
    // entry.
    QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail")).size(), 2);
    const QVariantMap item = rows(QStringLiteral("SELECT qty, stockValue FROM Items")).value(0);
    // 10 on hand plus the edited 6 is 16. Adding the new quantity without taking back the old 4
    // would give 20.
    QCOMPARE(num(item, "qty"), 16.0);
    QCOMPARE(num(item, "stockValue"), SQLHelper::getItemLedger(m_itemId).stockValue);
}

void tst_StockSave::failedWriteLeavesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("message");

    // Each trigger makes a different write of the save fail. In this row the client typed in
    // belongs to the same save, so it must vanish along with the refused move.
    QTest::newRow("stock row refused, typed party goes too")
        << "new" << "typed" << "BEFORE INSERT ON ItemsDetail" << "Entry not saved!";
    QTest::newRow("ledger entry refused") << "new" << "Ali" << "BEFORE INSERT ON Transactions" << "Entry not saved!";
    QTest::newRow("new party's entry refused, old one kept")
        << "edit" << "Bilal" << "BEFORE INSERT ON Transactions" << "Entry not updated!";
    QTest::newRow("stock update refused") << "edit" << "Ali" << "BEFORE UPDATE ON ItemsDetail" << "Entry not updated!";
    QTest::newRow("kept entry's update refused")
        << "edit" << "Ali" << "BEFORE UPDATE ON Transactions" << "Entry not updated!";
}

void tst_StockSave::failedWriteLeavesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, party);
    QFETCH(QString, trigger);
    QFETCH(QString, message);

    if (kind == QLatin1String("new")) {
        open(QStringLiteral("red"));
        fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    } else {
        const QString id = addEntry(QStringLiteral("Ali"));
        open(QStringLiteral("red"), QStringLiteral("edit"), id);
        m_svc->qtyController = QStringLiteral("7");
    }
    choose(party);
    // Taken after the form is open and filled, so the only thing that can make a later snapshot
    // differ is the save.
    const QStringList before = snapshot();
    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves earlier writes of
    // the transaction standing. The equal snapshots below therefore show that the save itself
    // rolls back the rest.
    QVERIFY(SqlExec::run(
        QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(trigger)));
    save();
    QVERIFY(SqlExec::run(QStringLiteral("DROP TRIGGER refuse")));
    QCOMPARE(m_presenter.messages, QStringList{message});
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->showSuccess);
    // An upload may start only after a commit; a failed save must not start one.
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    // Once the cause is gone the same form saves.
    m_presenter.messages.clear();
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    QVERIFY(snapshot() != before);
    QVERIFY(m_svc->showSuccess);
}

void tst_StockSave::refusals_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("read only") << "r" << "+923001234567" << "10" << QStringList{"Access Denied"};
    QTest::newRow("no access stored") << "" << "+923001234567" << "10" << QStringList{"Access Denied"};
    // This case is refused without any message, so the unchanged snapshot is the only sign of it.
    QTest::newRow("no account phone") << "rw" << "" << "10" << QStringList{};
    QTest::newRow("two points") << "rw" << "+923001234567" << "1.2.3" << QStringList{"Enter a valid rate"};
    QTest::newRow("leading point twice") << "rw" << "+923001234567" << ".12.5" << QStringList{"Enter a valid rate"};
    // Once the prefix is taken off only the point is left, and that must not pass as a rate of 0.
    QTest::newRow("a point alone") << "rw" << "+923001234567" << "Rs ." << QStringList{"Enter a valid rate"};
}

void tst_StockSave::refusals()
{
    QFETCH(QString, access);
    QFETCH(QString, phone);
    QFETCH(QString, rate);
    QFETCH(QStringList, messages);

    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    AppSharedPref::saveInfo(QStringLiteral("phone"), phone);
    open(QStringLiteral("red"));
    fill(QStringLiteral("5"), rate, QStringLiteral("50"));
    choose(QStringLiteral("Ali"));
    const QStringList before = snapshot();
    save();
    QCOMPARE(m_presenter.messages, messages);
    QCOMPARE(snapshot(), before);
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->showSuccess);
}

void tst_StockSave::doubleSaveSavesOnce()
{
    open(QStringLiteral("red"));
    fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    choose(QStringLiteral("Ali"));
    // Two clicks before either has run, then one more while the success sign shows.
    QCoro::Task<> first = m_svc->btnSaveClick(nullptr);
    QCoro::Task<> second = m_svc->btnSaveClick(nullptr);
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    // No time has been advanced, so the success sign of the first save is still up and this click
    // must be ignored as well.
    save();
    QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail WHERE source = 'Stock' AND offlineId <> 'first'")).size(), 1);
    QCOMPARE(ledger().size(), 1);
    QVERIFY(!m_svc->isSaving);
}

void tst_StockSave::closingSequence_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("new entry") << "new" << QStringList{"newEntry"};
    // After an edit the form also announces its own closing; after a new entry it only reports the
    // entry.
    QTest::newRow("edit") << "edit" << QStringList{"newEntry", "cancelStockInout"};
}

void tst_StockSave::closingSequence()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, messages);

    if (mode == QLatin1String("edit")) {
        const QString id = addEntry(QStringLiteral("Ali"));
        open(QStringLiteral("red"), QStringLiteral("edit"), id);
    } else {
        open(QStringLiteral("red"));
        fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    }
    QObject listener;
    QStringList heard;
    // Delivers events still queued from addEntry() before the listener subscribes, so that only
    // this save is heard.
    QCoreApplication::processEvents();
    for (const QString &topic : {QStringLiteral("newEntry"), QStringLiteral("cancelStockInout")})
        EventBus::subscribe(topic, &listener, [&heard, topic](const QString &message) {
            if (message == QLatin1String("true"))
                heard << topic;
        });
    m_svc->startListenInOut();
    // The form's own subscription; it must be gone once the closing sequence has run, as the count
    // of 0 below checks.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 1);

    save();
    QVERIFY(m_svc->showSuccess);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("device_activity_date")), kMoment);
    // One millisecond short of the delay nothing may be sent; the single step further down
    // completes the 1000.
    AppTimer::advance(999);
    QCoreApplication::processEvents();
    QVERIFY(heard.isEmpty());
    QVERIFY(m_svc->showSuccess);

    AppTimer::advance(1);
    // QTRY_COMPARE keeps the event loop turning while it waits, so messages delivered through the
    // queue still arrive, and their order is compared too.
    QTRY_COMPARE(heard, messages);
    QVERIFY(!m_svc->showSuccess);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 0);
    // An edit's form is emptied; a new entry's stays until the section closes it.
    QCOMPARE(m_svc->qtyController.isEmpty(), mode == QLatin1String("edit"));
}

void tst_StockSave::uploadAfterCommit_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<QString>("step");
    // The account type decides which upload step starts first after the commit.
    QTest::newRow("migrated account") << true << "businessAPI";
    QTest::newRow("not migrated") << false << "itemsAPI";
}

void tst_StockSave::uploadAfterCommit()
{
    QFETCH(bool, migrated);
    QFETCH(QString, step);
    Session::isMigrated = migrated;
    open(QStringLiteral("green"));
    fill(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6"));
    save();
    // value(0) gives an empty string if no step was started, so a missing upload fails here as
    // well.
    QCOMPARE(FirebaseData::startedSteps.value(0), step);
}

void tst_StockSave::pickedPhotoStored()
{
    const QString picked = m_env.path() + QStringLiteral("/picked.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picked));
    open(QStringLiteral("red"));
    fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    ImageModel photo;
    photo.file = picked;
    m_svc->imageList = {photo};
    save();

    const QVariantMap m = lastMove();
    const QList<QVariantMap> photos = rows(QStringLiteral("SELECT * FROM TransactionImages"));
    QCOMPARE(photos.size(), 1);
    const QVariantMap p = photos.first();
    const QString offline = col(p, "offlineId");
    QVERIFY(!offline.isEmpty());
    QCOMPARE(col(p, "trxId"), col(m, "id"));
    // Named by the epoch milliseconds, which the upload reads back.
    const QString name = col(p, "local_path");
    // Milliseconds since the epoch have 13 digits for any date from 2001 until 2286.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{13}$")).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(col(p, "fb_id"), col(m, "fbId") + QStringLiteral("/Images/") + offline);
    // The picked PNG is stored in the app's folder as a .jpg under that name; the column holds the
    // name without folder or extension.
    QVERIFY(QFile::exists(AppUtil::createFolderInAppDocDir() + name + QStringLiteral(".jpg")));
}

// Another program holding the file while the user saves: a reader takes
// nothing from the save; a writer makes it wait between turns, then it says
// so and keeps the form; once the lock goes the next save lands once.
void tst_StockSave::anotherProgramHoldsTheFile()
{
    QFETCH(bool, process);
    QFETCH(bool, write);
    open(QStringLiteral("red"));
    fill(QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("50"));
    m_svc->detailsController = QStringLiteral("Crates");
    HeldLock lock(process ? HeldLock::Holder::Process : HeldLock::Holder::Connection, write);
    QVERIFY(lock.isHeld());
    // Called directly rather than through save(), because the number of event loop turns is needed
    // below.
    const int turns = EventTurns::finish(m_svc->btnSaveClick(nullptr));
    // The upper bound keeps the wait finite: a save that goes on retrying against the lock would
    // exceed it.
    QVERIFY2(turns >= 0 && turns <= EventTurns::saveBound<EntrySave>(), qPrintable(QString::number(turns)));
    if (!write) {
        QCOMPARE(m_presenter.messages, QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail WHERE source = 'Stock' AND offlineId <> 'first'")).size(), 1);
        return;
    }
    // More than one turn shows that the save gave control back to the event loop while it waited,
    // instead of blocking in a single call.
    QVERIFY(turns > 1);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not saved!")});
    QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail WHERE source = 'Stock' AND offlineId <> 'first'")).size(), 0);
    // The form must keep what the user typed, since the same form is saved again after the lock is
    // released.
    QCOMPARE(m_svc->qtyController, QStringLiteral("5"));
    QCOMPARE(m_svc->rateController, QStringLiteral("10"));
    QCOMPARE(m_svc->detailsController, QStringLiteral("Crates"));
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->showSuccess);
    lock.release();
    m_presenter.messages.clear();
    save();
    QCOMPARE(m_presenter.messages, QStringList());
    // Exactly one row: the attempt that gave up must not land later beside the repeated one.
    QCOMPARE(rows(QStringLiteral("SELECT id FROM ItemsDetail WHERE source = 'Stock' AND offlineId <> 'first'")).size(), 1);
}

// Runs on a QCoreApplication without a display; the QImage used for the photo test needs no GUI
// application.
QTEST_GUILESS_MAIN(tst_StockSave)
#include "tst_stocksave.moc"
