// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homeclassservice.h>
#include <partylistmodel.h>
#include <partylistpane.h>

#include <providertree.h>

#include <appsharedpref.h>
#include <hostsettings.h>
#include <linklauncher.h>
#include <apptimer.h>
#include <datepattern.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <paintrecorder.h>
#include <panewidth.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <s.h>

#include <QDateTime>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QtTest>

namespace {

// The default stamp for the business and the parties. It is an hour before the earliest entry date
// used below (2024-01-01 10:00:00), so an entry is newer than the party it is added to unless a
// test passes its own updatedAt.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// Returns the new row id as text, the form in which the service and the other helpers take party
// ids. Type 0 is a customer, 1 a supplier and 2 a bank or wallet; the later cases rely on these
// numbers.
QString addParty(const QString &business, const QString &name, qint64 type = 0,
                 const QString &phone = QStringLiteral("92-3001234567"),
                 const QString &updatedAt = kCreated)
{
    // Static, so it keeps counting while init() swaps the environment between tests: no two
    // parties of a run share an offline id or the remote path built from it, such as
    // "biz/Clients/p7".
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   updatedAt, phone, offline));
}

// The party has to be inserted first, because the entry's remote path starts with the one looked
// up for that party. Amounts are passed on as text, which lets a test store one that does not read
// as a number.
void addEntry(const QString &party, const QString &gave, const QString &got, const QString &date)
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    SQLHelper::insertTransaction(party, gave, got, QString(), date,
                                 SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/")
                                     + offline,
                                 QString(), date, offline);
}

// Keeps the order of the rows, so comparing the result with a literal list checks the sorting as
// well as which parties are there.
QStringList names(const QList<CommonModel> &rows)
{
    QStringList out;
    for (const CommonModel &row : rows)
        out << row.name;
    return out;
}

// The tests read the party list straight after this returns, without running the event loop, so
// they depend on loadAllData() having filled the state by then.
void settleLoad(HomeClassService &service)
{
    service.loadAllData(nullptr);
}

} // namespace

// Tests the party list of the home section from stored rows up to painted ones. A test usually
// inserts parties and entries, runs a HomeClassService load, then reads service.partyList, the
// list model or a PartyListPane. Session, the preferences, the event bus, the timer clock and the
// provider tree are shared by the process, so init() gives each run a new start, and tests that
// switch the clock to manual or install a handler put that back themselves.
class tst_PartyList : public QObject
{
    Q_OBJECT

private slots:
    // Loaded here and not in init(), because Qt Test calls a _data function before init(), and
    // captions_data() already reads S::of().
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanupTestCase();

    void partyRows_data();
    void partyRows();
    void lastActivity();
    void filtersAndSorts_data();
    void filtersAndSorts();
    void typeFilterAndClearFilter();
    void captions_data();
    void captions();
    void searchIgnoresFiltersAndRestores();
    void searchAsYouTypeRunsOnce();
    void emptyBusiness();
    void businessSwitchResetsFilter();
    void modelFollowsShownParties();
    void startSequenceAndHeader_data();
    void startSequenceAndHeader();
    void currencyOfS();
    void startReadsTheSumsOnce();
    void readAheadServesTheNextLoad_data();
    void readAheadServesTheNextLoad();
    void clientEventReloads();
    void transEventNeedsALedger();
    void listenersEndWithTheService();
    void cancelBankClosesProfile();
    void legacyUploadWaitsOnTheClock();
    void helpLineCall();
    void partiesPdfBounds();
    void searchRowNarrowsToTheListRoom();
    void floatingButtonsShareOneStyle_data();
    void floatingButtonsShareOneStyle();
    void rowMirrors_data();
    void rowMirrors();
    void outsideNameKeepsToItself_data();
    void outsideNameKeepsToItself();

private:
    // Lives as long as the test object; init() renews it, so stored data does not carry over from
    // one data row to the next.
    TestEnv m_env;
    // Row id, as text, of the business made by init(). It changes meaning with every new database,
    // so it must not be kept across tests.
    QString m_business;
};

// Qt Test runs this before every test function and again before every data row, so the rows of one
// table do not see each other's parties. The order matters: database closed, environment renewed,
// session reset, and only then the session values the tests expect.
void tst_PartyList::init()
{
    // The connection has to go before the environment beneath it is replaced; the insert further
    // down is then the first use of the database in the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    // Pins the connectivity answer to offline, so results do not depend on the network of the
    // machine that runs the tests.
    HelperFunctions::setConnectivityOverride(false);
    m_business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(),
                                                           QStringLiteral("biz"), kCreated,
                                                           QStringLiteral("Pakistan Rupee-₨"),
                                                           QStringLiteral("biz")));
    // Set after Session::reset() and after the insert, as the id exists only from then on. Loads
    // take their business from here, not from an argument.
    Session::businessId = m_business;
}

void tst_PartyList::cleanupTestCase()
{
    // init() closes the connection at the start of a test, so the one used by the last test is
    // still open here.
    SQLHelper::closeForTesting();
}

void tst_PartyList::partyRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("balanceText");
    QTest::addColumn<quint32>("colour");
    // The two marks joined by a comma: "1," means only amount is set, ",1" only subamount, and ","
    // neither, as for a settled party.
    QTest::addColumn<QString>("marks"); // amount, subamount

    // The balance is gave minus got: 1500 - 0 = 1500, positive, hence the red colour and the
    // amount mark. The initials come from the first and last words, so "raza" is left out.
    QTest::newRow("owes the user") << "ali raza khan" << qint64(0) << "1500" << "0" << "AK"
                                   << "Rs 1,500" << quint32(0xFFF00000) << "1,";
    // 1500 - 2000.5 = -500.5. The text drops the sign, so the direction of the debt is told by the
    // colour and by the mark moving to subamount.
    QTest::newRow("the user owes") << "Bano" << qint64(1) << "1500" << "2000.5" << "B"
                                   << "Rs 500.5" << quint32(0xFF009900) << ",1";
    // The double space is deliberate: the empty piece between the two words must not become an
    // initial.
    QTest::newRow("settled") << "Ali  Khan" << qint64(0) << "10" << "10" << "AK" << "Rs 0"
                             << quint32(0xFF757575) << ",";
    // For a bank the initials field holds the code from the brackets and a hyphen. The model later
    // appends the phone to make the title, as in "MEZ-0101".
    QTest::newRow("bank with its code") << "Meezan Bank(MEZ)" << qint64(2) << "0" << "0"
                                        << "MEZ-" << "Rs 0" << quint32(0xFF757575) << ",";
    QTest::newRow("wallet") << "JazzCash" << qint64(2) << "0" << "0" << "JC-" << "Rs 0"
                            << quint32(0xFF757575) << ",";
    // A bank with no bracketed code and no known short form gets a single space, not an empty
    // string.
    QTest::newRow("bank without code") << "HBL" << qint64(2) << "0" << "0" << " " << "Rs 0"
                                       << quint32(0xFF757575) << ",";
    // Exercises digit grouping and the decimal limit together: 1234567.12345 becomes
    // 1,234,567.123.
    QTest::newRow("three decimals at most") << "Dee" << qint64(0) << "1234567.12345" << "0"
                                            << "D" << "Rs 1,234,567.123" << quint32(0xFFF00000)
                                            << "1,";
}

