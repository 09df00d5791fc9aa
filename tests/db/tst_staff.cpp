// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QtTest>

namespace {

// The business the helpers write to by default. mark() and ledgerDay() use it without a choice, so
// a member of another business needs addStaff()'s third argument.
const QString kBiz = QStringLiteral("1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");
// Differs from the day a mark is made with, so a time written by an update can be told from the
// first one.
const QString kLater = QStringLiteral("2024-03-12 18:00:00");

// The table name is joined into the statement because SQL cannot bind an identifier; the id is
// bound. An id that is not there gives an empty map.
QVariantMap rowOf(const QString &table, qint64 id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM ") + table
                                        + QStringLiteral(" WHERE id = ?"),
                                    {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Amounts come back with a fraction: a salary put in as "30000" is expected as "30000.0", which is
// why the comparisons below carry the ".0".
QString text(const QString &table, qint64 id, const QString &column)
{
    return SqlExec::text(rowOf(table, id), column);
}

// The member gets a salary of 30000, an entry date of 2024-03-01 and a joining date of 2024-03-10.
// The tests rely on these values, so changing one here changes what they expect.
qint64 addStaff(const QString &name, const QString &hours = QStringLiteral("8"),
                const QString &business = kBiz)
{
    // Static, so the numbers go on over the whole run and no two members get the same offline
    // name.
    static int counter = 0;
    const QString offline = QStringLiteral("staff%1").arg(++counter);
    return SQLHelper::insertStaff(business, name, QStringLiteral("923001234567"),
                                  QStringLiteral("30000"), hours, QStringLiteral("2024-03-10"),
                                  kCreated, QStringLiteral("Monthly"),
                                  QStringLiteral("biz1/StaffBook/") + offline,
                                  QStringLiteral("2024-03-01"), offline, QStringLiteral("42101"));
}

// The wage ends up in todaysalary and the total in totalSalary. The insert takes the total near
// the front and the wage near the end, the reverse of this signature, and as both are strings a
// mix-up would still compile.
qint64 mark(qint64 staff, const QString &day, const QString &mode,
            const QString &wage = QStringLiteral("1000"),
            const QString &total = QStringLiteral("1000"))
{
    static int counter = 0;
    const QString offline = QStringLiteral("mark%1").arg(++counter);
    return SQLHelper::insertStaffAttandance(kBiz, total, QStringLiteral("8"),
                                            QString::number(staff), day,
                                            QStringLiteral("biz1/StaffBook/s/Attendance/") + offline,
                                            mode, wage, offline);
}

// Gives the marks of one day, or a single placeholder when the day has none, so the tests can take
// first() on a day without a mark.
QList<StaffModel> ledgerDay(qint64 staff, const QString &day)
{
    return SQLHelper::getSingleStaffs(kBiz, day, QString::number(staff),
                                      QStringLiteral("2024-03-01"));
}

} // namespace

// The tests write members, marks and payments through SQLHelper and read them back in two ways: as
// raw columns with text() and rowOf(), and as StaffModel rows from the board, getStaff(), and the
// ledger, getSingleStaffs(). Both views turn the flags and times of a mark into one hours label.
// Each test has a new database; the loaded texts are shared by the run.
class tst_Staff : public QObject
{
    Q_OBJECT

private slots:
    // The labels compared below, such as "Paid Holiday" and "Not Marked", are the English ones, so
    // the language is set before the first test.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init()
    {
        // The connection goes before its environment does; the next statement then opens the new
        // database.
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void serverIdTellsNotOnTheServiceYet_data();
    void serverIdTellsNotOnTheServiceYet();
    void memberIsStoredAndReadBack();
    void firstMarkOfADay_data();
    void firstMarkOfADay();
    void remarkingADay();
    void paidLeaveAndExtras();
    void salaryPayments();

    void hoursLabel_data();
    void hoursLabel();
    void boardOfADay();
    void boardInitials_data();
    void boardInitials();
    void ledgerOfAMonth();
    void ledgerDayMatchesThePrefixLiterally();

private:
    TestEnv m_env;
};

// An id that was never stored and an empty one have to read the same, as no id at all.
void tst_Staff::serverIdTellsNotOnTheServiceYet_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("known");
    QTest::newRow("acknowledged") << QVariant(4711) << true;
    QTest::newRow("never uploaded") << QVariant() << false;
    QTest::newRow("empty") << QVariant(QString()) << false;
}

void tst_Staff::serverIdTellsNotOnTheServiceYet()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, known);
    // The id is given as 1 so that the row is the one kBiz names.
    SqlExec::insert("INSERT INTO Business (id, name, serverId) VALUES (1, 'Shop', ?)", {stored});
    const auto id = SQLHelper::getServerId(kBiz);
    QCOMPARE(id.has_value(), known);
    if (known)
        QCOMPARE(*id, QStringLiteral("4711"));
    // A business that does not exist gives nullopt too, so the answer does not tell it from one
    // without a server id.
    QCOMPARE(SQLHelper::getServerId(QStringLiteral("99")), std::nullopt);
}

