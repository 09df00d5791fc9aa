// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportfixture.h"

#include <businessreportmodel.h>
#include <businessreportservice.h>
#include <homeclassservice.h>

#include <appclock.h>
#include <apptimer.h>
#include <recordingpresenter.h>
#include <reportperiodservice.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <s.h>

#include <reporttotals.h>

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace BusinessReportFixture;

namespace {

// The shown rows' balances, as the pane lists them.
QList<double> shownBalances(const HomeClassService &service)
{
    // A row without a balance becomes -999999, so comparing it with an expected list fails instead
    // of passing for a genuine 0.
    QList<double> out;
    for (int i = 0; i < service.businessReport().shownCount(); ++i)
        out << service.businessReport().shownBalance(i).value_or(-999999);
    return out;
}

// Ids as text, top row first. addEntry() returns its ids as text too, so these compare directly
// with m_ids, which runs the other way, oldest first.
QStringList shownIds(const HomeClassService &service)
{
    QStringList out;
    for (int i = 0; i < service.businessReport().shownCount(); ++i)
        out << service.businessReport().shownRow(i).id.toString();
    return out;
}

} // namespace

// Drives the business report through HomeClassService against a real ledger. Qt Test runs init()
// before and cleanup() after each private slot, and calls a slot ending in _data once to supply
// the rows of the slot it is named for. A test writes its entries first, then opens the report,
// changes the period or the search, and compares what the pane lists. Time is simulated, so a
// timer fires when a test advances it.
class tst_BusinessReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openingWaitsAndLoads();
    void emptyBusiness();
    void periodViews_data();
    void periodViews();
    void allAgainAfterAPeriod();
    void reopeningStartsOver();
    void search_data();
    void search();
    void searchCoversTheWholeHistory();
    void emptySearchListsEverything();
    void reloadReappliesTheSearch();
    void dateBoxes();
    void startAfterEnd();
    void dialogSingleDay();
    void unreadableDateInNoPeriod();
    void failedRead();
    void setLoadingFalseClearsTheReport();
    void weekKeepsTheTimeSpec();
    void modelFollowsTheShownRows();
    void pagedMatchesTheFullReader_data();
    void pagedMatchesTheFullReader();
    void listsEveryRowBeforeTheRestIsRead();
    void matchingEndsWhenAPageFails();
    void reopeningDropsTheMatching();
    void aWriteAfterThePartyListSumsAgain();

private:
    // Kept out of the private slots, since Qt Test would run it there as a test of its own.
    void threeEntries();

    TestEnv m_env;
    // Lives as long as the test object, so its messages carry over from test to test unless init()
    // clears them.
    RecordingPresenter m_presenter;
    // Set by init() for each test. The party and entry ids below hold values of the current test
    // just where it called threeEntries().
    QString m_business;
    QString m_partyA;
    QString m_partyB;
    QStringList m_ids; // day 1, 2, 3
};

// Sets the process-wide hooks once for the whole run. cleanupTestCase() takes the presenter and
// the clock back.
void tst_BusinessReport::initTestCase()
{
    S::load(QStringLiteral("en"));
    // The bridge is handed a pointer to a member of this object, so cleanupTestCase() must clear
    // it before the object goes away.
    UiBridge::setPresenter(&m_presenter);
    // With manual timers the opening wait passes when a test calls advance(), which lets
    // openingWaitsAndLoads() stop one step short of it.
    AppTimer::setManual(true);
    // The clock stands still at kNow, so a value the service took from it earlier can be compared
    // exactly with a later AppClock::now().
    AppClock::fixed = [] { return kNow; };
}

// The order matters: the previous test's database is closed before the environment is renewed, and
// the business is inserted last, into the renewed one.
void tst_BusinessReport::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    // emptyBusiness() expects no message at all and failedRead() compares the whole list, so a
    // message left from another test would fail them.
    m_presenter.messages.clear();
    // Also resets the session, sets the "Rs " prefix the expected totals rely on, and makes the
    // new business the current one.
    m_business = addBusiness();
}

// The services are locals of the tests and are gone by now. Moving the clock on by 1000, well past
// the 300 of the opening wait, drains timers still pending so that they don't fire in the next
// test.
void tst_BusinessReport::cleanup()
{
    AppTimer::advance(1000);
}

// Undoes initTestCase(): the presenter pointer is cleared while m_presenter still exists, and the
// clock runs freely again.
void tst_BusinessReport::cleanupTestCase()
{
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// Gave 100 (day 1, A), got 30 (day 2, B), gave 50 (day 3, A).
void tst_BusinessReport::threeEntries()
{
    // The 1 makes Bano a party of another type than Ali, so the report has to cover both. The
    // running balances are 100, then 100 - 30 = 70, then 70 + 50 = 120. Bano's entry and Ali's
    // second lie one second apart across midnight, which makes an end of day that is off by a
    // second visible.
    const ThreeEntries entries = addThreeEntries(m_business, 1);
    m_partyA = entries.ali;
    m_partyB = entries.bano;
    m_ids = entries.ids;
}

// An entry written after the party list read its sums: the report reads its
// totals itself, and they count the new entry.
void tst_BusinessReport::aWriteAfterThePartyListSumsAgain()
{
    threeEntries();
    HomeClassService service;
    // Loads the party list before the fourth entry exists, so sums taken here are out of date by
    // the time the report opens.
    service.loadAllData(nullptr);
    addEntry(m_partyB, QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("2024-03-04 09:00:00"));
    // Taken after the write and compared as a difference, because the counter is shared by the
    // whole process and other tests raise it too.
    const int reads = SQLHelper::reportSummaryReads();
    openReport(service);
    // One more read shows that the older sums were not reused. pagedMatchesTheFullReader() covers
    // the opposite case, where nothing was written in between and the count stays put.
    QCOMPARE(SQLHelper::reportSummaryReads(), reads + 1);
    QCOMPARE(service.businessReport().rowCount(), 4);
    // Gave is 100 + 50 = 150. Got is 30 + 20 = 50, where the older sums would give 30. Of the two
    // spaces after Rs, one belongs to the session's prefix.
    QCOMPARE(service.businessReport().gaveTotal, QStringLiteral("Rs  150"));
    QCOMPARE(service.businessReport().gotTotal, QStringLiteral("Rs  50"));
}

// Opening shows the pane and its spinner at once, but the rows are read only after a wait of 300.
// The test looks at both sides of that moment.
void tst_BusinessReport::openingWaitsAndLoads()
{
    threeEntries();
    HomeClassService service;
    // Three other panes are marked as open first. Opening the report must close the entry form and
    // the party report and leave the profile alone.
    service.flags.entryFormVisible = true;
    service.flags.partyReportVisible = true;
    service.flags.profileVisible = true;
    QSignalSpy changed(&service.businessReport(), &BusinessReportService::changed);
    service.showBusinessReport();
    QVERIFY(service.flags.businessReportVisible);
    QVERIFY(!service.flags.entryFormVisible);
    QVERIFY(!service.flags.partyReportVisible);
    QVERIFY(service.flags.profileVisible);
    QVERIFY(service.businessReport().loading);
    // Checks that the view is told at all. The number of notices is left open, so grouping them
    // differently does not break the test.
    QVERIFY(changed.count() > 0);
    // At 299 nothing may have been read yet, and the single step to 300 below completes the load.
    AppTimer::advance(299);
    QVERIFY(service.businessReport().loading);
    QCOMPARE(service.businessReport().rowCount(), 0);
    AppTimer::advance(1);
    QVERIFY(!service.businessReport().loading);
    QCOMPARE(service.businessReport().rowCount(), 3);
    QCOMPARE(service.businessReport().shownCount(), 3);
}

// A business without parties or entries still finishes loading. It gives zero totals in black and
// the label All, not blanks.
void tst_BusinessReport::emptyBusiness()
{
    HomeClassService service;
    openReport(service);
    QVERIFY(!service.businessReport().loading);
    QCOMPARE(service.businessReport().shownCount(), 0);
    QCOMPARE(service.businessReport().gaveTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport().gotTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport().balanceColour, QColor(0xFF000000));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("All"));
    // Having nothing to list is no failure, so the user gets no message, unlike in failedRead().
    QVERIFY(m_presenter.messages.isEmpty());
}

