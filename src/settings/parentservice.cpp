// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "parentservice.h"

ParentService::ParentService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> ParentService::airtimeUseralready()
{
    co_return;
}
