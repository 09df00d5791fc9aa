// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Saving a new invoice or an edit, with every row that hangs on it.
#include "billinoutservice.h"
#include "billslog.h"

QCoro::Task<> BillInOutService::btnSaveClick() { co_return; }
QCoro::Task<> BillInOutService::save(QString) { co_return; }
void BillInOutService::completeTrx() {}
QCoro::Task<> BillInOutService::showCorrectMark() { co_return; }
QCoro::Task<> BillInOutService::saveImagesPath(qint64, QString, QString) { co_return; }