void tst_Staff::memberIsStoredAndReadBack()
{
    const qint64 id = addStaff(QStringLiteral("Ali Raza"));
    QVERIFY(id > 0);
    QCOMPARE(text("Staff", id, "salary"), QStringLiteral("30000.0"));
    QCOMPARE(text("Staff", id, "accId"), QStringLiteral("42101"));
    QCOMPARE(text("Staff", id, "time_period"), QStringLiteral("Monthly"));
    QCOMPARE(text("Staff", id, "serverTime"), QString());
    QCOMPARE(text("Staff", id, "created_at"), kCreated);
    QCOMPARE(text("Staff", id, "isSynced"), QStringLiteral("0"));

    const auto members = SQLHelper::getStaffById(kBiz, QString::number(id));
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.first().name, QStringLiteral("Ali Raza"));
    QCOMPARE(members.first().number, QStringLiteral("923001234567"));
    QCOMPARE(members.first().entryDate, QStringLiteral("2024-03-01"));
    // getStaffById() leaves the salary empty although the row holds 30000.0. The board is a view
    // that does fill it in.
    QCOMPARE(members.first().salary, QString());
    // The id alone does not find a member; the business has to match as well.
    QCOMPARE(SQLHelper::getStaffById(QStringLiteral("2"), QString::number(id)).size(), 0);

    SqlExec::change("UPDATE Staff SET isDeleted = 1 WHERE id = ?", {id});
    QCOMPARE(SQLHelper::getStaffById(kBiz, QString::number(id)).size(), 0);
    // The deleted flag hides the member from getStaffById(), while getSingleStaff() still finds
    // the row.
    QCOMPARE(SQLHelper::getSingleStaff(QString::number(id)).size(), 1);
}

// Each row gives a mode and the one flag it sets, if it sets one. The late, overtime and unknown
// modes store a mark with the three flags at 0.
void tst_Staff::firstMarkOfADay_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<qint64>("present");
    QTest::addColumn<qint64>("absent");
    QTest::addColumn<qint64>("paid");
    QTest::newRow("present") << "p" << 1ll << 0ll << 0ll;
    QTest::newRow("absent") << "a" << 0ll << 1ll << 0ll;
    QTest::newRow("paid holiday") << "isPaid" << 0ll << 0ll << 1ll;
    // The mode need not equal "isPaid"; it is enough that the text contains it.
    QTest::newRow("text holding isPaid") << "mark_isPaid_day" << 0ll << 0ll << 1ll;
    QTest::newRow("late first") << "addLate" << 0ll << 0ll << 0ll;
    QTest::newRow("overtime first") << "addOverTime" << 0ll << 0ll << 0ll;
    QTest::newRow("anything else") << "x" << 0ll << 0ll << 0ll;
}

