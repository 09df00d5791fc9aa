// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <staffhomeservice.h>
#include <staffmarking.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <databaselock.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include "stafffixture.h"

#include <s.h>

#include <QtTest>

namespace {

// The two share a date but differ in form, so a test can tell a column stamped with the day (kDay)
// from one stamped with the clock (kNow).
const QString kDay = QStringLiteral("2024-04-10");
const QString kNow = QStringLiteral("2024-04-10 12:00:00");

// The stored day of a member, as "P A H wage total overtime time fine time".
QString stored(const QString &staffId, const QString &day = kDay)
{
    // All rows of the member's day are read, not just the first. A second row for the same day
    // would show up after " | " and fail the comparison, and a day without a row gives an empty
    // string.
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT * FROM Attendance WHERE staffId = ? AND entryDate = ? ORDER BY id"),
        {staffId, day});
    QStringList days;
    for (const QVariantMap &row : rows) {
        QStringList parts;
        // The order of these columns is the order of the fields in every expected text. An empty
        // column still takes its separator, so "1 0 0 100.0 100.0" with four trailing spaces has
        // empty overtime and fine columns, which is not the same as columns holding 0.0 and 0.
        for (const char *column : {"isPresent", "isAbsent", "isPaid", "todaysalary", "totalSalary",
                                   "overtime_salary", "overtime_hour", "late_fine", "late_time"})
            parts << TextForm::ofSql(row.value(QLatin1String(column)));
        days << parts.join(u' ');
    }
    return days.join(QStringLiteral(" | "));
}

int sendStaffStarts()
{
    // The count runs from the last clear in init(). Tests that have already marked something take
    // a baseline first and compare the difference.
    return int(FirebaseData::startedSteps.count(QStringLiteral("sendStaff")));
}

} // namespace

// The attendance writes through the one marking implementation, on the
// board's rows and on the ledger's day rows, over a real database.
class tst_StaffMarking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test runs toggles() once for each row added here, with init() and cleanup() around each
    // row, so the rows don't build on each other.
    void toggles_data();
    void toggles();
    void sequenceOfOneDay();
    void entriesOnAnUnmarkedDay();
    void entriesOnAnAbsentDay();
    void entryOnAPaidHolidayCountsTheWage();
    void secondMarkOfAnUnmarkedDayFindsTheFirst_data();
    void secondMarkOfAnUnmarkedDayFindsTheFirst();
    void markAllPresentOverMixedRows();
    void markAllPresentOnTheBoardKeepsItsGuard();
    void nothingIsWrittenWithout_data();
    void nothingIsWrittenWithout();
    void stampsOfANewRowAndALaterChange();
    void ledgerDaysUseTheirOwnIds();
    void logsNameIdsNotMoney();
    void lockedDatabaseSaysNotSaved();
    void boardChecksTheRight();

private:
    // The default pay of 3000 a month comes out as a day wage of 100.0 in the expected rows, as
    // 3000 / 30. Changing the default changes nearly all the expected totals.
    QString addMember(const QString &name, const QString &type = QStringLiteral("Monthly"),
                      const QString &salary = QStringLiteral("3000"));
    // On a board row, id is the member and linkedId the attendance row. The ledger's day rows have
    // them the other way round.
    StaffModel boardRow(const QString &staffId, const QString &day = kDay) const;
    void reach(StaffMarking &marking, const QString &staffId, const QString &state);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    QString m_business;
    // Raised by the reload callback given to each StaffMarking, so it shows how often a mark asked
    // for its list to be loaded again.
    int m_reloads = 0;
    // The board callbacks build their mapping from this member when they are called, not when the
    // StaffMarking is made.
    QString m_day = kDay;
};

void tst_StaffMarking::initTestCase()
{
    // The language is fixed before the tests run, as some compare S::of() texts and others literal
    // English messages.
    S::load(QStringLiteral("en"));
}

