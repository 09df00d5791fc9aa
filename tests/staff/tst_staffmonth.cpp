// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <staffboardmodel.h>
#include <staffledgerservice.h>

#include <appclock.h>
#include <datepattern.h>
#include <eventbus.h>
#include <recordingpresenter.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

// The clock hook set in initTestCase reads this variable whenever it is called, so assigning it
// moves "today" at once, also for a service that already exists.
QDateTime s_now;

// The joining text also fills entryDate, created_at and updated_at. Salary, hours and period are
// fixed at 3000 monthly for 8 hours, so the checks can name them. The result serves as the
// member's id in the tests.
qint64 addMember(const QString &name, const QString &joined, qint64 business = 1)
{
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Staff (bId, name, number, salary, working_hour, time_period, "
                       "joiningDate, fbId, entryDate, created_at, updated_at) "
                       "VALUES (?, ?, '03001234567', 3000.0, '8', 'Monthly', ?, ?, ?, ?, ?)"),
        {QString::number(business), name, joined, QStringLiteral("biz1/Staff/") + name, joined,
         joined, joined});
}

// "p", "a" or "paid" on a day ("yyyy-MM-dd", maybe with a time).
qint64 addMark(qint64 staff, const QString &entryDate, const QString &mark, bool deleted = false)
{
    // The values are bound in the order of the question marks: staffId, entryDate, the three
    // flags, then entryDate again for created_at and updated_at, and isDeleted last. A mark other
    // than the three known words leaves all flags at 0.
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Attendance (bId, staffId, entryDate, working_hour, todaysalary, "
                       "totalSalary, isPresent, isAbsent, isPaid, fbId, offlineId, created_at, "
                       "updated_at, isDeleted) VALUES ('1', ?, ?, '8', 100.0, 100.0, ?, ?, ?, '', '', ?, ?, ?)"),
        {QString::number(staff), entryDate, mark == QLatin1String("p") ? 1 : 0,
         mark == QLatin1String("a") ? 1 : 0, mark == QLatin1String("paid") ? 1 : 0, entryDate,
         entryDate, deleted ? 1 : 0});
}

// Carries just the id, so what the service shows of the member has to come from the stored row.
// That is why opening() can check name() against the inserted name.
StaffModel member(qint64 id)
{
    StaffModel m;
    m.id = QString::number(id);
    return m;
}

// Keeps the order of the rows, so a comparison with a list checks the sorting as well as the
// selection.
QStringList badges(const QList<StaffModel> &rows)
{
    QStringList out;
    for (const StaffModel &row : rows)
        out << row.badge;
    return out;
}

// Waits for the last requested build to land.
bool built(StaffLedgerService &service)
{
    // The condition is already true when no build is running. Ask for the build first and call
    // this after it, or the check passes on the old state.
    return Settle::on(&service, &StaffLedgerService::changed, [&] { return !service.busy; });
}

} // namespace

class tst_StaffMonth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests compare with English texts such as "Not Marked", "Dec 20" and "Thursday", so
        // the language is fixed before any of them runs.
        S::load(QStringLiteral("en"));
        AppClock::fixed = [] { return s_now; };
    }
    void init();
    void cleanup();
    void cleanupTestCase()
    {
        AppClock::fixed = nullptr;
        SQLHelper::closeForTesting();
    }

    void opening_data();
    void opening();
    void movesBothWays_data();
    void movesBothWays();
    void dayRowsAndTotals();
    void weekdaySearch_data();
    void weekdaySearch();
    void rebuildKeepsTheSearch();
    void overtakenBuild();
    void busTopics();
    void unreadableJoiningDate();

private:
    // Expects "yyyy-MM-dd" without a time. "2026-12-20" becomes "2026-12-20 10:30:00"; text that
    // doesn't fit the storage format would leave an invalid date-time in s_now.
    void setToday(const QString &day) { s_now = QDateTime::fromString(day + QStringLiteral(" 10:30:00"), TextForm::kStorage); }

    TestEnv m_env;
    RecordingPresenter m_messages;
    // Made anew by init() and dropped by cleanup(), so month, search and totals don't carry over
    // from one data row to the next.
    std::unique_ptr<StaffLedgerService> m_service;
};

