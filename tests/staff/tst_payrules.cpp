// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <staffsheetstate.h>

#include <parentclass.h>
#include <session.h>

#include <QtTest>

#include <ctime>

namespace {

// Fills just the pay type, salary and working hours, all as texts. The other fields keep what
// StaffModel gives them, so a test that needs a stored wage, fine or overtime sets it on the
// returned row.
StaffModel member(const QString &type, const QString &salary, const QString &hours)
{
    StaffModel row;
    row.time_period = type;
    row.salary = salary;
    row.working_hour = hours;
    return row;
}

} // namespace

// The staff book's pay rules: month lengths, a day's wage and total, and the
// sheets' rates, prefills and amounts. Runs in a zone with a clock change.
class tst_PayRules : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void monthlyDays_data();
    void monthlyDays();
    void daysWage_data();
    void daysWage();
    void daysTotal_data();
    void daysTotal();

    void sheetRates_data();
    void sheetRates();
    void prefillFromStoredEntry_data();
    void prefillFromStoredEntry();
    void sheetAmountAndFormula();
    void sheetChecks_data();
    void sheetChecks();
};

void tst_PayRules::init()
{
    // QtTest calls init() before every data row, not once per test function, so no row sees
    // session state left by the one before it.
    Session::reset();
}

void tst_PayRules::monthlyDays_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("days"); // "" when the day does not read

    QTest::newRow("leap February") << "2024-02-10" << "29";
    QTest::newRow("February's last day") << "2023-02-28" << "28";
    // A date one month after 31 January would fall on 31 February, which does not exist. A rule
    // that steps by months must still count 31 here, in leap and common years alike.
    QTest::newRow("31 January, leap year") << "2024-01-31" << "31";
    QTest::newRow("31 January, common year") << "2023-01-31" << "31";
    QTest::newRow("December into January") << "2024-12-15" << "31";
    QTest::newRow("April") << "2024-04-30" << "30";
    // Berlin moves its clocks on the last Sundays of March and October.
    QTest::newRow("March with the spring change") << "2024-03-15" << "31";
    // On 31 March 2024 the day in Berlin lasts 23 hours, so the month spans 31 x 24 - 1 = 743
    // hours. Dividing that by 24 and dropping the rest would give 30, not 31.
    QTest::newRow("the change's own day") << "2024-03-31" << "31";
    QTest::newRow("the night before the change") << "2024-03-30" << "31";
    // The opposite case: 27 October 2024 lasts 25 hours, so the month spans 745 hours and must
    // still count 31 days.
    QTest::newRow("October with the autumn change") << "2024-10-27" << "31";
    QTest::newRow("a stored time after the day") << "2024-06-05 10:00:00" << "30";
    QTest::newRow("not a day") << "5 June" << "";
}

void tst_PayRules::monthlyDays()
{
    QFETCH(QString, day);
    QFETCH(QString, days);
    // The zone comes from main(). Without it the March and October rows would still pass on a
    // machine in a zone with no clock change, and would prove nothing.
    QCOMPARE(QString::fromUtf8(qgetenv("TZ")), QStringLiteral("Europe/Berlin"));
    // A day that does not read gives an empty optional. value_or() turns it into a null QString,
    // which compares equal to the empty text in the last row.
    QCOMPARE(ParentClass::monthlyDays(day).value_or(QString()), days);
}

