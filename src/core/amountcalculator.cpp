// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "amountcalculator.h"

#include <textform.h>

#include <muParser.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kTrailingOperators = QStringLiteral("+-*/");
const QString kLineOperators = QStringLiteral("+-×÷");

bool isExpressionChar(QChar c, AmountCalculator::Operators operators)
{
    if (c == QLatin1Char('^'))
        return operators == AmountCalculator::Operators::WithPower;
    return c.isDigit() || c.isSpace() || QStringLiteral(".+-*/()").contains(c);
}

// A plain number as the field may hold it; blanks around it allowed.
std::optional<double> readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

namespace {

QString withoutTrailingOperator(const QString &text)
{
    QString expression = text;
    expression.replace(QChar(u'×'), QLatin1Char('*')).replace(QChar(u'÷'), QLatin1Char('/'));
    if (!expression.isEmpty() && kTrailingOperators.contains(expression.back()))
        expression.chop(1);
    return expression;
}

} // namespace

std::optional<double> AmountCalculator::parse(const QString &text, Operators operators)
{
    const QString expression = withoutTrailingOperator(text);
    // Only the operations asked for and parentheses: the parser's functions,
    // variables and argument lists are not amounts.
    for (const QChar c : expression) {
        if (!isExpressionChar(c, operators) || c.unicode() > 0x7F)
            return std::nullopt;
    }
    try {
        mu::Parser parser;
        parser.SetExpr(expression.toStdString());
        const double value = parser.Eval();
        if (parser.GetNumResults() == 1 && std::isfinite(value))
            return value;
    } catch (const mu::Parser::exception_type &) {
    }
    return std::nullopt;
}

std::optional<double> AmountCalculator::evaluate(const QString &text, Operators operators)
{
    if (const std::optional<double> value = parse(text, operators))
        return value;
    return readNumber(withoutTrailingOperator(text));
}

bool AmountCalculator::isExpression(const QString &text)
{
    static const QString operators = QStringLiteral("+-*/×÷()");
    for (qsizetype at = 1; at < text.size(); ++at) {
        if (operators.contains(text.at(at)))
            return true;
    }
    return false;
}

bool AmountCalculator::exceedsLimit(const QString &text, Bound bound)
{
    if (bound == Bound::PlainOnly
        && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return kTrailingOperators.contains(c); }))
        return false;
    QString figures;
    for (const QChar c : text) {
        if (const int digit = TextForm::digitOf(c); digit >= 0)
            figures.append(QChar(u'0' + digit));
    }
    return !figures.isEmpty() && figures.toDouble() > kLimit;
}

AmountCalculator::LineResult AmountCalculator::evaluateLine(const QString &text, double previous)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return {};
    QStringList operands{QString()};
    QString operators;
    for (const QChar c : line) {
        if (kLineOperators.contains(c)) {
            operators.append(c);
            operands.append(QString());
        } else {
            operands.back().append(c);
        }
    }
    LineResult result{LineResult::Value, previous};
    if (!operands.first().isEmpty()) {
        const std::optional<double> first = readNumber(operands.first());
        if (!first)
            return {LineResult::NotANumber, previous};
        result.value = *first;
    }
    for (qsizetype at = 1; at < operands.size(); ++at) {
        if (operands.at(at).isEmpty())
            return {LineResult::Incomplete, result.value};
        const std::optional<double> operand = readNumber(operands.at(at));
        if (!operand)
            return {LineResult::NotANumber, result.value};
        // A division by zero has no amount: it stops like an unreadable operand.
        if (operators.at(at - 1) == QChar(u'÷') && *operand == 0)
            return {LineResult::NotANumber, result.value};
        switch (operators.at(at - 1).unicode()) {
        case u'+': result.value += *operand; break;
        case u'-': result.value -= *operand; break;
        case u'×': result.value *= *operand; break;
        case u'÷': result.value /= *operand; break;
        default: break;
        }
    }
    return result;
}

QString AmountCalculator::amountText(double value)
{
    return TextForm::amount(value);
}

std::optional<QString> AmountCalculator::savedAmount(const QString &resultLine)
{
    // A sign or an operator anywhere: the line is arithmetic, not a number.
    static const QString marks = QStringLiteral("+-*/×÷()^");
    const QString typed = resultLine.trimmed();
    const bool arithmetic =
        std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return marks.contains(c); });
    if (!arithmetic)
        return TextForm::cleanAmount(typed);
    const std::optional<double> value = evaluate(typed);
    if (!value)
        return std::nullopt;
    const QString text = amountText(*value);
    if (exceedsLimit(text))
        return std::nullopt;
    return *value > 0 ? text : QString();
}
