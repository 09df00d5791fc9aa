// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The cash register's state: this month's days and the day pane.
class CashReportService : public QObject, public OpeningStepService
{
    Q_OBJECT

public:
    explicit CashReportService(QObject *parent = nullptr);

    // The opening step: this month's days, or their first download.
    QCoro::Task<> getData();

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

signals:
    void changed();
};
