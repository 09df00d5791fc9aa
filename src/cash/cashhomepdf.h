// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;

// The one-day cashbook statement's pane.
class CashHomePDF : public QWidget
{
    Q_OBJECT

public:
    explicit CashHomePDF(QWidget *parent = nullptr);

    void setService(CashReportService *service);

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};
