// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The business report "All Transactions": every entry of the business, its period, search and totals.
class SilverCustomerReport : public QWidget
{
    Q_OBJECT

public:
    explicit SilverCustomerReport(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
