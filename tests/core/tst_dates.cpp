// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <chrono>

namespace {

// Wall-clock time as microseconds since the Unix epoch. Present-day values have 16 decimal digits,
// which is why offlineId() can compare the first 16 digits of an id with this number directly.
// readTimestamp() feeds its argument in the same unit.
qint64 nowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// These ages are in microseconds to match nowMicroseconds(). A day is 86,400,000,000 of them, more
// than 32 bits hold, so the type has to stay qint64.
constexpr qint64 kMinute = 60'000'000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

} // namespace

// Checks the date and text helpers of ParentClass, and DatePattern underneath them, against fixed
// tables and the running clock. Qt Test runs initTestCase() first, which switches the default
// locale for the whole run, and then calls each test once per row of the matching _data function.
// The tables pin down three outcomes: a rewritten date, a date rolled over from out-of-range
// fields, and a text handed back untouched because it could not be read.
class tst_Dates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offlineId();
    void currentTime();
    void readTimestamp_data();
    void readTimestamp();
    void formateDate_data();
    void formateDate();
    void dateFormat_data();
    void dateFormat();
    void dateFormatMonthEngs_data();
    void dateFormatMonthEngs();
    void charAt_data();
    void charAt();
    void leadingDay_data();
    void leadingDay();
};

// Runs once, before the other tests, and the locale stays set for all of them. A helper that
// formatted through the default locale would give Arabic names or digits and fail its rows.
void tst_Dates::initTestCase()
{
    // Every text here must come out English with Western digits regardless.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
}

void tst_Dates::offlineId()
{
    // \z matches only at the very end, whereas $ would also let a trailing line break through.
    // [0-9] keeps out digits of other scripts.
    static const QRegularExpression eighteenDigits(QStringLiteral("\\A[0-9]{18}\\z"));
    // The tail is random, so a single id could pass by luck; 200 draws make a badly formed one
    // likely to show.
    for (int i = 0; i < 200; ++i) {
        // The clock is read on both sides of the call, so the time inside the id must lie between
        // the two readings.
        const qint64 before = nowMicroseconds();
        const QString id = ParentClass::newOfflineId();
        const qint64 after = nowMicroseconds();

        QVERIFY2(eighteenDigits.match(id).hasMatch(), qPrintable(id));
        // 16 clock digits, then the first two of a six-digit random number.
        const qint64 clock = id.left(16).toLongLong();
        // Both bounds are inclusive, because the clock may not have moved on between two calls.
        QVERIFY2(clock >= before && clock <= after, qPrintable(id));
        // A six-digit number is at least 100000, so its first digit cannot be 0. Clock
        // 1703527509123456 with random 482913 gives 170352750912345648, where position 16 holds
        // the 4.
        QVERIFY2(id.at(16) != u'0', qPrintable(id));
    }
}

