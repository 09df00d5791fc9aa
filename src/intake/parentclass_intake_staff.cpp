// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of staff, attendance and salary: not built yet, every batch is dropped.
#include <parentclass.h>

QCoro::Task<> ParentClass::socketStaffDataMain(QJsonArray records)
{
    Q_UNUSED(records);
    staffGuard = false;
    co_return;
}

QCoro::Task<> ParentClass::socketAttendanceData(QJsonArray records)
{
    Q_UNUSED(records);
    attendanceGuard = false;
    co_return;
}

QCoro::Task<> ParentClass::socketSalaryData(QJsonArray records)
{
    Q_UNUSED(records);
    co_return;
}