void tst_PartyList::partyRows()
{
    QFETCH(QString, name);
    QFETCH(qint64, type);
    QFETCH(QString, gave);
    QFETCH(QString, got);
    const QString party = addParty(m_business, name, type, QStringLiteral("1234"));
    // The two amounts go into separate entries, so the expected balance only comes out if the load
    // sums over a party's entries.
    addEntry(party, gave, QStringLiteral("0"), QStringLiteral("2024-02-01 10:00:00"));
    addEntry(party, QStringLiteral("0"), got, QStringLiteral("2024-02-02 10:00:00"));

    HomeClassService service;
    settleLoad(service);
    QCOMPARE(service.partyList.allParties.size(), 1);
    const CommonModel &row = service.partyList.allParties.first();
    QTEST(row.initials, "initials");
    QTEST(row.balanceText, "balanceText");
    QTEST(row.color, "colour");
    // Both fields are turned into text here, so a mark that was never set reads as an empty
    // string.
    QTEST(row.amount.toString() + u',' + row.subamount.toString(), "marks");
    QCOMPARE(row.isBank.toBool(), type == 2);
    // A row of type 2 has an icon even when its name carries no code, as with "HBL"; other types
    // have none.
    QCOMPARE(row.bankIcon.isEmpty(), type != 2);
    // Only the outer blanks are removed: the double space inside "Ali  Khan" is kept in the row's
    // name.
    QCOMPARE(row.name, name.trimmed());
}

// A party's activity is the date of its entry, or its own updatedAt when it has none. "Earlier"
// was stamped 1 January but shows 5 March from its entry; "Today" has no entry and shows its
// stamp.
void tst_PartyList::lastActivity()
{
    const QString now = DatePattern::format(TextForm::kStorage, QDateTime::currentDateTime());
    const QString today = addParty(m_business, QStringLiteral("Today"), 0, QStringLiteral("1"), now);
    const QString earlier = addParty(m_business, QStringLiteral("Earlier"));
    addEntry(earlier, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("2024-03-05 10:30:00"));
    Q_UNUSED(today);

    HomeClassService service;
    settleLoad(service);
    const QList<CommonModel> &rows = service.partyList.allParties;
    // allParties is not in newest-first order: "Today" was inserted first and is the more recent,
    // yet it comes second.
    QCOMPARE(names(rows), QStringList({"Earlier", "Today"}));
    QCOMPARE(rows.at(0).createdAt, QStringLiteral("Tue, 05 Mar 24 • 10:30 AM"));
    // Only the start is compared, since the time of day after it depends on when the test runs.
    QVERIFY2(rows.at(1).createdAt.startsWith(QStringLiteral("Today • ")),
             qPrintable(rows.at(1).createdAt));
    QVERIFY(rows.at(0)._clientDate.isValid());
}

// Four parties: A owes 100 (active 2024-03), B is owed 300 (2024-01), C is
// settled (2024-02), D owes 50 (2024-04).
void tst_PartyList::filtersAndSorts_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all recent") << "all" << "recent" << QStringList{"Dan", "Asad", "Chand", "Bilal"};
    QTest::newRow("all oldest") << "all" << "oldest" << QStringList{"Bilal", "Chand", "Asad", "Dan"};
    QTest::newRow("a-z") << "all" << "a-z" << QStringList{"Asad", "Bilal", "Chand", "Dan"};
    QTest::newRow("z-a") << "all" << "z-a" << QStringList{"Dan", "Chand", "Bilal", "Asad"};
    // Sorted by the size of the balance without its sign: Bilal 300, Asad 100, Dan 50, Chand 0.
    // With signed values Bilal's -300 would come last.
    QTest::newRow("highest") << "all" << "highest" << QStringList{"Bilal", "Asad", "Dan", "Chand"};
    QTest::newRow("least") << "all" << "least" << QStringList{"Chand", "Dan", "Asad", "Bilal"};
    // Red keeps parties whose balance is positive, so Asad (+100) and Dan (+50) stay while Bilal
    // (-300) and the settled Chand drop out.
    QTest::newRow("red recent") << "red" << "recent" << QStringList{"Dan", "Asad"};
    QTest::newRow("green highest") << "green" << "highest" << QStringList{"Bilal"};
    QTest::newRow("zero oldest") << "zero" << "oldest" << QStringList{"Chand"};
    QTest::newRow("unknown keys act as all, recent") << "x" << "y"
                                                     << QStringList{"Dan", "Asad", "Chand", "Bilal"};
}

void tst_PartyList::filtersAndSorts()
{
    QFETCH(QString, filter);
    QFETCH(QString, sort);
    const QString a = addParty(m_business, QStringLiteral("Asad"));
    // Lower case on purpose. Compared by character code, "bilal" would sort after "Dan" and the
    // a-z rows would fail, so the name sort has to ignore case.
    const QString b = addParty(m_business, QStringLiteral("bilal"));
    const QString c = addParty(m_business, QStringLiteral("Chand"));
    const QString d = addParty(m_business, QStringLiteral("Dan"));
    addEntry(a, "100", "0", "2024-03-01 10:00:00");
    addEntry(b, "0", "300", "2024-01-01 10:00:00");
    addEntry(c, "20", "20", "2024-02-01 10:00:00");
    addEntry(d, "50", "0", "2024-04-01 10:00:00");

    HomeClassService service;
    settleLoad(service);
    service.filterData(filter, sort);
    QStringList shown = names(service.partyList.shownParties);
    // Capitalises the one name stored in lower case, so the data table can use a single spelling.
    shown.replaceInStrings(QStringLiteral("bilal"), QStringLiteral("Bilal"));
    QTEST(shown, "shown");
    // The key is stored as it was given, even an unknown one: "x" acts as "all" but stays "x"
    // here.
    QCOMPARE(service.partyList.listFilter, filter);
    // Filtering by balance and sorting do not raise this flag; choosing a party type does, as the
    // next test shows.
    QCOMPARE(service.partyList.filterApplied, false);
}

