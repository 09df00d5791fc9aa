// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <textform.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <limits>

// Fixes how TextForm turns values into text and typed text into amounts, mostly with tables of
// rows run through one short test function each. SQL and JSON values follow different rules: a
// whole real keeps its ".0" from SQL and loses it from JSON. Amounts are tested in both
// directions, for display and for reading what somebody typed. All of it runs under a German
// default locale, set once at the start, and the time-of-day test changes that shared default for
// each row and puts it back.
class tst_TextForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ofSql_data();
    void ofSql();
    void ofSqlFromDatabase();
    void ofJson_data();
    void ofJson();
    void nullToEmpty_data();
    void nullToEmpty();
    void isSet_data();
    void isSet();
    void amount_data();
    void amount();
    void decimalPattern_data();
    void decimalPattern();
    void cleanAmount_data();
    void cleanAmount();
    void statedAmount_data();
    void statedAmount();
    void timeOfDay_data();
    void timeOfDay();
};

// German writes 12,5 and 1.234 where these tests expect 12.5 and 1,234, so any formatting that
// used the default locale would fail a row.
void tst_TextForm::initTestCase()
{
    // Digits and separators must not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_TextForm::ofSql_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("no value") << QVariant() << "null";
    // A variant can have a type and still be null, which is how a NULL column arrives. It must
    // read like no value at all.
    QTest::newRow("typed NULL") << QVariant(QMetaType::fromType<QString>()) << "null";
    QTest::newRow("integer") << QVariant(qlonglong(42)) << "42";
    QTest::newRow("negative integer") << QVariant(qlonglong(-7)) << "-7";
    // Above 2^53, so a detour through double would change the last digits.
    QTest::newRow("large integer") << QVariant(qlonglong(123456789012345678)) << "123456789012345678";
    QTest::newRow("int") << QVariant(5) << "5";
    // The ".0" keeps a real distinguishable from an integer: 150.0 gives "150.0", while 42 gives
    // "42".
    QTest::newRow("whole real") << QVariant(150.0) << "150.0";
    QTest::newRow("zero real") << QVariant(0.0) << "0.0";
    QTest::newRow("negative zero") << QVariant(-0.0) << "-0.0";
    QTest::newRow("tenth") << QVariant(0.1) << "0.1";
    // The shortest text that reads back as the same double, which here takes 17 significant
    // digits.
    QTest::newRow("sum with binary noise") << QVariant(0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("fraction") << QVariant(-12.5) << "-12.5";
    // Plain notation still holds at 1e-6. The next row, 1.5e-7, falls below it and takes an
    // exponent.
    QTest::newRow("millionth") << QVariant(0.000001) << "0.000001";
    QTest::newRow("below a millionth") << QVariant(0.00000015) << "1.5e-7";
    QTest::newRow("below 1e21") << QVariant(1e20) << "100000000000000000000.0";
    // The upper switch: 1e20 is still written out in full, and from 1e21 on an exponent is used.
    QTest::newRow("1e21") << QVariant(1e21) << "1e+21";
    QTest::newRow("beyond 1e21") << QVariant(1.25e22) << "1.25e+22";
    QTest::newRow("text") << QVariant(QStringLiteral("Ali")) << "Ali";
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "";
    // Text passes through as it is, so "150" does not gain a ".0" as the real 150.0 does.
    QTest::newRow("numeric text") << QVariant(QStringLiteral("150")) << "150";
}

void tst_TextForm::ofSql()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(TextForm::ofSql(value), text);
}