// Each row sets a period over the three entries. The balance text carries no sign, so the colour
// tells the direction: 0xFFF7333D when more was given, 0xFF009900 when more was got, black at
// zero.
void tst_BusinessReport::periodViews_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<double>>("balances"); // newest first
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("endLabel");

    // Both bounds empty means the whole history: 100, then 100 - 30 = 70, then 70 + 50 = 120,
    // listed from the newest back.
    QTest::newRow("all") << "" << "" << QList<double>{120, 70, 100} << "Rs  150" << "Rs  30"
                         << "Rs  120" << quint32(0xFFF7333D) << "All" << "Start Date" << "End Date";
    // The running balance starts from zero at the period's first row: -30, then -30 + 50 = 20. The
    // 100 given on day 1 is not carried in.
    QTest::newRow("day 2 to 3") << "2024-03-02" << "2024-03-03" << QList<double>{20, -30}
                                << "Rs  50" << "Rs  30" << "Rs  20" << quint32(0xFFF7333D)
                                << "Date Range" << "02 Mar 24" << "03 Mar 24";
    // Bano's entry at 23:59:59 still belongs to day 2, and Ali's at midnight already belongs to
    // day 3. The balance is -30 in the row but shows as 30 in the total, with the colour for got.
    QTest::newRow("got more than gave") << "2024-03-02" << "2024-03-02" << QList<double>{-30}
                                        << "Rs  0" << "Rs  30" << "Rs  30" << quint32(0xFF009900)
                                        << "Single Day" << "02 Mar 24" << "02 Mar 24";
    // February has no entries, so the list is empty and the totals are zero, yet the labels still
    // describe the chosen range.
    QTest::newRow("settled") << "2024-02-01" << "2024-02-29" << QList<double>{} << "Rs  0"
                             << "Rs  0" << "Rs  0" << quint32(0xFF000000) << "Date Range"
                             << "01 Feb 24" << "29 Feb 24";
    // Covers the same rows as "all" and gives the same figures, so only the labels tell the two
    // apart. It would lose day 1 or day 3 if either bound were exclusive.
    QTest::newRow("both ends included") << "2024-03-01" << "2024-03-03"
                                        << QList<double>{120, 70, 100} << "Rs  150" << "Rs  30"
                                        << "Rs  120" << quint32(0xFFF7333D) << "Date Range"
                                        << "01 Mar 24" << "03 Mar 24";
    // Bounds as the date boxes write them.
    QTest::newRow("box texts") << "2024-03-03 00:00:00.000" << "2024-03-03 00:00:00.000"
                               << QList<double>{50} << "Rs  50" << "Rs  0" << "Rs  50"
                               << quint32(0xFFF7333D) << "Single Day" << "03 Mar 24" << "03 Mar 24";
}

void tst_BusinessReport::periodViews()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<double>, balances);
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, balance);
    QFETCH(quint32, colour);
    QFETCH(QString, label);
    QFETCH(QString, startLabel);
    QFETCH(QString, endLabel);

    // The entries must be written before the report opens, because its load reads them. The period
    // is applied afterwards, to a report that is already complete.
    threeEntries();
    HomeClassService service;
    openReport(service);
    // As the report-duration dialog sets a period.
    ReportPeriodService &period = service.businessReport().period();
    *period.periodFields().startDate = start;
    *period.periodFields().endDate = end;
    // No timer is advanced after this call, so the rows, totals and labels checked below must be
    // in place when it returns.
    period.periodReload();

    QCOMPARE(shownBalances(service), balances);
    // Without a search the pane lists the whole period, so the period's own count equals the
    // number of listed rows.
    QCOMPARE(service.businessReport().periodCount(), balances.size());
    QCOMPARE(service.businessReport().gaveTotal, gave);
    QCOMPARE(service.businessReport().gotTotal, got);
    QCOMPARE(service.businessReport().balanceText, balance);
    QCOMPARE(service.businessReport().balanceColour, QColor::fromRgba(colour));
    QCOMPARE(service.businessReport().periodLabel, label);
    QCOMPARE(service.businessReport().startLabel, startLabel);
    QCOMPARE(service.businessReport().endLabel, endLabel);
    QVERIFY(!service.businessReport().loading);
}

// Going back from a period to All must bring back the whole-history balances too, not merely the
// rows outside the period.
void tst_BusinessReport::allAgainAfterAPeriod()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().startDate = QStringLiteral("2024-03-02");
    service.businessReport().endDate = QStringLiteral("2024-03-03");
    // Assigning the bounds directly, unlike chooseDateStart() and chooseDateEnd(), leaves the
    // reload to the test.
    service.businessReport().loadData();
    QCOMPARE(shownBalances(service), (QList<double>{20, -30}));
    // The dialog's All clears the bounds and reloads.
    service.businessReport().startDate.clear();
    service.businessReport().endDate.clear();
    service.businessReport().period().fullReload();
    // The rows of days 2 and 3 showed -30 and 20 within the period and must read 70 and 120 again.
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QCOMPARE(service.businessReport().startLabel, QStringLiteral("Start Date"));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("All"));
}