void tst_PartyList::typeFilterAndClearFilter()
{
    const QString a = addParty(m_business, QStringLiteral("Cust"), 0);
    const QString b = addParty(m_business, QStringLiteral("Supp one"), 1);
    const QString c = addParty(m_business, QStringLiteral("Supp two"), 1);
    addEntry(a, "100", "0", "2024-03-01 10:00:00");
    addEntry(b, "40", "0", "2024-02-01 10:00:00");
    addEntry(c, "0", "10", "2024-01-01 10:00:00");

    HomeClassService service;
    settleLoad(service);
    // Chooses the wording of the caption: with it set, the hint is a count followed by the short
    // party text.
    service.partyList.homeResumed = true;
    service.selectSortType(QStringLiteral("supplier"));
    // Recorded, not applied.
    QCOMPARE(service.partyList.shownParties.size(), 3);
    // Stores the choice of the sheet alone. The shown list still has its three parties until
    // filterData() applies type, balance and sort together.
    service.setSorting(QStringLiteral("red"), QStringLiteral("recent"));
    QCOMPARE(service.partyList.sheetFilter, QStringLiteral("red"));
    QCOMPARE(service.partyList.shownParties.size(), 3);

    service.filterData(QStringLiteral("red"), QStringLiteral("recent"));
    // Both conditions must hold: "Cust" is red but no supplier, and "Supp two" is a supplier whose
    // balance is -10, so "Supp one" remains.
    QCOMPARE(names(service.partyList.shownParties), QStringList{"Supp one"});
    QVERIFY(service.partyList.filterApplied);
    QCOMPARE(service.partyList.searchHint, QStringLiteral("1 ") + S::of().party_receivable());
    // The totals cover every party the balance filter keeps, of any type.
    QCOMPARE(service.partyList.totalToGet, QStringLiteral("Rs 140"));
    // The -10 of "Supp two" was removed by the red filter, so nothing is left to give; after
    // clearFilter() it returns as Rs 10.
    QCOMPARE(service.partyList.totalToGive, QStringLiteral("Rs 0"));

    service.clearFilter();
    // Back to newest first: the entries are from March, February and January in that order.
    QCOMPARE(names(service.partyList.shownParties), QStringList({"Cust", "Supp one", "Supp two"}));
    QVERIFY(!service.partyList.filterApplied);
    QVERIFY(service.partyList.allPartyTypes);
    QCOMPARE(service.partyList.listFilter, QStringLiteral("all"));
    QCOMPARE(service.partyList.totalToGive, QStringLiteral("Rs 10"));
    // To get minus to give over all three parties: (100 + 40) - 10 = 130.
    QCOMPARE(service.partyList.netTotal, 130.0);
}

void tst_PartyList::captions_data()
{
    QTest::addColumn<int>("parties");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("resumed");
    QTest::addColumn<QString>("caption");
    const S &s = S::of();
    // With no parties the resumed family shows an empty caption, where the other family has a
    // sentence of its own for that case.
    QTest::newRow("resumed, none") << 0 << "all" << true << QString();
    QTest::newRow("resumed, one") << 1 << "all" << true << QStringLiteral("1 ") + s.party();
    QTest::newRow("resumed, two red") << 2 << "red" << true << QStringLiteral("2 ") + s.parties_receivable();
    QTest::newRow("not resumed, none") << 0 << "zero" << false << s.zero_customer_settled();
    QTest::newRow("not resumed, one") << 1 << "all" << false << s.one_customer();
    // The two spaces after the number are part of the expected caption; the row without a filter
    // has one.
    QTest::newRow("not resumed, three red") << 3 << "red" << false
                                            << QStringLiteral("3  Customers - Receivable");
    QTest::newRow("not resumed, three") << 3 << "all" << false << QStringLiteral("3 Customers");
}

// Each party is given 5 and so is red, which means the "red" and "all" rows count every party made
// here. The "zero" row has no parties at all.
void tst_PartyList::captions()
{
    QFETCH(int, parties);
    QFETCH(QString, filter);
    QFETCH(bool, resumed);
    for (int i = 0; i < parties; ++i)
        addEntry(addParty(m_business, QStringLiteral("P%1").arg(i)), "5", "0", "2024-01-01 10:00:00");
    HomeClassService service;
    settleLoad(service);
    // Has to be set before filterData(), which builds the caption from the flag's value at that
    // moment; the load above has already made one with the earlier value.
    service.partyList.homeResumed = resumed;
    service.filterData(filter, QStringLiteral("recent"));
    QTEST(service.partyList.searchHint, "caption");
}

void tst_PartyList::searchIgnoresFiltersAndRestores()
{
    // The phones decide the first search: "333111" is found within Zafar's and Bashir's numbers
    // but not in Amir's.
    const QString a = addParty(m_business, QStringLiteral("Zafar"), 0, QStringLiteral("92-3331112222"));
    const QString b = addParty(m_business, QStringLiteral("Amir"), 0, QStringLiteral("92-3009998888"));
    const QString c = addParty(m_business, QStringLiteral("Bashir"), 0, QStringLiteral("92-3331115555"));
    addEntry(a, "0", "5", "2024-03-01 10:00:00");
    addEntry(b, "9", "0", "2024-02-01 10:00:00");
    addEntry(c, "7", "0", "2024-01-01 10:00:00");

    HomeClassService service;
    settleLoad(service);
    service.filterData(QStringLiteral("red"), QStringLiteral("highest"));
    // Taken while the red filter is applied, to prove later that a reload during a search does not
    // replace the caption.
    const QString hint = service.partyList.searchHint;
    service.Search(QStringLiteral("333111"));
    // Matches of every party in name order, whatever the filter.
    QCOMPARE(names(service.partyList.shownParties), QStringList({"Bashir", "Zafar"}));
    QVERIFY(service.partyList.searchClearVisible);
    // While searching, the totals follow the matches: Bashir gives 7 to get and Zafar 5 to give.
    // Amir's 9 is not counted, though the red filter would keep him.
    QCOMPARE(service.partyList.totalToGet, QStringLiteral("Rs 7"));
    QCOMPARE(service.partyList.totalToGive, QStringLiteral("Rs 5"));
    // Upper case against the stored "Amir", so the match must ignore case.
    service.Search(QStringLiteral("AMI"));
    QCOMPARE(names(service.partyList.shownParties), QStringList{"Amir"});

    // A reload while searching keeps the search and the caption.
    settleLoad(service);
    QCOMPARE(names(service.partyList.shownParties), QStringList{"Amir"});
    QCOMPARE(service.partyList.searchHint, hint);

    service.clearSearch();
    QVERIFY(!service.partyList.searchActive);
    // The red filter and the highest sort were kept through the search: Amir (9) stands before
    // Bashir (7), Zafar is filtered out again, and 9 + 7 gives the Rs 16 below.
    QCOMPARE(names(service.partyList.shownParties), QStringList({"Amir", "Bashir"}));
    QCOMPARE(service.partyList.totalToGet, QStringLiteral("Rs 16"));
}

