// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class CashReportService;

// The cash register section, with its own cash-register service.
class CashReport : public QWidget
{
    Q_OBJECT

public:
    explicit CashReport(QWidget *parent = nullptr);

    CashReportService *service() const { return m_service; }

private:
    CashReportService *m_service = nullptr;
};
