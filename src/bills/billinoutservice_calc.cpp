// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The amount field's calculator.
#include "billinoutservice.h"

#include <amountcalculator.h>

void BillInOutService::onChange(const QString &text)
{
    // Save takes what the field holds until Enter evaluates it.
    amountController = text;
    resultController = text;
    invalidAmount = AmountCalculator::exceedsLimit(text, AmountCalculator::Bound::PlainOnly);
    notifyListeners();
}

std::optional<double> BillInOutService::evalExpression(const QString &text)
{
    const std::optional<double> value = AmountCalculator::parse(text);
    if (!value) {
        // A plain number is answered as it reads; no field changes.
        return AmountCalculator::evaluate(text);
    }
    const QString shown = AmountCalculator::amountText(*value);
    resultController = shown;
    amountController = shown;
    ++amountFocus;
    notifyListeners();
    return value;
}

QString BillInOutService::calculate_history()
{
    const std::optional<QString> shown =
        AmountCalculator::runLine(historyController, runningResult, resultController, showCalc, invalidAmount,
                                  AmountCalculator::CutShort::CarriesEarlier);
    if (!shown)
        return QString();
    notifyListeners();
    return *shown;
}

void BillInOutService::backSpace()
{
    AmountCalculator::backSpace(historyController, amountController, runningResult, resultController, showCalc,
                                invalidAmount, AmountCalculator::CutShort::CarriesEarlier);
    notifyListeners();
}
