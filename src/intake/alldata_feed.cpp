// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change feed: one read of what the account's other devices changed.
#include "alldata.h"
#include "intakelog.h"

#include <appsharedpref.h>

#include <QDebug>

QCoro::Task<> AllData::getMultiDevieData()
{
    if (!AppSharedPref::getboll(QStringLiteral("sync")) || catchUpRunning)
        co_return;
    qCDebug(lcIntake) << "intake: the change feed is not built yet";
}

QCoro::Task<> AllData::GetFromApi(QJsonArray groups, QString answerText)
{
    Q_UNUSED(groups);
    Q_UNUSED(answerText);
    co_return;
}
