// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The wallet user check: copies the wallet account's state into the
// preferences. A fresh instance per check; nobody listens to it.
class ParentService : public Notifier
{
    Q_OBJECT

public:
    explicit ParentService(QObject *parent = nullptr);

    QCoro::Task<> airtimeUseralready();
};
