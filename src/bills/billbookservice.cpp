// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookservice.h"
#include "billslog.h"

#include <uibridge.h>

#include <QDebug>

BillBookService::BillBookService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> BillBookService::onCreate(QObject *context)
{
    Q_UNUSED(context)
    qCDebug(lcBills) << "bill book: the invoice list is not built yet";
    co_return;
}

void BillBookService::runOpeningStep()
{
    onCreate(UiBridge::windowContext()); // not awaited
}