void tst_TextForm::ofSqlFromDatabase()
{
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase() is called. Qt warns that the connection is still in use if either is
        // left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tf"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (r REAL, s TEXT, i INTEGER)")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO t (r, s, i) VALUES (?, ?, ?)")));
        // A numeric text bound to a REAL column is stored as a number.
        q.addBindValue(QStringLiteral("150"));
        // A TEXT column keeps the characters, so the trailing zero must survive.
        q.addBindValue(QStringLiteral("12.50"));
        q.addBindValue(7);
        QVERIFY(q.exec());
        // The statement is still prepared, so three more binds fill the same placeholders for a
        // second row, this time with a typed NULL in each column.
        q.addBindValue(QVariant(QMetaType::fromType<double>()));
        q.addBindValue(QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(QVariant(QMetaType::fromType<qlonglong>()));
        QVERIFY(q.exec());

        QVERIFY(q.exec(QStringLiteral("SELECT r, s, i FROM t ORDER BY rowid")));
        QVERIFY(q.next());
        QCOMPARE(TextForm::ofSql(q.value(0)), QStringLiteral("150.0"));
        QCOMPARE(TextForm::ofSql(q.value(1)), QStringLiteral("12.50"));
        QCOMPARE(TextForm::ofSql(q.value(2)), QStringLiteral("7"));
        QVERIFY(q.next());
        QCOMPARE(TextForm::ofSql(q.value(0)), QStringLiteral("null"));
        QCOMPARE(TextForm::ofSql(q.value(1)), QStringLiteral("null"));
        QCOMPARE(TextForm::ofSql(q.value(2)), QStringLiteral("null"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tf"));
}

void tst_TextForm::ofJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("withNumberText");
    // Refused means that ofJson returns no value, in which case the text column is not compared.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("text");

    QTest::newRow("text") << QByteArray("\"Ali\"") << false << false << "Ali";
    QTest::newRow("empty text") << QByteArray("\"\"") << false << false << "";
    // The text "null" and a JSON null end up the same, so the result alone cannot tell them apart.
    QTest::newRow("text null stays") << QByteArray("\"null\"") << false << false << "null";
    QTest::newRow("null") << QByteArray("null") << false << false << "null";
    QTest::newRow("true") << QByteArray("true") << false << false << "true";
    QTest::newRow("false") << QByteArray("false") << false << false << "false";
    QTest::newRow("integer") << QByteArray("42") << false << false << "42";
    QTest::newRow("negative integer") << QByteArray("-7") << false << false << "-7";
    QTest::newRow("18-digit id") << QByteArray("123456789012345678") << false << false
                                 << "123456789012345678";
    // 2^63 - 1. Integers within 64 bits are kept exactly and do not pass through a double.
    QTest::newRow("largest 64-bit") << QByteArray("9223372036854775807") << false << false
                                    << "9223372036854775807";
    QTest::newRow("whole double") << QByteArray("150.0") << false << false << "150";
    QTest::newRow("zero double") << QByteArray("0.0") << false << false << "0";
    // The sign of zero is lost here, while ofSql keeps "-0.0".
    QTest::newRow("negative zero") << QByteArray("-0.0") << false << false << "0";
    QTest::newRow("whole by exponent") << QByteArray("1e3") << false << false << "1000";
    QTest::newRow("fraction") << QByteArray("-12.5") << false << false << "-12.5";
    QTest::newRow("tenth, shortest") << QByteArray("0.1") << false << false << "0.1";
    QTest::newRow("below a millionth") << QByteArray("1.5e-7") << false << false << "1.5e-7";
    QTest::newRow("whole below 1e21") << QByteArray("1e20") << false << false
                                      << "100000000000000000000";
    QTest::newRow("1e21") << QByteArray("1e21") << false << false << "1e+21";
    // Past 64 bits the parser holds a double; only the number's own text is exact.
    QTest::newRow("20 digits, value only") << QByteArray("12345678901234567890") << false
                                           << false << "12345678901234567168";
    QTest::newRow("20 digits, with text") << QByteArray("12345678901234567890") << true << false
                                          << "12345678901234567890";
    // The decimal point makes the parser hold a double. Doubles near 1.2e17 lie 16 apart, so the
    // id ending in 678 becomes 680.
    QTest::newRow("18-digit id with .0, value only") << QByteArray("123456789012345678.0")
                                                     << false << false << "123456789012345680";
    // Given the number's own text, all digits survive and only the zero fraction is cut.
    QTest::newRow("18-digit id with .0, with text") << QByteArray("123456789012345678.00")
                                                    << true << false << "123456789012345678";
    // The number text is not copied blindly: 2.50 still becomes "2.5", and below, 1E2 becomes
    // "100".
    QTest::newRow("fraction with text") << QByteArray("2.50") << true << false << "2.5";
    QTest::newRow("negative zero with text") << QByteArray("-0.0") << true << false << "0";
    QTest::newRow("exponent with text") << QByteArray("1E2") << true << false << "100";
    QTest::newRow("object refused") << QByteArray("{\"a\":1}") << false << true << "";
    QTest::newRow("array refused") << QByteArray("[1]") << false << true << "";
}

void tst_TextForm::ofJson()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, withNumberText);
    QFETCH(bool, refused);
    QFETCH(QString, text);

    QJsonParseError error;
    // Wrapped in brackets because QJsonDocument accepts only an object or an array at the top. The
    // value is then element 0.
    const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']', &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // An empty view stands for having no number text. Otherwise the view points into the local
    // json, which outlives the call.
    const std::optional<QString> result =
        TextForm::ofJson(document.array().at(0), withNumberText ? QByteArrayView(json) : QByteArrayView());
    QCOMPARE(result.has_value(), !refused);
    if (result)
        QCOMPARE(*result, text);
}