void tst_StaffMarking::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_StaffMarking::init()
{
    // Tests count on a start without other members or attendance: some read the first row of the
    // whole Attendance table, and one expects a staff list of exactly one.
    m_business = StaffFixture::openBusiness(m_env);
    // With the override in place, the outcome doesn't depend on the network of the machine that
    // runs the tests.
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // Cleared after the business is opened, so that steps started by the fixture don't enter the
    // upload counts.
    FirebaseData::startedSteps.clear();
    StaffMarking::offlineIds = {};
    // The clock stands still at noon of kDay, which lets the stamps be compared exactly.
    AppClock::fixed = [] { return QDateTime::fromString(kNow, TextForm::kStorage); };
    m_reloads = 0;
    m_day = kDay;
}

void tst_StaffMarking::cleanup()
{
    // The clock, the id hook, the presenter and the connectivity override outlive a single test.
    // Qt Test calls cleanup() after a failed test too, so a hook set by one test doesn't reach the
    // next.
    AppClock::fixed = {};
    StaffMarking::offlineIds = {};
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

QString tst_StaffMarking::addMember(const QString &name, const QString &type, const QString &salary)
{
    // The fixed date lies before each day that the tests mark, the earliest being 2024-04-02.
    return StaffFixture::addMember(m_business, name, QStringLiteral("2024-04-01"), type, salary);
}

StaffModel tst_StaffMarking::boardRow(const QString &staffId, const QString &day) const
{
    // The rows are loaded anew on each call, so a mark made just before is already in the row that
    // comes back.
    for (const StaffModel &row : SQLHelper::getStaff(m_business, day)) {
        if (row.id == staffId)
            return row;
    }
    // An unknown id gives a default row rather than a failure. A test that passes it on would fail
    // later, at its comparison.
    return {};
}

// Brings an unmarked day of the member to a state through the marks themselves.
void tst_StaffMarking::reach(StaffMarking &marking, const QString &staffId, const QString &state)
{
    // Any other state, such as "unmarked", falls through and leaves the day without an attendance
    // row.
    if (state == u"present") {
        marking.markPresnt(boardRow(staffId));
    } else if (state == u"absent") {
        marking.markAbsent(boardRow(staffId));
    } else if (state == u"paid") {
        marking.addPaid(boardRow(staffId));
    } else if (state == u"cleared") {
        // The second tap takes back the first. The day then has a row with all three marks at 0,
        // unlike an unmarked day, which has no row.
        marking.markPresnt(boardRow(staffId));
        marking.markPresnt(boardRow(staffId));
    }
}

void tst_StaffMarking::toggles_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("tap"); // "P" or "A"
    QTest::addColumn<QString>("after");

    // Overtime and fine stay empty here because the starting rows never had an entry. Marking
    // present doesn't fill them with zeros.
    const QString present = QStringLiteral("1 0 0 100.0 100.0    ");
    // Marking an existing row absent writes 0.0 and 0 to the overtime columns and empties the
    // fine. An absence that makes a new row leaves all four empty, as in "unmarked, A".
    const QString absent = QStringLiteral("0 1 0 0.0 0.0 0.0 0  ");
    QTest::newRow("unmarked, P") << "unmarked" << "P" << present;
    QTest::newRow("unmarked, A") << "unmarked" << "A" << "0 1 0 0.0 0.0    ";
    QTest::newRow("present, P clears") << "present" << "P" << "0 0 0 0.0 0.0    ";
    QTest::newRow("present, A") << "present" << "A" << absent;
    QTest::newRow("absent, P") << "absent" << "P" << "1 0 0 100.0 100.0    ";
    QTest::newRow("absent, A clears") << "absent" << "A" << "0 0 0 0.0 0.0    ";
    QTest::newRow("paid holiday, P") << "paid" << "P" << present;
    QTest::newRow("paid holiday, A") << "paid" << "A" << absent;
    QTest::newRow("cleared, P") << "cleared" << "P" << present;
    QTest::newRow("cleared, A") << "cleared" << "A" << absent;
}

