// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;

// One item's stock ledger: header, In / Out, search and the moves.
class StockLedger : public QWidget
{
    Q_OBJECT

public:
    explicit StockLedger(QString itemId, QWidget *parent = nullptr);

    void setService(AllStockService *service);
    QString itemId() const { return m_itemId; }

private:
    QString m_itemId;
    AllStockService *m_service = nullptr;
};