// Typing is debounced: searchTyped() is called for each of the six prefixes of "kamran", and the
// filter runs once, with the last of them.
void tst_PartyList::searchAsYouTypeRunsOnce()
{
    addParty(m_business, QStringLiteral("Kamran"));
    addParty(m_business, QStringLiteral("Karim"));
    HomeClassService service;
    settleLoad(service);
    // Read after the load, so filter runs made by loading do not count.
    const quint64 runs = service.partyList.filterRuns;
    const QString word = QStringLiteral("kamran");
    for (int i = 1; i <= word.size(); ++i)
        service.searchTyped(word.left(i));
    // Checked before the event loop gets a turn: no call of searchTyped() may filter directly.
    QCOMPARE(service.partyList.filterRuns, runs);
    // QTRY_COMPARE runs the event loop until the count matches, which gives the delayed search
    // time to fire.
    QTRY_COMPARE(service.partyList.filterRuns, runs + 1);
    QCOMPARE(names(service.partyList.shownParties), QStringList{"Kamran"});
}

void tst_PartyList::emptyBusiness()
{
    HomeClassService service;
    // A leftover value, so the check shows that a load without rows still writes the totals and
    // does not skip them.
    service.partyList.totalToGet = QStringLiteral("stale");
    settleLoad(service);
    QCOMPARE(service.partyList.totalToGet, QStringLiteral("Rs 0"));
    QCOMPARE(service.partyList.totalToGive, QStringLiteral("Rs 0"));
    QCOMPARE(service.partyList.searchHint, S::of().zero_customer());
    QVERIFY(!service.partyList.listLoading);
    QVERIFY(service.selectedPartyId.isEmpty());

    // The same empty business loaded again with the flag set: the caption changes from the
    // zero-customer sentence to nothing.
    service.partyList.homeResumed = true;
    settleLoad(service);
    QCOMPARE(service.partyList.searchHint, QString());
}

// An ordinary reload keeps the filter the user chose. A reload with Session::businessSwitched set
// returns filter and sort to "all" and "recent", and consumes the flag so that the following load
// keeps choices again.
void tst_PartyList::businessSwitchResetsFilter()
{
    addParty(m_business, QStringLiteral("One"));
    HomeClassService service;
    settleLoad(service);
    service.filterData(QStringLiteral("green"), QStringLiteral("a-z"));
    settleLoad(service);
    QCOMPARE(service.partyList.listFilter, QStringLiteral("green"));
    Session::businessSwitched = true;
    settleLoad(service);
    QCOMPARE(service.partyList.listFilter, QStringLiteral("all"));
    QCOMPARE(service.partyList.listSort, QStringLiteral("recent"));
    QVERIFY(!Session::businessSwitched);
}

void tst_PartyList::modelFollowsShownParties()
{
    const QString bank = addParty(m_business, QStringLiteral("Meezan Bank(MEZ)"), 2,
                                  QStringLiteral("0101"));
    addParty(m_business, QStringLiteral("Nadia"));
    HomeClassService service;
    settleLoad(service);
    PartyListModel *model = service.partyListModel();
    QCOMPARE(model->rowCount(), 2);
    // Looked up by id, since both parties carry the same stamp and the test should not depend on
    // which comes first.
    const int bankRow = model->rowOf(bank);
    QVERIFY(bankRow >= 0);
    // The title joins the row's bank code prefix with the party's phone: "MEZ-" and "0101".
    QCOMPARE(model->index(bankRow).data(PartyListModel::TitleRole).toString(), QStringLiteral("MEZ-0101"));
    service.Search(QStringLiteral("nad"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0).data(PartyListModel::TitleRole).toString(), QStringLiteral("Nadia"));

    // A tap on a row closes the form and opens that party's ledger.
    service.flags.entryFormVisible = true;
    // The index counts within the shown rows. The search above left Nadia alone, so row 0 is hers.
    service.partyRowTap(0);
    QVERIFY(!service.flags.entryFormVisible);
    QCOMPARE(service.name, QStringLiteral("Nadia"));
}

void tst_PartyList::startSequenceAndHeader_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("topName");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("business name") << "Shop" << "923001112222" << "Rs" << "Shop" << "Rs ";
    // Two fallbacks in one row: an empty name gives way to the phone number, and the sign "₨"
    // becomes "Rs".
    QTest::newRow("phone without a name") << "" << "923001112222" << "₨" << "923001112222" << "Rs ";
    // The prefix is the currency followed by a space, so an empty currency leaves just the space.
    QTest::newRow("neither") << "" << "" << "" << "" << " ";
    QTest::newRow("other currency") << "X" << "" << "$" << "X" << "$ ";
}

void tst_PartyList::startSequenceAndHeader()
{
    QFETCH(QString, username);
    QFETCH(QString, phone);
    QFETCH(QString, currency);
    // The three preferences must be saved before startSection(), which takes the header name and
    // the currency prefix from them.
    AppSharedPref::saveInfo(QStringLiteral("username"), username);
    AppSharedPref::saveInfo(QStringLiteral("phone"), phone);
    AppSharedPref::saveInfo(QStringLiteral("currency"), currency);
    const QString a = addParty(m_business, QStringLiteral("Asad"));
    const QString b = addParty(m_business, QStringLiteral("Bano"));
    addEntry(a, "10", "0", "2024-01-01 10:00:00");
    addEntry(b, "20", "0", "2024-02-01 10:00:00");

    HomeClassService service;
    service.startSection(nullptr);
    QTEST(service.partyList.topName, "topName");
    QTEST(Session::currencyPrefix, "prefix");
    QVERIFY(service.partyList.homeResumed);
    // The first load ran after the reset: its rows, its caption of the resumed family.
    QCOMPARE(service.partyList.shownParties.size(), 2);
    QCOMPARE(service.partyList.searchHint, QStringLiteral("2 ") + S::of().parties());
    // The most recently active party's ledger opens.
    QCOMPARE(service.selectedPartyId, b);
    QCOMPARE(service.form.pickList.size(), 2);
    QCOMPARE(service.form.allPickParties.size(), 2);
    // One listener for each topic: the start sequence must not subscribe twice, or one message
    // would trigger two reloads.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("clientEvent")), 1);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("transEvent")), 1);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("cancelBank")), 1);
}

