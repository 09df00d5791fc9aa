// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homeclassservice.h>

#include <apptimer.h>
#include <appsharedpref.h>
#include <apputil.h>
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
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <tuple>

namespace {

// Runs the saving of a ledger entry through HomeClassService on a fresh database and checks the
// rows it leaves for entries, parties, cash, stock and photos. A test fills the form state with
// openNew() or openEdit(), adjusts saveInput, runs saveNow() and reads the tables back with SQL.
// Timers are manual, so work that a save puts off happens when a test advances AppTimer. The
// closing tests compare the party list after a save's own reload with a complete loadAllData() of
// the same state.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// The fb_id of the business stored in init(); the paths of parties, cash rows, items and stock
// moves all begin with it.
const QString kBizPath = QStringLiteral("users/9/Business/b1");

QList<QVariantMap> rows(const QString &sql, const QVariantList &values = {})
{
    return SqlExec::maps(sql, values);
}

// NULL reads "null" here: an entry's empty column is told from an unset one.
constexpr auto col = TestRows::sqlCol;

// There is no filter on isDeleted, so an entry that a save marked deleted is still returned and
// can be inspected.
QList<QVariantMap> entriesOf(const QString &partyId)
{
    return rows(QStringLiteral("SELECT * FROM Transactions WHERE customer_id = ? ORDER BY id"),
                {partyId});
}

// The last piece of a path, "e1" for ".../Transactions/e1". The tests compare it with offlineId,
// because a row's path has to end in the row's own id.
QString lastSegment(const QString &path)
{
    return path.section(u'/', -1);
}

// Adds a party to business 1. The type is 0 for a customer, 1 for a supplier and 2 for a bank; the
// key becomes both the end of the path and the offline id.
qint64 addParty(const QString &name, int type, const QString &key, const QString &phone = {})
{
    return SQLHelper::insertClient(QStringLiteral("1"), type, name,
                                   kBizPath + QStringLiteral("/Clients/") + key, kStamp, phone, key);
}

// Flattens a list row into one text, so two lists can be compared and a mismatch shows which row
// differs. The balance is printed with 17 significant digits, enough that two different doubles
// never give the same text.
QString rowText(const CommonModel &r)
{
    return QStringList{r.id, r.name, r.phone, r.fbId, r.initials, QString::number(r.type),
                       QString::number(r.balance, 'g', 17), r.balanceText, r.dateLabel, r.date,
                       r._clientDate.toString(Qt::ISODate), r.bankIcon, r.localPath, r.image,
                       r.amount.toString(), r.subamount.toString(), r.paydate.toString(),
                       r.updatedAt.toString(), r.storagePath.toString(), r.details,
                       QString::number(r.color, 16)}
        .join(u'|');
}

QStringList rowTexts(const QList<CommonModel> &rows)
{
    QStringList texts;
    for (const CommonModel &row : rows)
        texts.append(rowText(row));
    return texts;
}

// Everything of the list a reload sets.
struct Shown
{
    QStringList all;
    QStringList balanceFiltered;
    QStringList filtered;
    QStringList shown;
    QString hint;
    QString toGet;
    QString toGive;
    double net = 0;
    bool loading = false;
    bool filterApplied = false;
};

// Copies the list state into plain values, because the next load changes partyList in place. The
// values follow the order of the fields in Shown; adding or moving a field means changing both.
Shown shownOf(const PartyListState &s)
{
    return {rowTexts(s.allParties), rowTexts(s.balanceFilteredParties), rowTexts(s.filteredParties),
            rowTexts(s.shownParties), s.searchHint, s.totalToGet, s.totalToGive, s.netTotal,
            s.listLoading, s.filterApplied};
}

} // namespace

class tst_EntrySave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void plainNewEntry_data();
    void plainNewEntry();
    void cashCounterEntry();
    void cashWithItemLines();
    void bankCounterEntry();
    void typedInCounterParty();
    void amountChecksAndRights_data();
    void amountChecksAndRights();
    void secondClickDuringSaveWritesNothing();

    void editKeepsCounterParty();
    void editDropsCounterParty();
    void editMovesCounterToCash();
    void editMovesCounterToAnotherParty();
    void editLinksTypedInParty();
    void editNoCounterToParty();
    void editUntickedStockLine();

    void failedStatementRollsBackWholeSave();
    void lockedDatabaseOnEditShowsNotUpdated();
    void lockedDatabaseOnNewEntryWritesNothing();
    // The rows fill the columns "process" and "write" that the test fetches: who holds the lock,
    // and whether it is a writer's lock.
    void anotherProgramHoldsTheFile_data() { HeldLock::addRows(); }
    void anotherProgramHoldsTheFile();
    void photosOfOneSaveGetOwnNames();

    void afterNewEntryFormResetsAndReloadsAreTimed();
    void afterEditFormClosesAfterOneSecond();
    void newEntriesAfterAnEditAreStored_data();
    void newEntriesAfterAnEditAreStored();
    void uploadStartsOnlyForMigratedAccount();
    void noticeForPartyToldOfEntries();

    void savedRowsAsAFullLoadGives_data();
    void savedRowsAsAFullLoadGives();
    void otherWritesLoadAll();

private:
    // A new entry of `side` for party `m_party` with `amount` as the result text.
    void openNew(const QString &side, const QString &amount);
    void openEdit(qint64 entryId, const QString &amount);
    // Runs the save coroutine to its end; a negative result means it did not finish. A refused
    // save also finishes, so passing here says nothing about rows. A failed check returns from
    // this helper only, and the calling test goes on.
    void saveNow() { QVERIFY(EventTurns::finish(m_svc->btnSaveClick(nullptr)) >= 0); }
    qint64 addEntry(const QString &party, const QString &fbId, const QString &link,
                    const QString &amount, const QString &subamount);
    // Parties of every kind and sign beside Ali, each with one entry but Dawood.
    void addListParties();
    qint64 addDatedEntry(const QString &key, const QString &amount, const QString &subamount,
                         const QString &date);
    void saveNewIn(const QString &key, const QString &side, const QString &amount,
                   const QString &date);
    // The save's reload, then a full load of the same state compared with it.
    void compareWithFullLoad(const char *step, bool partial = true);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<HomeClassService> m_svc;
    // Id of the party that openNew() writes for. It is Ali after init(), but saveNewIn() points it
    // at another party and leaves it there.
    QString m_party;
    // Ali's path. It does not follow m_party when saveNewIn() changes the party.
    QString m_partyPath;
    // Party ids by the short keys of addListParties(), such as "bano2" for the second of two
    // parties whose names differ only in case.
    QHash<QString, QString> m_ids;
};

void tst_EntrySave::init()
{
    // The open database is closed before its environment is renewed, and the session is reset
    // before this test's own values go in.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::phone = QStringLiteral("923001234567");
    Session::businessId = QStringLiteral("1");
    FirebaseData::startedSteps.clear();
    // Offline by default; the notice test switches this on for itself.
    HelperFunctions::setConnectivityOverride(false);
    // From here on no delayed work runs until a test advances the clock, which makes the reloads
    // and the closing of the form exact to the millisecond.
    AppTimer::setManual(true);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    // The form reads the login phone again from the preference when it opens.
    AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    ParentClass::selectedItems.clear();
    // The session and addParty() refer to this business as id 1, which counts on it being the
    // first one stored in the fresh database.
    QVERIFY(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                      QStringLiteral("Rs"), QStringLiteral("b1"))
            > 0);
    m_party = QString::number(addParty(QStringLiteral("Ali"), 0, QStringLiteral("c1"),
                                       QStringLiteral("923001111111")));
    m_partyPath = kBizPath + QStringLiteral("/Clients/c1");
    m_svc = std::make_unique<HomeClassService>();
}

