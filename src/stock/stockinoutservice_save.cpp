// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock entry save.
#include "stockinoutservice.h"

QCoro::Task<> StockInOutService::btnSaveClick(QPointer<QObject>) { co_return; }
void StockInOutService::resetData() {}
