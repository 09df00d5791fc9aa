// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed and re-download merges of staff, attendance and salary: not built yet.
#include "alldata.h"

QCoro::Task<> AllData::socketStaffDataMain(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::socketAttendanceData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}

QCoro::Task<> AllData::socketSalaryData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
