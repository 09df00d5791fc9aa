// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>
#include <staffmodel.h>

// The attendance board's rows: every text the row paints is the record's own.
class StaffBoardModel : public KitListModel<StaffModel>
{
public:
    enum Role : int { NameRole = FirstRowRole, HoursRole, BadgeRole, PresentRole, AbsentRole };

    using KitListModel<StaffModel>::KitListModel;

protected:
    QVariant idOf(const StaffModel &row) const override { return row.id; }
    QVariant roleData(const StaffModel &row, int role) const override;
    QList<int> shownTextRoles() const override { return {NameRole, HoursRole, BadgeRole}; }
};
