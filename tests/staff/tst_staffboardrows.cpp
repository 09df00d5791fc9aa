// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <s.h>

#include <QtTest>

namespace {

// Both constants are shared by the tests: the business and the member are created on 1 April, nine
// days before the day the rows are asked for, so the member already exists on that day.
const QString kTime = QStringLiteral("2024-04-01 09:00:00");
const QString kDay = QStringLiteral("2024-04-10");

} // namespace

// The board's rows as the staff query fills them: the hours label, the badge,
// one row per member, and the re-mark of an unknown mode.
class tst_StaffBoardRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void hoursLabel_data();
    void hoursLabel();
    void unmarkedDayReadsNull();
    void badge_data();
    void badge();
    void oneRowPerMemberAndDay();
    void unknownModeClearsTheDay();

private:
    QString addMember(const QString &name);
    void addMark(const QString &staffId, const QVariantMap &columns);

    TestEnv m_env;
    // Held as text because the queries take ids as text. init() refills it for each test and data
    // row, so an id must not be kept from one to the next.
    QString m_business;
};

void tst_StaffBoardRows::initTestCase()
{
    // The expected labels, such as "Not Marked" and "Paid Holiday", are English, so the language
    // is fixed once before any row is compared.
    S::load(QStringLiteral("en"));
}

void tst_StaffBoardRows::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

// Qt Test runs this before each test function and again before each data row. That is why the
// tests can count on a single member and on mark ids starting at 1.
void tst_StaffBoardRows::init()
{
    // The connection goes before the environment is renewed, so that no test carries on with the
    // database of the one before.
    SQLHelper::closeForTesting();
    m_env.renew();
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    m_business = QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, QStringLiteral("Noor"), QString(), QString(), QString(), QString(),
        QStringLiteral("Pakistan Rupee-₨"), QString(), QStringLiteral("b-Noor"), kTime, kTime,
        QString(), QString(), QString(), QStringLiteral("11"), QStringLiteral("b-Noor"), false));
}

QString tst_StaffBoardRows::addMember(const QString &name)
{
    return QString::number(SQLHelper::insertStaff(
        m_business, name, QStringLiteral("03001112223"), QStringLiteral("3000"),
        QStringLiteral("8"), QStringLiteral("2024-04-01"), kTime, QStringLiteral("Monthly"),
        QStringLiteral("b-Noor/Staff/x"), QStringLiteral("2024-04-01"), QStringLiteral("off"),
        QString()));
}