void tst_StaffMonth::init()
{
    // The order counts: the database is closed before the environment under it is renewed, the
    // business row goes into the new one, and the service is created last, when session, data and
    // presenter are in place. Business 1 matches the default of addMember.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    SqlExec::insert(QStringLiteral("INSERT INTO Business (id, name, phone, fb_id) VALUES (1, 'Shop', '92-300', 'biz1')"), {});
    UiBridge::setPresenter(&m_messages);
    m_service = std::make_unique<StaffLedgerService>();
}

void tst_StaffMonth::cleanup()
{
    // The service goes before its topics are emptied. rebuildKeepsTheSearch subscribes to
    // cancelView with a lambda that captures its local variables, so no subscription may outlive
    // the test that made it.
    m_service.reset();
    EventBus::removeAll(QStringLiteral("cancelView"));
    EventBus::removeAll(QStringLiteral("showAttandances"));
    EventBus::removeAll(QStringLiteral("updateView"));
}

void tst_StaffMonth::opening_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("first"); // newest row's badge
    QTest::addColumn<QString>("last");  // oldest row's badge
    QTest::addColumn<int>("rows");

    // Both ends count: from the 10th to the 20th is 20 - 10 + 1 = 11 rows.
    QTest::newRow("joined on the 10th") << "2026-12-20" << "2026-12-10" << "Dec 20" << "Dec 10" << 11;
    // A time of day in the joining date must not cost the joining day its row: 18:45 on the 10th
    // still gives 11 rows.
    QTest::newRow("joined with a time of day") << "2026-12-20" << "2026-12-10 18:45:00" << "Dec 20" << "Dec 10" << 11;
    // With a joining date before the month, the list starts on the 1st, which here is also today,
    // so one row remains.
    QTest::newRow("opened on the 1st") << "2026-12-01" << "2025-05-05" << "Dec 01" << "Dec 01" << 1;
    QTest::newRow("opened on the 31st") << "2026-12-31" << "2025-05-05" << "Dec 31" << "Dec 01" << 31;
    // A joining date after today leaves an empty list. The blank badges are not compared, since
    // opening() skips them at 0 rows.
    QTest::newRow("joined later this month") << "2026-12-20" << "2026-12-24" << "" << "" << 0;
    QTest::newRow("joined next year") << "2026-12-20" << "2027-01-02" << "" << "" << 0;
}

void tst_StaffMonth::opening()
{
    QFETCH(QString, today);
    QFETCH(QString, joined);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, rows);
    setToday(today);
    const qint64 id = addMember(QStringLiteral("Asad"), joined);

    m_service->onCreate(member(id));
    // busy is set before onCreate returns. Without that, the wait below would succeed before the
    // build had started.
    QVERIFY(m_service->busy);
    QVERIFY(built(*m_service));

    QCOMPARE(m_service->allDays.size(), rows);
    QCOMPARE(m_service->dayList.size(), rows);
    QCOMPARE(m_service->model()->rowCount(), rows);
    // first() and last() need a list that isn't empty, hence the guard for the members who haven't
    // joined yet.
    if (rows > 0) {
        QCOMPARE(m_service->dayList.first().badge, first);
        QCOMPARE(m_service->dayList.last().badge, last);
    }
    QCOMPARE(m_service->shownMonthText, QStringLiteral("December 2026"));
    // The month's bounds don't depend on the joining date: the start stays the 1st for a member
    // who joined on the 10th, and the end is today even when no row is shown.
    QCOMPARE(m_service->monthStart, QStringLiteral("2026-12-01"));
    QCOMPARE(m_service->monthEnd, today);
    QVERIFY(m_service->atCurrentMonth);
    QCOMPARE(m_service->name(), QStringLiteral("Asad"));
    QCOMPARE(m_service->presentCount, QStringLiteral("0"));
    QCOMPARE(m_service->absentCount, QStringLiteral("0"));
}