void tst_Staff::firstMarkOfADay()
{
    QFETCH(QString, mode);
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    // The same 150 is expected back for each mode, "a" included. A first mark stores the pay it is
    // given, whereas a later change to "a" sets it to zero.
    const qint64 id = mark(staff, QStringLiteral("2024-03-12"), mode, QStringLiteral("150"),
                           QStringLiteral("150"));
    QVERIFY(id > 0);
    // QTEST compares with the column of that name in the current row, so these three need no
    // QFETCH.
    QTEST(rowOf("Attendance", id).value("isPresent").toLongLong(), "present");
    QTEST(rowOf("Attendance", id).value("isAbsent").toLongLong(), "absent");
    QTEST(rowOf("Attendance", id).value("isPaid").toLongLong(), "paid");
    QCOMPARE(text("Attendance", id, "todaysalary"), QStringLiteral("150.0"));
    QCOMPARE(text("Attendance", id, "totalSalary"), QStringLiteral("150.0"));
    // The late and overtime columns read empty after a first mark, not "0". The label rows below
    // cover both forms.
    for (const char *column : {"late_fine", "late_time", "overtime_salary", "overtime_hour"})
        QCOMPARE(text("Attendance", id, column), QString());
    // The day passed in serves for the three time columns, so a new mark has no clock time unless
    // the caller's day carries one.
    for (const char *column : {"entryDate", "created_at", "updated_at"})
        QCOMPARE(text("Attendance", id, column), QStringLiteral("2024-03-12"));
    QCOMPARE(text("Attendance", id, "isSynced"), QStringLiteral("0"));
}

// One mark goes through a chain of changes, and each step starts from what the last one left. The
// steps cannot be moved or dropped one by one.
void tst_Staff::remarkingADay()
{
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    const qint64 id = mark(staff, QStringLiteral("2024-03-12"), QStringLiteral("p"));
    // From here on this name hides the helper mark(), so a further mark would have to be added
    // above this line.
    const QString mark = QString::number(id);
    SQLHelper::AddLateFine(mark, "0:30", "50", kLater, "950");
    SQLHelper::AddOvertime(mark, "2:0", "250", kLater, "1200");
    // Set to 1 by hand, so that the change below can be seen to put it back to 0.
    SqlExec::change("UPDATE Attendance SET isSynced = 1 WHERE id = ?", {id});

    // With "a" the 999 given for wage and total is ignored and both become 0.0. The late columns
    // turn empty while the overtime ones turn to zero, the mix that the row "absent by re-mark" in
    // hoursLabel_data() uses.
    QCOMPARE(SQLHelper::AttandanceUpdate("999", kLater, "999", "a", mark), 1);
    QCOMPARE(text("Attendance", id, "todaysalary"), QStringLiteral("0.0"));
    QCOMPARE(text("Attendance", id, "totalSalary"), QStringLiteral("0.0"));
    QCOMPARE(text("Attendance", id, "late_time"), QString());
    QCOMPARE(text("Attendance", id, "late_fine"), QString());
    QCOMPARE(text("Attendance", id, "overtime_hour"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "overtime_salary"), QStringLiteral("0.0"));
    QCOMPARE(text("Attendance", id, "isEdited"), QStringLiteral("1"));
    QCOMPARE(text("Attendance", id, "isSynced"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "isAbsent"), QStringLiteral("1"));

    // New late values are put in, because the step before emptied them and the next one has to
    // show that it keeps them.
    SQLHelper::AddLateFine(mark, "1:0", "80", kLater, "0");
    // "c" takes the absent flag away and leaves the late time and fine as they are, 1:0 and 80.0.
    QCOMPARE(SQLHelper::AttandanceUpdate("999", kLater, "999", "c", mark), 1);
    QCOMPARE(text("Attendance", id, "isAbsent"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "late_time"), QStringLiteral("1:0"));
    QCOMPARE(text("Attendance", id, "late_fine"), QStringLiteral("80.0"));

    // With "p" the wage passed in counts again: "1000" is stored as 1000.0.
    QCOMPARE(SQLHelper::AttandanceUpdate("1000", kLater, "1000", "p", mark), 1);
    QCOMPARE(text("Attendance", id, "isPresent"), QStringLiteral("1"));
    QCOMPARE(text("Attendance", id, "todaysalary"), QStringLiteral("1000.0"));
    // Any other mode leaves the day with nothing at all.
    QCOMPARE(SQLHelper::AttandanceUpdate("1", kLater, "1", "zz", mark), 1);
    QCOMPARE(text("Attendance", id, "isPresent"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "todaysalary"), QStringLiteral("0.0"));
    QCOMPARE(text("Attendance", id, "late_fine"), QStringLiteral("0.0"));
    // An unknown mode writes "0" as the late time, where "a" leaves it empty.
    QCOMPARE(text("Attendance", id, "late_time"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "overtime_hour"), QStringLiteral("0"));
    // The result is the number of rows changed, so an id without a mark gives 0 and no error.
    QCOMPARE(SQLHelper::AttandanceUpdate("1", kLater, "1", "p", "404"), 0);
}

