// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

// The fields of the ledger's entry form ("You Gave" / "You Got").
class CustomerInOutService : public Notifier
{
    Q_OBJECT

public:
    explicit CustomerInOutService(QObject *parent = nullptr);
};