void tst_EntrySave::cleanup()
{
    // The service is destroyed first, then the clock is moved past the delays these tests deal
    // with, so no timer is left for the next test. This has to happen before manual mode is
    // switched off.
    m_svc.reset();
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Opens a new entry form and fills in what the user would have chosen. Opening resets the form and
// saveInput is replaced here, so a test must set its own options, such as cashLinked or a counter
// party, after this call. The phone stays Ali's even when m_party points elsewhere.
void tst_EntrySave::openNew(const QString &side, const QString &amount)
{
    side == QLatin1String("red") ? m_svc->redEntry() : m_svc->greenEntry();
    m_svc->selectedPartyId = m_party;
    m_svc->selectedPartyPhone = QStringLiteral("923001111111");
    m_svc->entryPartyPhone = m_svc->selectedPartyPhone;
    m_svc->entrySide = side;
    m_svc->entryMode = QStringLiteral("new");
    m_svc->formOrigin = QStringLiteral("home");
    m_svc->saveInput = EntrySaveInput();
    m_svc->saveInput.resultText = amount;
    // A new entry takes date and time apart; they are stored joined as "2024-03-07 15:30:00". An
    // edit passes one combined value instead.
    m_svc->saveInput.entryDate = QStringLiteral("2024-03-07");
    m_svc->saveInput.entryTime = QStringLiteral("15:30:00");
}

// Puts the form into edit mode for a stored entry. The side is fixed to "red", so the typed amount
// goes into "amount" even if the entry was a green one before. The id must belong to a stored row,
// as first() may not be called on an empty list.
void tst_EntrySave::openEdit(qint64 entryId, const QString &amount)
{
    const QVariantMap entry = rows(QStringLiteral("SELECT * FROM Transactions WHERE id = ?"), {entryId}).first();
    m_svc->redEntry();
    m_svc->selectedPartyId = col(entry, "customer_id");
    m_svc->entrySide = QStringLiteral("red");
    m_svc->formSide = QStringLiteral("red");
    m_svc->entryMode = QStringLiteral("edit");
    m_svc->formMode = QStringLiteral("edit");
    m_svc->editEntryId = QString::number(entryId);
    m_svc->saveInput = EntrySaveInput();
    m_svc->saveInput.resultText = amount;
    m_svc->saveInput.entryDateTime = col(entry, "date");
    m_svc->saveInput.editEntryFbId = col(entry, "fb_id");
    // The link as it stood before the edit. With the previous counter party's id, it tells the
    // save which linked row it has to update or remove.
    m_svc->saveInput.editEntryLink = col(entry, "local_path");
}

// Stores an entry directly, without the save under test. The link goes into local_path, and the
// offline id is taken from the end of fbId so that the two agree.
qint64 tst_EntrySave::addEntry(const QString &party, const QString &fbId, const QString &link,
                               const QString &amount, const QString &subamount)
{
    return SQLHelper::insertTransaction(party, amount, subamount, QString(),
                                        QStringLiteral("2024-03-01 09:00:00"), fbId, link, kStamp,
                                        lastSegment(fbId));
}

void tst_EntrySave::plainNewEntry_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("subamount");
    QTest::addColumn<QString>("storedNotes");
    QTest::addColumn<double>("balance");

    // A red entry fills "amount" and raises the balance, a green one fills "subamount" and lowers
    // it. The amounts are expected as the exact stored texts, the balance as amount minus
    // subamount.
    QTest::newRow("you gave 500") << "red" << "500" << "" << "" << "500" << "0" << "" << 500.0;
    QTest::newRow("you got 500") << "green" << "500" << "" << "" << "0" << "500" << "" << -500.0;
    // The amount field admits the Persian zero; the cleaning reads it as 0.
    QTest::newRow("persian zero typed") << "red" << QStringLiteral("5۰") << "" << "" << "50" << "0" << ""
                                        << 50.0;
    // The grouping comma goes but the decimals stay as typed, so the text is "1250.50" while the
    // balance is the number 1250.5.
    QTest::newRow("grouped result") << "red" << "1,250.50" << "" << "" << "1250.50" << "0" << ""
                                    << 1250.5;
    // Details are trimmed and the bill number is appended: " rent " with "7" gives "rent_bill_7".
    // With no details the next row gives "_bill_7".
    QTest::newRow("details and bill") << "red" << "10" << " rent " << "7" << "10" << "0"
                                      << "rent_bill_7" << 10.0;
    QTest::newRow("bill alone") << "red" << "10" << "" << " 7 " << "10" << "0" << "_bill_7"
                                << 10.0;
}

void tst_EntrySave::plainNewEntry()
{
    QFETCH(QString, side);
    QFETCH(QString, typed);
    openNew(side, typed);
    QFETCH(QString, notes);
    m_svc->saveInput.notes = notes;
    QFETCH(QString, bill);
    m_svc->saveInput.billNo = bill;
    saveNow();

    const auto entries = entriesOf(m_party);
    QCOMPARE(entries.size(), 1);
    const QVariantMap e = entries.first();
    QTEST(col(e, "amount"), "amount");
    QTEST(col(e, "subamount"), "subamount");
    QTEST(col(e, "notes"), "storedNotes");
    // No counterpart means an empty link. A NULL would read as "null" here and fail.
    QCOMPARE(col(e, "local_path"), QString());
    QCOMPARE(col(e, "date"), QStringLiteral("2024-03-07 15:30:00"));
    QVERIFY(col(e, "fb_id").startsWith(m_partyPath + QStringLiteral("/Transactions/")));
    QCOMPARE(lastSegment(col(e, "fb_id")), col(e, "offlineId"));
    // The party's cached balance follows at once.
    QFETCH(double, balance);
    const QVariantMap party = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {m_party}).first();
    // A positive balance is cached in the party's "amount" and a negative one in "subamount". Only
    // the digits are looked for, so -500 has to show up as "500" in "subamount".
    QVERIFY(col(party, balance > 0 ? "amount" : "subamount").contains(QString::number(qAbs(balance))));
    QVERIFY(m_presenter.messages.isEmpty());
}

// Money received with the cash option on gives one cash row. The two rows point at each other: the
// entry's local_path holds the cash row's fb_id and the cash row's local_path holds the entry's.
void tst_EntrySave::cashCounterEntry()
{
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    m_svc->saveInput.cashLinked = true;
    saveNow();

    const QVariantMap e = entriesOf(m_party).first();
    const QString link = col(e, "local_path");
    QVERIFY(link.startsWith(kBizPath + QStringLiteral("/CashRegister/")));
    // Its own id, not the entry's.
    QVERIFY(lastSegment(link) != col(e, "offlineId"));
    const auto cash = rows(QStringLiteral("SELECT * FROM CashRegister"));
    QCOMPARE(cash.size(), 1);
    QCOMPARE(col(cash.first(), "fb_id"), link);
    QCOMPARE(col(cash.first(), "offlineId"), lastSegment(link));
    // Green means the money came in, so the 500 is in cashIN and cashOUT stays 0.
    QCOMPARE(cash.first().value("cashIN").toDouble(), 500.0);
    QCOMPARE(cash.first().value("cashOUT").toDouble(), 0.0);
    QCOMPARE(col(cash.first(), "local_path"), col(e, "fb_id"));
}

