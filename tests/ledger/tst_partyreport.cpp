// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_partyreportfixture.h"

#include <reportperiodservice.h>

#include <QtTest>

namespace {

// Amounts are compared as exact text, so the two spaces after Rs matter in each expected value.
const QString kZero = QStringLiteral("Rs  0");

// One ledger entry as plain text, in the form handed to the fixture. gave and got are the two
// sides of the entry; the entries in these tests fill at most one of them and put 0 in the other.
// date is normally yyyy-MM-dd HH:mm:ss, but a row of rowTexts also passes text that is no date.
struct Entry
{
    QString gave;
    QString got;
    QString date;
    QString notes;
};

// Keeps the order of the rows, so a single comparison checks which rows are listed, how they are
// sorted and what running balance each carries.
QList<double> balances(const QList<CommonModel> &rows)
{
    QList<double> out;
    for (const CommonModel &row : rows)
        out << row.runningBalance;
    return out;
}

// Cuts each date to its first ten characters, the yyyy-MM-dd part, so that search results can be
// named by day without the time.
QStringList dates(const QList<CommonModel> &rows)
{
    QStringList out;
    for (const CommonModel &row : rows)
        out << row.date.left(10);
    return out;
}

// The three entries of the worked example, oldest first.
const QList<Entry> kExample = {
    {QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"), {}},
    {QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-03-02 10:00:00"), {}},
    {QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-03 10:00:00"), {}},
};

} // namespace

// Tests add a party and its entries, load the report with open() or showCustomerReport(), and then
// read the public fields of partyReport(). QtTest finds the tests as private slots and runs a slot
// once for each row built by the slot of the same name ending in _data, so renaming one of such a
// pair means renaming both.
class tst_PartyReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void workedExample();
    void totals_data();
    void totals();
    void periodKeepsWholeHistoryBalances();
    void singleDayTakesTheWholeDay();
    void rowTexts_data();
    void rowTexts();
    void titles_data();
    void titles();
    void periodKeptAcrossParties();
    void search_data();
    void search();
    void searchIgnoresPeriodAndClearListsEverything();
    void dateBoxes();
    void showCustomerReportOpensForTheOpenParty();
    void pdfAction_data();
    void pdfAction();
    void pdfInputsTakenOnce();
    void dialogFieldsAndReloads();

private:
    void open(const QString &party, const QString &name = QStringLiteral("Bakery"));
    QString addParty(const QString &name, qint64 type = 0) { return m_fixture.addParty(name, type); }
    void addEntries(const QString &party, const QList<Entry> &entries)
    {
        for (const Entry &e : entries)
            m_fixture.addEntry(party, e.gave, e.got, e.date, e.notes);
    }

    // Must stay declared before m_presenter, because members are initialised in declaration order
    // and the reference below binds to a part of this object.
    PartyReportFixture m_fixture;
    RecordingPresenter &m_presenter = m_fixture.presenter;
    // Not owned: the fixture's smart pointer holds the service, and init() reads this pointer
    // afresh before each test.
    HomeClassService *m_service = nullptr;
};

void tst_PartyReport::initTestCase()
{
    m_fixture.startCase();
}

// QtTest calls this before each test function and also before each data row, so rows of one table
// do not share a starting point set up here. The pointer is read after startTest(), so that tests
// use the service the fixture holds once its setup is done.
void tst_PartyReport::init()
{
    m_fixture.startTest();
    m_service = m_fixture.service.get();
}

void tst_PartyReport::cleanupTestCase()
{
    m_fixture.finishCase();
}

// The phone number is the same for each party opened this way; only the id and name vary. The
// period is not passed, so the report applies whatever period its own fields hold at the time of
// the call.
void tst_PartyReport::open(const QString &party, const QString &name)
{
    m_service->partyReport().getData(party, QStringLiteral("92-3001234567"), name);
}

void tst_PartyReport::workedExample()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, kExample);
    open(party);
    HomeClassService &s = *m_service;
    // Running balances go oldest first: 100, then 100 - 40 = 60, then 60 + 10 = 70. allRows keeps
    // that order, while shownRows and periodRows list the newest entry first. The extra
    // parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(balances(s.partyReport().allRows), (QList<double>{100, 60, 70}));
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{70, 60, 100}));
    QCOMPARE(balances(s.partyReport().periodRows), (QList<double>{70, 60, 100}));
    QCOMPARE(s.partyReport().gaveTotal, QStringLiteral("Rs  110"));
    QCOMPARE(s.partyReport().gotTotal, QStringLiteral("Rs  40"));
    QCOMPARE(s.partyReport().balanceText, QStringLiteral("Rs  70"));
    // The value is laid out as alpha, red, green, blue. This red goes with a positive balance,
    // where the gave total is larger than the got total: 110 - 40 = 70.
    QCOMPARE(s.partyReport().balanceColour.rgba(), 0xFFF7333D);
    QCOMPARE(s.partyReport().periodLabel, QStringLiteral("All"));
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("Start Date"));
    QCOMPARE(s.partyReport().endLabel, QStringLiteral("End Date"));
    // The rows are read straight after open() with no wait, so loading has to be finished by the
    // time getData() returns.
    QVERIFY(!s.partyReport().loading);
}