void tst_StaffMonth::movesBothWays_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("step");         // -1 back, +1 on
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("current");
    QTest::addColumn<int>("rows");

    // November has no 31st, so the step back must not spill over into another month. A past month
    // is listed whole, here 30 rows.
    QTest::newRow("31st, back to a 30-day month")
        << "2026-12-31" << -1 << 1 << "Nov 26" << "2026-11-01" << "2026-11-30" << false << 30;
    QTest::newRow("31 March, back to February")
        << "2026-03-31" << -1 << 1 << "Feb 26" << "2026-02-01" << "2026-02-28" << false << 28;
    QTest::newRow("leap February") << "2024-03-10" << -1 << 1 << "Feb 24" << "2024-02-01"
                                   << "2024-02-29" << false << 29;
    // The step crosses the year: January 2027 goes to December 2026, and the title's year has to
    // follow.
    QTest::newRow("back from January") << "2027-01-15" << -1 << 1 << "Dec 26" << "2026-12-01"
                                       << "2026-12-31" << false << 31;
    QTest::newRow("two back") << "2027-01-15" << -1 << 2 << "Nov 26" << "2026-11-01"
                              << "2026-11-30" << false << 30;
}

void tst_StaffMonth::movesBothWays()
{
    QFETCH(QString, today);
    QFETCH(int, step);
    QFETCH(int, moves);
    QFETCH(QString, title);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, current);
    QFETCH(int, rows);
    setToday(today);
    // Joined well before the earliest month shown, February 2024, so the joining date doesn't
    // shorten any list here.
    const qint64 id = addMember(QStringLiteral("Asad"), QStringLiteral("2020-01-01"));
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));

    for (int i = 0; i < moves; ++i) {
        step < 0 ? m_service->dateBack() : m_service->dateNext();
        QVERIFY(built(*m_service));
    }
    // After a move the title has the short form, such as "Nov 26", while an opening shows
    // "December 2026".
    QCOMPARE(m_service->shownMonthText, title);
    QCOMPARE(m_service->monthStart, start);
    QCOMPARE(m_service->monthEnd, end);
    QCOMPARE(m_service->atCurrentMonth, current);
    QCOMPARE(m_service->dayList.size(), rows);
    // Rows run from the newest day to the oldest, so the first one holds the month's end and the
    // last one its start.
    QCOMPARE(m_service->dayList.first().entryDate, end);
    QCOMPARE(m_service->dayList.last().entryDate, start);

    // On again to the current month: listed to its last day, unlike an opening.
    for (int i = 0; i < moves; ++i) {
        m_service->dateNext();
        QVERIFY(built(*m_service));
    }
    const QDate now = s_now.date();
    QCOMPARE(m_service->shownMonthText, DatePattern::format(TextForm::kMonth, s_now));
    QVERIFY(m_service->atCurrentMonth);
    // For today 2027-01-15 this means 31 rows, including the 16 days still to come. The newest of
    // them has no mark, hence "Not Marked" below.
    QCOMPARE(m_service->dayList.size(), now.daysInMonth());
    QCOMPARE(m_service->dayList.first().hoursText, QStringLiteral("Not Marked"));
    QCOMPARE(m_service->monthEnd, QDate(now.year(), now.month(), now.daysInMonth()).toString(Qt::ISODate));

    // A new start lists the current month up to today again.
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));
    QCOMPARE(m_service->monthEnd, today);
    // The same example now gives 15 rows, against 31 after the moves.
    QCOMPARE(m_service->dayList.size(), now.day());
}

