// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitlistmodel.h>

#include <QPointer>

class PartyReportService;

// The party report's listed rows, newest first: positions in the service's
// shown rows, so the list holds no copy of them. The service owns it and
// resets it whenever it lists other rows.
class PartyReportModel : public KitListModel<int>
{
public:
    enum Role {
        DateRole = FirstRowRole,
        NameRole,
        DetailsRole,
        CashChipRole, // 1 "Cash Out", 2 "Cash In", 0 none
        PhotoRole,
        GaveRole,
        GotRole,
        BalanceRole,
        BalancePositiveRole,
        HoveredRole,
    };

    explicit PartyReportModel(PartyReportService *service);

    // The service's shown rows, in one reset.
    void showShownRows();

protected:
    QVariant idOf(const int &row) const override;
    QVariant roleData(const int &row, int role) const override;
    QList<int> shownTextRoles() const override { return {DateRole, NameRole, DetailsRole, GaveRole, GotRole, BalanceRole}; }
    QString shownCaption(int role) const override;

private:
    QPointer<PartyReportService> m_service;
};