void tst_PartyReport::totals_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<quint32>("colour");

    // The entries of a row share one timestamp, which leaves their order open. That does no harm
    // here, since totals() checks sums and the number of rows, not their order.
    const QString day = QStringLiteral("2024-03-01 10:00:00");
    QTest::newRow("no entries") << QList<Entry>{} << kZero << kZero << kZero << quint32(0xFF000000);
    // 20 - 50 gives -30, yet the text is Rs  30: the sign is dropped and the colour alone tells
    // which side owes.
    QTest::newRow("user owes: green, no sign")
        << QList<Entry>{{"20", "0", day, {}}, {"0", "50", day, {}}} << "Rs  20" << "Rs  50"
        << "Rs  30" << quint32(0xFF009900);
    QTest::newRow("settled: black") << QList<Entry>{{"10", "0", day, {}}, {"0", "10", day, {}}}
                                    << "Rs  10" << "Rs  10" << kZero << quint32(0xFF000000);
    // 1250.5 + 1000000.125 = 1001250.625. The total gets thousands separators and keeps its three
    // decimals without rounding to two.
    QTest::newRow("grouped, three decimals")
        << QList<Entry>{{"1250.5", "0", day, {}}, {"1000000.125", "0", day, {}}} << "Rs  1,001,250.625"
        << kZero << "Rs  1,001,250.625" << quint32(0xFFF7333D);
}

void tst_PartyReport::totals()
{
    QFETCH(QList<Entry>, entries);
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, entries);
    open(party);
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, balance);
    QFETCH(quint32, colour);
    QCOMPARE(m_service->partyReport().gaveTotal, gave);
    QCOMPARE(m_service->partyReport().gotTotal, got);
    QCOMPARE(m_service->partyReport().balanceText, balance);
    QCOMPARE(m_service->partyReport().balanceColour.rgba(), colour);
    QCOMPARE(m_service->partyReport().shownRows.size(), entries.size());
}

// The period narrows the rows and the totals but not the running balances. Only the entry of 3
// March falls in the range, so the totals count its 10 alone, while its row still shows 70, the
// balance built up from the whole history.
void tst_PartyReport::periodKeepsWholeHistoryBalances()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, kExample);
    HomeClassService &s = *m_service;
    // Both texts are set before open(), because the load reads them to choose the rows.
    s.partyReport().startText = QStringLiteral("2024-03-03");
    s.partyReport().endText = QStringLiteral("2024-03-05");
    open(party);
    QCOMPARE(balances(s.partyReport().shownRows), QList<double>{70});
    QCOMPARE(s.partyReport().gaveTotal, QStringLiteral("Rs  10"));
    QCOMPARE(s.partyReport().gotTotal, kZero);
    QCOMPARE(s.partyReport().balanceText, QStringLiteral("Rs  10"));
    QCOMPARE(s.partyReport().balanceColour.rgba(), 0xFFF7333D);
    QCOMPARE(s.partyReport().periodLabel, QStringLiteral("Date Range"));
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("03 Mar 24"));
    QCOMPARE(s.partyReport().endLabel, QStringLiteral("05 Mar 24"));
}