void tst_StaffMonth::dayRowsAndTotals()
{
    setToday(QStringLiteral("2026-12-14"));
    const qint64 id = addMember(QStringLiteral("Asad"), QStringLiteral("2026-12-03"));
    const qint64 other = addMember(QStringLiteral("Bilal"), QStringLiteral("2026-12-01"));
    addMark(id, QStringLiteral("2026-12-02"), QStringLiteral("p")); // before joining: not counted
    addMark(id, QStringLiteral("2026-12-03"), QStringLiteral("p"));
    addMark(id, QStringLiteral("2026-12-04"), QStringLiteral("a"));
    addMark(id, QStringLiteral("2026-12-07"), QStringLiteral("paid"));
    addMark(id, QStringLiteral("2026-12-08"), QStringLiteral("p"), true); // deleted
    addMark(other, QStringLiteral("2026-12-09"), QStringLiteral("p"));    // another member
    // Two rows of one day: the earlier entry shows and is acted on.
    const qint64 earlier = addMark(id, QStringLiteral("2026-12-10"), QStringLiteral("a"));
    addMark(id, QStringLiteral("2026-12-10 09:00:00"), QStringLiteral("p"));

    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));
    // Both ends count: 14 - 3 + 1 = 12 rows. The mark of the 2nd falls before them.
    QCOMPARE(m_service->dayList.size(), 12); // 14th down to the 3rd
    // The 3rd is the one present day. The two absences are the 4th and the 10th, where the second
    // row's "p" isn't counted, and the 7th is the paid day.
    QCOMPARE(m_service->presentCount, QStringLiteral("1"));
    QCOMPARE(m_service->absentCount, QStringLiteral("2"));
    QCOMPARE(m_service->paidTotal, 1);

    // Compares the start of the date because an entry may carry a time. A day that isn't listed
    // gives a blank row, not a failure, so a caller should check a field that a real row fills.
    const auto rowOf = [&](const QString &day) {
        for (const StaffModel &row : std::as_const(m_service->dayList)) {
            if (row.entryDate.startsWith(day))
                return row;
        }
        return StaffModel();
    };
    const StaffModel twice = rowOf(QStringLiteral("2026-12-10"));
    // A marked day has the id of its attendance entry, while linkedId below holds the member's id.
    // Mixing them up would act on the wrong record.
    QCOMPARE(twice.id, QString::number(earlier));
    QCOMPARE(twice.isAbsent, 1);
    QCOMPARE(twice.name, QStringLiteral("Thursday"));
    QCOMPARE(twice.badge, QStringLiteral("Dec 10"));
    QCOMPARE(twice.linkedId, QString::number(id));
    QCOMPARE(twice.fbId, QStringLiteral("biz1/Staff/Asad"));
    QCOMPARE(twice.salary, QStringLiteral("3000.0"));
    QCOMPARE(twice.time_period, QStringLiteral("Monthly"));
    QCOMPARE(twice.working_hour, QStringLiteral("8"));

    const StaffModel unmarked = rowOf(QStringLiteral("2026-12-08"));
    // A deleted mark counts as none: the day stays in the list with an empty id and the values of
    // an unmarked day.
    QVERIFY(unmarked.id.isEmpty());
    QCOMPARE(unmarked.hoursText, QStringLiteral("Not Marked"));
    // An unmarked day holds the word "null" here and in late_time, not an empty string, so code
    // that tests for emptiness would miss it.
    QCOMPARE(unmarked.overtime_hour, QStringLiteral("null"));
    QCOMPARE(unmarked.late_time, QStringLiteral("null"));
    QCOMPARE(unmarked.late_fine, QStringLiteral("0"));
    QCOMPARE(unmarked.totalSalary, QStringLiteral("0"));
    QCOMPARE(unmarked.created_at, QStringLiteral("2026-12-08"));
    QCOMPARE(unmarked.linkedId, QString::number(id));
    QCOMPARE(rowOf(QStringLiteral("2026-12-07")).hoursText, QStringLiteral("Paid Holiday"));
    QCOMPARE(rowOf(QStringLiteral("2026-12-03")).hoursText, QStringLiteral("8 Hrs"));
}

void tst_StaffMonth::weekdaySearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("absent");

    // The 15th is the one marked Monday, which gives 1 present and 0 absent for both spellings.
    const QStringList mondays{"Dec 29", "Dec 22", "Dec 15", "Dec 08", "Dec 01"};
    QTest::newRow("mon") << "mon" << mondays << 1 << 0;
    QTest::newRow("MON in capitals") << "MON" << mondays << 1 << 0;
    // No mark lies on a Friday. The totals are 0 although the month itself has two present days,
    // the 15th and the 17th.
    QTest::newRow("fri") << "fri" << QStringList{"Dec 26", "Dec 19", "Dec 12", "Dec 05"} << 0 << 0;
    QTest::newRow("tue") << "tue" << QStringList{"Dec 30", "Dec 23", "Dec 16", "Dec 09", "Dec 02"} << 0 << 1;
    QTest::newRow("no weekday") << "xyz" << QStringList{} << 0 << 0;
}

