// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <optional>

// The two evaluators of the amount field. The typed amount, on Enter and on
// Save, is arithmetic with precedence and parentheses; the calculation row
// under it is read strictly left to right with the signs + - × ÷.
class AmountCalculator
{
public:
    AmountCalculator() = delete;

    // The largest amount the form takes.
    static constexpr double kLimit = 99999999;

    // What the typed amount may hold besides numbers and parentheses: the
    // four operations (× ÷ as their symbols), or those and "^" for a power.
    enum class Operators { Four, WithPower };

    // The typed amount as an expression: one trailing + - * / dropped, then
    // evaluated with precedence. Nothing when it does not parse or does not
    // give a finite number (a division by zero, a stray sign).
    static std::optional<double> parse(const QString &text, Operators operators = Operators::Four);
    // parse(), else the text read as a plain number.
    static std::optional<double> evaluate(const QString &text, Operators operators = Operators::Four);

    // True when the text holds an operator or a parenthesis after its first
    // character: an expression, not a plain number.
    static bool isExpression(const QString &text);

    // When the typed amount is held to kLimit: always (the cash entry), or
    // only while it holds no + - * / (the invoice; an expression is bounded
    // once evaluated).
    enum class Bound { Always, PlainOnly };

    // True when the text's figures alone, read as one number, exceed kLimit;
    // points and signs do not count ("12345678.9" reads 123456789).
    static bool exceedsLimit(const QString &text, Bound bound = Bound::Always);

    struct LineResult
    {
        enum Status {
            Empty,       // nothing to evaluate
            Value,       // `value` is the result
            Incomplete,  // an operand after an operator is missing
            NotANumber,  // stopped at an operand that does not read; `value` is the value so far
        };
        Status status = Empty;
        double value = 0;
    };
    // The calculation row left to right, without precedence. An empty first
    // operand starts from `previous`.
    static LineResult evaluateLine(const QString &text, double previous);

    // A number as the amount fields hold it: at most two decimals, no grouping.
    static QString amountText(double value);
    // The result line as a Save stores it: a plain number by its figures and
    // point ("1,500.50" is "1500.50"), an expression by its value as Enter
    // works it out. Nothing when the expression does not work out or its
    // value passes the bound; "" for a value that is not above 0.
    static std::optional<QString> savedAmount(const QString &resultLine);
};