// Puts the bounds, the period name and the search out of their opening state, then checks that
// closing and reopening restores each of them.
void tst_BusinessReport::reopeningStartsOver()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    service.businessReport().chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    service.businessReport().periodName = QStringLiteral("lastWeek");
    service.businessReport().search(QStringLiteral("ali"));
    // The period is 2 March, where the one entry is Bano's. Two rows for "ali" therefore mean that
    // the search looked past the period.
    QCOMPARE(service.businessReport().shownCount(), 2);

    service.closeBusinessReport();
    openReport(service);
    QCOMPARE(service.businessReport().shownCount(), 3);
    QCOMPARE(service.businessReport().startDate, QString());
    QCOMPARE(service.businessReport().endDate, QString());
    QCOMPARE(service.businessReport().startLabel, QStringLiteral("Start Date"));
    QCOMPARE(service.businessReport().endLabel, QStringLiteral("End Date"));
    QCOMPARE(service.businessReport().periodName, QStringLiteral("all"));
    // An exact comparison works here because the clock is fixed; with a running clock the two
    // times would differ.
    QCOMPARE(service.businessReport().periodFrom, AppClock::now());
    QCOMPARE(service.businessReport().searchController, QString());
    QVERIFY(!service.businessReport().searching);
    QVERIFY(!service.businessReport().clearVisible);
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  120"));
}

// The rows run over five entries: Corner Store gave 1500, 1500.5, 15000 and 10, and Rent Shop got
// 75. Names match in part and in any case, amounts match as a whole text, and notes are compared
// with the lowercased query.
void tst_BusinessReport::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found"); // notes of the found rows, newest first
    QTest::addColumn<QString>("gaveTotal");

    // Entries of 1500.5 and 15000 also begin with these digits but are not found, because an
    // amount has to equal the query.
    QTest::newRow("amount exactly") << "1500" << QStringList{"one"} << "Rs  1,500";
    // The comma appears in the totals but not in the text an amount is matched by, so typing an
    // amount as the totals print it finds nothing.
    QTest::newRow("amount with a comma") << "1,500" << QStringList{} << "Rs  0";
    // The amount got is matched just like the amount given. The gave total stays 0 since the found
    // entry has none.
    QTest::newRow("amount of a got entry") << "75" << QStringList{"five"} << "Rs  0";
    QTest::newRow("decimal amount") << "1500.5" << QStringList{"two"} << "Rs  1,500.5";
    QTest::newRow("notes, lower") << "paid" << QStringList{"Rent paid"} << "Rs  10";
    // The query is lowercased before it is compared, so PAID becomes "paid" and occurs in "Rent
    // paid".
    QTest::newRow("notes, upper query") << "PAID" << QStringList{"Rent paid"} << "Rs  10";
    // "Rent paid" is not found: the notes are compared as stored.
    QTest::newRow("notes keep their capitals") << "Rent" << QStringList{"five"} << "Rs  0";
    QTest::newRow("party name") << "rent" << QStringList{"five"} << "Rs  0";
    QTest::newRow("party name, upper query") << "RENT" << QStringList{"five"} << "Rs  0";
    // All four Corner Store entries match by name: 1500 + 1500.5 + 15000 + 10 = 18010.5.
    QTest::newRow("part of a name") << "ORNER" << QStringList{"Rent paid", "three", "two", "one"}
                                    << "Rs  18,010.5";
}

void tst_BusinessReport::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(QString, gaveTotal);

    // Each entry has its own notes, which identify the found rows below. The entries run one day
    // apart, so newest first means "five" down to "one".
    const QString corner = addParty(m_business, QStringLiteral("Corner Store"));
    const QString rentShop = addParty(m_business, QStringLiteral("Rent Shop"), 1);
    addEntry(corner, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("one"));
    addEntry(corner, QStringLiteral("1500.5"), QStringLiteral("0"), QStringLiteral("2024-03-02 10:00:00"), QStringLiteral("two"));
    addEntry(corner, QStringLiteral("15000"), QStringLiteral("0"), QStringLiteral("2024-03-03 10:00:00"), QStringLiteral("three"));
    addEntry(corner, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-04 10:00:00"), QStringLiteral("Rent paid"));
    addEntry(rentShop, QStringLiteral("0"), QStringLiteral("75"), QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("five"));

    HomeClassService service;
    openReport(service);
    // The report was fully read when it opened, so the search answers within this call and no
    // timer needs advancing.
    service.businessReport().search(query);
    QStringList notes;
    for (int i = 0; i < service.businessReport().shownCount(); ++i)
        notes << service.businessReport().shownRow(i).notes;
    QCOMPARE(notes, found);
    // This holds for the query that finds nothing as well: the search stays open and can be
    // cleared.
    QVERIFY(service.businessReport().searching);
    QVERIFY(service.businessReport().clearVisible);
    // The totals are those of what the search lists.
    QCOMPARE(service.businessReport().gaveTotal, gaveTotal);
}

// A search typed while a period is set looks through all entries, and clearing it does not return
// to the period. reloadReappliesTheSearch() has the other order, where a reload confines the
// search to the period.
void tst_BusinessReport::searchCoversTheWholeHistory()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    service.businessReport().chooseDateEnd(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    // Both bounds are set, so the list is down to days 2 and 3 before the search starts.
    QCOMPARE(service.businessReport().shownCount(), 2);

    service.businessReport().search(QStringLiteral("ali"));
    // Day 1 lies before the period and is found, with its whole-history balance.
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[0]}));
    // Day 3 shows 120 here although it would show 20 within the period. Bano's 30 is part of that
    // balance even though his row is not listed.
    QCOMPARE(shownBalances(service), (QList<double>{120, 100}));
    // The totals cover just the two listed rows: 100 + 50 given and nothing got.
    QCOMPARE(service.businessReport().gaveTotal, QStringLiteral("Rs  150"));
    QCOMPARE(service.businessReport().gotTotal, QStringLiteral("Rs  0"));

    service.businessReport().clearSearch();
    // All three entries come back, not the two of the period that was on screen before the search.
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QVERIFY(!service.businessReport().searching);
    QVERIFY(!service.businessReport().clearVisible);
    // The boxes still show the period.
    QCOMPARE(service.businessReport().startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(service.businessReport().endLabel, QStringLiteral("03 Mar 24"));
    // The balance goes with the listed rows: 150 - 30 = 120. The period shown in the boxes does
    // not limit it.
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  120"));
}