void tst_PayRules::daysWage_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("monthDays");
    QTest::addColumn<double>("wage"); // NaN: the rule refuses

    // The column holds plain doubles and cannot carry an empty optional, so NaN marks the rows
    // where no wage may come back. A wage of 0 is a real result and must stay distinct from that.
    const double refused = qQNaN();
    QTest::newRow("monthly, April") << "Monthly" << "3000" << "8" << "" << "p" << "30" << 100.0;
    // 3000 / 31 = 96.774..., and the rule gives it rounded to two decimals, 96.77. The 1000 in 31
    // days row shows that it rounds and does not cut off: 32.258... becomes 32.26.
    QTest::newRow("monthly, March") << "Monthly" << "3000" << "8" << "" << "p" << "31" << 96.77;
    QTest::newRow("monthly 1000 in 30 days") << "Monthly" << "1000" << "8" << "" << "p" << "30" << 33.33;
    QTest::newRow("monthly 1000 in 31 days") << "Monthly" << "1000" << "8" << "" << "p" << "31" << 32.26;
    // An empty month length and the text "null" both fall back to 30 days, so 3000 gives 100.
    // Neither makes the rule refuse.
    QTest::newRow("no month days count 30") << "Monthly" << "3000" << "8" << "" << "p" << "" << 100.0;
    QTest::newRow("month days null") << "Monthly" << "3000" << "8" << "" << "p" << "null" << 100.0;
    // A weekly salary is divided by 7 whatever the month length: 700 / 7 = 100. An hourly one is
    // multiplied by the hours instead: 50 x 8 = 400.
    QTest::newRow("weekly") << "Weekly" << "700" << "8" << "" << "p" << "30" << 100.0;
    QTest::newRow("weekly 3500") << "Weekly" << "3500" << "8" << "" << "p" << "30" << 500.0;
    QTest::newRow("hourly") << "Hourly" << "50" << "8" << "" << "p" << "30" << 400.0;
    QTest::newRow("daily") << "Daily" << "450" << "8" << "" << "p" << "30" << 450.0;
    QTest::newRow("per day") << "Per day" << "450" << "8" << "" << "p" << "30" << 450.0;
    // Types match by exact case. An unknown type is not refused: it earns 0, unlike an unreadable
    // salary, which gives no value.
    QTest::newRow("type in lower case") << "monthly" << "3000" << "8" << "" << "p" << "30" << 0.0;
    QTest::newRow("yearly") << "Yearly" << "36000" << "8" << "" << "p" << "30" << 0.0;
    QTest::newRow("absent") << "Monthly" << "3000" << "8" << "" << "a" << "30" << 0.0;
    QTest::newRow("paid holiday") << "Monthly" << "3000" << "8" << "" << "isPaid" << "30" << 100.0;
    QTest::newRow("clear") << "Daily" << "450" << "8" << "" << "c" << "30" << 450.0;
    // In the two amount modes the result is the amount itself, not the wage changed by it: 150
    // here, neither 450 nor 300. An amount that does not read counts as 0.
    QTest::newRow("late fine on a new row") << "Daily" << "450" << "8" << "150" << "addLate" << "30" << 150.0;
    QTest::newRow("overtime on a new row") << "Daily" << "450" << "8" << "75.5" << "addOverTime" << "30" << 75.5;
    QTest::newRow("unreadable amount") << "Daily" << "450" << "8" << "x" << "addLate" << "30" << 0.0;
    QTest::newRow("salary not a number") << "Daily" << "lots" << "8" << "" << "p" << "30" << refused;
    // A daily wage does not depend on the hours, yet an hours text that is not a number still
    // makes the rule refuse.
    QTest::newRow("hours not a number") << "Daily" << "450" << "" << "" << "p" << "30" << refused;
}

void tst_PayRules::daysWage()
{
    QFETCH(QString, type);
    QFETCH(QString, salary);
    QFETCH(QString, hours);
    QFETCH(QString, amount);
    QFETCH(QString, mode);
    QFETCH(QString, monthDays);
    QFETCH(double, wage);
    const auto value = ParentClass::CalculatetodaySalary(type, salary, hours, amount, mode, monthDays);
    if (qIsNaN(wage)) {
        QVERIFY(!value);
        return;
    }
    // QVERIFY leaves the function when it fails, so the next line never dereferences an empty
    // optional. QCOMPARE on doubles allows only a tiny relative difference, so the expected wages
    // must carry the exact rounding to two decimals.
    QVERIFY(value);
    QCOMPARE(*value, wage);
}

