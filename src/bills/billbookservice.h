// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The bill book's invoice list: the month's invoices and their totals.
class BillBookService : public QObject, public OpeningStepService
{
    Q_OBJECT

public:
    explicit BillBookService(QObject *parent = nullptr);

    // The opening step: the month's invoices, or their first download.
    // `context` is the window a no-connection sheet would open over.
    QCoro::Task<> onCreate(QObject *context);

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

signals:
    void changed();
};
