// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffboardmodel.h"

// Answers each role from the record's own fields: the display role gives the name, and the two
// flags count as set only at exactly 1.
QVariant StaffBoardModel::roleData(const StaffModel &row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case HoursRole:
        return row.hoursText;
    case BadgeRole:
        return row.badge;
    case PresentRole:
        return row.isPresent == 1;
    case AbsentRole:
        return row.isAbsent == 1;
    default:
        return {};
    }
}
