// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The party statement's pane: the document of the report's period and its Download bar.
class CustomerPDF : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerPDF(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};
