// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlockservice.h"

EnterLockService::EnterLockService(QObject *parent)
    : QObject(parent)
{
}

void EnterLockService::create(const QString &tag, QPointer<QObject> context)
{
    this->tag = tag;
    this->context = context;
    notifyListeners();
}

QCoro::Task<> EnterLockService::next()
{
    co_return;
}

void EnterLockService::setLoadingFalse()
{
    notifyListeners();
}