// An empty query is not the same as clearSearch(): both list every entry, but after an empty query
// the search stays open.
void tst_BusinessReport::emptySearchListsEverything()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().search(QStringLiteral("bano"));
    QCOMPARE(service.businessReport().shownCount(), 1);
    // Bano's 30 got is all that is listed, so the balance has the colour for got.
    QCOMPARE(service.businessReport().balanceColour, QColor(0xFF009900));
    // Erased by hand: every entry again, the clear button stays.
    service.businessReport().search(QString());
    QCOMPARE(service.businessReport().shownCount(), 3);
    QVERIFY(service.businessReport().clearVisible);
    QVERIFY(service.businessReport().searching);

    // A period chosen with the search open and empty lists every entry of the
    // business while the boxes show the period; the totals are the period's.
    service.businessReport().startDate = QStringLiteral("2024-03-02");
    service.businessReport().endDate = QStringLiteral("2024-03-02");
    // The search is still open with an empty text here, which is what makes the list and the
    // totals differ in scope.
    service.businessReport().period().dateWiseReload();
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
    QCOMPARE(service.businessReport().startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("Single Day"));
    QCOMPARE(service.businessReport().gaveTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport().gotTotal, QStringLiteral("Rs  30"));
    // On 2 March nothing was given and 30 was got, so the total reads 30 while the top row still
    // shows its whole-history 120.
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  30"));
}

// With a search active, loadData() applies the period first and then the search within it.
void tst_BusinessReport::reloadReappliesTheSearch()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().search(QStringLiteral("ali"));
    service.businessReport().startDate = QStringLiteral("2024-03-02");
    service.businessReport().endDate = QStringLiteral("2024-03-03");
    service.businessReport().loadData();
    // Only the period's matching rows, with the period's balances; the
    // totals stay the whole period's.
    QCOMPARE(shownIds(service), (QStringList{m_ids[2]}));
    // The balance is run over the whole period before the search filters it: -30 for Bano, then
    // -30 + 50 = 20. Running it over Ali's rows alone would give 50.
    QCOMPARE(shownBalances(service), (QList<double>{20}));
    QCOMPARE(service.businessReport().gaveTotal, QStringLiteral("Rs  50"));
    // Bano's 30 counts although his row is filtered out. After a plain search, as in
    // searchCoversTheWholeHistory(), the total got would be 0.
    QCOMPARE(service.businessReport().gotTotal, QStringLiteral("Rs  30"));
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  20"));
}

// One bound alone sets its box and its label but does not filter. The period takes effect once
// both are there.
void tst_BusinessReport::dateBoxes()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    QSignalSpy changed(&service.businessReport(), &BusinessReportService::changed);
    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
    // The bound is cut back to midnight of the chosen day, while periodFrom keeps the picked time
    // of 14:20.
    QCOMPARE(service.businessReport().startDate, QStringLiteral("2024-03-05 00:00:00.000"));
    QCOMPARE(service.businessReport().periodFrom, QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
    // Only a start: every entry, the end box still open.
    QCOMPARE(service.businessReport().shownCount(), 3);
    QCOMPARE(service.businessReport().startLabel, QStringLiteral("05 Mar 24"));
    QCOMPARE(service.businessReport().endLabel, QStringLiteral("End Date"));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("All"));
    QVERIFY(changed.count() > 0);

    // Removes the start without a reload, so that the end bound can be tried by itself next.
    service.businessReport().startDate.clear();
    service.businessReport().chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    QCOMPARE(service.businessReport().endDate, QStringLiteral("2024-03-02 00:00:00.000"));
    QCOMPARE(service.businessReport().periodTo, QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    // An end of 2 March applied on its own would drop the entry of day 3.
    QCOMPARE(service.businessReport().shownCount(), 3);
    QCOMPARE(service.businessReport().endLabel, QStringLiteral("02 Mar 24"));

    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    // Choosing the second bound applies the period without a separate loadData(). Days 1 and 2
    // remain, with balances 100 and then 70.
    QCOMPARE(shownBalances(service), (QList<double>{70, 100}));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("Date Range"));
}

// A start later than the end is accepted as a period that holds nothing. The bounds are not
// swapped, which would have listed days 2 and 3.
void tst_BusinessReport::startAfterEnd()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport().chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QCOMPARE(service.businessReport().shownCount(), 0);
    QCOMPARE(service.businessReport().balanceText, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport().balanceColour, QColor(0xFF000000));
    // The two bounds are different days, so the label is the one for a range even though no day
    // fits between them.
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("Date Range"));
    QVERIFY(!service.businessReport().loading);
}

void tst_BusinessReport::dialogSingleDay()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    // Sets both bounds to the same day and reloads by itself. It writes plain dates without a
    // time, whereas the date boxes append midnight; the "box texts" row of periodViews_data()
    // shows that both forms select the whole day.
    service.businessReport().period().singleDate(QDate(2024, 3, 3));
    QCOMPARE(service.businessReport().startDate, QStringLiteral("2024-03-03"));
    QCOMPARE(service.businessReport().endDate, QStringLiteral("2024-03-03"));
    QCOMPARE(shownIds(service), (QStringList{m_ids[2]}));
    QCOMPARE(service.businessReport().periodLabel, QStringLiteral("Single Day"));
}

// An entry whose date cannot be read belongs to the whole history but to no period, however wide.
void tst_BusinessReport::unreadableDateInNoPeriod()
{
    threeEntries();
    const QString odd = addEntry(m_partyB, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("someday"));
    HomeClassService service;
    openReport(service);
    // Without a period the date is not tested, so the odd entry is listed with the other three.
    QCOMPARE(service.businessReport().shownCount(), 4);
    // The range takes in each readable date of the data, so an entry left out is left out for its
    // unreadable date.
    service.businessReport().startDate = QStringLiteral("1970-01-01");
    service.businessReport().endDate = QStringLiteral("2099-12-31");
    service.businessReport().loadData();
    QVERIFY(!shownIds(service).contains(odd));
    // The 5 given in the odd entry would show up in the running balance if it were counted
    // anywhere; the figures are those of the three dated entries.
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
}

// A read that fails must still clear the spinner, leave an empty list and tell the user once.
void tst_BusinessReport::failedRead()
{
    threeEntries();
    // Dropping the table makes the read fail. The check on the result makes sure that the failure
    // was really arranged before the report is opened.
    QVERIFY(SqlExec::change(QStringLiteral("DROP TABLE Transactions"), {}) >= 0);
    HomeClassService service;
    openReport(service);
    QVERIFY(!service.businessReport().loading);
    QCOMPARE(service.businessReport().shownCount(), 0);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Something went wrong!")});
}

// HomeClassService::setLoadingFalse() has to clear the report's spinner along with the party
// list's, so both are switched on first.
void tst_BusinessReport::setLoadingFalseClearsTheReport()
{
    HomeClassService service;
    service.businessReport().setLoadingTrue();
    service.partyList.listLoading = true;
    service.setLoadingFalse();
    QVERIFY(!service.businessReport().loading);
    QVERIFY(!service.partyList.listLoading);
}