void tst_StaffMonth::weekdaySearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(int, present);
    QFETCH(int, absent);
    // December 2025 begins on a Monday and has 31 days.
    setToday(QStringLiteral("2026-01-15"));
    const qint64 id = addMember(QStringLiteral("Asad"), QStringLiteral("2025-01-01"));
    addMark(id, QStringLiteral("2025-12-15"), QStringLiteral("p")); // a Monday
    addMark(id, QStringLiteral("2025-12-16"), QStringLiteral("a")); // a Tuesday
    addMark(id, QStringLiteral("2025-12-17"), QStringLiteral("p"));
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));
    // One step back from January 2026 reaches December 2025, a past month, which is therefore
    // listed in full.
    m_service->dateBack();
    QVERIFY(built(*m_service));
    QCOMPARE(m_service->dayList.size(), 31);
    QCOMPARE(m_service->presentTotal, 2);

    m_service->filterSearchResults(text);
    // Checked without waiting: the search works on the days already loaded and has updated the
    // list, the model and the totals when the call returns.
    QVERIFY(m_service->searching);
    QCOMPARE(badges(m_service->dayList), shown);
    QCOMPARE(m_service->model()->rowCount(), int(shown.size()));
    QCOMPARE(m_service->presentTotal, present);
    QCOMPARE(m_service->absentTotal, absent);
    QCOMPARE(m_service->presentCount, QString::number(present));

    // The text ends the weekday names, so it is matched anywhere in a name and not just at its
    // start. The 31 rows also show that a new search starts from the whole month, not from the
    // last result.
    m_service->filterSearchResults(QStringLiteral("day")); // every weekday name
    QCOMPARE(m_service->dayList.size(), 31);
    m_service->clearSearch();
    QVERIFY(!m_service->searching);
    QVERIFY(m_service->searchField.isEmpty());
    QCOMPARE(m_service->dayList.size(), 31);
    QCOMPARE(m_service->presentTotal, 2);
    QCOMPARE(m_service->absentTotal, 1);
}

void tst_StaffMonth::rebuildKeepsTheSearch()
{
    setToday(QStringLiteral("2026-12-14")); // a Monday
    const qint64 id = addMember(QStringLiteral("Asad"), QStringLiteral("2026-01-01"));
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));
    m_service->filterSearchResults(QStringLiteral("mon"));
    // Of December's Mondays, those after today, the 21st and 28th, are not listed yet.
    QCOMPARE(badges(m_service->dayList), (QStringList{"Dec 14", "Dec 07"}));

    QStringList board;
    QObject listener;
    EventBus::subscribe(QStringLiteral("cancelView"), &listener,
                        [&](const QString &m) { board << m; });
    addMark(id, QStringLiteral("2026-12-07"), QStringLiteral("p"));
    // Attached after the first build and the search, so it counts the resets of the rebuild alone.
    QSignalSpy resets(m_service->model(), &QAbstractItemModel::modelReset);
    m_service->getData();
    QVERIFY(Settle::on(m_service.get(), &StaffLedgerService::changed, [&] { return resets.count() == 1; }));
    QCOMPARE(badges(m_service->dayList), (QStringList{"Dec 14", "Dec 07"}));
    // Index 1 is Dec 07, the day just marked: the new data arrived although the search text was
    // not entered again.
    QCOMPARE(m_service->dayList.at(1).isPresent, 1);
    QCOMPARE(m_service->presentTotal, 1);
    QCOMPARE(resets.count(), 1); // the whole list moves in at once
    // Polled because the message may come later than the model reset. Exactly one is expected.
    QTRY_COMPARE(board, QStringList{QStringLiteral("updateData")});
}