// The given columns override the defaults for the key they name. Keys are written into the SQL as
// column names and only the values are bound, so a key must be a real Attendance column.
void tst_StaffBoardRows::addMark(const QString &staffId, const QVariantMap &columns)
{
    QVariantMap row{{QStringLiteral("bId"), m_business}, {QStringLiteral("staffId"), staffId},
                    {QStringLiteral("entryDate"), kDay}, {QStringLiteral("created_at"), kDay},
                    {QStringLiteral("updated_at"), kDay}, {QStringLiteral("working_hour"), QStringLiteral("8")}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row.insert(it.key(), it.value());
    QStringList names;
    QStringList marks;
    QVariantList values;
    // One pass fills all three lists, so each name stays in step with its placeholder and value.
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    // On a failed insert QVERIFY leaves only this helper; the calling test carries on and its own
    // comparisons run without the mark.
    QVERIFY(SqlExec::change(QStringLiteral("INSERT INTO Attendance (%1) VALUES (%2)")
                                .arg(names.join(u','), marks.join(u',')),
                            values)
            == 1);
}

void tst_StaffBoardRows::hoursLabel_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("absent");
    QTest::addColumn<int>("paid");
    QTest::addColumn<QString>("lateTime");
    QTest::addColumn<QString>("lateFine");
    QTest::addColumn<QString>("overtime");
    QTest::addColumn<QString>("label");

    QTest::newRow("present") << 1 << 0 << 0 << "" << "" << "" << "8 Hrs";
    QTest::newRow("present, late") << 1 << 0 << 0 << "0:30" << "50" << "" << "8 [-0:30]  Hrs";
    // A late time with a fine wins over overtime on a present day. Two rows below, the fine is the
    // text "null", so the late time is ignored and the overtime shows instead.
    QTest::newRow("present, late hides overtime") << 1 << 0 << 0 << "0:30" << "50" << "1:30" << "8 [-0:30]  Hrs";
    QTest::newRow("present, overtime") << 1 << 0 << 0 << "" << "" << "1:30" << "8 [+1:30]  Hrs";
    QTest::newRow("present, late without a fine") << 1 << 0 << 0 << "0:30" << "null" << "1:30" << "8 [+1:30]  Hrs";
    QTest::newRow("present, texts 0 and null") << 1 << 0 << 0 << "0" << "null" << "0" << "8 Hrs";
    QTest::newRow("absent") << 0 << 1 << 0 << "" << "" << "" << "0 Hrs";
    QTest::newRow("absent, overtime") << 0 << 1 << 0 << "" << "" << "1:30" << "0[+1:30] Hrs";
    // With overtime "0", the late time itself appears behind the plus sign.
    QTest::newRow("absent, late, overtime 0") << 0 << 1 << 0 << "0:30" << "50" << "0" << "0[+0:30] Hrs";
    // With both set, the expected text is the difference in decimal hours with a colon for the
    // point: 2:00 less 0:30 is 1.5, shown as 1:5, not 1:30.
    QTest::newRow("absent, late and overtime") << 0 << 1 << 0 << "0:30" << "50" << "2:00" << "0[+1:5] Hrs";
    // The unreadable late time counts as zero, so the full 2.0 hours remain, shown as 2:0.
    QTest::newRow("absent, a late time that does not read")
        << 0 << 1 << 0 << "x:30" << "50" << "2:00" << "0[+2:0] Hrs";
    // "90" has no colon and counts as zero hours, so 0 less 0.5 gives -0:5 behind the fixed plus
    // sign.
    QTest::newRow("absent, an overtime of one part") << 0 << 1 << 0 << "0:30" << "50" << "90" << "0[+-0:5] Hrs";
    QTest::newRow("paid holiday") << 0 << 0 << 1 << "0" << "0" << "0" << "Paid Holiday";
    // A row exists for the day, but with all three flags at 0 it reads like a day without one.
    QTest::newRow("no mark, only a fine") << 0 << 0 << 0 << "0:30" << "50" << "" << "Not Marked";
}

void tst_StaffBoardRows::hoursLabel()
{
    QFETCH(int, present);
    QFETCH(int, absent);
    QFETCH(int, paid);
    QFETCH(QString, lateTime);
    QFETCH(QString, lateFine);
    QFETCH(QString, overtime);
    QFETCH(QString, label);
    const QString id = addMember(QStringLiteral("Asif"));
    addMark(id, {{QStringLiteral("isPresent"), present}, {QStringLiteral("isAbsent"), absent},
                 {QStringLiteral("isPaid"), paid}, {QStringLiteral("late_time"), lateTime},
                 {QStringLiteral("late_fine"), lateFine}, {QStringLiteral("overtime_hour"), overtime}});
    const QList<StaffModel> rows = SQLHelper::getStaff(m_business, kDay);
    // A failed size check ends the test here, so first() is never called on an empty list.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().hoursText, label);
    // The single-member lookup must build the same label as the board's list.
    QCOMPARE(SQLHelper::getSingleStaffs(m_business, kDay, id, kDay).value(0).hoursText, label);
}

void tst_StaffBoardRows::unmarkedDayReadsNull()
{
    addMember(QStringLiteral("Bilal"));
    const StaffModel row = SQLHelper::getStaff(m_business, kDay).value(0);
    const QStringList dayFields{row.late_fine,  row.late_time,   row.overtime_hour,
                                row.overtime_salary, row.todaysalary, row.totalSalary,
                                row.updated_at, row.created_at,  row.linkedId};
    // Without a mark these fields hold the four-letter text "null", not a null string. The 9 must
    // match the number of fields listed above.
    QCOMPARE(dayFields, QStringList(9, QStringLiteral("null")));
    QCOMPARE(row.isPresent + row.isAbsent + row.isPaid, 0);
    QCOMPARE(row.hoursText, QStringLiteral("Not Marked"));
    // The salary was stored as "3000" and comes back with a decimal part.
    QCOMPARE(row.salary, QStringLiteral("3000.0"));
}

