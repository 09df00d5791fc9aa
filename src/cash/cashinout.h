// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;

// The cash entry editor: amount with calculator, party, items, details, bill number, date, time and photos.
class CashInOut : public QWidget
{
    Q_OBJECT

public:
    explicit CashInOut(QWidget *parent = nullptr);

    void setService(CashReportService *service);

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};
