// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The selected party's ledger, drawn from the section's service.
class LedgerPane : public QWidget
{
    Q_OBJECT

public:
    explicit LedgerPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
