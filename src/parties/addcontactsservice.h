// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// The party pick lists of the entry forms.
class AddContactsService : public QObject
{
    Q_OBJECT

public:
    explicit AddContactsService(QObject *parent = nullptr);

signals:
    void changed();
};