// The week's bounds must keep the time spec of the day they were asked for. Rebuilding them in
// local time would go unnoticed for a local day, hence the second round with UTC.
void tst_BusinessReport::weekKeepsTheTimeSpec()
{
    HomeClassService service;
    for (const Qt::TimeSpec spec : {Qt::LocalTime, Qt::UTC}) {
        // 13 March 2024 is a Wednesday, in the middle of the week whether weeks start on Sunday or
        // Monday.
        const QDateTime day(QDate(2024, 3, 13), QTime(17, 45), spec);
        // Both calls return coroutines, so waitFor() blocks until the value is there.
        const QDateTime first = QCoro::waitFor(service.businessReport().getFirstDayOfWeek(day));
        const QDateTime last = QCoro::waitFor(service.businessReport().getLastDayOfWeek(day));
        QCOMPARE(first.timeSpec(), spec);
        QCOMPARE(last.timeSpec(), spec);
        QCOMPARE(first.time(), QTime(0, 0));
        // Just the order around the day is checked, so the test does not depend on which weekday
        // the week starts with.
        QVERIFY(first.date() <= day.date());
        QVERIFY(last.date() >= day.date());
    }
}

void tst_BusinessReport::modelFollowsTheShownRows()
{
    threeEntries();
    HomeClassService service;
    // Taken before the report opens, and used to the end of the test: the model stays the same
    // object while its rows change.
    BusinessReportModel *model = service.businessReport().model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    openReport(service);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(resets.count(), 1); // one reset for the whole load
    const QModelIndex newest = model->index(0);
    QCOMPARE(newest.data(BusinessReportModel::IdRole).toString(), m_ids[2]);
    QCOMPARE(newest.data(BusinessReportModel::GaveRole).toString(), QStringLiteral("50"));
    // An entry that only gave has an empty text for got, not "0", so the pane can leave that
    // column blank.
    QCOMPARE(newest.data(BusinessReportModel::GotRole).toString(), QString());
    // The model gives the bare number. The currency prefix belongs to the totals.
    QCOMPARE(newest.data(BusinessReportModel::BalanceRole).toString(), QStringLiteral("120"));
    QCOMPARE(model->index(1).data(BusinessReportModel::TitleRole).toString(), QStringLiteral("Bano"));

    service.businessReport().search(QStringLiteral("bano"));
    QCOMPARE(model->rowCount(), 1);
    // The search adds exactly one reset to that of the load.
    QCOMPARE(resets.count(), 2);
    // Still the whole-history balance, 100 - 30 = 70, although Bano's own entry alone would give
    // -30.
    QCOMPARE(model->index(0).data(BusinessReportModel::BalanceRole).toString(), QStringLiteral("70"));
    QVERIFY(model->index(0).data(BusinessReportModel::BalancePositiveRole).toBool());
}

