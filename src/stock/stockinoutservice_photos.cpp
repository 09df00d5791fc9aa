// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The photos of the stock entry form.
#include "stockinoutservice.h"

void StockInOutService::showSavedImages()
{
    notifyListeners();
}

QCoro::Task<> StockInOutService::getImages() { co_return; }
