// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// One party's report: its entries with running balances, period, search and totals.
class CustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerReport(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