namespace {

// An account of every kind of row the report meets: ties on one time, a
// deleted party and a deleted entry, an unreadable amount and an unreadable
// date, Urdu, Arabic and accented names, and "%" and "_" in names and notes.
void seedMixedAccount(const QString &business)
{
    const QString ali = addParty(business, QStringLiteral("Ali"));
    const QString urdu = addParty(business, QStringLiteral("علی رضا"));
    const QString arabic = addParty(business, QStringLiteral("متجر النور"), 1);
    const QString accented = addParty(business, QStringLiteral("Ärzte Bäckerei"));
    const QString percent = addParty(business, QStringLiteral("100% Store"));
    const QString bank = addParty(business, QStringLiteral("Savings (City Bank)"), 2);
    const QString gone = addParty(business, QStringLiteral("Gone Ali"));
    // Five entries that stay in the ledger share this time, more than a page of four rows can
    // hold. A page boundary therefore falls inside the tie, and rows would be lost or repeated if
    // the order of ties changed from one page to the next.
    const QString tie = QStringLiteral("2024-03-02 10:00:00");
    addEntry(ali, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("rice_bill_12"));
    addEntry(urdu, QStringLiteral("0"), QStringLiteral("1500.5"), tie, QStringLiteral("چاول"));
    addEntry(arabic, QStringLiteral("250"), QStringLiteral("0"), tie, QStringLiteral("أرز"));
    addEntry(accented, QStringLiteral("15000"), QStringLiteral("0"), tie, QStringLiteral("Ärzte bill"));
    addEntry(percent, QStringLiteral("12.25"), QStringLiteral("0"), tie, QStringLiteral("50% off"));
    addEntry(ali, QStringLiteral("0"), QStringLiteral("75"), tie, QStringLiteral("cash_box"));
    addEntry(bank, QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-03-03 08:00:00"), QStringLiteral("_bill_7"));
    addEntry(ali, QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("2024-03-03 09:00:00"), QStringLiteral("unreadable"));
    addEntry(ali, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("someday"), QStringLiteral("odd date"));
    addEntry(gone, QStringLiteral("99"), QStringLiteral("0"), tie, QStringLiteral("gone party"));
    const QString deleted = addEntry(urdu, QStringLiteral("88"), QStringLiteral("0"), tie, QStringLiteral("deleted entry"));
    // Odd days go to Ali and even days to the Arabic-named party. Day 5 gives 50 and gets 5 % 3 =
    // 2, so these rows include some with both amounts. The date text puts a single digit after the
    // 0, which holds up to day 9.
    for (int day = 4; day <= 9; ++day)
        addEntry(day % 2 ? ali : arabic, QString::number(day * 10), QString::number(day % 3),
                 QStringLiteral("2024-03-0%1 12:00:00").arg(day), QStringLiteral("day %1").arg(day));
    // The deletions come last, when the entry and the party's own entry exist, so leaving them out
    // is up to the readers.
    SQLHelper::deleteTransactionStatus(deleted, kCreated);
    SQLHelper::deleteClient(gone, kCreated);
}

// The mixed account's rows as the full reader reads them, newest first.
QList<ReportModel> seedNewestFirst(const QString &business)
{
    seedMixedAccount(business);
    // Must stand before the read that logs the warning. Qt Test also fails the test if the
    // announced message does not come, so this checks the warning as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    QList<ReportModel> full = SQLHelper::GetAllTransactionsForAll(business);
    // The full reader lists the oldest entry first and the pane the newest.
    std::reverse(full.begin(), full.end());
    return full;
}

// The Part's matching over the full reader's rows.
bool partMatches(const ReportModel &row, const QString &query)
{
    // The three tests treat case differently: the name is lowercased on both sides, the amount
    // must equal the query as typed, and for the notes only the query is lowercased. "Ärzte bill"
    // thus misses the note of the same text, since it is looked up as "ärzte bill".
    return row.name.toLower().contains(query.toLower()) || row.entryAmountText == query
           || row.notes.contains(query.toLower());
}

} // namespace

// Rows vary the page size, the query, the period and the moment of typing. They hold no expected
// results; the test works those out from the full reader.
void tst_BusinessReport::pagedMatchesTheFullReader_data()
{
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // Typed before the background pages finish, after `earlier` (a text that
    // is superseded, or "period" for a period that a later one supersedes).
    QTest::addColumn<bool>("early");
    QTest::addColumn<QString>("earlier");
    // Opened from a party list loaded just before, as the app opens it.
    QTest::addColumn<bool>("afterList");

    // 0 reads the index in one page, 1 puts a boundary between each pair of rows, and 4 cuts
    // through the entries that share one time.
    for (const int rows : {0, 1, 4}) {
        const QString pages = rows == 0 ? QStringLiteral("one page") : QStringLiteral("pages of %1").arg(rows);
        QTest::addRow("all, %s", qPrintable(pages)) << rows << QString() << QString() << QString()
            << false << QString() << false;
        QTest::addRow("period, %s", qPrintable(pages)) << rows << QString()
                                                        << QStringLiteral("2024-03-02") << QStringLiteral("2024-03-05")
                                                            << false << QString() << false;
        QTest::addRow("search ali, %s", qPrintable(pages)) << rows << QStringLiteral("ALI") << QString() << QString()
            << false << QString() << false;
    }
    // As a pattern in SQL LIKE this would match all rows; as plain text it occurs only in the 100%
    // Store entry. The underscore row below does the same for the single-character wildcard.
    QTest::newRow("percent") << 3 << QStringLiteral("%") << QString() << QString() << false << QString() << false;
    QTest::newRow("underscore") << 3 << QStringLiteral("_") << QString() << QString() << false << QString() << false;
    QTest::newRow("percent with text") << 3 << QStringLiteral("0% ") << QString() << QString() << false << QString() << false;
    QTest::newRow("urdu name") << 3 << QStringLiteral("علی") << QString() << QString() << false << QString() << false;
    QTest::newRow("urdu notes") << 3 << QStringLiteral("چاول") << QString() << QString() << false << QString() << false;
    QTest::newRow("arabic name") << 3 << QStringLiteral("النور") << QString() << QString() << false << QString() << false;
    // Finds "Ärzte Bäckerei" only if the lowercasing also covers letters outside ASCII.
    QTest::newRow("accented name, capitals") << 3 << QStringLiteral("ÄRZTE") << QString() << QString()
        << false << QString() << false;
    QTest::newRow("accented notes keep their capitals") << 3 << QStringLiteral("Ärzte bill") << QString() << QString()
        << false << QString() << false;
    QTest::newRow("amount") << 3 << QStringLiteral("1500") << QString() << QString() << false << QString() << false;
    QTest::newRow("decimal amount") << 3 << QStringLiteral("1500.5") << QString() << QString() << false << QString() << false;
    QTest::newRow("amount with two decimals") << 3 << QStringLiteral("12.25") << QString() << QString()
        << false << QString() << false;
    // The entry reads 12.25, which would become 12.3 when rounded to one decimal; the amount is
    // matched unrounded.
    QTest::newRow("amount not rounded") << 3 << QStringLiteral("12.3") << QString() << QString()
        << false << QString() << false;
    QTest::newRow("bill number is not notes") << 3 << QStringLiteral("12") << QString() << QString()
        << false << QString() << false;
    QTest::newRow("deleted entry") << 3 << QStringLiteral("deleted") << QString() << QString() << false << QString() << false;
    // Days 5 and 6 match, and the balances start within the period: 50 - 2 = 48, then 48 + 60 =
    // 108.
    QTest::newRow("search in a period") << 3 << QStringLiteral("day") << QStringLiteral("2024-03-05")
                                        << QStringLiteral("2024-03-06") << false << QString() << false;
    // While the index is still incomplete: matched as the pages come.
    for (const int rows : {2, 5}) {
        const QString pages = QStringLiteral("pages of %1").arg(rows);
        QTest::addRow("early search, %s", qPrintable(pages))
            << rows << QStringLiteral("ALI") << QString() << QString() << true << QString() << false;
        QTest::addRow("early period, %s", qPrintable(pages))
            << rows << QString() << QStringLiteral("2024-03-02") << QStringLiteral("2024-03-05") << true << QString() << false;
        QTest::addRow("early search in a period, %s", qPrintable(pages))
            << rows << QStringLiteral("day") << QStringLiteral("2024-03-05") << QStringLiteral("2024-03-06") << true
            << QString() << false;
    }
    QTest::newRow("early percent") << 3 << QStringLiteral("%") << QString() << QString() << true << QString() << false;
    QTest::newRow("early underscore") << 3 << QStringLiteral("_") << QString() << QString() << true << QString() << false;
    QTest::newRow("early urdu name") << 3 << QStringLiteral("علی") << QString() << QString() << true << QString() << false;
    QTest::newRow("early accented name, capitals")
        << 3 << QStringLiteral("ÄRZTE") << QString() << QString() << true << QString() << false;
    QTest::newRow("early amount") << 3 << QStringLiteral("1500.5") << QString() << QString() << true << QString() << false;
    QTest::newRow("early deleted entry") << 3 << QStringLiteral("deleted") << QString() << QString() << true
                                         << QString() << false;
    QTest::newRow("early keystroke supersedes the one before")
        << 2 << QStringLiteral("cash") << QString() << QString() << true << QStringLiteral("ca") << false;
    // The superseded text matches nothing, so an empty answer kept from it would stand out against
    // Ali's rows.
    QTest::newRow("early text that found nothing superseded")
        << 2 << QStringLiteral("ali") << QString() << QString() << true << QStringLiteral("zzz") << false;
    // The word "period" makes the test set 1 to 2 March first. No day of that range lies in 3 to 9
    // March, so a row left from it would be noticed.
    QTest::newRow("early period supersedes the one before")
        << 2 << QString() << QStringLiteral("2024-03-03") << QStringLiteral("2024-03-09") << true
        << QStringLiteral("period") << false;
    QTest::newRow("early search, then a period")
        << 2 << QStringLiteral("day") << QStringLiteral("2024-03-04") << QStringLiteral("2024-03-07") << true
        << QStringLiteral("period") << false;
    QTest::newRow("all, after the party list") << 0 << QString() << QString() << QString() << false << QString()
                                               << true;
    QTest::newRow("early search, after the party list")
        << 2 << QStringLiteral("ALI") << QString() << QString() << true << QString() << true;
    QTest::newRow("period, after the party list")
        << 4 << QString() << QStringLiteral("2024-03-02") << QStringLiteral("2024-03-05") << false << QString() << true;
}

// The pane's rows, balances, texts and totals are those the full reader's
// rows give by the Part's rules, however many pages the index is read in.
void tst_BusinessReport::pagedMatchesTheFullReader()
{
    QFETCH(int, pageRows);
    QFETCH(QString, query);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, early);
    QFETCH(QString, earlier);
    QFETCH(bool, afterList);

