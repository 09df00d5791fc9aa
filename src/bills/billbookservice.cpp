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

void BillBookService::setSorting(QString sort)
{
    sheetSort = sort;
    emit changed();
}

void BillBookService::filterData(QString sort)
{
    listSort = sort;
    qCDebug(lcBills) << "bill book: sort" << sort << "(the invoice list is not built yet)";
    emit changed();
}
