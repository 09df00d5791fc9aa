// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of the staff book: each record finds its business or staff
// member itself; nothing is announced on the bus.
#include "intakeroads.h"

#include <parentclass.h>
#include <sqlhelper.h>

#include <QScopeGuard>

QCoro::Task<> ParentClass::socketStaffDataMain(QJsonArray records)
{
    const auto release = qScopeGuard([] { ParentClass::staffGuard = false; });
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    IntakeRoads::logPage("staff", context.road, SQLHelper::mergeStaffPage(records, context));
    co_return;
}

QCoro::Task<> ParentClass::socketAttendanceData(QJsonArray records)
{
    const auto release = qScopeGuard([] { ParentClass::attendanceGuard = false; });
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    IntakeRoads::logPage("attendance", context.road, SQLHelper::mergeAttendancePage(records, context));
    co_return;
}

QCoro::Task<> ParentClass::socketSalaryData(QJsonArray records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    IntakeRoads::logPage("salary", context.road, SQLHelper::mergeSalaryPage(records, context));
    co_return;
}
