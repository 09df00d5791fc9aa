// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billinoutservice.h>

#include <s.h>

#include <QSignalSpy>
#include <QtTest>

// The invoice amount field's calculator: the bound while typing, Enter with
// precedence, the history line left to right and the backspace icon.
class tst_BillCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }

    void typedAmountBound_data();
    void typedAmountBound();
    void enterEvaluates_data();
    void enterEvaluates();
    void historyLeftToRight_data();
    void historyLeftToRight();
    void backSpaceOnTheHistory_data();
    void backSpaceOnTheHistory();
};

void tst_BillCalc::typedAmountBound_data()
{
    // The bound of 99999999 applies to a text that is a single number. An operator anywhere, even
    // a trailing one, exempts the text, because its value is not known until it is evaluated.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("nine figures") << "123456789" << true;
    QTest::newRow("the bound itself") << "99999999" << false;
    // The figures are compared with the point left out: "1000000.50" reads as 100000050, which is
    // above 99999999, although the amount itself is about a million.
    QTest::newRow("the point does not count") << "1000000.50" << true;
    QTest::newRow("a sum of any size") << "999999999+999999999" << false;
    QTest::newRow("a trailing operator") << "123456789-" << false;
    QTest::newRow("a product") << "123456789*2" << false;
    QTest::newRow("parentheses are no operator") << "(123456789)" << true;
    QTest::newRow("empty") << "" << false;
}

void tst_BillCalc::typedAmountBound()
{
    QFETCH(QString, text);
    BillInOutService service;
    service.invalidAmount = true; // a stale mark must not survive
    QSignalSpy changed(&service, &BillInOutService::changed);
    service.onChange(text);
    QTEST(service.invalidAmount, "invalid");
    // Save takes the text as typed until Enter.
    QCOMPARE(service.amountController, text);
    QCOMPARE(service.resultController, text);
    // One typed change must notify exactly once.
    QCOMPARE(changed.size(), 1);
}

void tst_BillCalc::enterEvaluates_data()
{
    QTest::addColumn<QString>("text");
    // An empty optional marks a text that must give no answer. The field and the result then keep
    // the "typed" that the test puts there beforehand.
    QTest::addColumn<std::optional<double>>("value");
    QTest::addColumn<QString>("shown"); // the field and the result afterwards
    QTest::newRow("precedence") << "12+3*2" << std::optional<double>(18) << "18";
    QTest::newRow("trailing operator dropped") << "12+" << std::optional<double>(12) << "12";
    QTest::newRow("a half") << "10/4" << std::optional<double>(2.5) << "2.5";
    // The returned value keeps its full precision, 2.333..., while the text shown is rounded to
    // "2.33". Rounding belongs to the display and not to the answer.
    QTest::newRow("two decimals") << "7/3" << std::optional<double>(7.0 / 3) << "2.33";
    QTest::newRow("parentheses") << "(2+3)*4" << std::optional<double>(20) << "20";
    QTest::newRow("trailing zeros dropped") << "2.50*2" << std::optional<double>(5) << "5";
    QTest::newRow("no grouping") << "1000*1000" << std::optional<double>(1000000) << "1000000";
    QTest::newRow("empty") << "" << std::optional<double>() << "typed";
    QTest::newRow("not a number") << "12..5" << std::optional<double>() << "typed";
    QTest::newRow("unbalanced") << "(2+3" << std::optional<double>() << "typed";
    QTest::newRow("division by zero") << "5/0" << std::optional<double>() << "typed";
}

void tst_BillCalc::enterEvaluates()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, value);
    QFETCH(QString, shown);
    BillInOutService service;
    service.amountController = QStringLiteral("typed");
    service.resultController = QStringLiteral("typed");
    // Remembered before the call, since the check at the end looks for a change in this value and
    // not for a particular number.
    const int focus = service.amountFocus;

    const std::optional<double> answer = service.evalExpression(text);
    QCOMPARE(answer.has_value(), value.has_value());
    // An empty optional must not be dereferenced, so the values are compared only where one is
    // expected. QCOMPARE treats doubles as equal within a small relative tolerance, so 7.0 / 3
    // need not match to the last bit.
    if (value)
        QCOMPARE(*answer, *value);
    QCOMPARE(service.amountController, shown);
    QCOMPARE(service.resultController, shown);
    // The field takes the focus back only when it was rewritten.
    QCOMPARE(service.amountFocus != focus, value.has_value());
}