void tst_Staff::paidLeaveAndExtras()
{
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    // Starts as absent, so that PaidLeave() has a flag to clear as well as one to set.
    const qint64 id = mark(staff, QStringLiteral("2024-03-12"), QStringLiteral("a"));
    const QString mark = QString::number(id);
    // The amount given goes into totalSalary alone, and todaysalary becomes 0.0. Code that wants
    // the pay of a paid day has to read the total.
    QCOMPARE(SQLHelper::PaidLeave(mark, kLater, "1000"), 1);
    QCOMPARE(text("Attendance", id, "isAbsent"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "isPaid"), QStringLiteral("1"));
    QCOMPARE(text("Attendance", id, "todaysalary"), QStringLiteral("0.0"));
    QCOMPARE(text("Attendance", id, "totalSalary"), QStringLiteral("1000.0"));
    QCOMPARE(text("Attendance", id, "late_time"), QStringLiteral("0"));
    QCOMPARE(text("Attendance", id, "late_fine"), QStringLiteral("0.0"));

    // The caller hands in the new total: 1000 for the leave and 200 for the overtime make 1200.
    // The paid flag stays set beside the overtime.
    QCOMPARE(SQLHelper::AddOvertime(mark, "1:30", "200", kLater, "1200"), 1);
    QCOMPARE(text("Attendance", id, "isPaid"), QStringLiteral("1"));
    QCOMPARE(text("Attendance", id, "overtime_hour"), QStringLiteral("1:30"));
    QCOMPARE(text("Attendance", id, "totalSalary"), QStringLiteral("1200.0"));
    QCOMPARE(text("Attendance", id, "updated_at"), kLater);
}

void tst_Staff::salaryPayments()
{
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    // The first date becomes created_at and updated_at, the second entryDate. Two different values
    // are passed so that a swap would show.
    const qint64 id = SQLHelper::insertSalary(kBiz, "5000", "Advance", "2024-03-05",
                                              "2024-03-06 11:15:00", QString::number(staff),
                                              "biz1/StaffBook/s/Salary/p1", "p1");
    QVERIFY(id > 0);
    QCOMPARE(text("Salary", id, "created_at"), QStringLiteral("2024-03-05"));
    QCOMPARE(text("Salary", id, "updated_at"), QStringLiteral("2024-03-05"));
    QCOMPARE(text("Salary", id, "entryDate"), QStringLiteral("2024-03-06 11:15:00"));
    QCOMPARE(text("Salary", id, "amount"), QStringLiteral("5000.0"));
    // Passing "Advance" as the text does not raise this flag; it stays 0.
    QCOMPARE(text("Salary", id, "isAdvance"), QStringLiteral("0"));

    // The change writes its last argument over created_at as well, so the first creation time is
    // not kept. The day goes to paymentDate.
    QCOMPARE(SQLHelper::updateSalary(QString::number(id), "5500", "", "2024-03-07", kLater), 1);
    QCOMPARE(text("Salary", id, "created_at"), kLater);
    QCOMPARE(text("Salary", id, "paymentDate"), QStringLiteral("2024-03-07"));
    QCOMPARE(text("Salary", id, "isEdited"), QStringLiteral("1"));
    // No payment has this id, so no row is changed and the result is 0.
    QCOMPARE(SQLHelper::updateSalary("404", "1", "", "2024-03-07", kLater), 0);
}

