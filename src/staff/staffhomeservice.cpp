// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffhomeservice.h"
#include "stafflog.h"

#include <QDebug>

StaffHomeService::StaffHomeService(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<> StaffHomeService::onCreate()
{
    qCDebug(lcStaff) << "staff book: the attendance board is not built yet";
    co_return;
}

void StaffHomeService::runOpeningStep()
{
    onCreate(); // not awaited
}
