// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Opening and closing the bill report.
#include "billbookservice.h"
#include "billslog.h"

QCoro::Task<> BillBookService::generateExampleDocument() { co_return; }

void BillBookService::closePDF()
{
    showPdf = false;
    notifyListeners();
}
