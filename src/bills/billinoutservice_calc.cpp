// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The amount field's calculator.
#include "billinoutservice.h"

// The calculator is bound to this class's fields, so one call can change the amount, the history
// line, the result and the flags together.
void BillInOutService::onChange(const QString &text)
{
    amountField.edit(text);
}

std::optional<double> BillInOutService::evalExpression(const QString &text)
{
    return amountField.submit(text);
}

QString BillInOutService::calculate_history()
{
    return amountField.runLine();
}

void BillInOutService::backSpace()
{
    amountField.backSpace();
}
