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

    // The typed amount's value: numbers, + - * / (× ÷ as their symbols) and
    // parentheses, one trailing operator dropped. Nothing when it does not
    // evaluate to a finite number (a division by zero, a stray sign).
    static std::optional<double> evaluate(const QString &text);

    // True when the text holds an operator or a parenthesis after its first
    // character: an expression, not a plain number.
    static bool isExpression(const QString &text);

    // True when the text's figures alone, read as one number, exceed kLimit;
    // points and signs do not count ("12345678.9" reads 123456789).
    static bool exceedsLimit(const QString &text);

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
};