void tst_StaffMarking::toggles()
{
    QFETCH(QString, from);
    QFETCH(QString, tap);
    QFETCH(QString, after);
    const QString id = addMember(QStringLiteral("Asif"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    reach(marking, id, from);
    // Baselines are taken after reach(), whose own marks reload and upload as well.
    const int reloads = m_reloads;
    const int uploads = sendStaffStarts();
    if (tap == u"P")
        marking.markPresnt(boardRow(id));
    else
        marking.markAbsent(boardRow(id));
    QCOMPARE(stored(id), after);
    // One tap means one reload and one upload start, whether it inserts the day's row or changes
    // it.
    QCOMPARE(m_reloads, reloads + 1);
    QCOMPARE(sendStaffStarts(), uploads + 1);
}

void tst_StaffMarking::sequenceOfOneDay()
{
    const QString id = addMember(QStringLiteral("Bilal"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    // QCOMPARE returns only from this lambda. A failed step fails the test, but the later steps
    // still run, so the first failure reported is the one to look at.
    const auto step = [&](const std::function<void()> &act, const QString &expected) {
        const int reloads = m_reloads;
        const int uploads = sendStaffStarts();
        act();
        QCOMPARE(stored(id), expected);
        QCOMPARE(m_reloads, reloads + 1);
        QCOMPARE(sendStaffStarts(), uploads + 1);
    };
    step([&] { marking.markPresnt(boardRow(id)); }, QStringLiteral("1 0 0 100.0 100.0    "));
    // The total is the wage plus overtime: 100 + 150 = 250.
    step([&] { marking.addOver(boardRow(id), {150, QStringLiteral("1:30")}); },
         QStringLiteral("1 0 0 100.0 250.0 150.0 1:30  "));
    // The fine comes off the total and leaves the overtime columns alone: 250 - 50 = 200.
    step([&] { marking.addLate(boardRow(id), {50, QStringLiteral("0:30")}); },
         QStringLiteral("1 0 0 100.0 200.0 150.0 1:30 50.0 0:30"));
    // Clearing keeps the day's overtime and fine; marking again counts them.
    step([&] { marking.markPresnt(boardRow(id)); },
         QStringLiteral("0 0 0 0.0 0.0 150.0 1:30 50.0 0:30"));
    // The total is worked out again from the kept entries: 100 + 150 - 50 = 200.
    step([&] { marking.markPresnt(boardRow(id)); },
         QStringLiteral("1 0 0 100.0 200.0 150.0 1:30 50.0 0:30"));
    // Unlike clearing, an absence drops the overtime and the fine, so they don't come back with a
    // later mark.
    step([&] { marking.markAbsent(boardRow(id)); }, QStringLiteral("0 1 0 0.0 0.0 0.0 0  "));
    // A paid holiday carries its wage in totalSalary alone; todaysalary stays 0.0. All four
    // overtime and fine columns are set to zero.
    step([&] { marking.addPaid(boardRow(id)); }, QStringLiteral("0 0 1 0.0 100.0 0.0 0 0.0 0"));
    // Chosen again, the paid holiday writes the same.
    step([&] { marking.addPaid(boardRow(id)); }, QStringLiteral("0 0 1 0.0 100.0 0.0 0 0.0 0"));
    QCOMPARE(boardRow(id).hoursText, S::of().paid_holi());
}

void tst_StaffMarking::entriesOnAnUnmarkedDay()
{
    const QString fined = addMember(QStringLiteral("Danish"));
    const QString extra = addMember(QStringLiteral("Ehsan"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    // With no row for the day, the entry creates one with no mark set. There is no wage to take
    // the fine from, so the total goes below zero: 0 - 150 = -150.
    marking.addLate(boardRow(fined), {150, QStringLiteral("0:30")});
    QCOMPARE(stored(fined), QStringLiteral("0 0 0 0.0 -150.0   150.0 0:30"));
    QCOMPARE(m_reloads, 1);
    QCOMPARE(sendStaffStarts(), 1);
    marking.addOver(boardRow(extra), {120.5, QStringLiteral("2:00")});
    QCOMPARE(stored(extra), QStringLiteral("0 0 0 0.0 120.5 120.5 2:00  "));
    QCOMPARE(m_reloads, 2);
    // A row that holds only an entry still reads as not marked on the board.
    QCOMPARE(boardRow(extra).hoursText, S::of().not_marked());
}

void tst_StaffMarking::entriesOnAnAbsentDay()
{
    const QString id = addMember(QStringLiteral("Faisal"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    marking.markAbsent(boardRow(id));
    marking.addOver(boardRow(id), {100, QStringLiteral("1:00")});
    // The absence stays set and adds no wage, so the total is the overtime alone: 0 + 100.
    QCOMPARE(stored(id), QStringLiteral("0 1 0 0.0 100.0 100.0 1:00  "));
    QCOMPARE(boardRow(id).hoursText, QStringLiteral("0[+1:00] Hrs"));
}

void tst_StaffMarking::entryOnAPaidHolidayCountsTheWage()
{
    const QString fined = addMember(QStringLiteral("Ghani"));
    const QString extra = addMember(QStringLiteral("Hamid"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    marking.addPaid(boardRow(fined));
    marking.addLate(boardRow(fined), {30, QStringLiteral("0:15")});
    // todaysalary is 0.0 on a paid holiday, so a total built from that column would be -30. The
    // day's wage has to be counted in: 100 - 30 = 70.
    QCOMPARE(stored(fined), QStringLiteral("0 0 1 0.0 70.0   30.0 0:15"));
    marking.addPaid(boardRow(extra));
    marking.addOver(boardRow(extra), {50, QStringLiteral("0:45")});
    // The same holds for overtime: 100 + 50 = 150.
    QCOMPARE(stored(extra), QStringLiteral("0 0 1 0.0 150.0 50.0 0:45  "));
    // A present day made a paid holiday, then fined.
    const QString marked = addMember(QStringLiteral("Ilyas"));
    marking.markPresnt(boardRow(marked));
    marking.addPaid(boardRow(marked));
    marking.addLate(boardRow(marked), {30, QStringLiteral("0:15")});
    // Turning an existing present row into a paid holiday wrote zeros to the overtime columns, and
    // the fine leaves them so. The holiday above was a new row, where they are empty.
    QCOMPARE(stored(marked), QStringLiteral("0 0 1 0.0 70.0 0.0 0 30.0 0:15"));
}

void tst_StaffMarking::secondMarkOfAnUnmarkedDayFindsTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("secondOnLedger");
    QTest::addColumn<QString>("after");

    // The second tap has to act on the mark that the first one stored, so P after P clears the day
    // although its row still looks unmarked.
    QTest::newRow("P, P") << "P" << "P" << false << "0 0 0 0.0 0.0    ";
    QTest::newRow("P, A") << "P" << "A" << false << "0 1 0 0.0 0.0 0.0 0  ";
    QTest::newRow("P on the board, A in the ledger") << "P" << "A" << true << "0 1 0 0.0 0.0 0.0 0  ";
    QTest::newRow("paid, paid") << "H" << "H" << false << "0 0 1 0.0 100.0 0.0 0 0.0 0";
    // A second fine replaces the first: the total is -40, not -80.
    QTest::newRow("late fine, late fine") << "L" << "L" << false << "0 0 0 0.0 -40.0   40.0 0:20";
    // The mark keeps the fine already stored and counts it: 100 - 40 = 60.
    QTest::newRow("late fine, P") << "L" << "P" << false << "1 0 0 100.0 60.0   40.0 0:20";
}

void tst_StaffMarking::secondMarkOfAnUnmarkedDayFindsTheFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, secondOnLedger);
    QFETCH(QString, after);
    const QString id = addMember(QStringLiteral("Imran"));
    // Loaded before any mark and never refreshed, so it has no link to the attendance row that the
    // first mark creates.
    const StaffModel stale = boardRow(id);
    QVERIFY(StaffMarking::Mapping::board(kDay).isUnmarked(stale));
    StaffMarking board([this] { return StaffMarking::Mapping::board(m_day); },
                       [this] { ++m_reloads; });
    StaffMarking ledger([] { return StaffMarking::Mapping::ledger(QStringLiteral("b-Noor/Staff/Imran")); },
                        [this] { ++m_reloads; });
    // The ledger's unmarked day: no attendance id, the member in linkedId.
    StaffModel day = stale;
    day.id.clear();
    day.linkedId = id;
    // The ledger mapping is given a path and no day, so the day has to travel in the row.
    day.entryDate = kDay;

    const auto mark = [&](StaffMarking &marking, const StaffModel &row, const QString &what) {
        if (what == u"P")
            marking.markPresnt(row);
        else if (what == u"A")
            marking.markAbsent(row);
        else if (what == u"H")
            marking.addPaid(row);
        else
            marking.addLate(row, {40, QStringLiteral("0:20")});
    };
    mark(board, stale, first);
    // Both work from the rows as last loaded.
    mark(secondOnLedger ? ledger : board, secondOnLedger ? day : stale, second);
    // If the second mark had inserted a row of its own, two days joined by " | " would appear
    // here.
    QCOMPARE(stored(id), after);
}

void tst_StaffMarking::markAllPresentOverMixedRows()
{
    const QString unmarked = addMember(QStringLiteral("A1"));
    const QString present = addMember(QStringLiteral("A2"));
    const QString absent = addMember(QStringLiteral("A3"));
    const QString paid = addMember(QStringLiteral("A4"));
    const QString cleared = addMember(QStringLiteral("A5"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    reach(marking, present, QStringLiteral("present"));
    marking.addOver(boardRow(present), {60, QStringLiteral("0:30")});
    reach(marking, absent, QStringLiteral("absent"));
    reach(marking, paid, QStringLiteral("paid"));
    reach(marking, cleared, QStringLiteral("cleared"));
    // A marker in updated_at shows whether the pass touches a member who is already present. Any
    // rewrite with a new stamp would replace 'kept'.
    SqlExec::change(QStringLiteral("UPDATE Attendance SET updated_at = 'kept' WHERE staffId = ?"),
                    {present});
    const int reloads = m_reloads;
    const int uploads = sendStaffStarts();

    marking.markAllPresent(SQLHelper::getStaff(m_business, kDay));
    QCOMPARE(stored(unmarked), QStringLiteral("1 0 0 100.0 100.0    "));
    // The overtime entered earlier is still counted: 100 + 60 = 160.
    QCOMPARE(stored(present), QStringLiteral("1 0 0 100.0 160.0 60.0 0:30  "));
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT updated_at FROM Attendance WHERE staffId = ?"),
                           {present})
                 .value(0)
                 .value(QStringLiteral("updated_at"))
                 .toString(),
             QStringLiteral("kept"));
    QCOMPARE(stored(absent), QStringLiteral("1 0 0 100.0 100.0    "));
    QCOMPARE(stored(paid), QStringLiteral("1 0 0 100.0 100.0    "));
    QCOMPARE(stored(cleared), QStringLiteral("1 0 0 100.0 100.0    "));
    // The whole pass reloads and uploads once, not once for each member.
    QCOMPARE(m_reloads, reloads + 1);
    QCOMPARE(sendStaffStarts(), uploads + 1);
}

void tst_StaffMarking::markAllPresentOnTheBoardKeepsItsGuard()
{
    const QString id = addMember(QStringLiteral("Junaid"));
    StaffHomeService service;
    service.onCreate();
    QCOMPARE(service.staffList.size(), 1);
    // With the flag already set, the call must return before it writes or uploads, as it would
    // during a pass that is still running.
    service.markingAll = true;
    service.markAllPresent();
    QCOMPARE(stored(id), QString());
    QCOMPARE(sendStaffStarts(), 0);

    service.markingAll = false;
    // The spy is attached only now, so signals from onCreate() and from the refused call aren't
    // counted.
    QSignalSpy changed(&service, &StaffHomeService::changed);
    service.markAllPresent();
    QCOMPARE(stored(id), QStringLiteral("1 0 0 100.0 100.0    "));
    QVERIFY(!service.markingAll);
    QCOMPARE(service.presentCount, QStringLiteral("1"));
    QCOMPARE(sendStaffStarts(), 1);
    // Set and notified, then the one reload.
    QCOMPARE(changed.count(), 2);
}

void tst_StaffMarking::nothingIsWrittenWithout_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("business") << "business";
    QTest::newRow("business 0") << "business 0";
    QTest::newRow("phone") << "phone";
    QTest::newRow("offline id") << "offline id";
    QTest::newRow("readable salary") << "salary";
    QTest::newRow("readable hours") << "hours";
}

void tst_StaffMarking::nothingIsWrittenWithout()
{
    QFETCH(QString, missing);
    const QString id = addMember(QStringLiteral("Kamran"));
    // Loaded while the session is still whole. Each case then removes one thing, either from the
    // session, the id hook or this row.
    StaffModel row = boardRow(id);
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    if (missing == u"business")
        Session::businessId.clear();
    else if (missing == u"business 0")
        Session::businessId = QStringLiteral("0");
    else if (missing == u"phone")
        Session::phone.clear();
    else if (missing == u"offline id")
        StaffMarking::offlineIds = [] { return QString(); };
    else if (missing == u"salary")
        row.salary = QStringLiteral("3,000");
    else
        row.working_hour = QStringLiteral("eight");
    marking.markPresnt(row);
    marking.addLate(row, {10, QStringLiteral("0:10")});
    marking.markAllPresent({row});
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT id FROM Attendance")).size(), 0);
    // Only mark all present reloads after its pass, whatever it wrote.
    QCOMPARE(m_reloads, 1);

    // An update of a row that is not there changes nothing and reloads nothing.
    Session::businessId = m_business;
    row = boardRow(id);
    // A linkedId makes the board row look marked, so the calls try to update a row instead of
    // inserting one. The table was just found empty, so id 999 matches nothing.
    row.linkedId = QStringLiteral("999");
    marking.addPaid(row);
    marking.addLate(row, {10, QStringLiteral("0:10")});
    QCOMPARE(m_reloads, 1);
}

void tst_StaffMarking::stampsOfANewRowAndALaterChange()
{
    const QString id = addMember(QStringLiteral("Luqman"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    // A fixed id makes the fbId predictable, since the id forms its last part.
    StaffMarking::offlineIds = [] { return QStringLiteral("171234567890123456"); };
    marking.markPresnt(boardRow(id));
    const auto stamps = [&] {
        // Reads the first row of the whole table, which is enough as only one day is marked here.
        // The tests below pick fields by position: 0 to 2 are the dates, 7 is isEdited.
        const QVariantMap row = SqlExec::maps(QStringLiteral("SELECT * FROM Attendance")).value(0);
        return QStringList{row.value(QStringLiteral("entryDate")).toString(),
                           row.value(QStringLiteral("created_at")).toString(),
                           row.value(QStringLiteral("updated_at")).toString(),
                           row.value(QStringLiteral("fbId")).toString(),
                           row.value(QStringLiteral("offlineId")).toString(),
                           row.value(QStringLiteral("serverTime")).toString(),
                           row.value(QStringLiteral("isSynced")).toString(),
                           row.value(QStringLiteral("isEdited")).toString()};
    };
    // A new row gets the day itself, without a time, in both created_at and updated_at, and starts
    // neither synced nor edited.
    QCOMPARE(stamps(), (QStringList{kDay, kDay, kDay,
                                    QStringLiteral("b-Noor/Staff/Luqman/Attendance/171234567890123456"),
                                    QStringLiteral("171234567890123456"), QString(),
                                    QStringLiteral("0"), QStringLiteral("0")}));
    marking.markAbsent(boardRow(id));
    // A later change moves only updated_at to the clock's time; entryDate and created_at stay. It
    // also sets isEdited.
    QCOMPARE(stamps().mid(0, 3), (QStringList{kDay, kDay, kNow}));
    QCOMPARE(stamps().at(7), QStringLiteral("1"));
}

void tst_StaffMarking::ledgerDaysUseTheirOwnIds()
{
    const QString id = addMember(QStringLiteral("Majid"), QStringLiteral("Daily"), QStringLiteral("450"));
    const QString path = QStringLiteral("b-Noor/Staff/Majid");
    StaffMarking ledger([path] { return StaffMarking::Mapping::ledger(path); },
                        [this] { ++m_reloads; });
    // Days of the month as the ledger lists them: the member's pay fields,
    // the day's mark and ids.
    const auto dayRow = [&](const QString &day) {
        const StaffModel member = boardRow(id);
        // The same day is passed as start and end, so at most that day is wanted. Each call reads
        // it anew, which is how the later marks get the attendance id of the row made by the
        // first.
        StaffModel row = SQLHelper::getSingleStaffs(m_business, day, id, day).value(0);
        row.linkedId = id;
        row.salary = member.salary;
        row.time_period = member.time_period;
        row.working_hour = member.working_hour;
        row.fbId = path;
        return row;
    };
    const QString past = QStringLiteral("2024-04-02");
    // The clock stands at 2024-04-10, but the mark has to land on the row's own day, 2024-04-02.
    ledger.markPresnt(dayRow(past));
    QCOMPARE(stored(id, past), QStringLiteral("1 0 0 450.0 450.0    "));
    QVERIFY(SqlExec::maps(QStringLiteral("SELECT fbId FROM Attendance")).value(0)
                .value(QStringLiteral("fbId")).toString().startsWith(path + QStringLiteral("/Attendance/")));
    ledger.markAbsent(dayRow(past));
    QCOMPARE(stored(id, past), QStringLiteral("0 1 0 0.0 0.0 0.0 0  "));
    ledger.markAllPresent({dayRow(past), dayRow(QStringLiteral("2024-04-03")), dayRow(kDay)});
    // This day keeps the 0.0 and 0 that its absence wrote to the overtime columns. The two days
    // below are new rows, so theirs are empty.
    QCOMPARE(stored(id, past), QStringLiteral("1 0 0 450.0 450.0 0.0 0  "));
    QCOMPARE(stored(id, QStringLiteral("2024-04-03")), QStringLiteral("1 0 0 450.0 450.0    "));
    QCOMPARE(stored(id, kDay), QStringLiteral("1 0 0 450.0 450.0    "));
}

void tst_StaffMarking::logsNameIdsNotMoney()
{
    // Static because qInstallMessageHandler takes a plain function pointer, so the lambda can't
    // capture. It also outlives the call, hence the clear.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { lines << message; });
    const QString id = addMember(QStringLiteral("Nadeem"), QStringLiteral("Monthly"), QStringLiteral("98765"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    marking.markPresnt(boardRow(id));
    marking.addLate(boardRow(id), {777, QStringLiteral("0:30")});
    marking.markAllPresent(SQLHelper::getStaff(m_business, kDay));
    StaffModel broken = boardRow(id);
    // An unreadable salary takes the path that gives up without writing, so any message logged
    // there is checked as well.
    broken.salary = QStringLiteral("x");
    marking.markPresnt(broken);
    // Restored before the first check, because a failing QVERIFY returns at once and would leave
    // this handler installed for the tests that follow.
    qInstallMessageHandler(previous);
    // Without any captured line the loop below would pass without checking anything.
    QVERIFY(!lines.isEmpty());
    for (const QString &line : std::as_const(lines)) {
        QVERIFY2(!line.contains(QStringLiteral("98765")) && !line.contains(QStringLiteral("777"))
                     && !line.contains(QStringLiteral("3001112223")),
                 qPrintable(line));
    }
}

void tst_StaffMarking::boardChecksTheRight()
{
    const QString id = addMember(QStringLiteral("Omer"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    StaffHomeService service;
    service.onCreate();
    const StaffModel row = service.staffList.value(0);
    service.markPresnt(row);
    service.markAbsent(row);
    service.markAllPresent();
    service.dayMenu(row);
    QCOMPARE(stored(id), QString());
    // One refusal for each of the four calls, the day menu included.
    QCOMPARE(m_presenter.messages.count(QStringLiteral("Access Denied")), 4);
    QVERIFY(!service.markingAll);

    // The service and the row stay the same, so the changed right must take effect at the next
    // call, without a new service.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    service.markPresnt(row);
    QCOMPARE(stored(id), QStringLiteral("1 0 0 100.0 100.0    "));
    QCOMPARE(service.presentCount, QStringLiteral("1"));
}

// Every mark, entry and pass that meets a locked database says so with the
// book's own text, writes nothing and reloads nothing; the day stays as it was.
void tst_StaffMarking::lockedDatabaseSaysNotSaved()
{
    const QString id = addMember(QStringLiteral("Imran"));
    const QString other = addMember(QStringLiteral("Javed"));
    StaffMarking marking([this] { return StaffMarking::Mapping::board(m_day); },
                         [this] { ++m_reloads; });
    // The rows are loaded before any lock is taken, so the taps do no loading of their own through
    // boardRow() while it is held.
    const StaffModel unmarked = boardRow(id);
    marking.markPresnt(boardRow(other));
    const StaffModel present = boardRow(other);
    const QList<StaffModel> board = SQLHelper::getStaff(m_business, kDay);
    const QString before = stored(other);
    const int reloads = m_reloads;
    const int uploads = sendStaffStarts();
    m_presenter.messages.clear();
    // The taps cover both ways to write, a new row for the unmarked member and a change to the
    // present one, and then the pass over both.
    const std::vector<std::pair<const char *, std::function<void()>>> taps{
        {"a new mark", [&] { marking.markPresnt(unmarked); }},
        {"a new mark with an entry", [&] { marking.addLate(unmarked, {50, QStringLiteral("0:30")}); }},
        {"a mark changed", [&] { marking.markAbsent(present); }},
        {"a paid holiday", [&] { marking.addPaid(present); }},
        {"an overtime", [&] { marking.addOver(present, {60, QStringLiteral("0:30")}); }},
        {"every member present", [&] { marking.markAllPresent(board); }},
    };
    for (const auto &[name, tap] : taps) {
        m_presenter.messages.clear();
        {
            // The inner block ends the lock's life right after the tap, so each round takes its
            // own lock and the final reads run without one.
            const DatabaseLock lock;
            QVERIFY(lock.isHeld());
            tap();
        }
        // The whole list is compared, so one message is expected per tap. The pass over the board
        // must also say it once, not once per member.
        QVERIFY2(m_presenter.messages == QStringList{"Staff not saved!"},
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), m_presenter.messages.join(u'|'))));
    }
    QCOMPARE(stored(id), QString());
    QCOMPARE(stored(other), before);
    // Only the pass reloads and sends, as it does after any pass.
    QCOMPARE(sendStaffStarts(), uploads + 1);
    QCOMPARE(m_reloads, reloads + 1);
}

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_StaffMarking)
#include "tst_staffmarking.moc"
