// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "amountcalculator.h"

#include <QString>

#include <optional>

class Notifier;

// The amount field of an entry form and the calculation row under it: what
// typing, Enter, the row and the backspace icon do to the field, the row's
// result, the value carried from one calculation to the next and the
// "Invalid Amount" mark. The fields stay the book's, under the names its
// form gives them; the rules they follow live here once, and each change
// notifies the book's service that owns them.
class AmountField
{
public:
    struct Fields
    {
        QString &text;   // the amount field
        QString &line;   // the calculation row
        QString &result; // the row's result; what a save reads
        double &carried; // the value the next row starts from
        bool &rowVisible;
        bool &invalid;
        int &focus; // moves on each time the field is to take the focus
    };

    // What Enter shows in the field: only the value of an expression that
    // parses, the invalid mark staying as the last keystroke left it; or any
    // value the text reads as, the bound checked on it.
    enum class Enter { ExpressionOnly, AnyValue };
    // What a row cut short (an operand after an operator missing) leaves in
    // the carried value: the value before the row (the entry forms), or what
    // the operands before the gap gave (the invoice).
    enum class CutShort { KeepsCarried, CarriesEarlier };

    struct Rules
    {
        AmountCalculator::Operators operators = AmountCalculator::Operators::Four;
        AmountCalculator::Bound bound = AmountCalculator::Bound::Always;
        CutShort cutShort = CutShort::KeepsCarried;
        Enter enter = Enter::ExpressionOnly;
    };

    AmountField(Fields fields, Rules rules, Notifier *owner);
    AmountField(const AmountField &) = delete;
    AmountField &operator=(const AmountField &) = delete;

    // A keystroke: the result follows the text (a save takes what the field
    // holds until Enter evaluates it) and the figure bound is checked.
    void edit(const QString &typed);
    // Enter: the value by the rules, or nothing when the text reads as no
    // number; the fields change only as Rules::enter says.
    std::optional<double> submit(const QString &typed);
    // The calculation row left to right from the carried value: the result
    // and the row's flags by the value. "" and no change while an operand
    // after an operator is missing; else the text for the field.
    QString runLine();
    // The backspace icon: the row loses its last character and runs again
    // into the field; with an empty row the field clears and both lines hide.
    void backSpace();
    // A stored amount as the field, the row and the result show it.
    void show(const QString &amount);
    // The item picker's total as the field and the row (none when it is not
    // above 0), then the row runs.
    void takeTotal(double total);

private:
    Fields m_fields;
    Rules m_rules;
    Notifier *m_owner = nullptr;
};
