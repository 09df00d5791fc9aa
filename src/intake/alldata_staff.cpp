// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed merges of the staff book (the re-download has no staff step).
#include "alldata.h"
#include "intakeroads.h"

#include <sqlhelper.h>

QCoro::Task<> AllData::socketStaffDataMain(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    IntakeRoads::logPage("staff", context.road, SQLHelper::mergeStaffPage(records, context));
    co_return;
}

QCoro::Task<> AllData::socketAttendanceData(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    IntakeRoads::logPage("attendance", context.road, SQLHelper::mergeAttendancePage(records, context));
    co_return;
}

QCoro::Task<> AllData::socketSalaryData(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    IntakeRoads::logPage("salary", context.road, SQLHelper::mergeSalaryPage(records, context));
    co_return;
}
