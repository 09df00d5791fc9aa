// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The amount field's calculator over a book's fields, under the three rule
// sets the entry forms give it: typing, Enter, the calculation row, the
// backspace icon and the item picker's total, with the notices each gives.
#include <amountfield.h>
#include <notifier.h>

#include <QSignalSpy>
#include <QtTest>

// Each data row names a rule set, a starting state, one step and the state expected afterwards.
// The test keeps that state in its own local variables, which the field reads and writes, so the
// final checks look at the locals and not at the field object. Several rows come in pairs that
// give one input to two rule sets and differ in the outcome, so a change to one should be weighed
// against the other.
class tst_AmountField : public QObject
{
    Q_OBJECT

private slots:
    void calculator_data();
    void calculator();
};

namespace {

// Members left out of the braces keep their defaults, and a name other than cash or bill gets the
// ledger rules.
AmountField::Rules rulesNamed(const QString &name)
{
    if (name == QLatin1String("cash"))
        return {.operators = AmountCalculator::Operators::WithPower};
    if (name == QLatin1String("bill"))
        return {.bound = AmountCalculator::Bound::PlainOnly, .cutShort = AmountField::CutShort::CarriesEarlier};
    return {.enter = AmountField::Enter::AnyValue};
}

} // namespace

void tst_AmountField::calculator_data()
{
    QTest::addColumn<QString>("rules");       // cash, bill or ledger
    // A field= fact sets both the text and the result; facts left out stay empty, 0 or false.
    QTest::addColumn<QStringList>("before");  // field=… (and its result), line=…, carried=…, row, invalid
    QTest::addColumn<QString>("step");        // type:…, enter:…, row:…, back, total:…
    // Compared for enter steps only.
    QTest::addColumn<QString>("answer");      // what Enter answers ("-" for nothing)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("carried");
    QTest::addColumn<bool>("row");
    QTest::addColumn<bool>("invalid");
    // Starts at 0; the rows expect 1 just where Enter rewrote the text.
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("notices");

    // Typing: the result follows the text; the figure bound by the rules.
    QTest::newRow("typing: the result follows") << "cash" << QStringList() << "type:1500" << ""
        << "1500" << "" << "1500" << 0.0 << false << false << 0 << 1;
    // Digits count here, not size: 1234567.89 has nine and is marked, though it is far below the
    // 99999998 that ledger accepts on Enter.
    QTest::newRow("typing: figures past the bound") << "ledger" << QStringList() << "type:1234567.89" << ""
        << "1234567.89" << "" << "1234567.89" << 0.0 << false << true << 0 << 1;
    // Eight digits and one more make nine, so cash marks the text as it is typed; the bill row
    // below leaves the same text unmarked.
    QTest::newRow("typing: an expression's figures count (cash)") << "cash" << QStringList() << "type:99999999+5"
        << "" << "99999999+5" << "" << "99999999+5" << 0.0 << false << true << 0 << 1;
    QTest::newRow("typing: an expression is bounded once evaluated (bill)") << "bill" << QStringList()
        << "type:99999999+5" << "" << "99999999+5" << "" << "99999999+5" << 0.0 << false << false << 0 << 1;

    // Enter: precedence; what it shows and the invalid mark by the rules.
    QTest::newRow("enter: precedence") << "bill" << QStringList() << "enter:100+50*2" << "200"
        << "200" << "" << "200" << 0.0 << false << false << 1 << 1;
    QTest::newRow("enter: a trailing operator dropped") << "ledger" << QStringList() << "enter:40/" << "40"
        << "40" << "" << "40" << 0.0 << false << false << 1 << 1;
    QTest::newRow("enter: a power where the rules take it") << "cash" << QStringList() << "enter:2^3" << "8"
        << "8" << "" << "8" << 0.0 << false << false << 1 << 1;
    QTest::newRow("enter: no power elsewhere") << "bill" << QStringList{"field=2^3"} << "enter:2^3" << "-"
        << "2^3" << "" << "2^3" << 0.0 << false << false << 0 << 0;
    QTest::newRow("enter: a division by zero reads as nothing") << "ledger" << QStringList{"field=5/0"}
        << "enter:5/0" << "-" << "5/0" << "" << "5/0" << 0.0 << false << false << 0 << 0;
    // 1e3 reads as 1000, but cash keeps the text as typed; the ledger row below rewrites it, which
    // brings a notice and a focus change.
    QTest::newRow("enter: a plain number answers, the field stays") << "cash" << QStringList{"field=1e3"}
        << "enter:1e3" << "1000" << "1e3" << "" << "1e3" << 0.0 << false << false << 0 << 0;
    QTest::newRow("enter: a plain number shows (ledger)") << "ledger" << QStringList{"field=1e3"}
        << "enter:1e3" << "1000" << "1000" << "" << "1000" << 0.0 << false << false << 1 << 1;
    // 99999998 is within the bound in this row and the next. Under cash the earlier mark survives
    // Enter, while ledger checks the value and clears it.
    QTest::newRow("enter: the invalid mark stays") << "cash" << QStringList{"invalid"} << "enter:99999999-1"
        << "99999998" << "99999998" << "" << "99999998" << 0.0 << false << true << 1 << 1;
    QTest::newRow("enter: the bound checked on the value (ledger)") << "ledger" << QStringList{"invalid"}
        << "enter:99999999-1" << "99999998" << "99999998" << "" << "99999998" << 0.0 << false << false << 1 << 1;

    // The calculation row: left to right from the carried value.
    QTest::newRow("row: from the carried value") << "cash" << QStringList{"carried=40"} << "row:÷4" << ""
        << "" << "÷4" << "10" << 10.0 << true << false << 0 << 1;
    // 2+3 gives 5, then 5×4 gives 20; with precedence it would be 14.
    QTest::newRow("row: no precedence") << "ledger" << QStringList() << "row:2+3×4" << ""
        << "" << "2+3×4" << "20" << 20.0 << true << false << 0 << 1;
    // The last + has no operand, so no result shows. Cash leaves the carried 7 alone, while the
    // bill row below carries the 5 read before the operator.
    QTest::newRow("row: cut short keeps the carried value") << "cash" << QStringList{"carried=7"} << "row:5+"
        << "" << "" << "5+" << "" << 7.0 << false << false << 0 << 0;
    QTest::newRow("row: cut short carries what came before (bill)") << "bill" << QStringList{"carried=7"}
        << "row:5+" << "" << "" << "5+" << "" << 5.0 << false << false << 0 << 0;
    QTest::newRow("row: past the bound") << "bill" << QStringList{"row"} << "row:99999999+1" << ""
        << "" << "99999999+1" << "100000000" << 100000000.0 << false << true << 0 << 1;
    // The -5 is still shown as the result and carried, and the earlier mark goes: below 0 does not
    // count as past the bound.
    QTest::newRow("row: below 0 hides the row") << "cash" << QStringList{"row", "invalid"} << "row:5-10" << ""
        << "" << "5-10" << "-5" << -5.0 << false << false << 0 << 1;
    // The 4 read before x replaces the carried 3 although no result shows, and unlike a line cut
    // short this gives a notice.
    QTest::newRow("row: an operand that does not read") << "ledger" << QStringList{"carried=3"} << "row:4+x" << ""
        << "" << "4+x" << "" << 4.0 << false << false << 0 << 1;

    // The backspace icon and the item picker's total.
    QTest::newRow("back: the row runs again") << "cash" << QStringList{"line=12+34"} << "back" << ""
        << "15" << "12+3" << "15" << 15.0 << true << false << 0 << 2;
    // With no line left to shorten, the text, the row and the mark go, but the result 55 and the
    // carried 9 stay.
    QTest::newRow("back: an empty row clears the field") << "ledger"
        << QStringList{"field=55", "row", "invalid", "carried=9"} << "back" << ""
        << "" << "" << "55" << 9.0 << false << false << 0 << 1;
    QTest::newRow("total: the picker's total") << "bill" << QStringList() << "total:250" << ""
        << "250" << "250" << "250" << 250.0 << true << false << 0 << 1;
    // A total of 0 empties the text and result but keeps the carried 4; the 250 above replaces all
    // of them.
    QTest::newRow("total: none when not above 0") << "cash" << QStringList{"field=5", "carried=4"} << "total:0"
        << "" << "" << "" << "" << 4.0 << false << false << 0 << 1;
}

