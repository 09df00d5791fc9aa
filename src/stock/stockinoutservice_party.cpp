// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The party picker of the stock entry form.
#include "stockinoutservice.h"

void StockInOutService::partyDialog(QPointer<QObject>) {}