    seedMixedAccount(m_business);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    // Read before the service exists. These rows, oldest first, are the reference for everything
    // compared below.
    const QList<ReportModel> full = SQLHelper::GetAllTransactionsForAll(m_business);
    // Guards the reference itself, since an empty one would let the comparisons pass on nothing.
    // Adding entries to seedMixedAccount() changes this number and the 14 in
    // reopeningDropsTheMatching().
    QCOMPARE(full.size(), 14);

    // The expected list, newest first, with the balances it shows.
    QList<ReportModel> expected;
    QList<double> balances;
    double gave = 0;
    double got = 0;
    int inPeriod = 0;
    if (!start.isEmpty()) {
        double running = 0;
        for (const ReportModel &row : full) {
            // The first ten characters are the day, and ISO days compare as text in date order.
            // "someday" is no valid date and is skipped.
            const QString day = row.date.toString().left(10);
            if (day < start || day > end || !QDate::fromString(day, Qt::ISODate).isValid())
                continue;
            ++inPeriod;
            // Summed before the query is looked at, so a row the search hides still moves the
            // balance of the rows after it.
            running += row.amount.value_or(0) - row.subamount.value_or(0);
            if (query.isEmpty() || partMatches(row, query)) {
                expected.prepend(row);
                balances.prepend(running);
            }
            // Outside the match test on purpose: a period's totals count its hidden rows too.
            gave += row.amount.value_or(0);
            got += row.subamount.value_or(0);
        }
    } else {
        for (const ReportModel &row : full) {
            if (!query.isEmpty() && !partMatches(row, query))
                continue;
            expected.prepend(row);
            // Without a period the balance is the reader's own, over the whole history, even when
            // the search leaves rows out.
            balances.prepend(row.balance.value_or(0));
            gave += row.amount.value_or(0);
            got += row.subamount.value_or(0);
        }
    }

    // Static, so it applies to the service created next and to later ones; it is set back to 0
    // further down for the tests that follow.
    BusinessReportService::pageRows = pageRows;
    HomeClassService service;
    // The party list's sums serve as the report's first totals: no second
    // pass over the entries.
    int reads = -1;
    if (afterList) {
        service.loadAllData(nullptr);
        reads = SQLHelper::reportSummaryReads();
    }
    if (early) {
        // The load and its first page, the rest of the index still to come.
        service.showBusinessReport();
        // Runs the load that is due but not the page reads it schedules in turn. advance(), which
        // openReport() uses, runs those too and leaves the index complete.
        AppTimer::advanceTurn(300);
        // Without unread pages left, the early rows would test nothing different from the others.
        QVERIFY(!service.businessReport().lists.complete);
        if (earlier == QLatin1String("period")) {
            service.businessReport().startDate = QStringLiteral("2024-03-01");
            service.businessReport().endDate = QStringLiteral("2024-03-02");
            // Not waited for: this period is still being matched when the next request replaces
            // it.
            service.businessReport().loadData();
        } else if (!earlier.isEmpty()) {
            service.businessReport().search(earlier);
        }
    } else {
        openReport(service);
    }
    // Nothing was written after the party list was loaded, so its sums still hold and the report
    // opens without reading them again.
    if (afterList)
        QCOMPARE(SQLHelper::reportSummaryReads(), reads);
    if (!start.isEmpty()) {
        service.businessReport().startDate = start;
        service.businessReport().endDate = end;
        service.businessReport().loadData();
    }
    // The search over the period's rows, as a reload re-applies it.
    if (!query.isEmpty()) {
        // A search alone looks through the whole history. With a period set, the reload after it
        // brings the search back within the period, as the expected list assumes.
        service.businessReport().search(query);
        if (!start.isEmpty())
            service.businessReport().loadData();
    }
    // No timer has run since the first page, so the requests above must have left the remaining
    // pages unread and not fetched them on the spot.
    if (early) {
        // The answer waits for the rest of the index, under the list's spinner.
        QVERIFY(!service.businessReport().lists.complete);
        if (!start.isEmpty() || !query.isEmpty())
            QVERIFY(service.businessReport().matching);
        // Advancing by 0 lets the scheduled page reads run to the end without moving the time.
        AppTimer::advance(0);
        QVERIFY(service.businessReport().lists.complete);
        QVERIFY(!service.businessReport().matching);
        QVERIFY(!service.businessReport().loading);
    }
    BusinessReportService::pageRows = 0;

    BusinessReportModel *model = service.businessReport().model();
    // The sizes are compared first, so the loop can index both lists by the same number.
    QCOMPARE(model->rowCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const ReportModel row = service.businessReport().shownRow(i);
        const ReportModel &want = expected.at(i);
        // The id comes before the texts, so a row in the wrong place is reported as such and not
        // as a wrong name or label.
        QVERIFY2(row.id == want.id, qPrintable(QStringLiteral("row %1: id %2, expected %3")
                                                   .arg(i).arg(row.id.toString(), want.id.toString())));
        QCOMPARE(service.businessReport().shownBalance(i).value_or(-999999), balances.at(i));
        QCOMPARE(row.dateLabel, want.dateLabel);
        QCOMPARE(row.name, want.name);
        QCOMPARE(row.label, want.label);
        QCOMPARE(row.notes, want.notes);
        QCOMPARE(row.bill, want.bill);
        QCOMPARE(row.entryAmountText, want.entryAmountText);
        QCOMPARE(row.bankName(), want.bankName());
        QCOMPARE(model->index(i).data(BusinessReportModel::IdRole).toString(), want.id.toString());
    }
    // Totals: a search's over what it lists; a period's (searched or not) over the period.
    const ReportTotals totals =
        ReportTotals::of(gave, got, start.isEmpty() ? !expected.isEmpty() : inPeriod > 0);
    // The third argument above tells whether there is anything to total: listed rows without a
    // period, rows inside it otherwise. A search that finds nothing in a filled period still shows
    // the period's totals.
    QCOMPARE(service.businessReport().gaveTotal, totals.gave);
    QCOMPARE(service.businessReport().gotTotal, totals.got);
    QCOMPARE(service.businessReport().balanceText, totals.balance);
}