void tst_Dates::currentTime()
{
    // One second of slack on each side, since the text under test holds whole seconds only.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString now = ParentClass::current_date_time();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // The digits and separators are checked on their own first, because the parser used below
    // reads leniently and would accept looser text.
    static const QRegularExpression storage(
        QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\z"));
    QVERIFY2(storage.match(now).hasMatch(), qPrintable(now));
    const auto read = DatePattern::parse(TextForm::kStorage, now);
    QVERIFY(read);
    // The milliseconds of the lower bound are cut off to match the text. A call at 10:00:01.700
    // gives a bound of 10:00:00.700, trimmed to 10:00:00.000, and the text reads 10:00:01.
    QVERIFY2(*read >= before.addMSecs(-before.time().msec()) && *read <= after, qPrintable(now));

    // Only the range 00 to 59 is checked. Comparing with the seconds in the earlier text would
    // fail whenever the clock ticked between the two calls.
    const QString second = ParentClass::current_second();
    QCOMPARE(second.size(), 2);
    QVERIFY(second.at(0) >= u'0' && second.at(0) <= u'5');
    QVERIFY(second.at(1) >= u'0' && second.at(1) <= u'9');
}

void tst_Dates::readTimestamp_data()
{
    QTest::addColumn<qint64>("age");
    QTest::addColumn<QString>("days");

    // 71 hours hold two full days; the remaining 23 hours are dropped, not rounded up.
    QTest::newRow("2 days 23 hours ago") << 2 * kDay + 23 * kHour << QStringLiteral("2");
    QTest::newRow("3 days 1 hour ago") << 3 * kDay + kHour << QStringLiteral("3");
    QTest::newRow("10 minutes ago") << 10 * kMinute << QStringLiteral("0");
    // A negative age is a time in the future. The count is cut towards zero, so 36 hours ahead
    // gives -1; rounding down would give -2.
    QTest::newRow("1.5 days ahead") << -(kDay + 12 * kHour) << QStringLiteral("-1");
    // Less than a day ahead gives a plain 0, without a minus sign.
    QTest::newRow("half a day ahead") << -12 * kHour << QStringLiteral("0");
}

// The clock moves on slightly between building the argument and the helper reading it. Each row
// stays at least an hour from the point where its day count would change, so the delay cannot
// alter the result.
void tst_Dates::readTimestamp()
{
    QFETCH(qint64, age);
    QFETCH(QString, days);
    QCOMPARE(ParentClass::readTimestamp(nowMicroseconds() - age), days);
}

void tst_Dates::formateDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one-digit hour") << "2023-12-25 9:05:00" << "2023-12-25 09:05:00";
    // A leading two-digit group is taken as the month, so 12-25-2023 is 25 December.
    QTest::newRow("month first") << "12-25-2023 10:00:00" << "2023-12-25 10:00:00";
    QTest::newRow("date alone") << "2023-12-25" << "2023-12-25 00:00:00";
    // Text in no known form comes back exactly as it went in, so callers get no separate sign of
    // failure.
    QTest::newRow("slashes") << "25/12/2023" << "25/12/2023";
    QTest::newRow("words") << "yesterday" << "yesterday";
    QTest::newRow("storage time") << "2023-12-25 18:05:09" << "2023-12-25 18:05:09";

    // ISO 8601: rebuilt from its fields, no year check, no conversion to local time.
    QTest::newRow("iso with T, fraction and Z") << "2023-12-25T18:05:09.123456Z"
                                                << "2023-12-25 18:05:09";
    // The offset is subtracted to reach UTC: 01:30 minus five hours is 20:30 on the day before.
    QTest::newRow("iso offset taken off") << "2023-12-25T01:30:00+05:00"
                                          << "2023-12-24 20:30:00";
    // A negative offset is added instead: 22:00 plus 2:30 is 00:30 the next day. The offset has no
    // colon here and the time no seconds.
    QTest::newRow("iso negative offset") << "2023-12-25 22:00-0230" << "2023-12-26 00:30:00";
    QTest::newRow("iso basic form") << "20231225T180509" << "2023-12-25 18:05:09";
    QTest::newRow("iso hour and minute") << "2023-12-25 07:08" << "2023-12-25 07:08:00";
    // February 2023 has 28 days, so day 30 lands two days later, on 2 March.
    QTest::newRow("iso day rolls over") << "2023-02-30" << "2023-03-02 00:00:00";
    QTest::newRow("iso hour rolls over") << "2023-12-31 24:00:00" << "2024-01-01 00:00:00";
    QTest::newRow("iso old year kept") << "1999-01-02 03:04:05" << "1999-01-02 03:04:05";
    // The year is written as a number without padding, so its leading zero is lost.
    QTest::newRow("iso year written plainly") << "0999-01-01" << "999-01-01 00:00:00";
    QTest::newRow("iso signed six-digit year") << "+002023-12-25T10:00" << "2023-12-25 10:00:00";
    // The line break makes the text unreadable, and it is returned with the break still in place
    // rather than trimmed.
    QTest::newRow("iso trailing line break") << "2023-12-25\n" << "2023-12-25\n";

    // The storage pattern reads leniently; its result must fall in 2017..2030.
    QTest::newRow("month rolls over") << "2023-13-01 9:00:00" << "2024-01-01 09:00:00";
    // 75 minutes are one hour and 15 minutes, so 9:75 becomes 10:15.
    QTest::newRow("minute rolls over") << "2023-12-31 9:75:00" << "2023-12-31 10:15:00";
    QTest::newRow("iso minute rolls over") << "2023-12-31 23:75:00" << "2024-01-01 00:15:00";
    // What follows the seconds is ignored, and so is the PM: the hour stays 9 and does not become
    // 21.
    QTest::newRow("text after the time") << "2023-12-25 9:05:00 PM" << "2023-12-25 09:05:00";
    // The one-digit hour shows that the text is untouched: a date that had been accepted would
    // read 09:00:00.
    QTest::newRow("year before 2017") << "2016-05-01 9:00:00" << "2016-05-01 9:00:00";
    QTest::newRow("year after 2030") << "2031-05-01 9:00:00" << "2031-05-01 9:00:00";
    QTest::newRow("month first, old year") << "12-25-2016 10:00:00" << "12-25-2016 10:00:00";
    // The month-first form needs its time; without one the text is returned as it is, unlike the
    // year-first date alone.
    QTest::newRow("month first, no time") << "12-25-2023" << "12-25-2023";
}

