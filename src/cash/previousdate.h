// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;

// The one-day pane: the open day's entries, totals, search and the Cash In / Cash Out buttons.
class PreviousDate : public QWidget
{
    Q_OBJECT

public:
    explicit PreviousDate(QWidget *parent = nullptr);

    void setService(CashReportService *service);

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};