// When the spinner clears the pane answers for every row; the first page
// paints at once and the rest paints as the pages come, between turns.
void tst_BusinessReport::listsEveryRowBeforeTheRestIsRead()
{
    const QList<ReportModel> full = seedNewestFirst(m_business);

    // Three of the account's 14 rows come with the first page, so most of the list is still unread
    // when the spinner clears.
    BusinessReportService::pageRows = 3;
    HomeClassService service;
    BusinessReportModel *model = service.businessReport().model();
    service.showBusinessReport();
    // Both spies start after showBusinessReport(), so they record what the load and the later
    // pages do, not the opening itself.
    QSignalSpy painted(model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    // The load itself, without the turns after it.
    service.businessReport().getData();
    // getData() is called directly and no timer is advanced, so what is checked up to advance(0)
    // rests on the first page alone.
    QVERIFY(!service.businessReport().loading);
    // The model already reports the full number of rows while just three are held, so the scroll
    // bar does not jump as pages arrive.
    QCOMPARE(model->rowCount(), full.size());
    QCOMPARE(service.businessReport().lists.count(), 3);
    QCOMPARE(model->index(0).data(BusinessReportModel::IdRole).toString(), full.at(0).id.toString());
    QCOMPARE(model->index(2).data(BusinessReportModel::BalanceRole).toString(),
             TextForm::decimalPattern(qAbs(full.at(2).balance.value_or(0))));
    // Row 3 is the first one beyond the page. Asking for it must give an invalid value, since the
    // view may ask before its page has come.
    QVERIFY(!model->index(3).data(BusinessReportModel::IdRole).isValid());
    // The totals are the whole report's already.
    double gave = 0;
    double got = 0;
    for (const ReportModel &row : std::as_const(full)) {
        gave += row.amount.value_or(0);
        got += row.subamount.value_or(0);
    }
    // Summed here over all rows. Totals built from the first page alone would fall short.
    QCOMPARE(service.businessReport().gaveTotal, ReportTotals::money(gave));
    QCOMPARE(service.businessReport().gotTotal, ReportTotals::money(got));
    const int resetsAtLoad = resets.count();

    AppTimer::advance(0);
    BusinessReportService::pageRows = 0;
    QVERIFY(service.businessReport().lists.complete);
    QCOMPARE(service.businessReport().lists.count(), full.size());
    // The row painted empty before its page came is repainted.
    bool repainted = false;
    // The arguments of dataChanged are the first and last changed index. A notice counts if its
    // range takes in row 3, whatever pages it covers.
    for (const QList<QVariant> &notice : std::as_const(painted))
        repainted = repainted
                    || (notice.at(0).value<QModelIndex>().row() <= 3
                        && notice.at(1).value<QModelIndex>().row() >= 3);
    QVERIFY2(repainted, "the row painted before its page was read got no notice");
    // The pages grew the rows in place: the list was not reset under the user.
    QCOMPARE(resets.count(), resetsAtLoad);
    for (int i = 0; i < full.size(); ++i) {
        QCOMPARE(model->index(i).data(BusinessReportModel::IdRole).toString(), full.at(i).id.toString());
        QCOMPARE(service.businessReport().shownBalance(i).value_or(-999999), full.at(i).balance.value_or(0));
    }
}

// A page that cannot be read ends a search waiting for it: the rows read so
// far are matched and the spinner clears.
void tst_BusinessReport::matchingEndsWhenAPageFails()
{
    const QList<ReportModel> full = seedNewestFirst(m_business);

    BusinessReportService::pageRows = 3;
    HomeClassService service;
    service.showBusinessReport();
    AppTimer::advanceTurn(300);
    // A short query that is typed while just the first page is there, so its answer has to wait
    // for the others.
    service.businessReport().search(QStringLiteral("a"));
    QVERIFY(service.businessReport().matching);
    // Noted before the table goes, to show afterwards that no further row came in.
    const qsizetype read = service.businessReport().lists.count();
    // The first page is already in memory, so this hits the next page read, not the opening.
    QVERIFY(SqlExec::change(QStringLiteral("DROP TABLE Transactions"), {}) >= 0);
    AppTimer::advance(0);
    BusinessReportService::pageRows = 0;
    QVERIFY(!service.businessReport().matching);
    QVERIFY(service.businessReport().lists.readFailed);
    QCOMPARE(service.businessReport().lists.count(), read);
    QList<double> gave;
    // full runs newest first like the pages, so its first rows are exactly those that were read.
    // gave takes one number for each match, even a 0, so its size is also the expected row count.
    for (qsizetype i = 0; i < read; ++i) {
        if (partMatches(full.at(i), QStringLiteral("a")))
            gave << full.at(i).amount.value_or(0);
    }
    QCOMPARE(service.businessReport().shownCount(), gave.size());
    // The 0.0 makes accumulate() add up in double; an integer 0 would cut off the decimals.
    QCOMPARE(service.businessReport().gaveTotal,
             ReportTotals::money(std::accumulate(gave.cbegin(), gave.cend(), 0.0)));
}

// A reopening while a search and a period are still being matched starts
// over: the old slices stop and the list is every row again.
void tst_BusinessReport::reopeningDropsTheMatching()
{
    seedMixedAccount(m_business);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    // Two rows a page keep most of the index unread while the period and the search are requested.
    BusinessReportService::pageRows = 2;
    HomeClassService service;
    service.showBusinessReport();
    AppTimer::advanceTurn(300);
    service.businessReport().startDate = QStringLiteral("2024-03-02");
    service.businessReport().endDate = QStringLiteral("2024-03-05");
    service.businessReport().loadData();
    service.businessReport().search(QStringLiteral("ali"));
    QVERIFY(service.businessReport().matching);
    // Closed in the middle of the matching, with page reads and slices still scheduled. Those must
    // not reach into the reopened report.
    service.closeBusinessReport();
    // Uses advance(), so the new load and all its pages run to the end, along with anything left
    // over from the first opening.
    openReport(service);
    BusinessReportService::pageRows = 0;
    QVERIFY(service.businessReport().lists.complete);
    QVERIFY(!service.businessReport().matching);
    QVERIFY(!service.businessReport().searching);
    // The state of the matching inside the lists is checked apart from the service's own flag,
    // since a leftover there could resume with the old query.
    QVERIFY(!service.businessReport().lists.matching.active);
    QCOMPARE(service.businessReport().shownCount(), 14);
    QCOMPARE(service.businessReport().periodCount(), 14);
}

// Gives main() a QCoreApplication, so the tests run without a window system. The moc include below
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_BusinessReport)
#include "tst_businessreport.moc"