void tst_TextForm::nullToEmpty_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");

    // The text rule maps only "null"; the column rule only NULL.
    QTest::newRow("text null") << QVariant(QStringLiteral("null")) << "" << "null";
    QTest::newRow("capitals kept") << QVariant(QStringLiteral("NULL")) << "NULL" << "NULL";
    QTest::newRow("blank kept") << QVariant(QStringLiteral(" null")) << " null" << " null";
    QTest::newRow("plain text") << QVariant(QStringLiteral("Ali")) << "Ali" << "Ali";
    // Both rules give empty text for a NULL column, while the text "null" in the first row is
    // emptied only by the text rule.
    QTest::newRow("NULL column") << QVariant(QMetaType::fromType<QString>()) << "" << "";
    QTest::newRow("real column") << QVariant(150.0) << "150.0" << "150.0";
}

void tst_TextForm::nullToEmpty()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QString, column);
    // A null value is passed on as a null QString. Sending it through ofSql first would make it
    // "null" and test the wrong case.
    QCOMPARE(TextForm::nullToEmpty(value.isNull() ? QString() : TextForm::ofSql(value)), text);
    QCOMPARE(TextForm::ofSqlOrEmpty(value), column);
}

void tst_TextForm::isSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("setNorZero");

    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("null text") << "null" << false << false;
    // The one row where the two questions differ. The comparison is with the exact text "0", so
    // "0.0" further down counts as set for both.
    QTest::newRow("zero") << "0" << true << false;
    QTest::newRow("an id") << "17" << true << true;
    QTest::newRow("capitals are a value") << "NULL" << true << true;
    QTest::newRow("a blank is a value") << " " << true << true;
    QTest::newRow("zero with a point is a value") << "0.0" << true << true;
}

void tst_TextForm::isSet()
{
    QFETCH(QString, text);
    QFETCH(bool, set);
    QFETCH(bool, setNorZero);
    QCOMPARE(TextForm::isSet(text), set);
    QCOMPARE(TextForm::isSetNorZero(text), setNorZero);
}

void tst_TextForm::amount_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 150.0 << "150";
    QTest::newRow("one decimal") << 12.5 << "12.5";
    QTest::newRow("two decimals") << -3.25 << "-3.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("below one") << 0.5 << "0.5";
    QTest::newRow("no grouping") << 1234567.0 << "1234567";
    QTest::newRow("cut to two decimals") << 1234567.891 << "1234567.89";
    // 0.125 is exact in binary, so this is a true half. It goes to 0.13, where rounding halves to
    // even would give 0.12.
    QTest::newRow("half rounds up") << 0.125 << "0.13";
    QTest::newRow("negative half rounds away") << -0.125 << "-0.13";
    // Rounding to two decimals gives 100.00, and the zeros and the point are then dropped.
    QTest::newRow("rounds into the integer") << 99.999 << "100";
    // The double nearest to 1.005 lies slightly below it, so it rounds to 1.00 and shows as "1".
    QTest::newRow("binary value below half") << 1.005 << "1";
    // The value rounds to zero but its minus sign stays, so a caller can receive "-0".
    QTest::newRow("tiny negative keeps its sign") << -0.001 << "-0";
    QTest::newRow("large") << 1e15 << "1000000000000000";
}

void tst_TextForm::amount()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(TextForm::amount(value), text);
}

void tst_TextForm::decimalPattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("hundreds") << 123.0 << "123";
    QTest::newRow("thousand") << 1000.0 << "1,000";
    QTest::newRow("grouped with decimals") << 1234567.891 << "1,234,567.891";
    QTest::newRow("three decimals at most") << 2.34567 << "2.346";
    QTest::newRow("trailing zeros dropped") << 12.30 << "12.3";
    QTest::newRow("negative") << -1234.5 << "-1,234.5";
    // Rounding has to come before grouping: 999.9995 becomes 1000 and only then needs a comma.
    QTest::newRow("rounds into a new group") << 999.9995 << "1,000";
    // The third decimal is the last one shown, and 0.0005 rounds up into it.
    QTest::newRow("smallest shown") << 0.0005 << "0.001";
    QTest::newRow("millions") << 25000000.0 << "25,000,000";
}

void tst_TextForm::decimalPattern()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(TextForm::decimalPattern(value), text);
}