void tst_Staff::hoursLabel_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("absent");
    QTest::addColumn<int>("paid");
    QTest::addColumn<QVariant>("lateTime");
    QTest::addColumn<QVariant>("lateFine");
    QTest::addColumn<QVariant>("overtime");
    QTest::addColumn<QString>("label");
    const QVariant none;
    // The 8 is the member's working hours. When present, late time is shown with a minus and hides
    // the overtime of 2:0. A bracket in this form is followed by two blanks, a plain label has
    // one.
    QTest::newRow("present, late wins over overtime")
        << 1 << 0 << 0 << QVariant("1:30") << QVariant(100.0) << QVariant("2:0")
        << "8 [-1:30]  Hrs";
    // The late time decides; an empty fine does not suppress it.
    QTest::newRow("present, late with an empty fine")
        << 1 << 0 << 0 << QVariant("0:30") << QVariant("") << none << "8 [-0:30]  Hrs";
    QTest::newRow("present, fine stored as 0 reads 0.0")
        << 1 << 0 << 0 << QVariant("0:30") << QVariant("0") << QVariant("0")
        << "8 [-0:30]  Hrs";
    QTest::newRow("present, overtime") << 1 << 0 << 0 << QVariant("") << QVariant("")
                                       << QVariant("2:0") << "8 [+2:0]  Hrs";
    QTest::newRow("present, plain") << 1 << 0 << 0 << QVariant("") << QVariant("")
                                    << QVariant("") << "8 Hrs";
    // For an absent day the late minutes are taken off the overtime: 2:0 is 120, less 30 leaves
    // 90, and 90 / 60 = 1.5 hours. The point is written as a colon, so "1:5" means one and a half
    // hours, not an hour and five minutes.
    QTest::newRow("absent, late and overtime")
        << 0 << 1 << 0 << QVariant("0:30") << QVariant(20.0) << QVariant("2:0") << "0[+1:5] Hrs";
    // 180 less 60 leaves 120 minutes, which is 2.0 hours and is shown as "2:0".
    QTest::newRow("absent, whole hours keep a fraction")
        << 0 << 1 << 0 << QVariant("1:0") << QVariant(20.0) << QVariant("3:0") << "0[+2:0] Hrs";
    // With the overtime at "0" there is nothing to subtract from, and the late time is shown as
    // stored, 0:30, not as a fraction of an hour.
    QTest::newRow("absent, late without overtime")
        << 0 << 1 << 0 << QVariant("0:30") << QVariant(20.0) << QVariant("0") << "0[+0:30] Hrs";
    // The values a change to "a" leaves behind: empty late columns and overtime "0". They must not
    // bring up a bracket.
    QTest::newRow("absent by re-mark") << 0 << 1 << 0 << QVariant("") << QVariant("")
                                       << QVariant("0") << "0 Hrs";
    QTest::newRow("absent, overtime only") << 0 << 1 << 0 << QVariant("") << QVariant("")
                                           << QVariant("2:0") << "0[+2:0] Hrs";
    QTest::newRow("paid holiday") << 0 << 0 << 1 << QVariant("0") << QVariant("0")
                                  << QVariant("0") << "Paid Holiday";
    // Present and absent together fit no label, so the day counts as not marked.
    QTest::newRow("both flags") << 1 << 1 << 0 << none << none << none << "Not Marked";
    QTest::newRow("cleared") << 0 << 0 << 0 << QVariant("") << QVariant("") << QVariant("")
                             << "Not Marked";
    // A time that does not read counts no minutes.
    QTest::newRow("time that does not read") << 0 << 1 << 0 << QVariant("a:b")
                                             << QVariant(20.0) << QVariant("2:0") << "0[+2:0] Hrs";
}