void tst_Dates::formateDate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ParentClass::formateDate(text), expected);
}

void tst_Dates::dateFormat_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString storage = TextForm::kStorage;
    const QString day = TextForm::kStorageDay;

    QTest::newRow("list row, evening") << storage << TextForm::kListDate << "2023-12-25 18:05:00"
                                       << QStringLiteral("Mon, 25 Dec 23 • 06:05 PM");
    // Hour 0 is written as 12 AM on the twelve-hour clock.
    QTest::newRow("list row, after midnight") << storage << TextForm::kListDate
                                              << "2023-12-24 00:30:00"
                                              << QStringLiteral("Sun, 24 Dec 23 • 12:30 AM");
    QTest::newRow("list row, noon") << storage << TextForm::kListDate << "2024-02-29 12:00:59"
                                    << QStringLiteral("Thu, 29 Feb 24 • 12:00 PM");
    QTest::newRow("report row") << storage << TextForm::kReportDate << "2024-01-05 08:00:00"
                                << "05 Jan 24";
    QTest::newRow("report day") << day << TextForm::kReportDate << "2024-01-05" << "05 Jan 24";
    // Text left over after the pattern is used up does no harm. The reverse case, a text shorter
    // than its pattern, is refused in the "cut short" row.
    QTest::newRow("day pattern over a storage time") << day << TextForm::kReportDate
                                                     << "2024-01-05 08:00:00" << "05 Jan 24";
    QTest::newRow("editor date") << storage << TextForm::kEditorDate << "2023-12-25 18:05:00"
                                 << "25 Dec, 2023";
    QTest::newRow("editor time") << storage << TextForm::kListTime << "2023-12-25 18:05:00"
                                 << "06:05 PM";
    // hh counts twelve hours, so 18 becomes 06; the storage text itself is read on a 24-hour
    // clock.
    QTest::newRow("editor hour") << storage << "hh" << "2023-12-25 18:05:00" << "06";
    QTest::newRow("editor minute") << storage << "mm" << "2023-12-25 18:05:00" << "05";
    QTest::newRow("staff board day back") << "EEE, dd MMM yy" << day << "Mon, 25 Dec 23"
                                          << "2023-12-25";
    QTest::newRow("staff month from storage") << storage << TextForm::kMonth
                                              << "2023-12-25 18:05:00" << "Dec 23";
    QTest::newRow("staff month from month") << "MMM yyyy" << TextForm::kMonth << "Dec 2023"
                                            << "Dec 23";
    QTest::newRow("last backup") << storage << TextForm::kBackupTime << "2023-12-25 18:05:00"
                                 << "06:05 PM Dec 25, 2023";
    QTest::newRow("heading, long month") << day << "dd MMMM, yyyy" << "2023-09-03"
                                         << "03 September, 2023";
    QTest::newRow("heading, weekday and year") << day << TextForm::kDayHeading << "2023-09-03"
                                               << "Sun, 03 Sep 2023";
    QTest::newRow("heading, short year") << day << "EEE, dd MMM yy" << "2023-09-03"
                                         << "Sun, 03 Sep 23";
    QTest::newRow("heading, month and day") << day << "MMM dd" << "2023-09-03" << "Sep 03";
    QTest::newRow("heading, weekday") << day << "EEEE" << "2023-09-03" << "Sunday";

    QTest::newRow("names in any case") << "EEE, dd MMM yy" << day << "mon, 25 DEC 23"
                                       << "2023-12-25";
    // Three letters in the pattern still accept the full name when reading, but write the short
    // one.
    QTest::newRow("long name for a short pattern") << "MMM yyyy" << TextForm::kMonth
                                                   << "September 2023" << "Sep 23";
    QTest::newRow("twelve-hour reading") << "hh:mm aa MMM dd, yyyy" << storage
                                         << "12:05 AM Dec 25, 2023" << "2023-12-25 00:05:00";
    QTest::newRow("twelve-hour reading, pm") << "hh:mm aa MMM dd, yyyy" << storage
                                             << "06:05 pm Dec 25, 2023" << "2023-12-25 18:05:00";
    // Quoted text is copied literally, and two quotes in a row stand for one apostrophe.
    QTest::newRow("quoted literals") << storage << "dd 'of' MMMM ''yy" << "2023-12-25 18:05:00"
                                     << "25 of December '23";
    // With no separators to stop at, each number must take only as many digits as its pattern has
    // letters: 4, 2 and 2.
    QTest::newRow("abutting numbers") << "yyyyMMdd" << day << "20231225" << "2023-12-25";
    QTest::newRow("one-letter fields") << storage << "d/M/y H:m:s" << "2023-01-05 08:04:03"
                                       << "5/1/2023 8:4:3";
    QTest::newRow("month rolls over") << day << day << "2023-13-01" << "2024-01-01";
    // Day zero is the day before the first. March 2024 goes back to 29 February because 2024 is a
    // leap year.
    QTest::newRow("day zero") << day << day << "2024-03-00" << "2024-02-29";

    QTest::newRow("unparsable: words") << storage << TextForm::kListDate << "hello" << "hello";
    QTest::newRow("unparsable: empty") << storage << TextForm::kListDate << "" << "";
    QTest::newRow("unparsable: other separator") << day << TextForm::kReportDate << "2023/12/25"
                                                 << "2023/12/25";
    QTest::newRow("unparsable: cut short") << storage << TextForm::kReportDate << "2023-12-25"
                                           << "2023-12-25";
    QTest::newRow("unparsable: month name") << "MMM yyyy" << TextForm::kMonth << "Foo 2023"
                                            << "Foo 2023";
    // The weekday must be a real name, even though day, month and year alone would fix the date.
    QTest::newRow("unparsable: weekday") << "EEE, dd MMM yy" << day << "Xyz, 25 Dec 23"
                                         << "Xyz, 25 Dec 23";
}

