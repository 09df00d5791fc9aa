// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;

// The period cashbook statement's pane.
class CashReportPDF : public QWidget
{
    Q_OBJECT

public:
    explicit CashReportPDF(QWidget *parent = nullptr);

    void setService(CashReportService *service);

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};
