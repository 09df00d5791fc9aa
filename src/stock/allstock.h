// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class AllStockService;

// A tab of the stock home's item lists.
class AllStock : public QWidget
{
    Q_OBJECT

public:
    explicit AllStock(QWidget *parent = nullptr);

    void setService(AllStockService *service);

private:
    AllStockService *m_service = nullptr;
};
