// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Edit Entry and Delete Entry of the bill details.
#include "billbookdetailsservice.h"
#include "billslog.h"

void BillBookDetailsService::editEntry(QPointer<QObject>) {}
void BillBookDetailsService::deleteEntry(QPointer<QObject>) {}
void BillBookDetailsService::openShetTrans() {}
void BillBookDetailsService::deleteDialog(QPointer<QObject>) {}
QCoro::Task<> BillBookDetailsService::deletData() { co_return; }
QCoro::Task<> BillBookDetailsService::dltTrans() { co_return; }
