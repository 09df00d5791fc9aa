// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The first download of a business's bills on this device.
#include "billbookservice.h"
#include "billslog.h"

QCoro::Task<> BillBookService::getInvoicesPaginatedByBusinessId() { co_return; }
QCoro::Task<> BillBookService::getInvoicesPaginatedByBusinessIdPagination(QString) { co_return; }
QCoro::Task<bool> BillBookService::saveInvoices(QJsonArray) { co_return false; }
QCoro::Task<> BillBookService::refreshToken(QString, QString) { co_return; }
QCoro::Task<> BillBookService::reloadData() { co_return; }
void BillBookService::dismissProgressDialog() {}
