// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "alldata.h"
#include "intakelog.h"

#include <appsharedpref.h>
#include <textform.h>

#include <QDebug>

QCoro::Task<> AllData::getBusinessClientsByUser()
{
    // The flag follows the first answer; with no request made it stays as it is.
    qCDebug(lcIntake) << "intake: the full re-download is not built yet";
    co_return;
}

QCoro::Task<> AllData::getMultiDevieData()
{
    if (!AppSharedPref::getboll(QStringLiteral("sync")) || catchUpRunning)
        co_return;
    catchUpRunning = true;
    // No read is made, so `syncTime` keeps the time of the last accepted one.
    qCDebug(lcIntake) << "intake: the change feed is not built yet";
    catchUpRunning = false;
}

QString AllData::stringNulltoempty(const QString &value)
{
    return TextForm::nullToEmpty(value);
}