void tst_PayRules::daysTotal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("lateFine");
    QTest::addColumn<QString>("overtime");
    QTest::addColumn<QString>("storedWage");
    QTest::addColumn<QString>("storedOvertime");
    QTest::addColumn<QString>("storedFine");
    QTest::addColumn<double>("total");

    QTest::newRow("late fine of 150 on a wage of 400")
        << "addlatefine" << "150.0" << "0" << "400.0" << "0" << "" << 250.0;
    // Stored texts of "null" count as 0, and the total may fall below zero: 0 + 0 - 150 = -150.
    QTest::newRow("late fine without a stored wage")
        << "addlatefine" << "150.0" << "0" << "null" << "null" << "null" << -150.0;
    // The new fine replaces the stored one: 400 + 60 - 150 = 310. Deducting the stored 20 as well
    // would give 290.
    QTest::newRow("late fine keeps the overtime")
        << "addlatefine" << "150.0" << "0" << "400.0" << "60.0" << "20.0" << 310.0;
    // Adding overtime still deducts the fine already stored: 400 + 100 - 50 = 450.
    QTest::newRow("overtime keeps the late fine")
        << "addOver" << "0" << "100.0" << "400.0" << "0" << "50.0" << 450.0;
    // Marking present again works from the salary: 3000 / 30 = 100 for the day, plus the stored
    // overtime of 60, less the stored fine of 20, gives 140.
    QTest::newRow("re-mark present") << "p" << "0" << "0" << "0.0" << "60.0" << "20.0" << 140.0;
    QTest::newRow("re-mark present, unreadable stored texts")
        << "p" << "0" << "0" << "" << "x" << "" << 100.0;
    // Mode "c" returns the stored wage as it stands, with neither the overtime of 60 nor the fine
    // of 20 applied.
    QTest::newRow("any other mode") << "c" << "0" << "0" << "400.0" << "60.0" << "20.0" << 400.0;
}

void tst_PayRules::daysTotal()
{
    QFETCH(QString, mode);
    QFETCH(QString, lateFine);
    QFETCH(QString, overtime);
    StaffModel row = member(QStringLiteral("Monthly"), QStringLiteral("3000"), QStringLiteral("8"));
    QFETCH(QString, storedWage);
    QFETCH(QString, storedOvertime);
    QFETCH(QString, storedFine);
    QFETCH(double, total);
    row.todaysalary = storedWage;
    row.overtime_salary = storedOvertime;
    row.late_fine = storedFine;
    const auto value = ParentClass::UpdatetodaySalary(row.time_period, lateFine, row.working_hour,
                                                      overtime, mode, row, QStringLiteral("30"));
    QVERIFY(value);
    QCOMPARE(*value, total);

    // A type outside the table has no rate part.
    row.time_period = QStringLiteral("Yearly");
    const auto yearly = ParentClass::UpdatetodaySalary(row.time_period, QStringLiteral("0"),
                                                       row.working_hour, QStringLiteral("0"),
                                                       QStringLiteral("p"), row, QStringLiteral("30"));
    QVERIFY(yearly);
    // The salary must read in all the modes of the table, even where the total is built from the
    // stored wage. The row still has the type "Yearly" at this point.
    row.salary = QStringLiteral("many");
    QVERIFY(!ParentClass::UpdatetodaySalary(row.time_period, lateFine, row.working_hour, overtime,
                                            mode, row, QStringLiteral("30")));
}

void tst_PayRules::sheetRates_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("day");
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QString>("wage");    // both wage fields
    QTest::addColumn<double>("perMinute"); // NaN: unset

    // The hourly wage is the day's wage over the working hours: 3000 / 30 = 100, and 100 / 8 =
    // 12.5. The rate per minute is a sixtieth of that.
    QTest::newRow("monthly in April") << "Monthly" << "3000" << "8" << "2024-04-10" << true << "12.5" << 12.5 / 60;
    QTest::newRow("monthly in March") << "Monthly" << "3100" << "10" << "2024-03-31" << true << "10" << 10.0 / 60;
    QTest::newRow("hourly") << "Hourly" << "120" << "8" << "2024-04-10" << true << "120" << 2.0;
    // An hourly salary is already the wage per hour, so the working hours are not divided by and 0
    // does no harm. For a daily salary 0 hours leave no rate: the call still succeeds, but both
    // wage fields end up empty.
    QTest::newRow("hourly without hours") << "Hourly" << "120" << "0" << "2024-04-10" << true << "120" << 2.0;
    QTest::newRow("daily without hours") << "Daily" << "800" << "0" << "2024-04-10" << true << "" << qQNaN();
    QTest::newRow("hours with a fraction") << "Daily" << "850" << "8.5" << "2024-04-10" << true << "100" << 100.0 / 60;
    QTest::newRow("type outside the table") << "Yearly" << "800" << "8" << "2024-04-10" << true << "" << qQNaN();
    // When the salary or the day does not read, the call returns false and both wage fields keep
    // their old text.
    QTest::newRow("salary not a number") << "Daily" << "x" << "8" << "2024-04-10" << false << "keep" << qQNaN();
    QTest::newRow("day not a day") << "Daily" << "800" << "8" << "soon" << false << "keep" << qQNaN();
}