void tst_EntrySave::cashWithItemLines()
{
    const qint64 item1 = SQLHelper::insertItem(1, QStringLiteral("Rice"), QStringLiteral("kg"), 80,
                                               100, kBizPath + QStringLiteral("/Items/i1"), kStamp,
                                               QStringLiteral("i1"));
    const qint64 item2 = SQLHelper::insertItem(1, QStringLiteral("Oil"), QStringLiteral("l"), 300,
                                               400, kBizPath + QStringLiteral("/Items/i2"), kStamp,
                                               QStringLiteral("i2"));
    // Two lines, 2 x 100 and 2 x 400, add up to the typed 1000.
    ItemModel a;
    a.id = QString::number(item1);
    a.pickedQty = 2;
    a.unitPrice = QStringLiteral("100");
    ItemModel b;
    b.id = QString::number(item2);
    b.pickedQty = 2;
    b.unitPrice = QStringLiteral("400");

    openNew(QStringLiteral("red"), QStringLiteral("1000"));
    ParentClass::selectedItems = {a, b};
    m_svc->saveInput.cashLinked = true;
    saveNow();

    const auto entries = entriesOf(m_party);
    // Goods paid in cash give two entries for the same party: one for the goods and one for the
    // payment. They cancel out, so the balance does not move.
    QCOMPARE(entries.size(), 2);
    const QString cashPath = col(entries.at(0), "local_path");
    QCOMPARE(col(entries.at(0), "amount"), QStringLiteral("1000"));
    // The payment entry: the amounts change places, linked to the cash row.
    QCOMPARE(col(entries.at(1), "amount"), QStringLiteral("0"));
    QCOMPARE(col(entries.at(1), "subamount"), QStringLiteral("1000"));
    QCOMPARE(col(entries.at(1), "local_path"), cashPath);
    QCOMPARE(lastSegment(col(entries.at(1), "fb_id")), col(entries.at(1), "offlineId"));
    const auto cash = rows(QStringLiteral("SELECT * FROM CashRegister"));
    // The side is red, yet the cash row counts as money in, because the customer pays for the
    // goods. Without item lines a red entry is booked as cashOUT, as editMovesCounterToCash()
    // shows.
    QCOMPARE(cash.first().value("cashIN").toDouble(), 1000.0);

    const auto moves = rows(QStringLiteral("SELECT * FROM ItemsDetail ORDER BY id"));
    QCOMPARE(moves.size(), 2);
    // Both stock moves share one path that ends in the first entry's id. Only their own offlineId
    // tells them apart, which is checked below.
    const QString stockPath = kBizPath + QStringLiteral("/Stock/") + col(entries.at(0), "offlineId");
    for (const QVariantMap &move : moves) {
        QCOMPARE(col(move, "fbId"), stockPath);
        QCOMPARE(col(move, "local_path"), cashPath);
        QCOMPARE(move.value("stockOUT").toDouble(), 2.0);
        QCOMPARE(col(move, "source"), QStringLiteral("Customer"));
    }
    QVERIFY(col(moves.at(0), "offlineId") != col(moves.at(1), "offlineId"));
    // Quantity times unit price of the second line: 2 x 400.
    QCOMPARE(moves.at(1).value("amount").toDouble(), 800.0);
    const auto item = rows(QStringLiteral("SELECT qty FROM Items WHERE id = ?"), {item1});
    // The item starts without stock, so giving out 2 leaves -2; a sale is not refused for lack of
    // stock.
    QCOMPARE(item.first().value("qty").toDouble(), -2.0);
}

// A bank is a party of type 2 and takes part like any other counter party: it gets a mirrored
// entry with the amount in the opposite column. Red 300 for Ali becomes subamount 300 for the
// bank, and each entry links to the other.
void tst_EntrySave::bankCounterEntry()
{
    const QString bank = QString::number(addParty(QStringLiteral("Meezan Bank"), 2, QStringLiteral("k1")));
    openNew(QStringLiteral("red"), QStringLiteral("300"));
    m_svc->saveInput.counterPartyId = bank;
    m_svc->saveInput.counterPartyFbId = kBizPath + QStringLiteral("/Clients/k1");
    saveNow();

    const QVariantMap e = entriesOf(m_party).first();
    const auto counter = entriesOf(bank);
    QCOMPARE(counter.size(), 1);
    QCOMPARE(col(e, "local_path"), col(counter.first(), "fb_id"));
    QCOMPARE(col(counter.first(), "amount"), QStringLiteral("0"));
    QCOMPARE(col(counter.first(), "subamount"), QStringLiteral("300"));
    QCOMPARE(col(counter.first(), "local_path"), col(e, "fb_id"));
    QCOMPARE(lastSegment(col(counter.first(), "fb_id")), col(counter.first(), "offlineId"));
    // The two entries of a pair need ids of their own; sharing one would make them
    // indistinguishable by offlineId.
    QVERIFY(col(counter.first(), "offlineId") != col(e, "offlineId"));
    // Both balances are cached.
    const QVariantMap bankRow = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {bank}).first();
    QVERIFY(col(bankRow, "subamount").contains(QStringLiteral("300")));
}

void tst_EntrySave::typedInCounterParty()
{
    openNew(QStringLiteral("red"), QStringLiteral("50"));
    // With this flag the save creates the party itself before it writes the counter entry. No
    // counterPartyId is given, so the test finds the party by name.
    m_svc->saveInput.counterPartyIsNew = true;
    m_svc->saveInput.counterPartyName = QStringLiteral(" Bilal ");
    m_svc->saveInput.counterPartyPhone = QStringLiteral("923005555555");
    saveNow();

    // Finding it as 'Bilal' also shows that the spaces around the typed name were trimmed.
    const auto party = rows(QStringLiteral("SELECT * FROM Clients WHERE name = 'Bilal'"));
    QCOMPARE(party.size(), 1);
    QCOMPARE(col(party.first(), "type"), QStringLiteral("0"));
    const QString partyPath = col(party.first(), "fb_id");
    QCOMPARE(lastSegment(partyPath), col(party.first(), "offlineId"));
    const QVariantMap e = entriesOf(m_party).first();
    // Three rows come from one save: entry, party and counter entry. Each path must end in its
    // row's own id, and the party may not borrow the entry's.
    QVERIFY(col(party.first(), "offlineId") != col(e, "offlineId"));
    const auto counter = entriesOf(col(party.first(), "id"));
    QCOMPARE(counter.size(), 1);
    QVERIFY(col(counter.first(), "fb_id").startsWith(partyPath + QStringLiteral("/Transactions/")));
    QCOMPARE(lastSegment(col(counter.first(), "fb_id")), col(counter.first(), "offlineId"));
    QCOMPARE(col(e, "local_path"), col(counter.first(), "fb_id"));
}

// An empty message stands for a save that goes through. Rights are tested with a valid amount and
// amounts with sufficient rights, so each refusal has one cause.
void tst_EntrySave::amountChecksAndRights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored");

    QTest::newRow("read only") << "r" << "500" << "Access Denied" << 0;
    QTest::newRow("no right at all") << "" << "500" << "Access Denied" << 0;
    QTest::newRow("empty amount") << "rw" << "" << "Amount must be greater than 0" << 0;
    // Not empty but still worth nothing: the check looks at the value, not at whether something
    // was typed.
    QTest::newRow("zero") << "rw" << "0.00" << "Amount must be greater than 0" << 0;
    QTest::newRow("letters only") << "rw" << "abc" << "Amount must be greater than 0" << 0;
    QTest::newRow("rw saves") << "rw" << "5" << "" << 1;
    QTest::newRow("rwd saves") << "rwd" << "5" << "" << 1;
}

