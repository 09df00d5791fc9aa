// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// A customer's or supplier's profile: name, phone, CNIC, address, photo and SMS settings.
class CustomerProfile : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerProfile(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