void tst_PartyReport::singleDayTakesTheWholeDay()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    // The entries sit on both edges of 5 March: one second before it, at its first second, at
    // noon, at its last second and at the first second of the next day. The amounts 1 to 5 give
    // running balances of 1, 3, 6, 10 and 15, so each balance identifies one entry.
    addEntries(party, {{"1", "0", "2024-03-04 23:59:59", {}},
                       {"2", "0", "2024-03-05 00:00:00", {}},
                       {"3", "0", "2024-03-05 12:30:00", {}},
                       {"4", "0", "2024-03-05 23:59:59", {}},
                       {"5", "0", "2024-03-06 00:00:00", {}}});
    open(party);
    // Called after open() with no further load, so singleDate() must refresh the rows itself.
    m_service->partyReport().period().singleDate(QDate(2024, 3, 5));
    HomeClassService &s = *m_service;
    // The three entries inside the day remain, newest first, and the total given is 2 + 3 + 4 = 9.
    // Their balances still include the 1 from the day before.
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{10, 6, 3}));
    QCOMPARE(s.partyReport().periodLabel, QStringLiteral("Single Day"));
    QCOMPARE(s.partyReport().startText, QStringLiteral("2024-03-05"));
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("05 Mar 24"));
    QCOMPARE(s.partyReport().endLabel, QStringLiteral("05 Mar 24"));
    QCOMPARE(s.partyReport().gaveTotal, QStringLiteral("Rs  9"));
}

void tst_PartyReport::rowTexts_data()
{
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("dateLabel");

    // Notes are split at _bill_: the text before it becomes the details and the text after it the
    // bill number. With nothing in front, the details are empty.
    QTest::newRow("bill suffix alone") << "10" << "0" << "_bill_12" << "2024-03-05 12:30:00" << "10"
                                       << "" << "12" << "Tue, 05 Mar 24 • 12:30 PM";
    QTest::newRow("details and bill") << "0" << "250" << "Rice_bill_7" << "2024-03-05 00:30:00"
                                      << "250" << "Rice" << "7" << "Tue, 05 Mar 24 • 12:30 AM";
    // A row's amount is not grouped or prefixed, unlike the totals: 1250.5 stays 1250.5.
    QTest::newRow("no suffix") << "1250.5" << "0" << "Rice" << "2024-03-05 09:05:00" << "1250.5"
                               << "Rice" << "" << "Tue, 05 Mar 24 • 09:05 AM";
    // Splitting a_bill_1_bill_2 gives a, 1 and 2. The first piece is the details, the second is
    // the bill, and the 2 is shown in neither.
    QTest::newRow("third piece dropped") << "1234567" << "0" << "a_bill_1_bill_2"
                                         << "2024-03-05 09:05:00" << "1234567" << "a" << "1"
                                         << "Tue, 05 Mar 24 • 09:05 AM";
    // A date that cannot be parsed is shown as it was stored, and the entry stays in the list.
    QTest::newRow("unreadable date kept") << "5" << "0" << "" << "yesterday" << "5" << "" << ""
                                          << "yesterday";
}

void tst_PartyReport::rowTexts()
{
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, notes);
    QFETCH(QString, date);
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, {{gave, got, date, notes}});
    open(party);
    // A failed QCOMPARE returns from the test, so first() below is never called on an empty list.
    QCOMPARE(m_service->partyReport().shownRows.size(), 1);
    // A reference into the report's own list: it holds only as long as nothing reloads the rows.
    const CommonModel &row = m_service->partyReport().shownRows.first();
    QTEST(row.amount.toString(), "amountText");
    QTEST(row.details, "details");
    QTEST(row.bill, "bill");
    QTEST(row.dateLabel, "dateLabel");
    QCOMPARE(row.name, QStringLiteral("Bakery"));
}

