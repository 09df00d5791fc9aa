// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// One row record of the staff book: a member joined with one day's mark, one
// attendance mark, or one salary payment. Texts hold the column's text form
// ("null" for NULL); a field the filler does not set stays empty.
struct StaffModel
{
    QString id;
    QString joiningDate;
    QString name;
    QString number;
    QString salary;
    QString working_hour;
    QString time_period;
    QString fbId;
    QString updated_at;
    QString entryDate;
    QString created_at;
    QString badge;
    QString overtime_salary;
    QString overtime_hour;
    QString todaysalary;
    QString totalSalary;
    qint64 isPresent = 0;
    qint64 isAbsent = 0;
    qint64 isPaid = 0;
    double dues = 0;
    QString payments;        // JSON list of the day's salary payments
    QString linkedId;
    QString late_fine;
    QString late_time;
    QString paymentDate;
    QString amount;
    QString details;
    QString pAmount;
    QString hoursText;
};