// Both functions are held to the same table, so a change to one has to be made to the other as
// well.
void tst_Dates::dateFormat()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ParentClass::dateFormat(source, target, text), expected);
    QCOMPARE(ParentClass::dateFormat_month_eng(source, target, text), expected);
}

// This function takes only the text; its source and target patterns are fixed inside it. A time
// after the day is dropped, and an unreadable text comes back unchanged.
void tst_Dates::dateFormatMonthEngs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day") << "2023-12-25" << "25 Dec 2023";
    QTest::newRow("storage time") << "2023-12-25 18:05:00" << "25 Dec 2023";
    QTest::newRow("unparsable") << "25-12" << "25-12";
}

void tst_Dates::dateFormatMonthEngs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ParentClass::dateFormat_month_engs(text), expected);
}

void tst_Dates::charAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("latin") << "Ali Raza" << "A";
    QTest::newRow("arabic script") << QStringLiteral("بلال") << QStringLiteral("ب");
    // The emoji takes two UTF-16 units in a QString. Returning only the first QChar would leave
    // half a character.
    QTest::newRow("emoji kept whole") << QStringLiteral("😀 Shop") << QStringLiteral("😀");
}

void tst_Dates::charAt()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ParentClass::charAt(text), expected);
}

// Unlike the pattern reading above, this one is strict: 2023-02-29 and month 13 yield nothing
// instead of rolling over, and each field needs its full width.
void tst_Dates::leadingDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day"); // invalid: nothing
    QTest::newRow("stored time") << "2024-03-05 12:30:00" << QDate(2024, 3, 5);
    QTest::newRow("bound with the pickers' time") << "2024-02-29 00:00:00.000" << QDate(2024, 2, 29);
    QTest::newRow("day alone") << "2023-12-31" << QDate(2023, 12, 31);
    QTest::newRow("day past the month") << "2023-02-29" << QDate();
    QTest::newRow("month 13") << "2023-13-01" << QDate();
    QTest::newRow("short") << "2023-1-01" << QDate();
    QTest::newRow("letters") << "2023-0a-01" << QDate();
    // These count as digits in Unicode, so a check with QChar::isDigit would let them through;
    // only 0 to 9 are accepted.
    QTest::newRow("Eastern digits") << QStringLiteral("٢٠٢٣-01-01") << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void tst_Dates::leadingDay()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    // A missing result is turned into an invalid QDate, which compares equal to the invalid date
    // in the row, so one column covers both outcomes.
    QCOMPARE(DatePattern::leadingDay(text).value_or(QDate()), day);
}

QTEST_GUILESS_MAIN(tst_Dates)
#include "tst_dates.moc"