void tst_AmountField::calculator()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, before);
    QFETCH(QString, step);
    QFETCH(QString, answer);

    QString text, line, result;
    double carried = 0;
    bool row = false, invalid = false;
    int focus = 0;
    for (const QString &fact : std::as_const(before)) {
        if (fact.startsWith(QLatin1String("field=")))
            text = result = fact.mid(6);
        else if (fact.startsWith(QLatin1String("line=")))
            line = fact.mid(5);
        else if (fact.startsWith(QLatin1String("carried=")))
            carried = fact.mid(8).toDouble();
        else if (fact == QLatin1String("row"))
            row = true;
        else if (fact == QLatin1String("invalid"))
            invalid = true;
    }

    // The spy is connected before the field is built, so a notice from the constructor would count
    // too. The owner is declared first and so outlives the field.
    Notifier owner;
    QSignalSpy notices(&owner, &Notifier::changed);
    AmountField field({.text = text, .line = line, .result = result, .carried = carried, .rowVisible = row,
                       .invalid = invalid, .focus = focus},
                      rulesNamed(rules), &owner);

    const QString argument = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("type:"))) {
        field.edit(argument);
    } else if (step.startsWith(QLatin1String("enter:"))) {
        const std::optional<double> value = field.submit(argument);
        // An empty optional becomes "-", which keeps no answer apart from an answer of 0.
        QCOMPARE(value ? AmountCalculator::amountText(*value) : QStringLiteral("-"), answer);
    } else if (step.startsWith(QLatin1String("row:"))) {
        // The field works on this variable, so setting it here is what hands runLine() its input.
        line = argument;
        field.runLine();
    } else if (step == QLatin1String("back")) {
        field.backSpace();
    } else {
        field.takeTotal(argument.toDouble());
    }

    QTEST(text, "text");
    QTEST(line, "line");
    QTEST(result, "result");
    QTEST(carried, "carried");
    QTEST(row, "row");
    QTEST(invalid, "invalid");
    QTEST(focus, "focus");
    // The cast gives the int that the column holds, as QTEST needs both types to match.
    QTEST(int(notices.count()), "notices");
}

QTEST_GUILESS_MAIN(tst_AmountField)
#include "tst_amountfield.moc"