void tst_StaffMonth::overtakenBuild()
{
    setToday(QStringLiteral("2026-12-20"));
    const qint64 id = addMember(QStringLiteral("Asad"), QStringLiteral("2025-01-01"));
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));

    // Three builds asked in a row: only the last one lands.
    const quint64 before = m_service->buildGeneration();
    m_service->dateBack();
    m_service->dateBack();
    m_service->onCreate(member(id));
    m_service->dateBack();
    // Each of the four requests raises the generation by one, whether or not its build lands.
    QCOMPARE(m_service->buildGeneration(), before + 4);
    QSignalSpy resets(m_service->model(), &QAbstractItemModel::modelReset);
    QVERIFY(built(*m_service));
    // onCreate returned to December and the last step back made it November. The two earlier steps
    // leave no trace.
    QCOMPARE(m_service->shownMonthText, QStringLiteral("Nov 26"));
    QCOMPARE(m_service->allDays.size(), 30);
    QCOMPARE(m_service->dayList.first().entryDate, QStringLiteral("2026-11-30"));
    QCOMPARE(m_service->dayList.last().entryDate, QStringLiteral("2026-11-01"));
    QCOMPARE(resets.count(), 1);

    // The pane going away mid-build ends the build quietly.
    m_service->dateBack();
    m_service.reset();
    // Gives a build that is still finishing the chance to run after its service is gone, which it
    // has to survive.
    QCoreApplication::processEvents();
}

void tst_StaffMonth::busTopics()
{
    setToday(QStringLiteral("2026-12-20"));
    const qint64 first = addMember(QStringLiteral("Asad"), QStringLiteral("2026-12-18"));
    const qint64 second = addMember(QStringLiteral("Bilal"), QStringLiteral("2026-12-15"));
    // Belongs to business 2 while the session is on 1. Shown by mistake, it would bring 20 rows,
    // from the 1st to the 20th.
    const qint64 elsewhere = addMember(QStringLiteral("Other"), QStringLiteral("2026-12-01"), 2);
    // Both calls come before anything is published. The listener counts further down check that
    // each topic ends up with one subscription.
    m_service->startListen();
    m_service->updateData();
    m_service->onCreate(member(first));
    QVERIFY(built(*m_service));
    QCOMPARE(m_service->dayList.size(), 3);

    EventBus::publish(QStringLiteral("showAttandances"), QString::number(second));
    // busy is false before the message is handled as well, so the wait also asks for the new
    // member's id.
    QVERIFY(Settle::on(m_service.get(), &StaffLedgerService::changed,
                       [&] { return !m_service->busy && m_service->staffId == QString::number(second); }));
    QCOMPARE(m_service->dayList.size(), 6);
    QCOMPARE(EventBus::listenerCount(QStringLiteral("showAttandances")), 1);

    // Another business's member, or none: the pane keeps what it shows.
    EventBus::publish(QStringLiteral("showAttandances"), QString::number(elsewhere));
    EventBus::publish(QStringLiteral("showAttandances"), QStringLiteral("999"));
    // Lets pending work run first, so that an unwanted switch would show in the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(m_service->staffId, QString::number(second));
    QCOMPARE(m_service->dayList.size(), 6);

    // A mark on the board: back to the current month, listed to today.
    m_service->dateBack();
    QVERIFY(built(*m_service));
    QCOMPARE(m_service->shownMonthText, QStringLiteral("Nov 26"));
    EventBus::publish(QStringLiteral("updateView"), QStringLiteral("true"));
    // The title is part of the condition because November's finished build already has busy at
    // false.
    QVERIFY(Settle::on(m_service.get(), &StaffLedgerService::changed, [&] {
        return !m_service->busy && m_service->shownMonthText == QLatin1String("December 2026");
    }));
    QCOMPARE(m_service->monthEnd, QStringLiteral("2026-12-20"));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("updateView")), 1);
}

void tst_StaffMonth::unreadableJoiningDate()
{
    setToday(QStringLiteral("2026-12-20"));
    // The joining date is a null string. The build has to end with no rows and zero counts instead
    // of staying busy.
    const qint64 id = addMember(QStringLiteral("Asad"), QString());
    m_service->onCreate(member(id));
    QVERIFY(built(*m_service));
    QVERIFY(m_service->allDays.isEmpty());
    QCOMPARE(m_service->presentCount, QStringLiteral("0"));

    // An unknown id keeps the member's terms: still no rows, the build ends.
    m_service->onCreate(member(4242));
    QVERIFY(built(*m_service));
    QVERIFY(m_service->allDays.isEmpty());
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it or linking fails.
QTEST_MAIN(tst_StaffMonth)
#include "tst_staffmonth.moc"