void tst_PartyReport::titles_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    // U+2068 and U+2069 isolate the party name, so that its writing direction does not reorder the
    // words around it in right-to-left titles. They belong to the expected text, as do the
    // trailing spaces in several of the rows.
    QTest::newRow("ps") << "ps" << QStringLiteral("\u2068Bakery\u2069 راپور ");
    QTest::newRow("ur") << "ur" << QStringLiteral("\u2068Bakery\u2069 کی رپورٹ ");
    QTest::newRow("as") << "as" << QStringLiteral("\u2068Bakery\u2069 ki report");
    QTest::newRow("fa") << "fa" << QStringLiteral("\u2068Bakery\u2069 گزارش از ");
    QTest::newRow("sd") << "sd" << QStringLiteral("\u2068Bakery\u2069 جي رپورٽ ");
    QTest::newRow("ar") << "ar" << QStringLiteral("\u2068Bakery\u2069 تقرير عن ");
    QTest::newRow("en") << "en" << QStringLiteral("Report of \u2068Bakery\u2069");
    QTest::newRow("unset") << "" << QStringLiteral("Report of \u2068Bakery\u2069");
}

void tst_PartyReport::titles()
{
    QFETCH(QString, language);
    // Saved before open(), so that the language is already in place when the report is loaded and
    // its title is read.
    AppSharedPref::saveInfo(QStringLiteral("language"), language);
    open(addParty(QStringLiteral("Bakery")));
    QTEST(m_service->partyReport().title, "title");
}

// The period belongs to the report and not to the party, so opening another party keeps it. For B
// only the entry of 2 March is listed, with 5 + 7 = 12 as its balance, because the February entry
// still counts towards it.
void tst_PartyReport::periodKeptAcrossParties()
{
    const QString a = addParty(QStringLiteral("A"));
    const QString b = addParty(QStringLiteral("B"));
    addEntries(a, kExample);
    addEntries(b, {{"5", "0", "2024-02-01 10:00:00", {}}, {"7", "0", "2024-03-02 18:00:00", {}}});
    open(a);
    m_service->partyReport().period().singleDate(QDate(2024, 3, 2));
    QCOMPARE(balances(m_service->partyReport().shownRows), QList<double>{60});
    open(b, QStringLiteral("B"));
    QCOMPARE(balances(m_service->partyReport().shownRows), QList<double>{12});
    QCOMPARE(m_service->partyReport().periodLabel, QStringLiteral("Single Day"));
    QCOMPARE(m_service->partyReport().partyName, QStringLiteral("B"));
}

void tst_PartyReport::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found"); // dates, newest first
    QTest::newRow("lower part of details") << "ent" << QStringList{"2024-03-01"};
    // The query is lowered but the details are not, so the R of Rent paid can be matched by
    // neither Rent nor rent, while ent and paid are found.
    QTest::newRow("capitals never match details") << "Rent" << QStringList{};
    QTest::newRow("lowered query still misses capitals") << "rent" << QStringList{};
    QTest::newRow("later word") << "paid" << QStringList{"2024-03-01"};
    // The query may sit anywhere in the amount on either side of the entry: 1500, 11500 and
    // 1500.25 match, and 250 does not.
    QTest::newRow("amount by containment")
        << "1500" << QStringList{"2024-03-04", "2024-03-03", "2024-03-02"};
    // Unlike the details, the name matches regardless of case. Each row carries the party's name,
    // so a hit on it lists all five entries.
    QTest::newRow("party name finds all")
        << "BAK" << QStringList{"2024-03-05", "2024-03-04", "2024-03-03", "2024-03-02", "2024-03-01"};
    QTest::newRow("no match") << "zz" << QStringList{};
}

void tst_PartyReport::search()
{
    QFETCH(QString, query);
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, {{"99", "0", "2024-03-01 10:00:00", QStringLiteral("Rent paid")},
                       {"1500", "0", "2024-03-02 10:00:00", {}},
                       {"0", "11500", "2024-03-03 10:00:00", {}},
                       {"1500.25", "0", "2024-03-04 10:00:00", {}},
                       {"250", "0", "2024-03-05 10:00:00", {}}});
    open(party);
    m_service->partyReport().search(query);
    QTEST(dates(m_service->partyReport().shownRows), "found");
    QVERIFY(m_service->partyReport().clearVisible);
    // An empty result must bring the totals back to zero and the colour to black, not leave the
    // values from the load before the search.
    if (m_service->partyReport().shownRows.isEmpty()) {
        QCOMPARE(m_service->partyReport().balanceText, kZero);
        QCOMPARE(m_service->partyReport().balanceColour.rgba(), 0xFF000000);
    }
}