// A stored currency of "s" is repaired to "Rs " in the preferences. The session prefix then adds
// its usual space to that stored value, which is why two spaces are expected at its end.
void tst_PartyList::currencyOfS()
{
    Session::currencyPrefix = QStringLiteral(" s ");
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("s"));
    HomeClassService service;
    service.homeResume(nullptr);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("Rs "));
    QCOMPARE(Session::currencyPrefix, QStringLiteral("Rs  "));
}

// Opening the home reads the party list's sums once: the pick lists are made
// from the same rows, as their own reader makes them.
void tst_PartyList::startReadsTheSumsOnce()
{
    const QString a = addParty(m_business, QStringLiteral("Asad"));
    // The three parties cover the cases the two readers must agree on: a customer with entries, a
    // bank, and a party without entries.
    const QString bank = addParty(m_business, QStringLiteral("Meezan Bank"), 2);
    addParty(m_business, QStringLiteral("Quiet"));
    addEntry(a, "10", "0", "2024-01-01 10:00:00");
    addEntry(a, "0", "25.5", "2024-01-02 10:00:00");
    addEntry(bank, "7", "0", "2024-02-01 10:00:00");
    addEntry(a, "abc", "0", "2024-02-02 10:00:00");

    HomeClassService service;
    // The counter is read as a difference, since it may already have moved before this test.
    const int before = SQLHelper::partyListSumsReads();
    service.startSection(nullptr);
    QCOMPARE(SQLHelper::partyListSumsReads() - before, 1);
    QCOMPARE(service.partyList.allParties.size(), 3);

    // Fetched after the first count was checked, and the later count starts from a new reading, so
    // this extra read disturbs neither.
    const QList<ContactsModels> fresh = SQLHelper::getAllPartiesAndBanks(m_business);
    const QList<ContactsModels> &pick = service.form.allPickParties;
    QCOMPARE(pick.size(), fresh.size());
    for (int i = 0; i < fresh.size(); ++i) {
        QCOMPARE(pick.at(i).id, fresh.at(i).id);
        QCOMPARE(pick.at(i).name, fresh.at(i).name);
        QCOMPARE(pick.at(i).phone, fresh.at(i).phone);
        QCOMPARE(pick.at(i).fbId, fresh.at(i).fbId);
        QCOMPARE(pick.at(i).balanceText, fresh.at(i).balanceText);
        QCOMPARE(pick.at(i).balanceColour, fresh.at(i).balanceColour);
        QCOMPARE(pick.at(i).lastActivity, fresh.at(i).lastActivity);
        QCOMPARE(pick.at(i).bankIcon, fresh.at(i).bankIcon);
    }
    QCOMPARE(service.form.pickList.size(), fresh.size());
    // The entry whose amount does not read adds nothing to the sums.
    QCOMPARE(pick.at(0).name, QStringLiteral("Asad"));
    // 10 - 25.5 = -15.5, shown without its sign.
    QCOMPARE(pick.at(0).balanceText, Session::currencyPrefix + QStringLiteral("15.5"));

    // A later load reads the sums again, and only once.
    const int reloaded = SQLHelper::partyListSumsReads();
    service.loadAllData(nullptr);
    QCOMPARE(SQLHelper::partyListSumsReads() - reloaded, 1);
}

void tst_PartyList::readAheadServesTheNextLoad_data()
{
    QTest::addColumn<QString>("step");     // what happens beside the read ahead
    QTest::addColumn<bool>("taken");       // the load takes what it read
    QTest::newRow("nothing written") << "none" << true;
    // The section may load while the read ahead is unfinished. It still takes the work, so the
    // sums are read once in all.
    QTest::newRow("home before the last slice") << "early home" << true;
    QTest::newRow("entry written before the home") << "write after" << false;
    QTest::newRow("entry written between slices") << "write during" << false;
    QTest::newRow("another business chosen") << "switch" << false;
}

// The application's instance reads the party list ahead, a slice per turn;
// the section's first load takes those rows when nothing was written through
// the database since the read began, and reads the sums anew otherwise. Either
// way its rows are those a plain load makes.
void tst_PartyList::readAheadServesTheNextLoad()
{
    QFETCH(QString, step);
    QFETCH(bool, taken);
    QStringList parties;
    // 130 parties need more than two slices, which leaves room to act in the middle of the read.
    // Names repeat after 60 and types cycle through 0 to 2, so equal names also have to come out
    // in the same order as in a plain load.
    for (int i = 0; i < 130; ++i) {
        parties << addParty(m_business, QStringLiteral("Party %1").arg(i % 60), i % 3);
        addEntry(parties.last(), QString::number(i), QString::number(i % 7), "2024-01-01 10:00:00");
    }
    // It gets no parties, so in the "switch" case a load that wrongly took the rows read ahead
    // would show 130 rows instead of none.
    const QString other = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Other"), QString(), QStringLiteral("biz2"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz2")));

    ProviderTree::provide<HomeClassService>([] { return new HomeClassService; });
    HomeClassService *shared = ProviderTree::of<HomeClassService>();
    // With the manual clock a slice runs only when advanceTurn() is called, so the test decides
    // how far the read has come.
    AppTimer::setManual(true);
    // A failed QCOMPARE returns from the function at once. The guard still restores the clock and
    // clears the tree on that path, so later tests are not affected.
    const auto restore = qScopeGuard([] {
        AppTimer::setManual(false);
        ProviderTree::clear();
    });
    const int before = SQLHelper::partyListSumsReads();
    shared->readPartyListAhead(m_business);
    QSignalSpy done(shared, &HomeClassService::partyListReadAhead);
    // The order and the first slice, then a second slice of the 130 parties.
    AppTimer::advanceTurn(0);
    AppTimer::advanceTurn(0);
    QVERIFY(shared->hasPartyListAhead());
    QCOMPARE(done.count(), 0);
    if (step == QLatin1String("write during")) {
        addEntry(parties.first(), "1000", "0", "2024-01-02 10:00:00");
        // The next turn notices the write and drops what was read, instead of finishing with rows
        // that are out of date.
        AppTimer::advanceTurn(0);
        QVERIFY(!shared->hasPartyListAhead());
    }
    // Runs the read to its end for the cases that need it finished. "early home" stays partway and
    // "write during" has nothing left to run. The limit of 50 turns keeps a read that never ends
    // from hanging the test.
    if (step != QLatin1String("early home") && shared->hasPartyListAhead()) {
        for (int turn = 0; turn < 50 && done.isEmpty(); ++turn)
            AppTimer::advanceTurn(0);
        QCOMPARE(done.count(), 1);
    }
    if (step == QLatin1String("write after"))
        addEntry(parties.first(), "1000", "0", "2024-01-02 10:00:00");
    if (step == QLatin1String("switch"))
        Session::businessId = other;
    AppTimer::setManual(false);

    HomeClassService section;
    section.loadAllData(nullptr);
    // Whether the rows were taken or refused, the load leaves nothing held ahead, so a second load
    // cannot pick up old rows.
    QVERIFY(!shared->hasPartyListAhead());
    // The read ahead accounts for the first reading of the sums. A load that takes its rows adds
    // none, giving 1; one that refuses them reads again, giving 2.
    QCOMPARE(SQLHelper::partyListSumsReads() - before, taken ? 1 : 2);
    // Cleared before the reference load, so that the plain service finds no shared instance to
    // take rows from.
    ProviderTree::clear();
    shared = nullptr;

    HomeClassService plain;
    plain.loadAllData(nullptr);
    const PartyListState &got = section.partyList;
    const PartyListState &want = plain.partyList;
    QCOMPARE(got.allParties.size(), want.allParties.size());
    QCOMPARE(got.allParties.size(), step == QLatin1String("switch") ? 0 : parties.size());
    for (int i = 0; i < want.allParties.size(); ++i) {
        const CommonModel &a = got.allParties.at(i);
        const CommonModel &b = want.allParties.at(i);
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.balanceText, b.balanceText);
        QCOMPARE(a.balance, b.balance);
        QCOMPARE(a.createdAt, b.createdAt);
        QCOMPARE(a._clientDate, b._clientDate);
        // partyKeys runs parallel to allParties: the key at i belongs to the party at i. Sorting
        // and searching would go wrong if the two came out of step.
        QCOMPARE(got.partyKeys.at(i).activity, want.partyKeys.at(i).activity);
        QCOMPARE(got.partyKeys.at(i).lowerName, want.partyKeys.at(i).lowerName);
    }
    QCOMPARE(got.totalToGive, want.totalToGive);
    QCOMPARE(got.totalToGet, want.totalToGet);
}