void tst_BillCalc::historyLeftToRight_data()
{
    // The history is worked strictly from left to right: "12+3×2" is (12 + 3) × 2 = 30, whereas
    // evalExpression() gives 18 for "12+3*2". The flags show whether the line stays visible and
    // whether the amount is marked as too large.
    QTest::addColumn<QString>("history");
    QTest::addColumn<double>("carried");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("showCalc");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<double>("running");
    // The line starts shown and valid with the result "old", carrying `carried`.
    QTest::newRow("no precedence") << "12+3×2" << 0.0 << "30" << "30" << true << false << 30.0;
    QTest::newRow("division") << "10÷4" << 0.0 << "2.5" << "2.5" << true << false << 2.5;
    QTest::newRow("zero keeps the line") << "5-5" << 0.0 << "0" << "0" << true << false << 0.0;
    // A negative result hides the line without marking the amount invalid; a result above the
    // bound, in the next row, does both.
    QTest::newRow("negative hides it") << "3-5" << 0.0 << "-2" << "-2" << false << false << -2.0;
    QTest::newRow("above the bound") << "123456789" << 0.0 << "123456789" << "123456789" << false << true
                                     << 123456789.0;
    QTest::newRow("the bound itself") << "99999990+9" << 0.0 << "99999999" << "99999999" << true << false
                                      << 99999999.0;
    // With nothing behind the operator there is no answer and the old result stays, yet the 12
    // already read is kept as the running total.
    QTest::newRow("trailing operator") << "12+" << 0.0 << "" << "old" << true << false << 12.0;
    // A line that starts with an operator takes the running total as its left side: 10 + 5 = 15.
    QTest::newRow("carried into a leading operator") << "+5" << 10.0 << "15" << "15" << true << false << 15.0;
    QTest::newRow("empty") << "  " << 7.0 << "" << "" << true << false << 7.0;
    // The 4 is taken in before "1.2.3" fails to read, so the running total is left at 4 while the
    // earlier result is returned unchanged.
    QTest::newRow("an operand that does not read") << "4+1.2.3" << 0.0 << "old" << "old" << true << false
                                                   << 4.0;
    // "*" does not separate operands here as "×" does, so "6*2" is one operand that cannot be
    // read. The total stays 0 and the old result is returned.
    QTest::newRow("ascii signs are no operators") << "6*2" << 0.0 << "old" << "old" << true << false << 0.0;
}

void tst_BillCalc::historyLeftToRight()
{
    QFETCH(QString, history);
    QFETCH(double, carried);
    BillInOutService service;
    service.historyController = history;
    service.runningResult = carried;
    service.resultController = QStringLiteral("old");
    service.showCalc = true;

    // This call must come first: the checks below read the state it leaves in the service.
    QTEST(service.calculate_history(), "answer");
    QTEST(service.resultController, "result");
    QTEST(service.showCalc, "showCalc");
    QTEST(service.invalidAmount, "invalid");
    QTEST(service.runningResult, "running");
}

void tst_BillCalc::backSpaceOnTheHistory_data()
{
    // Both flags start as true. A row that expects `invalid` to be true although no large number
    // remains shows that the mark was left as it was, not that it was set again.
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("leftHistory");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("showCalc");
    QTest::addColumn<bool>("invalid");
    // The amount field starts as "typed", both lines shown.
    QTest::newRow("a figure") << "150" << "15" << "15" << true << false;
    // What remains ends in an operator, so there is no amount to show and the field is emptied,
    // while both flags keep their starting values.
    QTest::newRow("leaves an operator") << "12+3" << "12+" << "" << true << true;
    // Ten figures become nine, and 123456789 is still above 99999999: the line is hidden and the
    // mark stays.
    QTest::newRow("still above the bound") << "1234567890" << "123456789" << "123456789" << false << true;
    QTest::newRow("the last figure") << " 7 " << "" << "" << true << true;
    // With nothing to remove, the amount is still emptied and both flags are cleared, unlike the
    // row above, where removing the last figure leaves them set.
    QTest::newRow("empty history") << "" << "" << "" << false << false;
}

void tst_BillCalc::backSpaceOnTheHistory()
{
    QFETCH(QString, history);
    BillInOutService service;
    service.historyController = history;
    service.amountController = QStringLiteral("typed");
    service.showCalc = true;
    service.invalidAmount = true;
    service.backSpace();
    QTEST(service.historyController, "leftHistory");
    QTEST(service.amountController, "amount");
    QTEST(service.showCalc, "showCalc");
    QTEST(service.invalidAmount, "invalid");
}

// The service is driven directly and no widget is created, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_BillCalc)
#include "tst_billcalc.moc"