void tst_StaffBoardRows::badge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("badge");
    QTest::newRow("two words") << "asif khan" << "AK";
    QTest::newRow("one word") << "Bilal" << "B";
    // Outer blanks are dropped and the middle word is skipped: first and last word give D and R.
    QTest::newRow("three words") << " danish ali raza " << "DR";
    // A name without letters gives one space, not an empty badge.
    QTest::newRow("empty") << "" << " ";
    QTest::newRow("blanks") << "   " << " ";
    QTest::newRow("Urdu") << "علی رضا" << "عر";
}

void tst_StaffBoardRows::badge()
{
    QFETCH(QString, name);
    QFETCH(QString, badge);
    addMember(name);
    QCOMPARE(SQLHelper::getStaff(m_business, kDay).value(0).badge, badge);
}

void tst_StaffBoardRows::oneRowPerMemberAndDay()
{
    const QString id = addMember(QStringLiteral("Ehsan"));
    // This deleted mark takes id 1, so the present mark below gets 2 and the absent one 3. The
    // deleted one must not count as the day's mark.
    addMark(id, {{QStringLiteral("isAbsent"), 1}, {QStringLiteral("isDeleted"), 1}});
    QCOMPARE(SQLHelper::getStaff(m_business, kDay).value(0).hoursText, QStringLiteral("Not Marked"));
    addMark(id, {{QStringLiteral("isPresent"), 1}});
    addMark(id, {{QStringLiteral("isAbsent"), 1}});
    const QList<StaffModel> rows = SQLHelper::getStaff(m_business, kDay);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().isPresent, 1);
    // linkedId carries the id of the chosen mark, not of the member.
    QCOMPARE(rows.first().linkedId, QStringLiteral("2"));
    // The day's lookup answers the same one first.
    QCOMPARE(SQLHelper::getSingleStaffs(m_business, kDay, id, kDay).value(0).id, QStringLiteral("2"));
}

void tst_StaffBoardRows::unknownModeClearsTheDay()
{
    const QString id = addMember(QStringLiteral("Faisal"));
    addMark(id, {{QStringLiteral("isPresent"), 1}, {QStringLiteral("todaysalary"), 100},
                 {QStringLiteral("totalSalary"), 160}, {QStringLiteral("overtime_salary"), 60},
                 {QStringLiteral("overtime_hour"), QStringLiteral("0:30")},
                 {QStringLiteral("late_fine"), 10}, {QStringLiteral("late_time"), QStringLiteral("0:05")}});
    // "isPaid" is a column name but no known mode: the update still reports one changed row, yet
    // isPaid stays 0 and neither 999.0 is stored.
    QCOMPARE(SQLHelper::AttandanceUpdate(QStringLiteral("999.0"), QStringLiteral("2024-04-10 12:00:00"),
                                         QStringLiteral("999.0"), QStringLiteral("isPaid"),
                                         QStringLiteral("1")),
             1);
    const QVariantMap row = SqlExec::maps(QStringLiteral("SELECT * FROM Attendance")).value(0);
    QStringList values;
    for (const char *column : {"isPresent", "isAbsent", "isPaid", "todaysalary", "totalSalary",
                               "overtime_salary", "overtime_hour", "late_fine", "late_time",
                               "updated_at", "isSynced", "isEdited"})
        values << TextForm::ofSql(row.value(QLatin1String(column)));
    // Amounts end as 0.0 and the two time texts as 0, which the label treats as no time. The row
    // also gets the new update time, and ends unsynced and edited.
    QCOMPARE(values.join(u' '),
             QStringLiteral("0 0 0 0.0 0.0 0.0 0 0.0 0 2024-04-10 12:00:00 0 1"));
}

QTEST_GUILESS_MAIN(tst_StaffBoardRows)
#include "tst_staffboardrows.moc"