void tst_PartyList::clientEventReloads()
{
    addParty(m_business, QStringLiteral("First"));
    HomeClassService service;
    service.startSection(nullptr);
    QCOMPARE(service.partyList.allParties.size(), 1);
    addParty(m_business, QStringLiteral("Second"));

    // The texts "null" and "" count as no message. The second party is already stored, so a
    // wrongly triggered reload would show as a size of 2.
    EventBus::publish(QStringLiteral("clientEvent"), QStringLiteral("null"));
    EventBus::publish(QStringLiteral("clientEvent"), QString());
    // Gives a queued delivery its chance to run; without it the unchanged size would prove
    // nothing.
    QCoreApplication::processEvents();
    QCOMPARE(service.partyList.allParties.size(), 1);

    EventBus::publish(QStringLiteral("clientEvent"), QStringLiteral("newClient"));
    QTRY_COMPARE(service.partyList.allParties.size(), 2);
    // Re-armed: the one listener of its topic.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("clientEvent")), 1);
}

void tst_PartyList::transEventNeedsALedger()
{
    HomeClassService service;
    service.startListen();
    // Another listener of the topic survives while no ledger was loaded.
    QObject other;
    // A listener that does not belong to the service, there to show by the count whether handling
    // a message touches the topic's subscriptions.
    EventBus::subscribe(QStringLiteral("transEvent"), &other, [](const QString &) {});
    EventBus::publish(QStringLiteral("transEvent"), QStringLiteral("newEntry"));
    QCoreApplication::processEvents();
    // Still the service's listener and the foreign one: without a loaded ledger the message is
    // passed over and nothing is re-armed.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("transEvent")), 2);

    // The list's load opens a ledger; the message reads it again.
    const QString party = addParty(m_business, QStringLiteral("Seven"));
    settleLoad(service);
    QCOMPARE(service.ledgerPartyId, party);
    QSignalSpy changed(&service, &HomeClassService::changed);
    EventBus::publish(QStringLiteral("transEvent"), QStringLiteral("newEntry"));
    // With a ledger open, handling the message clears the topic and subscribes the service again,
    // so the count falls from 2 to 1 and the foreign listener goes too.
    QTRY_COMPARE(EventBus::listenerCount(QStringLiteral("transEvent")), 1);
    QCOMPARE(service.ledgerPartyId, party);
    EventBus::removeAll(QStringLiteral("transEvent"));
}

void tst_PartyList::listenersEndWithTheService()
{
    // On the heap, so that dispose() and the destructor can be checked as two separate steps.
    auto *service = new HomeClassService;
    service->startSection(nullptr);
    service->dispose();
    // Made after dispose(), so it records only what the messages below cause: a disposed service
    // that still exists must not react.
    QSignalSpy changed(service, &HomeClassService::changed);
    EventBus::publish(QStringLiteral("clientEvent"), QStringLiteral("newClient"));
    EventBus::publish(QStringLiteral("cancelBank"), QStringLiteral("true"));
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    delete service;
    QCOMPARE(EventBus::listenerCount(QStringLiteral("clientEvent")), 0);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("transEvent")), 0);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("cancelBank")), 0);
    // A message after the section is gone reaches nobody.
    EventBus::publish(QStringLiteral("clientEvent"), QStringLiteral("newClient"));
    EventBus::publish(QStringLiteral("transEvent"), QStringLiteral("newEntry"));
    QCoreApplication::processEvents();
}

void tst_PartyList::cancelBankClosesProfile()
{
    HomeClassService service;
    // Called before the messages are published, since the service has to be listening on the topic
    // by then.
    service.cancleBank();
    service.showCustomerProfiles();
    QVERIFY(service.flags.profileVisible);
    // Only the text "true" closes the profile; "false" on the same topic leaves it open.
    EventBus::publish(QStringLiteral("cancelBank"), QStringLiteral("false"));
    QCoreApplication::processEvents();
    QVERIFY(service.flags.profileVisible);
    EventBus::publish(QStringLiteral("cancelBank"), QStringLiteral("true"));
    QTRY_VERIFY(!service.flags.profileVisible);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("cancelBank")), 1);
    EventBus::removeAll(QStringLiteral("cancelBank"));
}

