// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The stock book's state: all items and the low-stock list. Nothing is read
// at construction; the stock section builds one of its own beside the root's.
class AllStockService : public QObject, public OpeningStepService
{
    Q_OBJECT

public:
    explicit AllStockService(QObject *parent = nullptr);

    // The opening and reload step: the items, or their first download.
    QCoro::Task<> homeResume();

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

signals:
    void changed();
};