void tst_PartyReport::searchIgnoresPeriodAndClearListsEverything()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, kExample);
    HomeClassService &s = *m_service;
    open(party);
    s.partyReport().period().singleDate(QDate(2024, 3, 3));
    QCOMPARE(s.partyReport().shownRows.size(), 1);

    // The search reaches entries outside the period; its totals are the found rows'.
    s.partyReport().search(QStringLiteral("40"));
    // The row found keeps its whole-history balance of 60, while the totals cover the found rows
    // only: 0 - 40 shows as Rs  40 in green.
    QCOMPARE(balances(s.partyReport().shownRows), QList<double>{60});
    QCOMPARE(s.partyReport().gotTotal, QStringLiteral("Rs  40"));
    QCOMPARE(s.partyReport().balanceText, QStringLiteral("Rs  40"));
    QCOMPARE(s.partyReport().balanceColour.rgba(), 0xFF009900);
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("03 Mar 24"));

    // Emptied by hand: everything, the clear button stays.
    s.partyReport().search(QString());
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{70, 60, 100}));
    QVERIFY(s.partyReport().clearVisible);

    // Matches both 100 and 10 and so leaves out the entry of 40. That makes the full list after
    // clearSearch() a real change.
    s.partyReport().search(QStringLiteral("10"));
    s.partyReport().clearSearch();
    QVERIFY(!s.partyReport().clearVisible);
    QVERIFY(s.partyReport().searchText.isEmpty());
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{70, 60, 100}));
    QCOMPARE(s.partyReport().gaveTotal, QStringLiteral("Rs  110"));
    // The boxes keep the period.
    QCOMPARE(s.partyReport().startText, QStringLiteral("2024-03-03"));
    QCOMPARE(s.partyReport().endLabel, QStringLiteral("03 Mar 24"));
}

