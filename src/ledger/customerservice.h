// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>

// Lists and fields of the party ledger, and the help-line call.
class CustomerService : public Notifier
{
    Q_OBJECT

public:
    explicit CustomerService(QObject *parent = nullptr);
};
