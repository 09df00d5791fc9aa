// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <kitpagedlistmodel.h>

#include <QPointer>

class BusinessReportService;

// The business report's shown rows as its list reads them. The rows stay in
// the service, which reads the full rows of the painted entries a screenful at
// a time; every role is made from the row and its balance in the view, so
// data() costs the same on any of a million rows.
class BusinessReportModel : public KitPagedListModel
{
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PartyTypeRole,
        DateRole,
        TitleRole,       // the bank label of a bank party, else the party name
        NotesRole,
        LinkedRole,      // the other party of a double entry
        LinkedBankRole,  // its logo when it is a bank, else ""
        CashChipRole,    // 1 "Cash Out", 2 "Cash In", 0 none
        BillRole,        // the trimmed bill number, "" for none
        BillChipRole,    // made from a bill
        GaveRole,        // the three columns' texts
        GotRole,
        BalanceRole,
        BalancePositiveRole,
        HoveredRole,
    };

    explicit BusinessReportModel(BusinessReportService *service);

    int rowCount(const QModelIndex &parent = {}) const override;

    // The row under the pointer (-1: none): the service's hoveredEntryId, and
    // the old and the new row repainted.
    void setHoveredRow(int row);
    int hoveredRow() const { return m_hoveredRow; }

    // The service brackets each change of its lists with these.
    void beginChange();
    void endChange();

protected:
    QVariant rowData(const QModelIndex &index, int role) const override;
    QList<int> shownTextRoles() const override
    {
        return {DateRole, TitleRole, NotesRole, LinkedRole, BillRole, GaveRole, GotRole, BalanceRole};
    }
    QString shownCaption(int role) const override;

private:
    QPointer<BusinessReportService> m_service;
    int m_hoveredRow = -1;
};
