// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;

// A tab of the stock home's item lists.
class LowStock : public QWidget
{
    Q_OBJECT

public:
    explicit LowStock(QWidget *parent = nullptr);

    void setService(AllStockService *service);

private:
    AllStockService *m_service = nullptr;
};