// fetchingFB() schedules nothing for a migrated session. Otherwise it sets one timer, which is due
// at 200 on the manual clock: still pending after 199, gone after one more.
void tst_PartyList::legacyUploadWaitsOnTheClock()
{
    AppTimer::setManual(true);
    HomeClassService service;
    Session::isMigrated = true;
    Session::multiDevice = true;
    service.fetchingFB(nullptr);
    QCOMPARE(AppTimer::pending(), 0);
    Session::isMigrated = false;
    service.fetchingFB(nullptr);
    QCOMPARE(AppTimer::pending(), 1);
    AppTimer::advance(199);
    QCOMPARE(AppTimer::pending(), 1);
    AppTimer::advance(1);
    QCOMPARE(AppTimer::pending(), 0);
    AppTimer::setManual(false);
}

void tst_PartyList::helpLineCall()
{
    QList<QUrl> opened;
    // The handler keeps a reference to the local list, so it may not outlive this function.
    LinkLauncher::setHandler({{}, [&opened](const QUrl &url) {
                                  opened << url;
                                  return false; // a failed launch is ignored
                              }});
    HomeClassService service;
    // Nothing is stored yet, so this call falls back to a built-in number; the second call uses
    // the saved helpline.
    service.call();
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelpline), QStringLiteral("+924211112222"));
    service.call();
    // Removed before the checks, because a failing check returns at once and would leave a handler
    // pointing at a list that is gone.
    LinkLauncher::setHandler({});
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).scheme(), QStringLiteral("tel"));
    QVERIFY(opened.at(0).toString().startsWith(QStringLiteral("tel:+92")));
    QCOMPARE(opened.at(1).toString(), QStringLiteral("tel:+924211112222"));
}

// Tries both edges of the allowed size: 0 rows opens nothing, 999 does, 1000 does not. The rows
// are blank because only their number matters here.
void tst_PartyList::partiesPdfBounds()
{
    HomeClassService service;
    CommonModel row;
    service.partyList.shownParties = {};
    service.generateExampleDocument();
    QVERIFY(!service.flags.partiesPdfVisible);
    service.partyList.shownParties = QList<CommonModel>(999, row);
    service.flags.entryFormVisible = true;
    service.generateExampleDocument();
    QVERIFY(service.flags.partiesPdfVisible);
    // Opening the PDF view closes the entry form, so the two are not shown together.
    QVERIFY(!service.flags.entryFormVisible);
    // Reset by hand, or the flag left from the 999 case would hide whether 1000 rows were refused.
    service.flags.partiesPdfVisible = false;
    service.partyList.shownParties = QList<CommonModel>(1000, row);
    service.generateExampleDocument();
    QVERIFY(!service.flags.partiesPdfVisible);
}

