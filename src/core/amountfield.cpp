// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "amountfield.h"

#include "notifier.h"

AmountField::AmountField(Fields fields, Rules rules, Notifier *owner)
    : m_fields(fields)
    , m_rules(rules)
    , m_owner(owner)
{}

void AmountField::edit(const QString &typed)
{
    m_fields.text = typed;
    m_fields.result = typed;
    m_fields.invalid = AmountCalculator::exceedsLimit(typed, m_rules.bound);
    m_owner->notifyListeners();
}

std::optional<double> AmountField::submit(const QString &typed)
{
    std::optional<double> value = AmountCalculator::parse(typed, m_rules.operators);
    if (!value) {
        value = AmountCalculator::evaluate(typed, m_rules.operators);
        // A plain number is answered as it reads.
        if (!value || m_rules.enter == Enter::ExpressionOnly)
            return value;
    }
    const QString shown = AmountCalculator::amountText(*value);
    m_fields.result = shown;
    m_fields.text = shown;
    if (m_rules.enter == Enter::AnyValue)
        m_fields.invalid = AmountCalculator::exceedsLimit(shown);
    ++m_fields.focus;
    m_owner->notifyListeners();
    return value;
}

QString AmountField::runLine()
{
    const AmountCalculator::LineResult run =
        AmountCalculator::evaluateLine(m_fields.line, m_fields.carried);
    switch (run.status) {
    case AmountCalculator::LineResult::Empty:
        m_fields.result.clear();
        m_owner->notifyListeners();
        return QString();
    case AmountCalculator::LineResult::Incomplete:
        if (m_rules.cutShort == CutShort::CarriesEarlier)
            m_fields.carried = run.value;
        return QString();
    case AmountCalculator::LineResult::NotANumber:
        m_fields.carried = run.value;
        m_owner->notifyListeners();
        return m_fields.result;
    case AmountCalculator::LineResult::Value:
        break;
    }
    const double value = run.value;
    m_fields.carried = value;
    m_fields.result = value == 0 ? QStringLiteral("0") : AmountCalculator::amountText(value);
    if (value == 0) {
        m_fields.invalid = false;
    } else if (value < 0) {
        m_fields.invalid = false;
        m_fields.rowVisible = false;
    } else if (value > AmountCalculator::kLimit) {
        m_fields.invalid = true;
        m_fields.rowVisible = false;
    } else {
        m_fields.invalid = false;
        m_fields.rowVisible = true;
    }
    m_owner->notifyListeners();
    return m_fields.result;
}

void AmountField::backSpace()
{
    const QString trimmed = m_fields.line.trimmed();
    if (trimmed.isEmpty()) {
        m_fields.text.clear();
        m_fields.rowVisible = false;
        m_fields.invalid = false;
    } else {
        m_fields.line = trimmed.chopped(1);
        m_fields.text = runLine();
    }
    m_owner->notifyListeners();
}

void AmountField::show(const QString &amount)
{
    m_fields.text = amount;
    m_fields.line = amount;
    m_fields.result = amount;
}

void AmountField::takeTotal(double total)
{
    const QString text = total > 0 ? AmountCalculator::amountText(total) : QString();
    m_fields.line = text;
    m_fields.text = text;
    runLine();
}