void tst_Staff::hoursLabel()
{
    QFETCH(int, present);
    QFETCH(int, absent);
    QFETCH(int, paid);
    QFETCH(QVariant, lateTime);
    QFETCH(QVariant, lateFine);
    QFETCH(QVariant, overtime);
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    // The mode "x" sets no flag. It gives a bare mark that the UPDATE then fills with the row's
    // values, including mixes the normal calls would not leave.
    const qint64 id = mark(staff, QStringLiteral("2024-03-12"), QStringLiteral("x"));
    SqlExec::change("UPDATE Attendance SET isPresent = ?, isAbsent = ?, isPaid = ?, "
                    "late_time = ?, late_fine = ?, overtime_hour = ? WHERE id = ?",
                    {present, absent, paid, lateTime, lateFine, overtime, id});
    const auto rows = ledgerDay(staff, QStringLiteral("2024-03-12"));
    QCOMPARE(rows.size(), 1);
    // The label is checked here in the ledger and below on the board, because both have to word
    // the same mark alike.
    QTEST(rows.first().hoursText, "label");
    const auto board = SQLHelper::getStaff(kBiz, QStringLiteral("2024-03-12"));
    QCOMPARE(board.size(), 1);
    QTEST(board.first().hoursText, "label");
}

void tst_Staff::boardOfADay()
{
    const qint64 zara = addStaff(QStringLiteral("Zara Khan"));
    const qint64 ali = addStaff(QStringLiteral("Ali Raza"), QStringLiteral("9"));
    const qint64 gone = addStaff(QStringLiteral("Bilal"));
    addStaff(QStringLiteral("Elsewhere"), QStringLiteral("8"), QStringLiteral("2"));
    SqlExec::change("UPDATE Staff SET isDeleted = 1 WHERE id = ?", {gone});
    const qint64 aliMark = mark(ali, QStringLiteral("2024-03-12"), QStringLiteral("p"));
    // A mark of the day before; it must not turn up on the board of the 12th.
    mark(ali, QStringLiteral("2024-03-11"), QStringLiteral("a"));
    const qint64 zaraMark = mark(zara, QStringLiteral("2024-03-12"), QStringLiteral("a"));
    SqlExec::change("UPDATE Attendance SET isDeleted = 1 WHERE id = ?", {zaraMark});

    const auto board = SQLHelper::getStaff(kBiz, QStringLiteral("2024-03-12"));
    // Of the four members two are left: Bilal is deleted and Elsewhere belongs to business 2.
    QCOMPARE(board.size(), 2);
    // Ali was added after Zara and still comes first, so the board does not follow the order of
    // entry.
    const StaffModel &first = board[0];
    QCOMPARE(first.name, QStringLiteral("Ali Raza"));
    // On the board id is the member and linkedId the mark. The ledger has them the other way
    // round, so an id cannot be passed on without knowing which view it came from.
    QCOMPARE(first.id, QString::number(ali));
    QCOMPARE(first.linkedId, QString::number(aliMark));
    QCOMPARE(first.isPresent, 1);
    QCOMPARE(first.todaysalary, QStringLiteral("1000.0"));
    QCOMPARE(first.hoursText, QStringLiteral("9 Hrs")); // the member's hours, not the mark's
    QCOMPARE(first.working_hour, QStringLiteral("9"));
    QCOMPARE(first.fbId, text("Staff", ali, "fbId"));
    // This date is the member's own, while created_at in the next line is the day of the mark.
    QCOMPARE(first.entryDate, QStringLiteral("2024-03-01"));
    QCOMPARE(first.created_at, QStringLiteral("2024-03-12"));
    QCOMPARE(first.salary, QStringLiteral("30000.0"));
    QCOMPARE(first.time_period, QStringLiteral("Monthly"));
    QCOMPARE(first.joiningDate, QStringLiteral("2024-03-10"));
    QCOMPARE(first.badge, QStringLiteral("AR"));

    // The deleted mark leaves the day unmarked.
    const StaffModel &second = board[1];
    QCOMPARE(second.name, QStringLiteral("Zara Khan"));
    // A member without a live mark has the word "null" in these fields, not an empty string, so a
    // check with isEmpty() would take it for a value.
    QCOMPARE(second.linkedId, QStringLiteral("null"));
    QCOMPARE(second.todaysalary, QStringLiteral("null"));
    QCOMPARE(second.late_fine, QStringLiteral("null"));
    QCOMPARE(second.updated_at, QStringLiteral("null"));
    QCOMPARE(second.isPresent + second.isAbsent + second.isPaid, 0);
    QCOMPARE(second.hoursText, QStringLiteral("Not Marked"));

    // Two live marks of one day: the member once, with the first made.
    mark(ali, QStringLiteral("2024-03-12"), QStringLiteral("a"));
    const auto again = SQLHelper::getStaff(kBiz, QStringLiteral("2024-03-12"));
    QCOMPARE(again.size(), 2);
    // The added mark says absent, but the link still leads to the earlier one, so a second mark
    // does not change what the board shows.
    QCOMPARE(again.first().linkedId, QString::number(aliMark));
}