void tst_TextForm::cleanAmount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<double>("value");

    // Only digits and points are kept: the word, the blank and the comma go, leaving 1250.50.
    QTest::newRow("prefix and grouping") << "Rs 1,250.50" << "1250.50" << 1250.5;
    // The minus is lost, so -12 reads as 12. Code that must notice a sign needs statedAmount,
    // which refuses such text.
    QTest::newRow("sign dropped") << "-12" << "12" << 12.0;
    QTest::newRow("plain") << "300" << "300" << 300.0;
    QTest::newRow("blanks dropped") << " 1 200 " << "1200" << 1200.0;
    QTest::newRow("leading point") << ".5" << ".5" << 0.5;
    QTest::newRow("empty") << "" << "" << 0.0;
    QTest::newRow("letters only") << "abc" << "" << 0.0;
    // Cleaning does not judge the result. Both points stay, and it is the parsing that fails and
    // gives 0.
    QTest::newRow("two points") << "1.2.3" << "1.2.3" << 0.0;
    QTest::newRow("eastern arabic digits read") << QStringLiteral("١٢٣") << "123" << 123.0;
    // Digits of different scripts may be mixed. Dropping the Persian zero would turn 50 into 5.
    QTest::newRow("persian zero typed after a five") << QStringLiteral("5۰") << "50" << 50.0;
    QTest::newRow("persian digits with a point") << QStringLiteral("۱۲.۵") << "12.5" << 12.5;
}

void tst_TextForm::statedAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stated"); // "-" when the cleaning would change the number

    QTest::newRow("plain") << "500" << "500";
    QTest::newRow("currency word") << "Rs 500" << "500";
    QTest::newRow("grouped with a point") << "1,250.00" << "1250.00";
    QTest::newRow("symbol after") << QStringLiteral("500 ₨") << "500";
    QTest::newRow("leading point") << ".5" << ".5";
    // Accepted as typed, with the point left in the result.
    QTest::newRow("trailing point") << "500." << "500.";
    QTest::newRow("persian zero") << QStringLiteral("5۰") << "50";
    QTest::newRow("blank between groups") << "1 200" << "1200";
    QTest::newRow("plus sign") << "+500" << "500";
    // Dropping the "e" would leave 1309, a different number, so there is no stated amount.
    QTest::newRow("exponent") << "1e309" << "-";
    QTest::newRow("minus sign") << "-500" << "-";
    QTest::newRow("minus after a word") << "Rs -500" << "-";
    // Cleaning would join the two runs into 123. In the same way "1/2" below would become 12.
    QTest::newRow("letters between digits") << "12abc3" << "-";
    QTest::newRow("slash between digits") << "1/2" << "-";
    // The point of the abbreviation would survive cleaning and give .500, which is half a unit
    // instead of 500.
    QTest::newRow("point of an abbreviation") << "Rs.500" << "-";
    QTest::newRow("point in a word after") << "500 Rs." << "-";
    // With the comma dropped this would be 1.25000, so 1250 would be read as 1.25.
    QTest::newRow("comma after the point") << "1.250,00" << "-";
    // Text without an amount gives no value here, whereas parseAmount answers 0 for it.
    QTest::newRow("empty") << "" << "-";
    QTest::newRow("no digit") << "abc" << "-";
    QTest::newRow("infinity") << "inf" << "-";
    QTest::newRow("not a number") << "nan" << "-";
}

void tst_TextForm::statedAmount()
{
    QFETCH(QString, text);
    QFETCH(QString, stated);
    // No accepted row yields "-", so it can mark an absent value in the text column.
    QCOMPARE(TextForm::statedAmount(text).value_or(QStringLiteral("-")), stated);
}

void tst_TextForm::cleanAmount()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QFETCH(double, value);
    QCOMPARE(TextForm::cleanAmount(typed), cleaned);
    // parseAmount receives the typed text, not the cleaned one, so it has to do the cleaning
    // itself.
    QCOMPARE(TextForm::parseAmount(typed), value);
}

void tst_TextForm::timeOfDay_data()
{
    QTest::addColumn<QLocale>("defaultLocale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");

    // The hour is on a 12-hour clock without a leading zero and the minutes have two digits, so
    // 15:05 becomes "3:05 PM".
    QTest::newRow("German default") << QLocale(QLocale::German, QLocale::Germany) << QTime(15, 5) << "3:05 PM";
    // Languages of the interface whose own forms would bring other digits.
    QTest::newRow("Arabic default") << QLocale(QLocale::Arabic, QLocale::Egypt) << QTime(9, 30) << "9:30 AM";
    // Midnight is hour 0 and must show as 12 AM. The next row does the same for the hour after
    // noon, which stays 12 and turns to PM.
    QTest::newRow("Persian default") << QLocale(QLocale::Persian) << QTime(0, 0) << "12:00 AM";
    QTest::newRow("Pashto default") << QLocale(QLocale::Pashto) << QTime(12, 45) << "12:45 PM";
}

void tst_TextForm::timeOfDay()
{
    QFETCH(QLocale, defaultLocale);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QLocale::setDefault(defaultLocale);
    const QString shown = TextForm::timeOfDay(time);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // this row's locale in force for whatever runs next.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Qt may put a narrow no-break space before the day period.
    QCOMPARE(QString(shown).replace(QChar(0x202F), u' '), text);
}

QTEST_GUILESS_MAIN(tst_TextForm)
#include "tst_textform.moc"