void tst_PartyReport::dateBoxes()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, kExample);
    HomeClassService &s = *m_service;
    open(party);
    // A marker value: it shows below that a start date alone leaves the key as it was, and that a
    // complete range sets it to all.
    s.partyReport().durationKey = QStringLiteral("lastMonth");

    // Start only: everything listed, the end box keeps its text.
    s.partyReport().chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    // The 08:00 of the chosen time is dropped and the text is set to midnight, so the start day
    // counts from its beginning.
    QCOMPARE(s.partyReport().startText, QStringLiteral("2024-03-02 00:00:00.000"));
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(s.partyReport().endLabel, QStringLiteral("End Date"));
    QCOMPARE(s.partyReport().shownRows.size(), 3);
    QCOMPARE(s.partyReport().durationKey, QStringLiteral("lastMonth"));

    // With both dates present the range takes effect. The end is given as midnight, yet the entry
    // at 10:00 on 3 March is listed, so the end day counts in full.
    s.partyReport().chooseDateEnd(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{70, 60}));
    QCOMPARE(s.partyReport().durationKey, QStringLiteral("all"));
    QCOMPARE(s.partyReport().periodLabel, QStringLiteral("Date Range"));

    // Start after end: nothing, zero totals.
    s.partyReport().chooseDateStart(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    QVERIFY(s.partyReport().shownRows.isEmpty());
    QCOMPARE(s.partyReport().gaveTotal, kZero);
    QCOMPARE(s.partyReport().balanceText, kZero);
    QCOMPARE(s.partyReport().balanceColour.rgba(), 0xFF000000);

    // Same day from both pickers: the whole day, named Single Day.
    s.partyReport().chooseDateEnd(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    // Moving the start first gives the range 3 to 10 March, and moving the end then closes it to
    // one day. Each picker call reloads, so the label and rows checked below come from the last
    // call.
    s.partyReport().chooseDateStart(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    s.partyReport().chooseDateEnd(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QCOMPARE(s.partyReport().periodLabel, QStringLiteral("Single Day"));
    QCOMPARE(balances(s.partyReport().shownRows), QList<double>{70});
}

void tst_PartyReport::showCustomerReportOpensForTheOpenParty()
{
    const QString party = addParty(QStringLiteral("Bakery"), 1);
    addEntries(party, kExample);
    HomeClassService &s = *m_service;
    // showCustomerReport() takes no arguments: the party's id, name, phone and type are read from
    // these service fields, so they must be set before the call.
    s.selectedPartyId = party;
    s.name = QStringLiteral("Bakery");
    s.selectedPartyPhone = QStringLiteral("92-3001234567");
    s.selectedPartyType = 1;
    // Set to true first, so that the check below proves the business report is closed when the
    // party report opens.
    s.flags.businessReportVisible = true;
    QSignalSpy changed(&s, &HomeClassService::changed);
    s.showCustomerReport();
    QVERIFY(s.flags.partyReportVisible);
    QVERIFY(!s.flags.businessReportVisible);
    QCOMPARE(s.partyReport().partyId, party);
    QCOMPARE(s.partyReport().partyPhone, QStringLiteral("92-3001234567"));
    QCOMPARE(s.partyReport().partyType, 1);
    QCOMPARE(s.partyReport().shownRows.size(), 3);
    // Checks that listeners are told at least once; the exact number of signals is left open.
    QVERIFY(changed.count() > 0);

    s.cancelCustomerReport();
    QVERIFY(!s.flags.partyReportVisible);
    QCOMPARE(s.partyReport().shownRows.size(), 3); // the state outlives the pane
}

void tst_PartyReport::pdfAction_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");
    // The rows cover both limits: no entries and 1000 entries each give a message and open
    // nothing, while 999 is the largest count that opens the statement.
    QTest::newRow("none") << 0 << "No Data Found!" << false;
    QTest::newRow("999") << 999 << "" << true;
    QTest::newRow("1000") << 1000 << "Limit: Max 1000 entries" << false;
}

void tst_PartyReport::pdfAction()
{
    QFETCH(int, rows);
    QFETCH(QString, message);
    QFETCH(bool, opens);
    const QString party = addParty(QStringLiteral("Bakery"));
    QList<Entry> entries;
    const QDateTime first(QDate(2023, 1, 1), QTime(9, 0));
    // Entries are one hour apart, so each has its own timestamp and the sort order is certain. 999
    // of them run from 09:00 on 1 January to 23:00 on 11 February 2023. The remainders only vary
    // the amounts, and some entries are 0 on both sides.
    for (int i = 0; i < rows; ++i)
        entries.append({QString::number(i % 7), QString::number(i % 3),
                        first.addSecs(i * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), {}});
    addEntries(party, entries);
    HomeClassService &s = *m_service;
    open(party);
    s.flags.entryDetailsVisible = true;
    s.cReport_generateExampleDocument();
    QCOMPARE(s.flags.partyPdfVisible, opens);
    // Compares the whole list, so a successful run must show no message at all and a refused one
    // exactly one. This relies on the list being empty when the test starts.
    QCOMPARE(m_presenter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (!opens)
        return;
    QVERIFY(!s.flags.entryDetailsVisible);
    QCOMPARE(s.partyReport().pdfRows.size(), rows);
    QCOMPARE(s.partyReport().pdfRows.first().date, entries.first().date); // oldest first
    QCOMPARE(s.partyReport().pdfShownRows.first().date, entries.last().date);
    // No period: from the oldest listed day to today.
    QCOMPARE(s.partyReport().fromLabel, QStringLiteral("01 Jan 23"));
    // A fixed day is expected for today, so the test depends on the current date being 20 March
    // 2024 as the report sees it.
    QCOMPARE(s.partyReport().toLabel, QStringLiteral("20 Mar 24"));
}

// Making the statement copies what it needs into pdfInputs. Later changes to the report must not
// alter that copy, and pdfSerial must stay the same until another statement is made.
void tst_PartyReport::pdfInputsTakenOnce()
{
    const QString a = addParty(QStringLiteral("A"));
    const QString b = addParty(QStringLiteral("B"));
    addEntries(a, kExample);
    addEntries(b, {{"5", "0", "2024-03-02 10:00:00", {}}});
    HomeClassService &s = *m_service;
    open(a, QStringLiteral("A"));
    s.partyReport().period().singleDate(QDate(2024, 3, 2));
    // Moves only the start, which widens the single day to 1 to 2 March. Writing the field does
    // not refresh anything, so loadDateWiseData() has to follow before the statement is made.
    s.partyReport().startText = QStringLiteral("2024-03-01");
    s.partyReport().loadDateWiseData();
    s.cReport_generateExampleDocument();
    const quint64 serial = s.partyReport().pdfSerial;
    // A reference and not a copy, so the checks after the search and reloads read the live inputs
    // and would notice a change.
    const PartyReportService::PdfInputs &in = s.partyReport().pdfInputs;
    QCOMPARE(in.rows.size(), 2);
    QCOMPARE(in.fromLabel, QStringLiteral("01 Mar 24"));
    QCOMPARE(in.toLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(in.periodLabel, QStringLiteral("Date Range"));
    QCOMPARE(in.name, QStringLiteral("A"));
    // The range holds the entries of 100 and 40; the debit total is the gave side alone, 100.
    QCOMPARE(in.totalDebit, QStringLiteral("Rs  100"));
    QCOMPARE(in.allRows.size(), 3);

    // A search, another period and another party leave the statement's inputs alone.
    s.partyReport().search(QStringLiteral("10"));
    s.partyReport().period().fullReload();
    open(b, QStringLiteral("B"));
    QCOMPARE(s.partyReport().pdfSerial, serial);
    QCOMPARE(in.name, QStringLiteral("A"));
    QCOMPARE(in.rows.size(), 2);
    QCOMPARE(in.allRows.size(), 3);
    QCOMPARE(in.totalDebit, QStringLiteral("Rs  100"));
}

void tst_PartyReport::dialogFieldsAndReloads()
{
    HomeClassService &s = *m_service;
    ReportPeriodService &period = s.partyReport().period();
    // The fields are pointers to the report's own members. The period service writes through them,
    // so the report and its period dialog share one set of values, and the pointers hold only as
    // long as the report exists.
    const ReportPeriodService::Fields f = period.periodFields();
    QCOMPARE(f.periodName, &s.partyReport().durationKey);
    QCOMPARE(f.startDate, &s.partyReport().startText);
    QCOMPARE(f.endDate, &s.partyReport().endText);
    QCOMPARE(f.startLabel, &s.partyReport().startLabel);
    QCOMPARE(f.endLabel, &s.partyReport().endLabel);
    QCOMPARE(f.periodFrom, &s.partyReport().startDate);
    QCOMPARE(f.periodTo, &s.partyReport().endDate);
    // The report gives no target for this label, so code using these fields has to allow for a
    // null pointer here.
    QCOMPARE(f.periodLabel, nullptr);
    QCOMPARE(period.periodOwner(), &s.partyReport());

    const QString party = addParty(QStringLiteral("Bakery"));
    addEntries(party, kExample);
    open(party);
    *f.startDate = QStringLiteral("2024-03-02");
    *f.endDate = QStringLiteral("2024-03-03");
    // The two dates were written through the pointers, which triggers nothing by itself; the
    // reload reads them and narrows the list to 2 and 3 March.
    period.periodReload();
    QCOMPARE(balances(s.partyReport().shownRows), (QList<double>{70, 60}));
    f.startDate->clear();
    f.endDate->clear();
    // With both texts cleared there is no period left, so all three entries return and the start
    // box shows its placeholder again.
    period.fullReload();
    QCOMPARE(s.partyReport().shownRows.size(), 3);
    QCOMPARE(s.partyReport().startLabel, QStringLiteral("Start Date"));
    *f.startDate = QStringLiteral("2024-03-01");
    *f.endDate = QStringLiteral("2024-03-01");
    // The same day at both ends lists that whole day, here the entry of 100 at 10:00.
    period.dateWiseReload();
    QCOMPARE(balances(s.partyReport().shownRows), QList<double>{100});
}

// Supplies main(), which builds the class and runs its slots. The moc include has to follow the
// class because a Q_OBJECT class defined in a source file needs its generated code in the same
// file.
QTEST_MAIN(tst_PartyReport)
#include "tst_partyreport.moc"
