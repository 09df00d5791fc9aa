// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The party ledger's state: the party list, the open ledger and the panes
// shown beside it. Nothing is read at construction; the customers section
// builds one of its own beside the root's.
class HomeClassService : public QObject
{
    Q_OBJECT

public:
    explicit HomeClassService(QObject *parent = nullptr);

signals:
    void changed();
};
