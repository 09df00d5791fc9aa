// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The add-party pane: a customer, supplier or bank account of the current business.
class AddPartyPane : public QWidget
{
    Q_OBJECT

public:
    explicit AddPartyPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
