// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;

// The stock book section, with its own stock service.
class StockHome : public QWidget
{
    Q_OBJECT

public:
    explicit StockHome(QWidget *parent = nullptr);

    AllStockService *service() const { return m_service; }

private:
    AllStockService *m_service = nullptr;
};
