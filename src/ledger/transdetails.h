// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// One ledger entry's details, drawn from the section's service.
class TransDetails : public QWidget
{
    Q_OBJECT

public:
    explicit TransDetails(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