void tst_PayRules::sheetRates()
{
    QFETCH(QString, type);
    QFETCH(QString, salary);
    QFETCH(QString, hours);
    QFETCH(QString, day);
    QFETCH(bool, prepared);
    QFETCH(QString, wage);
    QFETCH(double, perMinute);

    StaffSheetState sheet;
    // The starting text tells a field that was cleared from one that was not touched: the first
    // ends as "", the second as "keep".
    sheet.overtimeWageController = QStringLiteral("keep");
    sheet.lateWageController = QStringLiteral("keep");
    QCOMPARE(sheet.prepareRates(member(type, salary, hours), day), prepared);
    QCOMPARE(sheet.overtimeWageController, wage);
    QCOMPARE(sheet.lateWageController, wage);
    if (qIsNaN(perMinute)) {
        QVERIFY(!sheet.perMinuteRate);
    } else {
        QVERIFY(sheet.perMinuteRate);
        QCOMPARE(*sheet.perMinuteRate, perMinute);
        // Before a time is entered the formula reads "(12.5 x 00.00 Hrs)", with a dot and no "Rs".
        // The text made by CalculateLate() has a colon and "Rs" instead.
        QCOMPARE(sheet.lateFormulaText, u'(' + wage + QStringLiteral(" x 00.00 Hrs)"));
    }
}

void tst_PayRules::prefillFromStoredEntry_data()
{
    QTest::addColumn<QString>("lateTime");
    QTest::addColumn<QString>("lateFine");
    QTest::addColumn<qint64>("isPaid");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("amountText");

    // The rates prepared before: 12.5 an hour.
    QTest::newRow("1:30 for 90") << "1:30" << "90.0" << qint64(0) << "1" << "30" << "60" << "Rs -90";
    // A stored time of "0" means there is no entry, so the fine of 90 is ignored and no amount
    // shows. "0:0" further down does count as an entry and shows an amount.
    QTest::newRow("time 0") << "0" << "90.0" << qint64(0) << "0" << "0" << "12.5" << "";
    QTest::newRow("paid holiday") << "1:30" << "90.0" << qint64(1) << "0" << "0" << "12.5" << "";
    QTest::newRow("null time") << "null" << "null" << qint64(0) << "0" << "0" << "12.5" << "";
    // With 0 minutes no wage can be worked out from the fine of 90, so the prepared 12.5 stays and
    // the amount is 0, shown with its minus sign.
    QTest::newRow("no minutes at all") << "0:0" << "90.0" << qint64(0) << "0" << "0" << "12.5" << "Rs -0";
    // The time is still taken over when the fine does not read. The amount then comes from the
    // prepared wage: 2 x 12.5 = 25.
    QTest::newRow("fine not a number") << "2:00" << "x" << qint64(0) << "2" << "00" << "12.5" << "Rs -25";
}

void tst_PayRules::prefillFromStoredEntry()
{
    QFETCH(QString, lateTime);
    QFETCH(QString, lateFine);
    QFETCH(qint64, isPaid);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, wage);
    QFETCH(QString, amountText);

    StaffSheetState sheet;
    StaffModel row = member(QStringLiteral("Monthly"), QStringLiteral("3000"), QStringLiteral("8"));
    QVERIFY(sheet.prepareRates(row, QStringLiteral("2024-04-10")));
    sheet.resetTimeFields();
    sheet.lateWageController = sheet.overtimeWageController = QStringLiteral("12.5");
    row.late_time = lateTime;
    row.late_fine = lateFine;
    row.isPaid = isPaid;
    // A stored fine gives its wage back: 90 for 1:30 is 90 minutes at 1 each, so 60 an hour
    // replaces the prepared 12.5. The prefill must therefore come after the rates and the reset.
    sheet.prefillLateFine(row);
    QCOMPARE(sheet.lateHoursController, hours);
    QCOMPARE(sheet.lateMinutesController, minutes);
    QCOMPARE(sheet.lateWageController, wage);
    QCOMPARE(sheet.lateAmountText, amountText);

    // The overtime sheet reads its own columns the same way.
    StaffSheetState overtime;
    QVERIFY(overtime.prepareRates(row, QStringLiteral("2024-04-10")));
    overtime.resetTimeFields();
    overtime.overtimeWageController = QStringLiteral("12.5");
    row.overtime_hour = lateTime;
    row.overtime_salary = lateFine;
    overtime.prefillOvertime(row);
    QCOMPARE(overtime.overtimeWageController, wage);
    // An overtime amount has no minus sign: "Rs -90" becomes "Rs 90". remove() changes amountText
    // itself, so this has to be its last use.
    QCOMPARE(overtime.overtimeAmountText, amountText.remove(u'-'));
}