void tst_EntrySave::amountChecksAndRights()
{
    QFETCH(QString, access);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, stored);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    openNew(QStringLiteral("red"), typed);
    saveNow();
    QCOMPARE(entriesOf(m_party).size(), stored);
    QCOMPARE(m_presenter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The busy flag must be released on refusal too, otherwise the user could not correct the
    // amount and save again.
    QVERIFY(!m_svc->saveState.saveBusy);
}

void tst_EntrySave::secondClickDuringSaveWritesNothing()
{
    openNew(QStringLiteral("red"), QStringLiteral("500"));
    // Setting the flag by hand stands for a first save that is still running. The second one must
    // leave without writing.
    m_svc->saveState.saveBusy = true;
    saveNow();
    QCOMPARE(entriesOf(m_party).size(), 0);
}

void tst_EntrySave::editKeepsCounterParty()
{
    const QString x = QString::number(addParty(QStringLiteral("Xena"), 0, QStringLiteral("x1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const QString counterPath = kBizPath + QStringLiteral("/Clients/x1/Transactions/e2");
    // The two entries are stored as a linked pair, each holding the other's path in local_path,
    // the state an earlier save with a counter party leaves behind.
    const qint64 entry = addEntry(m_party, entryPath, counterPath, QStringLiteral("100"), QStringLiteral("0"));
    addEntry(x, counterPath, entryPath, QStringLiteral("0"), QStringLiteral("100"));

    openEdit(entry, QStringLiteral("700"));
    m_svc->saveInput.loadedPartyLink = true;
    // Current and previous counter party are the same, so the save has to update the existing
    // counter entry in place: same path, still one row, with 700 mirrored into subamount.
    m_svc->saveInput.counterPartyId = x;
    m_svc->saveInput.previousCounterPartyId = x;
    saveNow();

    const QVariantMap e = entriesOf(m_party).first();
    QCOMPARE(col(e, "amount"), QStringLiteral("700"));
    QCOMPARE(col(e, "local_path"), counterPath);
    const auto counter = entriesOf(x);
    QCOMPARE(counter.size(), 1);
    QCOMPARE(col(counter.first(), "subamount"), QStringLiteral("700"));
    QCOMPARE(col(counter.first(), "amount"), QStringLiteral("0"));
    const QVariantMap xRow = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {x}).first();
    QVERIFY(col(xRow, "subamount").contains(QStringLiteral("700")));
}

void tst_EntrySave::editDropsCounterParty()
{
    const QString x = QString::number(addParty(QStringLiteral("Xena"), 0, QStringLiteral("x1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const QString counterPath = kBizPath + QStringLiteral("/Clients/x1/Transactions/e2");
    const qint64 entry = addEntry(m_party, entryPath, counterPath, QStringLiteral("100"), QStringLiteral("0"));
    addEntry(x, counterPath, entryPath, QStringLiteral("0"), QStringLiteral("100"));

    openEdit(entry, QStringLiteral("100"));
    m_svc->saveInput.loadedPartyLink = true;
    m_svc->saveInput.previousCounterPartyId = x;
    // The link is dropped and no new counter party is named, so the counter entry has to go and
    // nothing takes its place.
    m_svc->saveInput.counterLinkDropped = true;
    saveNow();

    QCOMPARE(col(entriesOf(m_party).first(), "local_path"), QString());
    const QVariantMap counter = entriesOf(x).first();
    // The row is not erased. It stays with isDeleted set, "pDel" in storage_path and its link
    // emptied.
    QCOMPARE(col(counter, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(col(counter, "storage_path"), QStringLiteral("pDel"));
    QCOMPARE(col(counter, "local_path"), QString());
    // X's balance no longer counts the removed entry.
    const QVariantMap xRow = rows(QStringLiteral("SELECT * FROM Clients WHERE id = ?"), {x}).first();
    // The cached value is an empty text once nothing is owed. A NULL would read as "null" and fail
    // the comparison.
    QCOMPARE(col(xRow, "subamount"), QString());
}

void tst_EntrySave::editMovesCounterToCash()
{
    const QString x = QString::number(addParty(QStringLiteral("Xena"), 0, QStringLiteral("x1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const QString counterPath = kBizPath + QStringLiteral("/Clients/x1/Transactions/e2");
    const qint64 entry = addEntry(m_party, entryPath, counterPath, QStringLiteral("100"), QStringLiteral("0"));
    addEntry(x, counterPath, entryPath, QStringLiteral("0"), QStringLiteral("100"));

    openEdit(entry, QStringLiteral("100"));
    m_svc->saveInput.loadedPartyLink = true;
    // The previous party is still named while cash is chosen, which tells the save to remove X's
    // entry and write a cash row instead.
    m_svc->saveInput.previousCounterPartyId = x;
    m_svc->saveInput.cashLinked = true;
    saveNow();

    QCOMPARE(col(entriesOf(x).first(), "isDeleted"), QStringLiteral("1"));
    const auto cash = rows(QStringLiteral("SELECT * FROM CashRegister"));
    QCOMPARE(cash.size(), 1);
    QCOMPARE(col(entriesOf(m_party).first(), "local_path"), col(cash.first(), "fb_id"));
    QCOMPARE(lastSegment(col(cash.first(), "fb_id")), col(cash.first(), "offlineId"));
    // The new cash row points back at the edited entry, whose own path does not change.
    QCOMPARE(col(cash.first(), "local_path"), entryPath);
    // Red without item lines is money handed out, so the 100 is booked in cashOUT.
    QCOMPARE(cash.first().value("cashOUT").toDouble(), 100.0);
}

void tst_EntrySave::editMovesCounterToAnotherParty()
{
    const QString x = QString::number(addParty(QStringLiteral("Xena"), 0, QStringLiteral("x1")));
    const QString z = QString::number(addParty(QStringLiteral("Zara"), 1, QStringLiteral("z1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const QString counterPath = kBizPath + QStringLiteral("/Clients/x1/Transactions/e2");
    const qint64 entry = addEntry(m_party, entryPath, counterPath, QStringLiteral("100"), QStringLiteral("0"));
    addEntry(x, counterPath, entryPath, QStringLiteral("0"), QStringLiteral("100"));

    openEdit(entry, QStringLiteral("90"));
    m_svc->saveInput.loadedPartyLink = true;
    m_svc->saveInput.previousCounterPartyId = x;
    // A counter party that differs from the previous one makes this a move: X's entry is marked
    // deleted and a new one is written for Z. The new entry's path is built below the fb_id given
    // next.
    m_svc->saveInput.counterPartyId = z;
    m_svc->saveInput.counterPartyFbId = kBizPath + QStringLiteral("/Clients/z1");
    saveNow();

    QCOMPARE(col(entriesOf(x).first(), "isDeleted"), QStringLiteral("1"));
    const auto inZ = entriesOf(z);
    QCOMPARE(inZ.size(), 1);
    const QString newPath = col(inZ.first(), "fb_id");
    QVERIFY(newPath.startsWith(kBizPath + QStringLiteral("/Clients/z1/Transactions/")));
    QCOMPARE(lastSegment(newPath), col(inZ.first(), "offlineId"));
    // The counter entry must get a fresh id and not reuse "e1", the id of the entry being edited.
    QVERIFY(lastSegment(newPath) != QStringLiteral("e1"));
    QCOMPARE(col(inZ.first(), "subamount"), QStringLiteral("90"));
    QCOMPARE(col(entriesOf(m_party).first(), "local_path"), newPath);
    // The form's own copy of the link follows the save, so it agrees with the stored entry and no
    // longer names X's removed one.
    QCOMPARE(m_svc->saveInput.editEntryLink, newPath);
}

void tst_EntrySave::editLinksTypedInParty()
{
    const QString x = QString::number(addParty(QStringLiteral("Xena"), 0, QStringLiteral("x1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const QString counterPath = kBizPath + QStringLiteral("/Clients/x1/Transactions/e2");
    const qint64 entry = addEntry(m_party, entryPath, counterPath, QStringLiteral("100"), QStringLiteral("0"));
    addEntry(x, counterPath, entryPath, QStringLiteral("0"), QStringLiteral("100"));

    openEdit(entry, QStringLiteral("100"));
    m_svc->saveInput.loadedPartyLink = true;
    m_svc->saveInput.previousCounterPartyId = x;
    // The move goes to a party that does not exist yet, so the save creates the party, then its
    // entry, and removes X's. The three ids must not be mixed up.
    m_svc->saveInput.counterPartyIsNew = true;
    m_svc->saveInput.counterPartyName = QStringLiteral("Nadia");
    saveNow();

    const auto party = rows(QStringLiteral("SELECT * FROM Clients WHERE name = 'Nadia'"));
    QCOMPARE(party.size(), 1);
    const QString partyPath = col(party.first(), "fb_id");
    QCOMPARE(lastSegment(partyPath), col(party.first(), "offlineId"));
    const auto counter = entriesOf(col(party.first(), "id"));
    QCOMPARE(counter.size(), 1);
    QCOMPARE(lastSegment(col(counter.first(), "fb_id")), col(counter.first(), "offlineId"));
    QVERIFY(col(counter.first(), "offlineId") != col(party.first(), "offlineId"));
    QCOMPARE(col(entriesOf(x).first(), "isDeleted"), QStringLiteral("1"));
}

void tst_EntrySave::editNoCounterToParty()
{
    const QString z = QString::number(addParty(QStringLiteral("Zara"), 1, QStringLiteral("z1")));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    // The entry starts without a link, and no previous party is set below: there is nothing to
    // remove, only a counter entry to add.
    const qint64 entry = addEntry(m_party, entryPath, QString(), QStringLiteral("100"), QStringLiteral("0"));

    openEdit(entry, QStringLiteral("100"));
    m_svc->saveInput.counterPartyId = z;
    m_svc->saveInput.counterPartyFbId = kBizPath + QStringLiteral("/Clients/z1");
    saveNow();

    const auto inZ = entriesOf(z);
    QCOMPARE(inZ.size(), 1);
    QCOMPARE(lastSegment(col(inZ.first(), "fb_id")), col(inZ.first(), "offlineId"));
    QVERIFY(col(inZ.first(), "offlineId") != QStringLiteral("e1"));
    // The new counter entry points back at the edited entry by its unchanged path.
    QCOMPARE(col(inZ.first(), "local_path"), entryPath);
}

void tst_EntrySave::editUntickedStockLine()
{
    const qint64 item = SQLHelper::insertItem(1, QStringLiteral("Rice"), QStringLiteral("kg"), 80, 100,
                                              kBizPath + QStringLiteral("/Items/i1"), kStamp,
                                              QStringLiteral("i1"));
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    // The entry links to its own path here, which is the state for item lines without cash or a
    // counter party.
    const qint64 entry = addEntry(m_party, entryPath, entryPath, QStringLiteral("200"), QStringLiteral("0"));
    // The stored move gave out 2 at 100 each, 200 in all, and links to the entry's path.
    const qint64 move = SQLHelper::insertStock(QString::number(item), QStringLiteral("0"),
                                               QStringLiteral("2"), QStringLiteral("100"),
                                               QStringLiteral("200"), QStringLiteral("0"), QString(),
                                               kStamp, kBizPath + QStringLiteral("/Stock/e1"), kStamp,
                                               entryPath, QStringLiteral("Customer"), QStringLiteral("m1"));
    // Takes the 2 out of the item's quantity by hand, so the item stands at -2 as if the move had
    // been saved by the app.
    SQLHelper::updateStockValueWithTime(QString::number(item), 0, -2, kStamp);
    ItemModel line;
    line.id = QString::number(item);
    // The stock id ties the line to the stored move. Together with isRemoved it makes the save
    // take that move back instead of writing a new one.
    line.stockId = QString::number(move);
    line.pickedQty = 2;
    line.unitPrice = QStringLiteral("100");
    line.isRemoved = true;

    openEdit(entry, QStringLiteral("200"));
    ParentClass::selectedItems = {line};
    saveNow();

    const auto moves = rows(QStringLiteral("SELECT * FROM ItemsDetail WHERE id = ?"), {move});
    QCOMPARE(col(moves.first(), "isDeleted"), QStringLiteral("1"));
    // The quantity returns from -2 to 0, because removing the line gives its 2 pieces back.
    QCOMPARE(rows(QStringLiteral("SELECT qty FROM Items WHERE id = ?"), {item}).first().value("qty").toDouble(),
             0.0);
    // No line left: the entry's link is empty.
    QCOMPARE(col(entriesOf(m_party).first(), "local_path"), QString());
}

void tst_EntrySave::failedStatementRollsBackWholeSave()
{
    const qint64 item = SQLHelper::insertItem(1, QStringLiteral("Rice"), QStringLiteral("kg"), 80, 100,
                                              kBizPath + QStringLiteral("/Items/i1"), kStamp,
                                              QStringLiteral("i1"));
    ItemModel line;
    line.id = QString::number(item);
    line.pickedQty = 1;
    line.unitPrice = QStringLiteral("100");
    // The trigger makes any insert into ItemsDetail fail, so the save breaks on one of its
    // statements while the others would have worked.
    QVERIFY(SqlExec::run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ItemsDetail "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    openNew(QStringLiteral("red"), QStringLiteral("100"));
    ParentClass::selectedItems = {line};
    m_svc->saveInput.cashLinked = true;
    saveNow();
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not saved!")});
    // Neither entry nor cash row may remain: all writes of a save stand or fall together.
    QCOMPARE(entriesOf(m_party).size(), 0);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM CashRegister")).size(), 0);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    QVERIFY(!m_svc->saveState.saveBusy);

    // Save works again once the cause is gone.
    QVERIFY(SqlExec::run(QStringLiteral("DROP TRIGGER refuse")));
    // Nothing is filled in again, so this also shows that the failed save left the input and the
    // picked line in the form.
    saveNow();
    // Two entries, for the goods and for the cash payment, since an item line and the cash option
    // are both set.
    QCOMPARE(entriesOf(m_party).size(), 2);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM ItemsDetail")).size(), 1);
}

void tst_EntrySave::lockedDatabaseOnEditShowsNotUpdated()
{
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const qint64 entry = addEntry(m_party, entryPath, QString(), QStringLiteral("100"), QStringLiteral("0"));
    openEdit(entry, QStringLiteral("250"));
    {
        // Held only inside this block. The closing brace releases it, so the second save further
        // down meets a free database.
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        saveNow();
    }
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not updated!")});
    // The stored amount must be the old one, not just accompanied by a message.
    QCOMPARE(col(entriesOf(m_party).first(), "amount"), QStringLiteral("100"));
    QVERIFY(!m_svc->saveState.saveBusy);

    // The same input is saved once more without opening the form again; 250 has to survive the
    // failed attempt.
    saveNow();
    QCOMPARE(col(entriesOf(m_party).first(), "amount"), QStringLiteral("250"));
}

void tst_EntrySave::lockedDatabaseOnNewEntryWritesNothing()
{
    openNew(QStringLiteral("red"), QStringLiteral("40"));
    {
        const DatabaseLock lock;
        QVERIFY(lock.isHeld());
        saveNow();
    }
    QCOMPARE(entriesOf(m_party).size(), 0);
    QVERIFY(!m_svc->saveState.saveBusy);
    // The first attempt must not have queued or half stored anything, so the retry ends with
    // exactly one entry.
    saveNow();
    QCOMPARE(entriesOf(m_party).size(), 1);
}

void tst_EntrySave::photosOfOneSaveGetOwnNames()
{
    QTemporaryDir picked;
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        const QString path = picked.filePath(QStringLiteral("photo%1.jpg").arg(i));
        // Real picture files are written, because the save has to produce a stored copy of each
        // one in the app folder.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(i ? Qt::red : Qt::blue);
        QVERIFY(image.save(path, "JPG"));
        ImageModel photo;
        photo.file = path;
        m_svc->photos.imageList.append(photo);
        files.append(path);
    }
    const auto keep = m_svc->photos.imageList;
    openNew(QStringLiteral("red"), QStringLiteral("10"));
    // The list is set aside and put back after openNew(), so the two photos are there at the save
    // whatever opening the form does to the list.
    m_svc->photos.imageList = keep;
    saveNow();

    const QVariantMap e = entriesOf(m_party).first();
    const auto stored = rows(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
    QCOMPARE(stored.size(), 2);
    // The names are times in milliseconds, and two photos of one save can be handled within the
    // same millisecond. Equal names would make the second file overwrite the first.
    QVERIFY(col(stored.at(0), "local_path") != col(stored.at(1), "local_path"));
    const QString folder = AppUtil::createFolderInAppDocDir();
    for (const QVariantMap &row : stored) {
        // Named by the epoch milliseconds, which the upload reads back.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{13}$")).match(col(row, "local_path")).hasMatch(),
                 qPrintable(col(row, "local_path")));
        // Photo paths lie below the entry's path and end in the photo's own id, not in its file
        // name.
        QCOMPARE(col(row, "fb_id"), col(e, "fb_id") + QStringLiteral("/Images/") + col(row, "offlineId"));
        QCOMPARE(col(row, "trxId"), col(e, "id"));
        QVERIFY(QFile::exists(folder + col(row, "local_path") + QStringLiteral(".jpg")));
    }
    // The form is reset for the next entry.
    QVERIFY(m_svc->photos.imageList.isEmpty());
}

void tst_EntrySave::afterNewEntryFormResetsAndReloadsAreTimed()
{
    openNew(QStringLiteral("red"), QStringLiteral("500"));
    saveNow();
    // After a new entry the form stays open and is ready for the next one: mode "new", no entry
    // id, same party. The saved mark is already off for the same reason.
    QVERIFY(m_svc->flags.entryFormVisible);
    QCOMPARE(m_svc->entryMode, QStringLiteral("new"));
    QCOMPARE(m_svc->formMode, QStringLiteral("new"));
    QCOMPARE(m_svc->editEntryId, QString());
    QCOMPARE(m_svc->selectedPartyId, m_party);
    QVERIFY(!m_svc->saveState.saveBusy);
    QVERIFY(!m_svc->saveState.saveSuccessVisible);
    // A save leaves two reloads due within 100 ms and one more timer that runs out by 1000 ms.
    // Nothing has run yet, as the clock stands still.
    QCOMPARE(AppTimer::pending(), 3);
    AppTimer::advance(100);
    QCOMPARE(AppTimer::pending(), 1); // the two reloads ran
    AppTimer::advance(900);
    QCOMPARE(AppTimer::pending(), 0);
    QVERIFY(m_svc->flags.entryFormVisible);
    QVERIFY(!AppSharedPref::getInfo(QStringLiteral("device_activity_date")).isEmpty());

    // A second entry right away.
    m_svc->saveInput.resultText = QStringLiteral("200");
    m_svc->entrySide = QStringLiteral("red");
    saveNow();
    QCOMPARE(entriesOf(m_party).size(), 2);
    // 500 + 200, so both entries count for the same party.
    QCOMPARE(SQLHelper::getTotalBalance(m_party).value_or(0), 700.0);
}

void tst_EntrySave::afterEditFormClosesAfterOneSecond()
{
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const qint64 entry = addEntry(m_party, entryPath, QString(), QStringLiteral("100"), QStringLiteral("0"));
    openEdit(entry, QStringLiteral("150"));
    // Another pane is opened as well, to show further down that closing the form leaves it alone.
    m_svc->flags.profileVisible = true;
    saveNow();
    QVERIFY(m_svc->saveState.saveSuccessVisible);
    // One millisecond before the limit the form must still be there; the next single step closes
    // it. After an edit the saved mark is shown for that second.
    AppTimer::advance(999);
    QVERIFY(m_svc->flags.entryFormVisible);
    AppTimer::advance(1);
    QVERIFY(!m_svc->flags.entryFormVisible);
    QVERIFY(!m_svc->saveState.saveSuccessVisible);
    // Only the form pane closes.
    QVERIFY(m_svc->flags.profileVisible);
    QCOMPARE(m_svc->selectedPartyId, m_party);
}

void tst_EntrySave::newEntriesAfterAnEditAreStored_data()
{
    QTest::addColumn<bool>("closedFirst"); // the saved mark's second ran out before the opening
    QTest::newRow("form closed after the edit") << true;
    QTest::newRow("opened during the saved mark") << false;
}

// After an edit's save the form closes and its next opening resets it:
// every later save is stored, and the form opens empty each time.
void tst_EntrySave::newEntriesAfterAnEditAreStored()
{
    QFETCH(bool, closedFirst);
    const QString entryPath = m_partyPath + QStringLiteral("/Transactions/e1");
    const qint64 entry = addEntry(m_party, entryPath, QString(), QStringLiteral("100"), QStringLiteral("0"));
    openEdit(entry, QStringLiteral("150"));
    saveNow();
    QCOMPARE(col(entriesOf(m_party).first(), "amount"), QStringLiteral("150"));
    // In the other data row the timer from the edit is still pending when the form is opened
    // again, so the opening has to clear the busy flag and the saved mark itself.
    if (closedFirst)
        AppTimer::advance(1000);

    for (const QString &amount : {QStringLiteral("20"), QStringLiteral("30")}) {
        m_svc->redEntry();
        QVERIFY(!m_svc->saveState.saveBusy);
        QVERIFY(!m_svc->saveState.saveSuccessVisible);
        QCOMPARE(m_svc->saveInput.resultText, QString());
        QCOMPARE(m_svc->entryMode, QStringLiteral("new"));
        // Hands over just the amount. Side and mode have to come from redEntry(), and the party
        // from what the edit left selected.
        m_svc->takeFormForSave(amount);
        saveNow();
        AppTimer::advance(1000);
    }
    const auto entries = entriesOf(m_party);
    // The edited entry plus two new ones. The balance is 150 + 20 + 30 = 200; had the form stayed
    // in edit mode, the edited entry would have been overwritten instead.
    QCOMPARE(entries.size(), 3);
    QCOMPARE(SQLHelper::getTotalBalance(m_party).value_or(0), 200.0);
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_EntrySave::uploadStartsOnlyForMigratedAccount()
{
    openNew(QStringLiteral("red"), QStringLiteral("5"));
    saveNow();
    // The session was reset, so the account does not count as migrated and the first save may not
    // start an upload.
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    Session::isMigrated = true;
    m_svc->saveInput.resultText = QStringLiteral("6");
    saveNow();
    // Exactly one step, so it was started by the second save and just once. Both entries are
    // stored either way.
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("businessAPI")});
    QCOMPARE(entriesOf(m_party).size(), 2);
}

void tst_EntrySave::noticeForPartyToldOfEntries()
{
    // Marks Ali as a party that is told of ledger entries. The test also goes online, as init()
    // had switched connectivity off.
    SQLHelper::updateClientNotification(m_party, QStringLiteral("ledger"));
    HelperFunctions::setConnectivityOverride(true);
    openNew(QStringLiteral("green"), QStringLiteral("500"));
    saveNow();
    AppTimer::advance(1000);
    // The notice is put together after the timer fires, through the event loop, so the test polls
    // for it.
    QTRY_VERIFY(!m_svc->saveState.lastNotice.isEmpty());
    const QVariantMap notice = m_svc->saveState.lastNotice;
    // Money received carries a minus sign in the notice. Ali had no entries before, so his balance
    // is -500 as well.
    QCOMPARE(notice.value("amount").toString(), QStringLiteral("-500"));
    QCOMPARE(notice.value("number").toString(), QStringLiteral("923001111111"));
    QCOMPARE(notice.value("balance").toDouble(), -500.0);
    QCOMPARE(notice.value("fbId").toString(), m_partyPath);

    // A party without a phone gets none.
    m_svc->saveState.lastNotice.clear();
    m_svc->entryPartyPhone.clear();
    m_svc->saveInput.resultText = QStringLiteral("5");
    saveNow();
    // Cleared again after the save, so the phone is empty at both moments it could be read: during
    // the save and when the timer fires.
    m_svc->entryPartyPhone.clear();
    AppTimer::advance(1000);
    // Gives posted work a chance to run before checking that no notice appeared; without it the
    // check could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(m_svc->saveState.lastNotice.isEmpty());
}

// Another program holding the file while the user saves: a reader takes
// nothing from the save; a writer makes it wait between turns, then it says
// so and keeps the form; once the lock goes the next save lands once.
void tst_EntrySave::anotherProgramHoldsTheFile()
{
    QFETCH(bool, process);
    QFETCH(bool, write);
    openNew(QStringLiteral("red"), QStringLiteral("40"));
    m_svc->saveInput.notes = QStringLiteral("Sugar");
    // The lock is taken after the form has been filled, so only the save meets it. The holder is
    // another process or another connection, depending on the row.
    HeldLock lock(process ? HeldLock::Holder::Process : HeldLock::Holder::Connection, write);
    QVERIFY(lock.isHeld());
    const int turns = EventTurns::finish(m_svc->btnSaveClick(nullptr));
    // The number of turns has an upper bound: the save may wait for the lock, but not without end.
    QVERIFY2(turns >= 0 && turns <= EventTurns::saveBound<EntrySave>(), qPrintable(QString::number(turns)));
    if (!write) {
        QCOMPARE(m_presenter.messages, QStringList());
        QCOMPARE(entriesOf(m_party).size(), 1);
        return;
    }
    // More than one turn means the save returned to the event loop while it waited, so the window
    // stays responsive.
    QVERIFY(turns > 1);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Entry not saved!")});
    QCOMPARE(entriesOf(m_party).size(), 0);
    // Amount and notes must still be in the form after the failure, because the retry below uses
    // them without typing.
    QCOMPARE(m_svc->saveInput.resultText, QStringLiteral("40"));
    QCOMPARE(m_svc->saveInput.notes, QStringLiteral("Sugar"));
    QVERIFY(!m_svc->saveState.saveBusy);

    lock.release();
    m_presenter.messages.clear();
    saveNow();
    QCOMPARE(m_presenter.messages, QStringList());
    // One entry, not two: the earlier attempt must not be carried out late, once the lock is gone.
    QCOMPARE(entriesOf(m_party).size(), 1);
    QCOMPARE(col(entriesOf(m_party).first(), "notes"), QStringLiteral("Sugar"));
}

// Writes an entry without using the save. The id is the key plus the time without its colons:
// "ali" at "2024-03-01 09:00:00" gives "ali090000". The party must already be in m_ids.
qint64 tst_EntrySave::addDatedEntry(const QString &key, const QString &amount,
                                    const QString &subamount, const QString &date)
{
    const QString fbId = kBizPath + QStringLiteral("/Clients/") + key + QStringLiteral("/Transactions/")
                         + key + date.right(8).remove(u':');
    const qint64 id = SQLHelper::insertTransaction(m_ids.value(key), amount, subamount, QString(),
                                                   date, fbId, QString(), kStamp,
                                                   fbId.section(u'/', -1));
    // The insert goes past the save, so the party's cached balance has to be refreshed here.
    SQLHelper::recacheCustomerBalance(m_ids.value(key), kStamp);
    return id;
}

// Sets up six parties with balances on both sides of zero: Ali 100, Bano -50, bano 50 and the bank
// -80, while Chand and Dawood have no entries yet. Bano and bano also share the time of their
// entry, so sorting by name or by date meets a tie.
void tst_EntrySave::addListParties()
{
    m_ids.clear();
    m_ids.insert(QStringLiteral("ali"), m_party);
    const QList<std::tuple<QString, int, QString>> parties = {
        {QStringLiteral("Bano"), 0, QStringLiteral("bano")},
        {QStringLiteral("Chand"), 1, QStringLiteral("chand")},
        {QStringLiteral("Dawood"), 0, QStringLiteral("dawood")},
        {QStringLiteral("bano"), 0, QStringLiteral("bano2")}, // sorts as Bano does
        {QStringLiteral("Meezan Bank"), 2, QStringLiteral("bank")}};
    for (const auto &[name, type, key] : parties)
        m_ids.insert(key, QString::number(addParty(name, type, key)));
    addDatedEntry(QStringLiteral("ali"), QStringLiteral("100"), QStringLiteral("0"),
                  QStringLiteral("2024-03-01 09:00:00"));
    addDatedEntry(QStringLiteral("bano"), QStringLiteral("0"), QStringLiteral("50"),
                  QStringLiteral("2024-03-02 09:00:00"));
    addDatedEntry(QStringLiteral("bano2"), QStringLiteral("50"), QStringLiteral("0"),
                  QStringLiteral("2024-03-02 09:00:00"));
    addDatedEntry(QStringLiteral("bank"), QStringLiteral("0"), QStringLiteral("80"),
                  QStringLiteral("2024-03-03 09:00:00"));
}

// Saves a new entry for the party with this key. It changes m_party for good, so a later openNew()
// writes for the same party.
void tst_EntrySave::saveNewIn(const QString &key, const QString &side, const QString &amount,
                              const QString &date)
{
    m_party = m_ids.value(key);
    openNew(side, amount);
    // Splits "2024-03-05 10:00:00" into its first 10 characters for the date and the part from
    // index 11 for the time.
    m_svc->saveInput.entryDate = date.left(10);
    m_svc->saveInput.entryTime = date.mid(11);
    saveNow();
}

// Lets the reload that a save has scheduled run, keeps its result, then loads all data and expects
// the same list. The caller must not have advanced the clock since the save, or the reload is
// already over.
void tst_EntrySave::compareWithFullLoad(const char *step, bool partial)
{
    // The counter grows when the sums of the whole party list are read. Comparing it before and
    // after tells whether the reload replaced single rows or read everything.
    const int reads = SQLHelper::partyListSumsReads();
    AppTimer::advance(100);
    // With partial set the counter must not move; without it the counter must move. A correct list
    // reached by the wrong path fails here.
    QVERIFY2((SQLHelper::partyListSumsReads() == reads) == partial, step);
    // Taken before the full load, which overwrites the same state.
    const Shown after = shownOf(m_svc->partyList);
    // Runs out the save's remaining timers, so none of them changes the list during or after the
    // full load.
    AppTimer::advance(1000);
    QVERIFY(EventTurns::finish(m_svc->loadAllData(nullptr)) >= 0);
    const Shown full = shownOf(m_svc->partyList);
    // Guards against two nearly empty lists that would match without proving anything.
    QVERIFY2(full.all.size() >= 5, step);
    QCOMPARE(after.all, full.all);
    QCOMPARE(after.balanceFiltered, full.balanceFiltered);
    QCOMPARE(after.filtered, full.filtered);
    QCOMPARE(after.shown, full.shown);
    QCOMPARE(after.hint, full.hint);
    QCOMPARE(after.toGet, full.toGet);
    QCOMPARE(after.toGive, full.toGive);
    QCOMPARE(after.net, full.net);
    QCOMPARE(after.loading, full.loading);
    QCOMPARE(after.filterApplied, full.filterApplied);
}

void tst_EntrySave::savedRowsAsAFullLoadGives_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("search");
    // Four filters times six sorts give 24 rows; three more add a party type or a search text.
    for (const char *filter : {"all", "red", "green", "zero"}) {
        for (const char *sort : {"recent", "oldest", "a-z", "z-a", "highest", "least"})
            QTest::addRow("%s, %s", filter, sort) << filter << sort << "" << "";
    }
    QTest::newRow("customers only, a-z") << "all" << "a-z" << "customer" << "";
    QTest::newRow("suppliers only, red, highest") << "red" << "highest" << "supplier" << "";
    QTest::newRow("search typed, recent") << "all" << "recent" << "" << "an";
}

// New entries, an edit and a delete on several parties, each moving a party
// across the filters and the sorts' places.
void tst_EntrySave::savedRowsAsAFullLoadGives()
{
    QFETCH(QString, filter);
    QFETCH(QString, sort);
    QFETCH(QString, type);
    QFETCH(QString, search);
    addListParties();
    QVERIFY(EventTurns::finish(m_svc->loadAllData(nullptr)) >= 0);
    m_svc->selectSortType(type);
    // Filter, sort and search are set once, before the first save. Each reload has to keep them
    // and put the changed party in its right place under them.
    m_svc->filterData(filter, sort);
    if (!search.isEmpty())
        m_svc->Search(search);

    // Ali goes from 100 to 600, which moves him in the sorts by balance and by date.
    saveNewIn(QStringLiteral("ali"), QStringLiteral("red"), QStringLiteral("500"),
            QStringLiteral("2024-03-05 10:00:00"));
    compareWithFullLoad("new entry, receivable grows");
    // Bano goes from -50 to 0 and so changes filters. The time equals that of her namesake's
    // entry, so the tie must be resolved just as a full load does.
    saveNewIn(QStringLiteral("bano"), QStringLiteral("red"), QStringLiteral("50"),
            QStringLiteral("2024-03-02 09:00:00"));
    compareWithFullLoad("new entry settles, same activity as its namesake");
    // Chand's balance becomes -70, with a date older than the other parties' entries, so he goes
    // to the far end when sorting by date.
    saveNewIn(QStringLiteral("chand"), QStringLiteral("green"), QStringLiteral("70"),
            QStringLiteral("2024-02-20 10:00:00"));
    compareWithFullLoad("first entry of a supplier, oldest");
    const qint64 chand = SqlExec::maps(QStringLiteral("SELECT id FROM Transactions WHERE customer_id = ?"),
                                       {m_ids.value(QStringLiteral("chand"))})
                             .first()
                             .value(QStringLiteral("id"))
                             .toLongLong();
    // openEdit() saves as red, so the entry turns from 70 received into 30 given and the balance
    // jumps from -70 to 30.
    openEdit(chand, QStringLiteral("30"));
    saveNow();
    compareWithFullLoad("edit turns payable to receivable");
    // The bank goes from -80 to 0.5: the sign changes and a fraction has to be shown the same way
    // by both loads.
    saveNewIn(QStringLiteral("bank"), QStringLiteral("red"), QStringLiteral("80.5"),
            QStringLiteral("2024-03-06 10:00:00"));
    compareWithFullLoad("bank crosses zero");

    // The delete reloads all itself; the save after it puts its row again.
    const qint64 ali = SqlExec::maps(QStringLiteral("SELECT id FROM Transactions WHERE customer_id = ? "
                                                    "ORDER BY id DESC"),
                                     {m_ids.value(QStringLiteral("ali"))})
                           .first()
                           .value(QStringLiteral("id"))
                           .toLongLong();
    // The delete acts on the entry shown in the details pane, so that entry is opened first. It is
    // Ali's newest one, the 500 from the first step, which brings him back to 100.
    m_svc->showDetails(QString::number(ali), QStringLiteral("0"), nullptr);
    QCoro::waitFor(m_svc->detail_deleteTrans(nullptr));
    // The delete's own reload is completed here, so the next comparison measures just the save
    // that follows.
    AppTimer::advance(1000);
    saveNewIn(QStringLiteral("dawood"), QStringLiteral("green"), QStringLiteral("100"),
            QStringLiteral("2024-03-07 10:00:00"));
    compareWithFullLoad("after a delete, a party's first entry");
    // Ali's remaining 100 is settled to 0, which would come out wrong if the deleted 500 were
    // still counted.
    saveNewIn(QStringLiteral("ali"), QStringLiteral("green"), QStringLiteral("100"),
            QStringLiteral("2024-03-08 10:00:00"));
    compareWithFullLoad("the deleted entry's party settles");
    QVERIFY(m_presenter.messages.isEmpty());
}

// A write beside the save, or a changed day's labels, and the reload reads all.
void tst_EntrySave::otherWritesLoadAll()
{
    addListParties();
    QVERIFY(EventTurns::finish(m_svc->loadAllData(nullptr)) >= 0);
    // Written after the list was read, before the save.
    addDatedEntry(QStringLiteral("bano2"), QStringLiteral("7"), QStringLiteral("0"),
             QStringLiteral("2024-03-04 09:00:00"));
    // Replacing Ali's row alone would leave bano's balance as it was before the 7 were added, so
    // this save has to lead to a full read.
    saveNewIn(QStringLiteral("ali"), QStringLiteral("red"), QStringLiteral("5"),
            QStringLiteral("2024-03-05 10:00:00"));
    compareWithFullLoad("write before the save", false);
    // Ali and the five parties of addListParties().
    QCOMPARE(m_svc->partyList.allParties.size(), 6);

    // Written between the save and its reload.
    saveNewIn(QStringLiteral("ali"), QStringLiteral("red"), QStringLiteral("5"),
            QStringLiteral("2024-03-05 11:00:00"));
    // The save's reload is still waiting for the clock at this point, so the write falls exactly
    // between the two.
    addDatedEntry(QStringLiteral("dawood"), QStringLiteral("7"), QStringLiteral("0"),
             QStringLiteral("2024-03-04 09:00:00"));
    compareWithFullLoad("write after the save", false);

    // Once the list is read again, the next save puts its row alone.
    QVERIFY(EventTurns::finish(m_svc->loadAllData(nullptr)) >= 0);
    // The list matches the database again after the full load, so this save is expected to go back
    // to the partial reload, the default of compareWithFullLoad().
    saveNewIn(QStringLiteral("ali"), QStringLiteral("green"), QStringLiteral("5"),
            QStringLiteral("2024-03-05 12:00:00"));
    compareWithFullLoad("saved after a full load again");
}

QTEST_MAIN(tst_EntrySave)
#include "tst_entrysave.moc"
