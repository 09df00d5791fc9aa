// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-feed merges of the staff book (the re-download has no staff step).
#include "alldata.h"
#include "intakeroads.h"

#include <sqlhelper.h>

// Merges change-feed pages of staff, attendance and salary records, each kind through its own
// SQLHelper call. A page method builds a fresh context, merges, logs and returns the result; the
// coroutine beside it does the same work for callers that want a task, and drops that result. The
// kinds share no state here, so nothing in this code enforces an order between them.
MergeSupport::PageResult AllData::feedStaffPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("staff", context.road, SQLHelper::mergeStaffPage(records, context));
}

QCoro::Task<> AllData::socketStaffDataMain(QJsonArray records)
{
    feedStaffPage(records);
    co_return;
}

MergeSupport::PageResult AllData::feedAttendancePage(const QJsonArray &records)
{
    // Built anew for each page, so a changed `deviceId` preference counts from the next page on.
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    return IntakeRoads::logged("attendance", context.road, SQLHelper::mergeAttendancePage(records, context));
}

QCoro::Task<> AllData::socketAttendanceData(QJsonArray records)
{
    feedAttendancePage(records);
    co_return;
}

MergeSupport::PageResult AllData::feedSalaryPage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeFeed);
    // The merge runs first, as an argument of the logging call, so an exception from it leaves no
    // log line.
    return IntakeRoads::logged("salary", context.road, SQLHelper::mergeSalaryPage(records, context));
}

QCoro::Task<> AllData::socketSalaryData(QJsonArray records)
{
    feedSalaryPage(records);
    co_return;
}
