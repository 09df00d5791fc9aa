// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The fields of the ledger's entry form ("You Gave" / "You Got").
class CustomerInOutService : public QObject
{
    Q_OBJECT

public:
    explicit CustomerInOutService(QObject *parent = nullptr);

signals:
    void changed();
};
