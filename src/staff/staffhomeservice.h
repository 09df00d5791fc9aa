// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The staff board's state: today's attendance of every member.
class StaffHomeService : public QObject, public OpeningStepService
{
    Q_OBJECT

public:
    explicit StaffHomeService(QObject *parent = nullptr);

    // The opening step: today's board, or the first download of the staff pages.
    QCoro::Task<> onCreate();

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

signals:
    void changed();
};