void tst_Staff::boardInitials_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("initials");
    // The first and the last word count, and the one between is left out; the letters are made
    // upper case.
    QTest::newRow("three words") << QVariant("ali raza khan") << "AK";
    QTest::newRow("one word") << QVariant("sana") << "S";
    QTest::newRow("padded") << QVariant("  sana  ") << "S";
    // A name of blanks gives one blank, not an empty string.
    QTest::newRow("blanks only") << QVariant("   ") << " ";
    // The empty piece between two blanks is not taken for a word.
    QTest::newRow("double blank") << QVariant("ali  raza") << "AR";
}

void tst_Staff::boardInitials()
{
    QFETCH(QVariant, name);
    const qint64 staff = addStaff(QStringLiteral("x"));
    // Written straight into the row, so the board gets the name with its blanks whatever the
    // insert might do to it.
    SqlExec::change("UPDATE Staff SET name = ? WHERE id = ?", {name, staff});
    const auto board = SQLHelper::getStaff(kBiz, QStringLiteral("2024-03-12"));
    QCOMPARE(board.size(), 1);
    QTEST(board.first().badge, "initials");
}

// A member with 8 working hours who joined on 10 March.
void tst_Staff::ledgerOfAMonth()
{
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    const qint64 present = mark(staff, QStringLiteral("2024-03-12"), QStringLiteral("p"));
    // The fine of 50 comes off the wage of 1000, and the caller passes the result, 950, as the
    // total.
    SQLHelper::AddLateFine(QString::number(present), "0:30", "50", kLater, "950");
    mark(staff, QStringLiteral("2024-03-11"), QStringLiteral("a"), QStringLiteral("0"),
         QStringLiteral("0"));
    // The second mark of the 11th begins as present and is changed to "a". The day then holds one
    // mark made absent and one that became so, with different contents in their late and overtime
    // columns.
    SQLHelper::AttandanceUpdate("0", kLater,  "0", "a",
                                QString::number(mark(staff, QStringLiteral("2024-03-11"),
                                                     QStringLiteral("p"))));
    mark(staff, QStringLiteral("2024-03-13"), QStringLiteral("isPaid"), QStringLiteral("0"));

    const auto twelfth = ledgerDay(staff, QStringLiteral("2024-03-12"));
    QCOMPARE(twelfth.size(), 1);
    QCOMPARE(twelfth.first().id, QString::number(present));
    // In the ledger id is the mark and linkedId the member, the reverse of the board.
    QCOMPARE(twelfth.first().linkedId, QString::number(staff));
    QCOMPARE(twelfth.first().todaysalary, QStringLiteral("1000.0"));
    QCOMPARE(twelfth.first().late_fine, QStringLiteral("50.0"));
    QCOMPARE(twelfth.first().totalSalary, QStringLiteral("950.0"));
    QCOMPARE(twelfth.first().hoursText, QStringLiteral("8 [-0:30]  Hrs"));
    QCOMPARE(twelfth.first().working_hour, QStringLiteral("8"));
    // The ledger rows leave the name empty; a caller that needs it has to fetch the member.
    QCOMPARE(twelfth.first().name, QString());

    const auto eleventh = ledgerDay(staff, QStringLiteral("2024-03-11"));
    // The ledger lists both marks of the day, where the board would show the member once.
    QCOMPARE(eleventh.size(), 2);
    for (const StaffModel &day : eleventh)
        QCOMPARE(day.hoursText, QStringLiteral("0 Hrs"));

    QCOMPARE(ledgerDay(staff, QStringLiteral("2024-03-13")).first().hoursText,
             QStringLiteral("Paid Holiday"));

    // A day without a mark still gives one row, so the list is not empty and first() can be used.
    const auto fourteenth = ledgerDay(staff, QStringLiteral("2024-03-14"));
    QCOMPARE(fourteenth.size(), 1);
    const StaffModel &placeholder = fourteenth.first();
    QCOMPARE(placeholder.hoursText, QStringLiteral("Not Marked"));
    // The empty id is what tells a placeholder from a stored mark.
    QCOMPARE(placeholder.id, QString());
    QCOMPARE(placeholder.entryDate, QStringLiteral("2024-03-14"));
    QCOMPARE(placeholder.created_at, QStringLiteral("2024-03-14"));
    // The amounts of a placeholder are "0", without the fraction of a stored amount, while its
    // times below are the word "null". The board differs again and has "null" for the amounts too.
    QCOMPARE(placeholder.todaysalary, QStringLiteral("0"));
    QCOMPARE(placeholder.totalSalary, QStringLiteral("0"));
    QCOMPARE(placeholder.overtime_salary, QStringLiteral("0"));
    QCOMPARE(placeholder.late_fine, QStringLiteral("0"));
    QCOMPARE(placeholder.overtime_hour, QStringLiteral("null"));
    QCOMPARE(placeholder.late_time, QStringLiteral("null"));
    QCOMPARE(placeholder.isPresent + placeholder.isAbsent + placeholder.isPaid, 0);

    // A deleted mark reads as not marked; another business's member has no days here.
    SqlExec::change("UPDATE Attendance SET isDeleted = 1 WHERE id = ?", {present});
    QCOMPARE(ledgerDay(staff, QStringLiteral("2024-03-12")).first().hoursText,
             QStringLiteral("Not Marked"));
    // Asked under business 2, the marks of the 11th are not found. The answer is the placeholder
    // with its empty id.
    QCOMPARE(SQLHelper::getSingleStaffs(QStringLiteral("2"), QStringLiteral("2024-03-11"),
                                        QString::number(staff), QString())
                 .first()
                 .id,
             QString());
}

// The day is a prefix of entryDate; "_" and "%" in it are plain characters.
void tst_Staff::ledgerDayMatchesThePrefixLiterally()
{
    const qint64 staff = addStaff(QStringLiteral("Ali"));
    // The entry date carries a clock time here, so the day can match just its beginning.
    const qint64 timed = mark(staff, QStringLiteral("2024-03-12 09:15:00"), QStringLiteral("p"));
    QCOMPARE(ledgerDay(staff, QStringLiteral("2024-03-12")).first().id, QString::number(timed));
    // In a LIKE pattern "_" would stand for the 2 of 2024-03-12, and "%" in the next line for any
    // ending. Both have to miss the mark and give the placeholder.
    QCOMPARE(ledgerDay(staff, QStringLiteral("2024-03-1_")).first().id, QString());
    QCOMPARE(ledgerDay(staff, QStringLiteral("2024-03-%")).first().id, QString());
}

QTEST_GUILESS_MAIN(tst_Staff)
#include "tst_staff.moc"
