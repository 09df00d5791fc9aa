// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The business list: the current business, the others, switch, delete and add.
class BusinessHome : public QWidget
{
    Q_OBJECT

public:
    explicit BusinessHome(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
