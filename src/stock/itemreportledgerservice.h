// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "stockreportservice.h"

// One item's stock report page: the item's live moves (a move repeating the
// entry of the one listed before it left out), with All / In / Out tabs, the
// period and its label, the search and the statement.
class ItemReportledgerService : public StockReportService
{
    Q_OBJECT

public:
    explicit ItemReportledgerService(QObject *parent = nullptr);

    // The chosen duration as the page shows it ("All", "This Month", ...).
    QString periodLabel;
    QString itemId;

    // Reads the item's rows once; every opening starts on the All tab.
    QCoro::Task<> get(QString itemId);
    // A tab: "all", "in" or "out"; the period stays.
    QCoro::Task<> applyfilter(QString filter);
    // Refuses an empty list and 1000 rows or more; else opens the statement.
    QCoro::Task<> generateExampleDocument();

    // The item's name and "Report", or "View Report" without a filtered row
    // or a name.
    QString title() const;

    Fields periodFields() override;

signals:
    // The statement preview over the page for this service's listed rows
    // and texts; the page connects it.
    void statementRequested();

protected:
    bool lowersDetails() const override { return false; }
};