// In the list room of the narrowest window the filter and PDF buttons keep
// their icons, their words in tooltips, and the row stays inside the pane; a
// wider pane shows the words again.
void tst_PartyList::searchRowNarrowsToTheListRoom()
{
    addParty(m_business, QStringLiteral("Cust"));
    HomeClassService service;
    settleLoad(service);
    // Placed by hand in a window, as a slot places it, so that its content's
    // wishes do not widen it.
    QWidget window;
    window.resize(420, 700);
    PartyListPane pane(&window);
    pane.setService(&service);
    pane.resize(420, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPushButton *filter = pane.filterButton();
    QPushButton *pdf = pane.pdfButton();
    // The first check waits, because the words change only once the new width has been laid out.
    // Text and tooltip are opposites: the words stand in exactly one of them.
    const auto showsWords = [&](bool words) {
        QTRY_COMPARE(filter->text(), words ? S::of().filter_by() : QString());
        QCOMPARE(filter->toolTip(), words ? QString() : S::of().filter_by());
        QCOMPARE(pdf->text(), words ? QStringLiteral("PDF") : QString());
        QCOMPARE(pdf->toolTip(), words ? QString() : QStringLiteral("PDF"));
        QVERIFY(!filter->icon().isNull() && !pdf->icon().isNull());
        // Each button must be at least as wide as its size hint, so nothing in it is cut, and its
        // right edge, mapped into the pane, may not pass the pane's width.
        for (QPushButton *button : {filter, pdf})
            QTRY_VERIFY2(button->width() >= button->sizeHint().width()
                         && button->mapTo(&pane, QPoint(button->width(), 0)).x() <= pane.width(),
                         qPrintable(button->objectName()));
    };
    showsWords(true);
    pane.resize(PaneWidth::kListRoom, 700);
    showsWords(false);
    pane.resize(420, 700);
    showsWords(true);
}

void tst_PartyList::floatingButtonsShareOneStyle_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// "Clear Filter" and "Add Customer" are one pair: the kit's icon button, each
// with its icon, one size, stacked at the trailing corner.
void tst_PartyList::floatingButtonsShareOneStyle()
{
    QFETCH(Qt::LayoutDirection, direction);
    addParty(m_business, QStringLiteral("Cust"));
    addParty(m_business, QStringLiteral("Supp"), 1);
    HomeClassService service;
    settleLoad(service);
    PartyListPane pane;
    pane.setLayoutDirection(direction);
    pane.setService(&service);
    pane.resize(420, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The type choice takes effect with the filterData() call after it. That raises filterApplied,
    // the state in which the clear button is shown.
    service.selectSortType(QStringLiteral("supplier"));
    service.filterData(QStringLiteral("all"), QStringLiteral("recent"));
    QVERIFY(service.partyList.filterApplied);

    KitButton *clear = pane.clearFilterButton();
    KitButton *add = pane.addCustomerButton();
    // Saves a picture for looking at, and only when the environment variable names a folder. The
    // folder must already exist, as saving does not create it.
    if (const QString shots = qEnvironmentVariable("TOLVARANE_SHOTS"); !shots.isEmpty())
        pane.grab().save(shots + QStringLiteral("/partylist-buttons-%1.png")
                                     .arg(direction == Qt::LeftToRight ? "ltr" : "rtl"));
    QVERIFY(clear->isVisible());
    QVERIFY(add->isVisible());
    QCOMPARE(clear->text(), S::of().clear_filter().toUpper());
    QCOMPARE(add->text(), S::of().newcustomer().toUpper());
    for (KitButton *button : {clear, add}) {
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        QCOMPARE(button->iconSize(), QSize(22, 22));
        QVERIFY(button->decoration().gradient);
        QCOMPARE(button->decoration().radius, 25.0);
    }
    // Different cache keys mean the two buttons do not share one icon, while the checks below ask
    // for the same font, colour and size.
    QVERIFY(clear->icon().cacheKey() != add->icon().cacheKey());
    QCOMPARE(clear->font(), add->font());
    QCOMPARE(clear->textColor(), add->textColor());
    QCOMPARE(clear->size(), add->size());
    QCOMPARE(clear->height(), 47);
    // Wide enough for the wider text, and stacked: "Clear Filter" just above.
    QVERIFY(clear->width() >= qMax(clear->sizeHint().width(), add->sizeHint().width()));
    QCOMPARE(clear->x(), add->x());
    QVERIFY(clear->geometry().bottom() < add->geometry().top());
    QVERIFY(add->geometry().bottom() < pane.height());
    // The trailing corner follows the layout direction: left in right-to-left, right otherwise.
    // The button's centre is compared with the middle of the pane.
    const bool trailingLeft = direction == Qt::RightToLeft;
    QCOMPARE(add->geometry().center().x() < pane.width() / 2, trailingLeft);

    // Without a filter only "Add Customer" stays, at the same place and size.
    const QRect addAt = add->geometry();
    service.clearFilter();
    QVERIFY(!clear->isVisible());
    QCOMPARE(add->geometry(), addAt);
}

void tst_PartyList::rowMirrors_data()
{
    floatingButtonsShareOneStyle_data();
}

// A painted row reads from the leading edge: the avatar there, the balance at
// the other end.
void tst_PartyList::rowMirrors()
{
    QFETCH(Qt::LayoutDirection, direction);
    addEntry(addParty(m_business, QStringLiteral("Cust")), QStringLiteral("250"), QStringLiteral("0"),
             QStringLiteral("2024-02-01 10:00:00"));
    HomeClassService service;
    settleLoad(service);
    PartyListPane pane;
    pane.setLayoutDirection(direction);
    pane.setService(&service);
    pane.resize(420, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QListView *list = pane.listView();
    // Waits for the one row, as the row's rectangle below has no meaning until the view has it.
    QTRY_COMPARE(list->model()->rowCount(), 1);
    const QRect row = list->visualRect(list->model()->index(0, 0));
    const QImage image = list->viewport()->grab(row).toImage();

    // Inside the avatar circle (16 px in, 44 across), beside its initials.
    const int y = row.height() / 2;
    // The circle spans 16 to 60 with its centre at 38; 15 to the left of that is 23, inside the
    // circle yet clear of the letters. nearRight is the mirrored column: in a row 420 wide, 419 -
    // 23 = 396.
    const int nearLeft = 16 + 22 - 15;
    const int nearRight = row.width() - 1 - nearLeft;
    const bool rtl = direction == Qt::RightToLeft;
    QCOMPARE(image.pixelColor(rtl ? nearRight : nearLeft, y), KitStyle::stroke());
    // The mirrored point must not have the avatar's colour, which rules out a row filled with that
    // colour from edge to edge.
    QVERIFY(image.pixelColor(rtl ? nearLeft : nearRight, y) != KitStyle::stroke());
    // The balance's ink stands in the half away from the avatar.
    const QColor ink = QColor::fromRgba(list->model()->index(0, 0).data(PartyListModel::ColourRole).toUInt());
    // Scans one line of pixels at mid-height and notes in which half the exact balance colour
    // occurs. Blended edge pixels do not match, and finding ink in both halves fails as well as
    // finding none.
    bool inkLeft = false;
    bool inkRight = false;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y).rgb() == ink.rgb())
            (x < image.width() / 2 ? inkLeft : inkRight) = true;
    QCOMPARE(inkLeft, rtl);
    QCOMPARE(inkRight, !rtl);
}

void tst_PartyList::outsideNameKeepsToItself_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // U+202E, the right-to-left override: the characters after it are drawn in reverse, so the
    // stored "0001 sR" appears as "Rs 1000". U+202C ends it.
    const QChar rlo(0x202E);
    QTest::newRow("override closed in the name")
        << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR") + QChar(0x202C) + QStringLiteral(" Khan")
        << QStringLiteral("Ali Rs 1000 Khan");
    // Without the closing mark the override would run on into whatever is drawn next in the same
    // text, so the badge after the name is what this case puts at risk.
    QTest::newRow("override left open") << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR")
                                        << QStringLiteral("Ali Rs 1000");
}

// A party named by the service with direction marks: the list keeps the
// stored name as it came, paints it with its marks acting inside it, and the
// balance beside it reads as its figures.
void tst_PartyList::outsideNameKeepsToItself()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    addEntry(addParty(m_business, name), QStringLiteral("250"), QStringLiteral("0"),
             QStringLiteral("2024-02-01 10:00:00"));
    HomeClassService service;
    settleLoad(service);
    PartyListPane pane;
    pane.setService(&service);
    pane.resize(420, 700);
    QListView *list = pane.listView();
    QTRY_COMPARE(list->model()->rowCount(), 1);
    const QModelIndex row = list->model()->index(0, 0);
    // The marks are part of the stored name and must reach the model unchanged; containing them is
    // left to the painting.
    QCOMPARE(row.data(PartyListModel::TitleRole).toString(), name);

    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = QRect(0, 0, 420, list->itemDelegate()->sizeHint(option, row).height());
    option.direction = Qt::LeftToRight;
    // Records the text that is drawn, in visual order, so the test can compare what a reader sees
    // without recognising letters in an image.
    PaintRecorder recorder(option.rect.size());
    {
        // In a block of its own, so the painter is destroyed, and painting finished, before the
        // recorder is read.
        QPainter painter(&recorder);
        list->itemDelegate()->paint(&painter, option, row);
    }
    // The title above the middle, its badge after it; the balance at the
    // middle of the trailing edge.
    const auto band = [&recorder](int top, int bottom) {
        QString visual = recorder.lineAt(top, bottom).visual;
        visual.removeIf([](QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x202E; });
        return visual;
    };
    const int middle = option.rect.height() / 2;
    const QString title = band(middle - 16, middle - 6);
    // The badge follows the name with no space in the recorded text. Finding "Customer" spelled
    // forwards proves that an override left open in the name did not reach it.
    QVERIFY2(title.startsWith(shown + QStringLiteral("Customer")), qPrintable(title));
    const QString balance = row.data(PartyListModel::BalanceTextRole).toString();
    QVERIFY2(balance.endsWith(QStringLiteral("250")), qPrintable(balance));
    const QString atMiddle = band(middle - 3, middle + 3);
    // The balance has to be the last thing on its line and in reading order: a leaking override
    // would turn 250 into 052.
    QVERIFY2(atMiddle.endsWith(balance), qPrintable(atMiddle));
}

// Supplies main(), which creates the application object the widget tests need. The moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_PartyList)
#include "tst_partylist.moc"
