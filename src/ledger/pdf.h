// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The parties list document's pane: the shown party list printed, and its Download bar.
class PDF : public QWidget
{
    Q_OBJECT

public:
    explicit PDF(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
