// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The editor's date and time controls.
#include "billinoutservice.h"

void BillInOutService::setTime(const QString &time) { this->time = time; notifyListeners(); }
QCoro::Task<> BillInOutService::selectedDate() { co_return; }
