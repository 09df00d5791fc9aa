// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

QCoro::Task<> HomeClassService::homeResume(QPointer<QObject> context)
{
    this->context = context;
    co_return;
}

QCoro::Task<> HomeClassService::loadAllData(QPointer<QObject>)
{
    co_return;
}
