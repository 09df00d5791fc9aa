// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookservice.h"

#include <kitpresenter.h>

#include <QDebug>

BillBookService::BillBookService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> BillBookService::onCreate(QWidget *context)
{
    Q_UNUSED(context)
    qDebug() << "bill book: the invoice list is not built yet";
    co_return;
}

void BillBookService::runOpeningStep()
{
    onCreate(KitPresenter::rootWindow()); // not awaited
}