void tst_PayRules::sheetAmountAndFormula()
{
    StaffSheetState sheet;
    sheet.perHourRate = 120;
    sheet.perMinuteRate = 2;
    sheet.lateWageController = QStringLiteral("120");
    sheet.lateHoursController = QStringLiteral(" 1 ");
    sheet.lateMinutesController = QStringLiteral("30");
    // 1:30 at 120 an hour is 90 minutes at 2 each, 180. The spaces around the hours are ignored.
    // sheetAmount stays positive; the minus sign appears in the text alone.
    QVERIFY(sheet.CalculateLate());
    QCOMPARE(sheet.sheetAmount, 180.0);
    QCOMPARE(sheet.lateAmountText, QStringLiteral("Rs -180"));
    QCOMPARE(sheet.lateFormulaText, QStringLiteral("(Rs 120 x 1:30 Hrs)"));
    QCOMPARE(sheet.sheetEntry().time, QStringLiteral("1:30"));

    // Empty fields count 0 and show as "00"; the amount stays unrounded.
    sheet.perMinuteRate = 1.0 / 3;
    sheet.overtimeWageController = QStringLiteral("20");
    sheet.overtimeHoursController = QString();
    sheet.overtimeMinutesController = QStringLiteral("1");
    QVERIFY(sheet.Calculate());
    // Both sheets share sheetAmount, so this call replaces the 180 left by CalculateLate(). One
    // minute at 20 an hour is 0.333..., rounded to 0.33 for display only.
    QCOMPARE(sheet.sheetAmount, 1.0 / 3);
    QCOMPARE(sheet.overtimeAmountText, QStringLiteral("Rs 0.33"));
    QCOMPARE(sheet.overtimeFormulaText, QStringLiteral("(Rs 20 x 00:1 Hrs)"));

    // A field that is not a whole number changes nothing.
    sheet.overtimeHoursController = QStringLiteral("1.5");
    QVERIFY(!sheet.Calculate());
    QCOMPARE(sheet.sheetAmount, 1.0 / 3);
    QCOMPARE(sheet.overtimeFormulaText, QStringLiteral("(Rs 20 x 00:1 Hrs)"));
}

void tst_PayRules::sheetChecks_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("wage");
    QTest::addColumn<QString>("problem");

    // Either field is enough on its own, and the empty one counts as 0. An empty problem text
    // means that the sheet may be saved.
    QTest::newRow("hours alone") << "2" << "" << "100" << "";
    QTest::newRow("minutes alone") << "" << " 15 " << "100" << "";
    QTest::newRow("no time") << "" << "0" << "100" << "Please Enter Valid Time";
    QTest::newRow("zero time") << "0" << "0" << "100" << "Please Enter Valid Time";
    QTest::newRow("wage 0") << "1" << "0" << "0" << "Please Enter Valid Wage";
    QTest::newRow("no wage") << "1" << "0" << " " << "Please Enter Valid Wage";
}

void tst_PayRules::sheetChecks()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, wage);
    QFETCH(QString, problem);
    StaffSheetState sheet;
    sheet.lateHoursController = sheet.overtimeHoursController = hours;
    sheet.lateMinutesController = sheet.overtimeMinutesController = minutes;
    sheet.lateWageController = sheet.overtimeWageController = wage;
    QCOMPARE(sheet.lateProblem(), problem);
    QCOMPARE(sheet.overtimeProblem(), problem);
}

int main(int argc, char **argv)
{
    // The month rules must not lean on the length of a day.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the new TZ. Both calls come before the application object and
    // any date work, which is why main() is written out here and not left to a QtTest macro.
    tzset();
    QCoreApplication app(argc, argv);
    tst_PayRules test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payrules.moc"
