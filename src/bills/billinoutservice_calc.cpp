// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The amount field's calculator.
#include "billinoutservice.h"

void BillInOutService::onChange(const QString &) {}
std::optional<double> BillInOutService::evalExpression(const QString &) { return std::nullopt; }
QString BillInOutService::calculate_history() { return resultController; }
void BillInOutService::backSpace() {}
